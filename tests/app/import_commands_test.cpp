// The main window's chart generation offscreen: the previous import, a start that asks
// nothing when the root is given, and the import command on a linked database.
#include "StartedWindow.h"
#include "app/MainForm.h"
#include "data/FamilyDatabase.h"
#include "app/forms/QueryWithOption.h"
#include "data/forms/DatabaseForm.h"
#include "generate/FormatDb.h"
#include "generate/TreeRun.h"
#include "chart/ChartElement.h"
#include "chart/Outline.h"
#include "generate/forms/RecordSelForm.h"
#include "support/MessageCapture.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Answers every modal dialog that appears while it lives, and remembers which.
class TDialogWatch : public QObject
{
public:
    std::function<void(QWidget *)> Answer = [](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    };
    QStringList Seen;
    TDialogWatch()
    {
        connect(&Timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == Last)
                return;
            Last = w;
            Seen << QString::fromLatin1(w->metaObject()->className()) + u": "_s + w->windowTitle();
            Answer(w);
            Last = nullptr;
        });
        Timer.start(20);
    }

private:
    QTimer Timer;
    QWidget *Last = nullptr;
};

class ImportCommands : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    TMainForm &Make(const QStringList &args = {})
    {
        Form = StartMainWindow(args, Dir.filePath(u"OrrimberViewer.ini"_s),
                               [this] { Messages = std::make_unique<TMessageCapture>(); });
        return *Form;
    }
    void TearDown() override
    {
        Messages.reset();
        Form.reset();
    }
    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TMessageCapture> Messages;
};

TEST_F(ImportCommands, PreviousImportCaptionsAndForgetting)
{
    TMainForm &w = Make();
    EXPECT_EQ(w.Previousimport1->text(), u"(Previous import)"_s);
    EXPECT_FALSE(w.Previousimport1->isEnabled());

    w.SetPrevImport(u"\"Smith & Jones\""_s, ckWheel);
    EXPECT_EQ(w.Previousimport1->text(), u"Wheel chart from \"Smith && Jones\""_s);
    EXPECT_TRUE(w.Previousimport1->isEnabled());
    EXPECT_EQ(w.PrevImpBtn->toolTip(), u"Import wheel chart from \"Smith & Jones\""_s);
    w.UpdateCommandStates();
    EXPECT_TRUE(w.Previousimport1->isEnabled());

    w.SetPrevImport(QString(), ckDescendant);
    EXPECT_EQ(w.Previousimport1->text(), u"(Previous import)"_s);
    EXPECT_FALSE(w.Previousimport1->isEnabled());
    EXPECT_FALSE(w.PrevImpBtn->isEnabled());
    w.UpdateCommandStates();
    EXPECT_FALSE(w.Previousimport1->isEnabled());
}

// "-o -p1 -d FILE": the reader flag makes the import ask nothing, and with the root given the
// run goes straight to the layout.
TEST_F(ImportCommands, NonInteractiveStartWithARootShowsNoDialog)
{
    TDialogWatch watch;
    const QString ged = QString::fromLatin1(ORRIMBER_FIXTURES) + u"/gedcom/notes.ged"_s;
    TMainForm &w = Make({u"-o"_s, u"-p1"_s, u"-d"_s, ged});
    TMessageCapture &messages = *Messages;
    QApplication::processEvents();
    EXPECT_TRUE(watch.Seen.isEmpty()) << watch.Seen.join(u"; "_s).toStdString();
    EXPECT_TRUE(w.LastGeneration.Ran || !w.LastGeneration.Message.isEmpty()) << "the layout was not reached";
    EXPECT_EQ(w.Previousimport1->text(), u"Descendant tree from \"notes.ged\""_s);
    EXPECT_FALSE(w.Busy);
    // Only the layout's own answer was shown (the placeholder says it cannot draw yet).
    for (const THelpMessage &m : messages.Shown)
        EXPECT_EQ(m.Message, w.LastGeneration.Message) << m.Info.toStdString();

    // A root that is not in the data is put to the user after all.
    watch.Seen.clear();
    messages.Answer = mrYes; // use the data already loaded from the file
    w.HandleCommandLine({u"-o"_s, u"-p999"_s, u"-w"_s, ged});
    QApplication::processEvents();
    ASSERT_EQ(watch.Seen.size(), 1) << watch.Seen.join(u"; "_s).toStdString();
    EXPECT_EQ(watch.Seen[0], u"TRootSelForm: Import wheel chart from \"notes.ged\""_s);
}

TEST_F(ImportCommands, ImportOnALinkedDatabaseAsksForTheDatabaseThenTheRoot)
{
    FormatDb db;
    TMainForm &w = Make();
    TMessageCapture &messages = *Messages;
    w.Settings.FolkwrightDBPath = db.Folder;
    // A profile beside the settings file, chosen in the dialog, becomes the current options.
    QFile profile(Dir.filePath(u"Big print.orp"_s));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("[Prefs]\r\nImpTextWidth=321\r\n");
    profile.close();
    TDialogWatch watch;
    bool picturesOffered = false, privacyOffered = false;
    QStringList profiles;
    watch.Answer = [&](QWidget *dialog) {
        if (auto *f = qobject_cast<TDatabaseForm *>(dialog)) {
            f->accept();
        } else if (auto *r = qobject_cast<TRootSelForm *>(dialog)) {
            picturesOffered = r->PicsCB->isEnabled();
            privacyOffered = r->PrivateCB->isEnabled();
            for (int i = 0; i < r->ImportSetupList->count(); ++i)
                profiles << r->ImportSetupList->itemText(i);
            Q_EMIT r->ImportSetupList->activated(0);
            r->CodeEdit->setText(u"2"_s);
            r->OKBtn->click();
        } else if (auto *q = qobject_cast<TQueryWithOption *>(dialog)) {
            q->YesBtn->click();
        } else if (auto *d = qobject_cast<QDialog *>(dialog)) {
            d->reject();
        }
    };
    w.Ancestraltree1->trigger();
    EXPECT_EQ(watch.Seen.value(0).section(u':', 0, 0), u"TDatabaseForm"_s);
    ASSERT_GE(watch.Seen.size(), 2);
    EXPECT_EQ(watch.Seen.value(1), u"TRootSelForm: Import ancestral tree from \"db\""_s);
    EXPECT_TRUE(picturesOffered);
    EXPECT_TRUE(privacyOffered);
    EXPECT_EQ(profiles, QStringList{u"Big print"_s});
    EXPECT_EQ(w.ImportOptions.ImpTextWidth, 321);
    EXPECT_EQ(w.Settings.ImpSetup, u"Big print"_s);
    EXPECT_EQ(FamilyTables().DatabaseName(), db.Folder);
    EXPECT_TRUE(w.LinkedImport);
    EXPECT_EQ(w.Previousimport1->text(), u"Ancestral tree from \"db\""_s);
    EXPECT_TRUE(w.LastGeneration.Ran || !w.LastGeneration.Message.isEmpty());

    // A database that cannot be opened is reported, and the one in use stays in use.
    const QString empty = Dir.filePath(u"empty"_s);
    QDir().mkpath(empty);
    w.Settings.FolkwrightDBPath = empty;
    watch.Seen.clear();
    messages.Shown.clear();
    watch.Answer = [&](QWidget *dialog) {
        if (auto *f = qobject_cast<TDatabaseForm *>(dialog)) {
            f->Prepare(empty);
            f->done(QDialog::Accepted);
        } else if (auto *d = qobject_cast<QDialog *>(dialog)) {
            d->reject();
        }
    };
    w.Wheelchart1->trigger();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_TRUE(messages.Shown[0].Message.startsWith(u"Error accessing Folkwright Pro database in "_s));
    EXPECT_EQ(FamilyTables().DatabaseName(), db.Folder);
    EXPECT_EQ(w.Previousimport1->text(), u"Ancestral tree from \"db\""_s);
    EXPECT_EQ(watch.Seen.size(), 1) << "no root selection after a failure";
}

// The grid question: the check box switches the question off whatever the answer, and with
// the question off the spacing follows the fonts without asking.
TEST_F(ImportCommands, GridQuestionAndItsCheckBox)
{
    TMainForm &w = Make();
    TDialogWatch watch;
    struct TCase
    {
        bool Tick;
        QPushButton *TQueryWithOption::*Button;
        TGenerationHost::TGridAnswer Answer;
    };
    const TCase cases[] = {{false, &TQueryWithOption::NoBtn, TGenerationHost::TGridAnswer::No},
                           {false, &TQueryWithOption::CancelBtn, TGenerationHost::TGridAnswer::Cancel},
                           {true, &TQueryWithOption::NoBtn, TGenerationHost::TGridAnswer::No}};
    for (const TCase &c : cases) {
        QString question, option;
        bool cleared = false;
        watch.Answer = [&](QWidget *dialog) {
            auto *q = qobject_cast<TQueryWithOption *>(dialog);
            ASSERT_TRUE(q);
            question = q->QuestionLabel->text();
            option = q->OptionCB->text();
            cleared = !q->OptionCB->isChecked();
            q->OptionCB->setChecked(c.Tick);
            (q->*c.Button)->click();
        };
        w.Settings.AdjustGrid = true;
        EXPECT_EQ(w.AskGridSpacing(15), c.Answer);
        EXPECT_EQ(question, u"Do you want to change the grid's vertical spacing to match the import fonts?"_s);
        EXPECT_EQ(option, u"Don't ask me this question again. Always match the grid spacing."_s);
        EXPECT_TRUE(cleared) << "the check box starts cleared each time";
        EXPECT_EQ(w.Settings.AdjustGrid, !c.Tick);
    }
    EXPECT_EQ(watch.Seen.size(), 3);
    w.Settings.AdjustGrid = false;
    EXPECT_EQ(w.AskGridSpacing(15), TGenerationHost::TGridAnswer::Yes);
    EXPECT_EQ(watch.Seen.size(), 3) << "not asked with the question off";
}

} // namespace

// A chain of descendants deeper than the layout follows: the chart is drawn as far as it
// goes and the user is told once; the view moves to each new chart.
TEST_F(ImportCommands, ATooDeepChartIsToldOnceAndTheViewMovesToEachNewChart)
{
    QStringList records{u"0 HEAD"_s, u"1 CHAR UTF-8"_s};
    const int people = TTreeRun::MaxDepth + 5;
    for (int i = 1; i <= people; ++i) {
        records << u"0 @I%1@ INDI"_s.arg(i) << u"1 NAME P%1 /Deep/"_s.arg(i);
        if (i > 1)
            records << u"1 FAMC @F%1@"_s.arg(i - 1);
        if (i < people)
            records << u"1 FAMS @F%1@"_s.arg(i);
    }
    for (int i = 1; i < people; ++i)
        records << u"0 @F%1@ FAM"_s.arg(i) << u"1 HUSB @I%1@"_s.arg(i) << u"1 CHIL @I%1@"_s.arg(i + 1);
    records << u"0 TRLR"_s;
    const QString ged = Dir.filePath(u"deep.ged"_s);
    QFile file(ged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(records.join(u"\r\n"_s).toUtf8() + "\r\n");
    file.close();

    TDialogWatch watch;
    TMainForm &w = Make({u"-o"_s, u"-p1"_s, u"-d"_s, ged});
    TMessageCapture &messages = *Messages;
    QApplication::processEvents();
    ASSERT_TRUE(w.LastGeneration.Ran) << w.LastGeneration.Message.toStdString();
    int told = 0;
    for (const THelpMessage &m : messages.Shown)
        told += m.Message == u"This chart is too big to import."_s;
    EXPECT_EQ(told, 1) << messages.Shown.size();

    // Looked at from far below, the same command again (with the data already loaded, and
    // the root given, nothing else is asked): the view moves to the new chart.
    const auto showsSelection = [&] {
        const TChartElement *e = w.SelectionList.empty() ? nullptr : w.SelectionList.front()->Element;
        if (!e)
            return false;
        const int64_t x = int64_t(e->Left) + e->Width / 2, y = int64_t(e->Top) + e->Height / 2;
        return x >= w.Draw.OX && x <= w.ViewRight && y >= w.Draw.OY && y <= w.ViewBottom;
    };
    EXPECT_TRUE(showsSelection());
    w.Draw.OX = 0;
    w.Draw.OY = 1'000'000;
    w.ClampViewOrigin();
    EXPECT_FALSE(showsSelection());
    w.LastGeneration = {};
    messages.Answer = mrYes; // use the data already loaded from the file
    w.HandleCommandLine({u"-o"_s, u"-p1"_s, u"-d"_s, ged});
    QApplication::processEvents();
    ASSERT_TRUE(w.LastGeneration.Ran);
    EXPECT_TRUE(showsSelection());
    EXPECT_TRUE(watch.Seen.isEmpty()) << watch.Seen.join(u"; "_s).toStdString();
}
