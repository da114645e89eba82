/*
 * Tests TErrorHelpForm, the dialog that shows a THelpMessage, and TDialogHelpMessageSink, which
 * shows messages through it and returns the clicked button's result. PrepareMessage fills the
 * three memos and sets the title, icon, visible buttons and layout, and a sound plays when the
 * form is shown. The static HelpHandler and SoundPlayer hooks are shared by every form, so tests
 * save and restore them. Forms are reused across PrepareMessage calls, so the tests check which
 * state carries over, such as the expansion toggle, and which is rebuilt.
 */
#include "messages/MessageCatalogue.h"
#include "messages/forms/ErrorHelpForm.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a message with no action caption; tests that need one set it afterwards.
THelpMessage Message(QString text, QString info, QString remedy, int context, int buttons, int kind)
{
    THelpMessage m;
    m.Message = std::move(text);
    m.Info = std::move(info);
    m.Remedy = std::move(remedy);
    m.HelpContext = context;
    m.Buttons = buttons;
    m.Kind = kind;
    return m;
}

QString Lines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    return lines.join(u"\r\n"_s);
}

// isVisibleTo works while the form is hidden, and sorting by x gives the on-screen order whatever
// order the members are declared in.
std::vector<QPushButton *> RowInOrder(TErrorHelpForm &f)
{
    std::vector<QPushButton *> row;
    for (QPushButton *b : {f.OKBtn, f.YesBtn, f.NoBtn, f.CancelBtn, f.ActionBtn})
        if (b->isVisibleTo(&f))
            row.push_back(b);
    std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    return row;
}

} // namespace

TEST(ErrorHelpForm, ScrollBarFromEightLines)
{
    TErrorHelpForm f;
    // Seven lines show no scroll bar and eight turn it on, so eight is the threshold.
    f.PrepareMessage(Message(Lines(7), {}, {}, 0, mbOK, mkInformation));
    EXPECT_EQ(f.MessageLineCount(), 7);
    EXPECT_EQ(f.MessageMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    f.PrepareMessage(Message(Lines(8), {}, {}, 0, mbOK, mkInformation));
    EXPECT_EQ(f.MessageLineCount(), 8);
    EXPECT_EQ(f.MessageMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Line breaks arrive as CR LF and are shown as line breaks.
    EXPECT_EQ(f.MessageMemo->toPlainText(), Lines(8).replace(u"\r\n"_s, u"\n"_s));
    // A long paragraph counts the lines it wraps to.
    f.PrepareMessage(Message(QString(60, u'x').append(u' ').repeated(12), {}, {}, 0, mbOK, mkInformation));
    EXPECT_GE(f.MessageLineCount(), 8);
    EXPECT_EQ(f.MessageMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(ErrorHelpForm, HelpButtonAndTheHelpSentence)
{
    TErrorHelpForm f;
    f.PrepareMessage(Message(u"m"_s, u"info"_s, u"Do this."_s, 0, mbOK, mkWarning));
    EXPECT_FALSE(f.HelpBtn->isVisibleTo(&f));
    EXPECT_EQ(f.DoMemo->toPlainText(), u"Do this."_s);
    EXPECT_EQ(f.InfoMemo->toPlainText(), u"info"_s);

    // A non-zero help context shows Help and appends a sentence pointing to it, on its own line,
    // under the remedy.
    f.PrepareMessage(Message(u"m"_s, u"info"_s, u"Do this."_s, 8, mbOK, mkWarning));
    EXPECT_TRUE(f.HelpBtn->isVisibleTo(&f));
    EXPECT_EQ(f.HelpContext(), 8);
    EXPECT_EQ(f.DoMemo->toPlainText(), u"Do this.\nClick on the Help button above for more details."_s);
    const int designedTop = f.HelpBtn->y();
    EXPECT_GT(designedTop, f.InfoBtn->y());

    int asked = -1;
    auto saved = TErrorHelpForm::HelpHandler();
    // HelpHandler returns a reference to the static hook, so assigning to it swaps the handler for
    // every form until it is restored.
    TErrorHelpForm::HelpHandler() = [&](int context) { asked = context; };
    f.HelpBtn->click();
    TErrorHelpForm::HelpHandler() = saved;
    EXPECT_EQ(asked, 8);

    // Without the further parts the toggle goes and Help moves up into its place.
    f.PrepareMessage(Message(u"m"_s, {}, {}, 8, mbOK, mkWarning));
    EXPECT_FALSE(f.InfoBtn->isVisibleTo(&f));
    EXPECT_EQ(f.HelpBtn->y(), f.InfoBtn->y());
    f.PrepareMessage(Message(u"m"_s, {}, u"r"_s, 8, mbOK, mkWarning));
    EXPECT_EQ(f.HelpBtn->y(), designedTop);
}

TEST(ErrorHelpForm, ButtonRowIsCentredInOrderWithTheRightDefault)
{
    struct Case {
        int Buttons;
        std::vector<QString> Row;
        QString Default;
    };
    // In these cases the row keeps the order OK, Yes, No, Cancel, action, and the default is OK if
    // shown, else Yes, else Cancel.
    const std::vector<Case> cases = {
        {mbYesNoCancel, {u"&Yes"_s, u"&No"_s, u"Cancel"_s}, u"&Yes"_s},
        {mbCancel, {u"Cancel"_s}, u"Cancel"_s},
        {mbOK, {u"OK"_s}, u"OK"_s},
        {mbNo | mbCancel, {u"&No"_s, u"Cancel"_s}, u"Cancel"_s},
        {mbOK | mbCancel | mbAction, {u"OK"_s, u"Cancel"_s, u"Page select"_s}, u"OK"_s},
        {mbCancel | mbAction, {u"Cancel"_s, u"Page select"_s}, u"Cancel"_s},
        {mbYesNoCancel | mbOK | mbAction, {u"OK"_s, u"&Yes"_s, u"&No"_s, u"Cancel"_s, u"Page select"_s}, u"OK"_s},
    };
    TErrorHelpForm f;
    for (const Case &c : cases) {
        THelpMessage m = Message(u"m"_s, {}, {}, 0, c.Buttons, mkConfirm);
        m.ActionCaption = u"Page select"_s;
        f.PrepareMessage(m);
        const auto row = RowInOrder(f);
        ASSERT_EQ(row.size(), c.Row.size()) << c.Buttons;
        const int n = int(row.size());
        // Buttons are 70 wide with 16 between them, a stride of 86, so a row of n spans n*86-16.
        // The +16 removes that missing last gap, centring the row: first = (ClientWidth -
        // (n*86-16)) / 2.
        const int first = (TErrorHelpForm::ClientWidth + 16 - n * 70 - n * 16) / 2;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(row[i]->text(), c.Row[i]) << c.Buttons;
            EXPECT_EQ(row[i]->x(), first + i * 86) << c.Buttons;
            EXPECT_EQ(row[i]->width(), 70);
            EXPECT_EQ(row[i]->y(), row[0]->y());
            EXPECT_LE(row[i]->geometry().bottom(), f.height());
        }
        ASSERT_NE(f.DefaultButton(), nullptr);
        EXPECT_EQ(f.DefaultButton()->text(), c.Default) << c.Buttons;
        EXPECT_TRUE(f.DefaultButton()->isDefault());
    }
    // Yes, No and Cancel sit centred.
    f.PrepareMessage(Message(u"m"_s, {}, {}, 0, mbYesNoCancel, mkConfirm));
    const auto row = RowInOrder(f);
    // The left margin equals the right margin.
    EXPECT_EQ(row.front()->x(), TErrorHelpForm::ClientWidth - (row.back()->x() + 70));
}

TEST(ErrorHelpForm, KindsGiveTitleIconAndSound)
{
    struct Case {
        int Kind;
        QString Title;
        int Icon;
        int Sound;
    };
    // Icon is an index into the four-entry IconList, and -1 means none. Sound 0 expects no call to
    // the player. Out-of-range kinds get an empty title, no icon and no sound.
    const std::vector<Case> cases = {
        {mkWarning, u"Warning"_s, 2, 1}, {mkError, u"ERROR"_s, 3, 2}, {mkInformation, u"Information"_s, 0, 0},
        {mkConfirm, u"Confirm"_s, 1, 3},   {4, QString(), -1, 0},        {-1, QString(), -1, 0},
    };
    std::vector<int> played;
    auto saved = TErrorHelpForm::SoundPlayer();
    TErrorHelpForm::SoundPlayer() = [&](int sound) { played.push_back(sound); };
    TErrorHelpForm f;
    ASSERT_EQ(f.IconList.size(), 4);
    for (const Case &c : cases) {
        played.clear();
        f.PrepareMessage(Message(u"m"_s, {}, {}, 0, mbOK, c.Kind));
        EXPECT_EQ(f.windowTitle(), c.Title) << c.Kind;
        EXPECT_EQ(TErrorHelpForm::IconOfKind(c.Kind), c.Icon);
        // The sound plays when the form is shown, not in PrepareMessage, so events must be
        // processed before checking.
        f.show();
        QApplication::processEvents();
        f.hide();
        EXPECT_EQ(played, c.Sound ? std::vector<int>{c.Sound} : std::vector<int>{}) << c.Kind;
    }
    // The Beep toggle is down by default; up, nothing sounds.
    f.SoundBtn->setChecked(false);
    played.clear();
    f.PrepareMessage(Message(u"m"_s, {}, {}, 0, mbOK, mkError));
    f.show();
    QApplication::processEvents();
    f.hide();
    EXPECT_TRUE(played.empty());
    TErrorHelpForm::SoundPlayer() = saved;
}

TEST(ErrorHelpForm, MoreInfoToggleExpandsAndKeepsItsState)
{
    TErrorHelpForm f;
    f.PrepareMessage(Message(u"m"_s, u"info"_s, u"do"_s, 0, mbOK, mkError));
    EXPECT_TRUE(f.InfoBtn->isVisibleTo(&f));
    EXPECT_FALSE(f.Expanded());
    // Collapsed, the form ends 55 below the top of the info box; expanded, it ends 60 below the
    // bottom of the remedy box.
    EXPECT_EQ(f.height(), 55 + f.GroupBox2->y());
    f.InfoBtn->click();
    EXPECT_TRUE(f.Expanded());
    EXPECT_TRUE(f.GroupBox3->isVisibleTo(&f));
    EXPECT_EQ(f.height(), 60 + f.GroupBox3->y() + f.GroupBox3->height());
    EXPECT_EQ(f.GroupBox2->title(), u"More information"_s);
    EXPECT_EQ(f.GroupBox3->title(), u"What you should do"_s);

    // The next message opens expanded too...
    f.PrepareMessage(Message(u"next"_s, u"i"_s, {}, 0, mbOK, mkError));
    EXPECT_TRUE(f.Expanded());
    EXPECT_TRUE(f.DoMemo->toPlainText().isEmpty());
    // ...until one without further parts releases the toggle.
    f.PrepareMessage(Message(u"bare"_s, {}, {}, 0, mbOK, mkError));
    EXPECT_FALSE(f.InfoBtn->isChecked());
    EXPECT_FALSE(f.Expanded());
    EXPECT_TRUE(f.InfoMemo->toPlainText().isEmpty());
    // Once released, the toggle stays up for later messages with further parts.
    f.PrepareMessage(Message(u"m"_s, u"info"_s, u"do"_s, 0, mbOK, mkError));
    EXPECT_FALSE(f.Expanded());
}

TEST(ErrorHelpForm, ButtonsAnswerTheirResults)
{
    struct Case {
        int Buttons;
        // A pointer to a member picks which button of the shared form to click.
        QPushButton *TErrorHelpForm::*Button;
        int Result;
    };
    const std::vector<Case> cases = {
        {mbOK, &TErrorHelpForm::OKBtn, mrOk},
        {mbYesNoCancel, &TErrorHelpForm::YesBtn, mrYes},
        {mbYesNoCancel, &TErrorHelpForm::NoBtn, mrNo},
        {mbYesNoCancel, &TErrorHelpForm::CancelBtn, mrCancel},
        {mbCancel | mbAction, &TErrorHelpForm::ActionBtn, mrAction},
        {mbYesNoCancel, nullptr, mrCancel},  // closed by the window's close button
    };
    TDialogHelpMessageSink sink;
    THelpMessageSink *previous = SetHelpMessageSink(&sink);
    // The sink owns one form and reuses it for every message.
    TErrorHelpForm *f = sink.Form();
    for (const Case &c : cases) {
        // ShowHelpMessage blocks in the dialog's modal loop, so the click is queued with a
        // zero-delay timer and runs inside that loop; closing the window answers mrCancel.
        QTimer::singleShot(0, f, [&] {
            if (c.Button)
                (f->*c.Button)->click();
            else
                f->close();
        });
        // mbAction is removed before the call because ShowHelpMessageAction adds it back itself.
        const int result = c.Buttons & mbAction
                               ? ShowHelpMessageAction(u"m"_s, u"i"_s, u"d"_s, 0, c.Buttons & ~mbAction, mkConfirm, u"Act"_s)
                               : ShowHelpMessage(u"m"_s, u"i"_s, u"d"_s, 0, c.Buttons, mkConfirm);
        EXPECT_EQ(result, c.Result) << c.Buttons;
    }
    // The button keeps the caption from the last action message.
    EXPECT_EQ(f->ActionBtn->text(), u"Act"_s);
    SetHelpMessageSink(previous);
}

TEST(ErrorHelpForm, DefaultButtonHasFocusWhenShown)
{
    TErrorHelpForm f;
    for (int buttons : {mbYesNoCancel, mbCancel}) {
        f.PrepareMessage(Message(u"m"_s, {}, {}, 0, buttons, mkConfirm));
        f.show();
        // Activating the window and processing events lets focus settle before it is checked.
        f.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(f.focusWidget(), f.DefaultButton()) << buttons;
        f.hide();
    }
}

TEST(ErrorHelpForm, TextsAreShownAsPlainText)
{
    TErrorHelpForm f;
    const QString name = u"<b>chart</b> &amp; <i>%s</i>.orc"_s;
    // Markup and "%s" in the filled-in name are shown literally: the memos show plain text, and
    // FillMessage does not refill inserted text.
    f.PrepareMessage(Message(FillMessage(MsgText[16], name), name, name, 0, mbOK, mkError));
    EXPECT_EQ(f.MessageMemo->toPlainText(), u"Could not save file.\n"_s + name);
    EXPECT_EQ(f.InfoMemo->toPlainText(), name);
    EXPECT_EQ(f.DoMemo->toPlainText(), name);
}

// Renders the dialog for two kinds. With ORRIMBER_SCREENSHOTS naming a folder the pictures
// are kept there for a look.
TEST(ErrorHelpForm, RendersOffscreen)
{
    TErrorHelpForm f;
    auto saved = TErrorHelpForm::SoundPlayer();
    // An empty player keeps the shots silent.
    TErrorHelpForm::SoundPlayer() = [](int) {};
    struct Shot {
        const char *Name;
        THelpMessage Msg;
        bool Expand;
    };
    THelpMessage print = Message(FillMessage(MsgText[0], MiscText[93]), MsgInfo[0], MsgDo[0], 5, mbCancel | mbAction, mkWarning);
    print.ActionCaption = MiscText[95];
    const std::vector<Shot> shots = {
        {"confirm-expanded", Message(MsgText[2], MsgInfo[2], MsgDo[2], 0, mbYesNoCancel, mkConfirm), true},
        {"error-collapsed", Message(FillMessage(MsgText[19], u"Stream read error"_s), MsgInfo[19], MsgDo[19], 0, mbOK, mkError), false},
        {"warning-action-help", print, true},
        {"information-long", Message(Lines(12), {}, {}, 0, mbOK, mkInformation), false},
    };
    const QString folder = qEnvironmentVariable("ORRIMBER_SCREENSHOTS");
    for (const Shot &s : shots) {
        f.PrepareMessage(s.Msg);
        // Expansion is only requested when the toggle is shown; the long information message has
        // no further parts.
        f.InfoBtn->setChecked(s.Expand && f.InfoBtn->isVisibleTo(&f));
        f.show();
        QApplication::processEvents();
        const QImage image = f.grab().toImage();
        f.hide();
        ASSERT_FALSE(image.isNull());
        // The grab is ClientWidth wide in device-independent pixels, so it is scaled by the device
        // pixel ratio.
        EXPECT_EQ(image.width(), int(TErrorHelpForm::ClientWidth * image.devicePixelRatio()));
        // The icon is painted where the logo sits.
        const QPoint iconCentre = f.LogoPB->geometry().center() * image.devicePixelRatio();
        // A pixel at the logo's centre that differs from the window background shows that an icon
        // was painted.
        EXPECT_NE(image.pixelColor(iconCentre), f.palette().color(QPalette::Window)) << s.Name;
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QStringLiteral("message-%1.png").arg(QLatin1String(s.Name))));
    }
    // German texts in the designed (English) dialog.
    LoadLanguageTable(LangGerman);
    f.PrepareMessage(Message(FillMessage(MsgText[3], u"/home/user/Familie Müller.ged"_s), MsgInfo[3], MsgDo[3], 0,
                             mbYesNoCancel, mkConfirm));
    // English is reloaded before showing, yet the title stays German, so the form keeps the texts
    // it took in PrepareMessage.
    LoadLanguageTable(LangEnglish);
    f.InfoBtn->setChecked(true);
    f.show();
    QApplication::processEvents();
    const QImage german = f.grab().toImage();
    f.hide();
    EXPECT_FALSE(german.isNull());
    EXPECT_EQ(f.windowTitle(), u"Bestätigen"_s);
    if (!folder.isEmpty())
        german.save(QDir(folder).filePath(u"message-german-confirm.png"_s));
    TErrorHelpForm::SoundPlayer() = saved;
}
