// The selection dialogs offscreen: the grid and the code box follow each other, the search
// box follows the sort column, the root dialog's options follow the kind and a linked run,
// and OK keeps the dialog open on a code that is not in the data.
#include "FormatDb.h"
#include "generate/forms/RecordSelForm.h"
#include "support/MessageCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Reads the code of the grid's current row through the model, so every check below compares
// records rather than row numbers. If no row is current, row() is -1; the grid tests expect CodeAt
// to give -1 for a row outside the grid.
qint64 CurrentCode(const TRecordSelForm &form) { return form.Model->CodeAt(form.Grid->currentIndex().row()); }

// Prepare with a preset code makes that record current and writes its code into the code box. The
// short box is labelled after the sort column and searches it, so the grid, the short box and the
// code box must stay in step whichever one the user edits.
TEST(RecordSelForm, GridSearchAndCodeBoxFollowEachOther)
{
    FormatDb db;
    TPersonSelForm form;
    EXPECT_EQ(form.windowTitle(), u"Select person"_s);
    form.Prepare(db.Db, 2);
    EXPECT_EQ(CurrentCode(form), 2);
    EXPECT_EQ(form.CodeEdit->text(), u"2"_s);
    EXPECT_EQ(form.ShortLabel->text(), u"Surname"_s);
    EXPECT_TRUE(form.ShortEdit->isEnabled());

    // Typing a surname moves the grid, and the code box with it.
    form.ShortEdit->setText(u"ÖB"_s);
    // setText does not emit textEdited, because Qt emits it only for user edits, so the test emits
    // it by hand to reach the form's handler. "ÖB" folds like the index and lands on record 1.
    Q_EMIT form.ShortEdit->textEdited(form.ShortEdit->text());
    EXPECT_EQ(CurrentCode(form), 1);
    EXPECT_EQ(form.CodeEdit->text(), u"1"_s);

    // Typing a code moves the grid; what is not a number leaves it where it is.
    for (const auto &[typed, expected] : std::vector<std::pair<QString, qint64>>{{u"3"_s, 3}, {u"x"_s, 3}, {u"99"_s, 3}}) {
        // The cases run in order on one form. "3" moves to record 3. "x" is not a number and "99"
        // is not in the data, so each leaves the grid on 3 from the first case, while the box
        // keeps the typed text.
        form.CodeEdit->setText(typed);
        Q_EMIT form.CodeEdit->textEdited(typed);
        EXPECT_EQ(CurrentCode(form), expected) << qPrintable(typed);
        EXPECT_EQ(form.CodeEdit->text(), typed) << "the code box keeps what was typed";
    }

    // Sorting by the birth date column: no search there; the record stays current.
    form.CodeEdit->setText(u"1"_s);
    Q_EMIT form.CodeEdit->textEdited(u"1"_s);
    // Text is put in the short box before the column change so that the empty check after the
    // click proves the switch clears it.
    form.ShortEdit->setText(u"x"_s);
    // Emitting sectionClicked stands in for a header click. Column 3 is the birth date, which the
    // grid tests show cannot be searched, so the box is disabled but the current record is kept.
    Q_EMIT form.Grid->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(form.ShortLabel->text(), u"Birth date"_s);
    EXPECT_FALSE(form.ShortEdit->isEnabled());
    EXPECT_TRUE(form.ShortEdit->text().isEmpty());
    EXPECT_EQ(CurrentCode(form), 1);
    Q_EMIT form.Grid->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(form.ShortLabel->text(), u"Firstnames"_s);
    EXPECT_TRUE(form.ShortEdit->isEnabled());

    // Shown again on the record that is already current, or on no code at all with the
    // first row current: the code box holds its code, so OK takes it.
    for (const qint64 preset : {qint64(1), qint64(1), qint64(-1), qint64(-1)}) {
        // Each preset runs twice: a second Prepare on an unchanged state must still fill the code
        // box. With -1 no code is asked for, the first row becomes current, and CodeValid must
        // accept its code.
        form.Prepare(db.Db, preset);
        EXPECT_EQ(form.CodeEdit->text(), QString::number(CurrentCode(form))) << preset;
        EXPECT_TRUE(form.CodeValid()) << preset;
    }
}

// Each case uses a fresh form. Only " 3 " is accepted, so blanks around a code are allowed. An
// empty box, a non-number and a code absent from the data are each refused with exactly one
// message, and the dialog stays open.
TEST(RecordSelForm, OkRefusesACodeThatIsNotInTheData)
{
    FormatDb db;
    struct TCase
    {
        QString Typed;
        bool Accepted;
    };
    const TCase cases[] = {{u"99"_s, false}, {u"abc"_s, false}, {QString(), false}, {u" 3 "_s, true}};
    for (const TCase &c : cases) {
        // A new capture per case, so Shown holds only the messages of that case.
        TMessageCapture messages;
        TPersonSelForm form;
        form.Prepare(db.Db, -1);
        // The form is shown so that isVisible after the click tells whether OK closed the dialog.
        form.show();
        form.CodeEdit->setText(c.Typed);
        form.OKBtn->click();
        EXPECT_EQ(form.isVisible(), !c.Accepted) << qPrintable(c.Typed);
        if (c.Accepted) {
            EXPECT_TRUE(messages.Shown.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.Code(), 3);
        } else {
            ASSERT_EQ(messages.Shown.size(), 1u) << qPrintable(c.Typed);
            EXPECT_EQ(messages.Shown[0].Message, u"Invalid code number."_s);
            EXPECT_EQ(messages.Shown[0].Remedy, u"Enter a valid code number as shown in the Code column."_s);
            // On refusal the whole typed text is selected, ready to be typed over.
            EXPECT_EQ(form.CodeEdit->selectedText(), c.Typed);
        }
    }
}

// The format database has one family. The family form starts sorted by father's name; the place
// column can be searched, the code column cannot.
TEST(RecordSelForm, FamiliesStartByFatherAndSearchTheirNames)
{
    FormatDb db;
    TFamilySelForm form;
    EXPECT_EQ(form.windowTitle(), u"Select family"_s);
    form.Prepare(db.Db, -1);
    EXPECT_EQ(form.ShortLabel->text(), u"Fathers name"_s);
    EXPECT_EQ(form.Model->Count(), 1);
    EXPECT_EQ(form.CodeEdit->text(), u"1"_s);
    Q_EMIT form.Grid->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(form.ShortLabel->text(), u"Marriage place"_s);
    EXPECT_TRUE(form.ShortEdit->isEnabled());
    Q_EMIT form.Grid->horizontalHeader()->sectionClicked(0);
    EXPECT_FALSE(form.ShortEdit->isEnabled());
}

// Layout panels appear only for the two trees and the circle panel only for the wheel. The privacy
// controls are enabled only on a linked run. Probable and pictures need a linked run that is not a
// wheel; the marriage-line box is enabled only for descendant trees.
TEST(RootSelForm, OptionsFollowTheKindAndALinkedRun)
{
    struct TCase
    {
        int Kind;
        bool Linked;
        QString Caption;
        bool Layout, Circle, MarrLine, Joined, Privacy, Probable, Pictures;
    };
    const TCase cases[] = {
        {ckDescendant, false, u"Import descendant tree from \"a&b.ged\""_s, true, false, true, true, false, false, false},
        {ckAncestral, false, u"Import ancestral tree from \"a&b.ged\""_s, true, false, false, true, false, false, false},
        {ckWheel, false, u"Import wheel chart from \"a&b.ged\""_s, false, true, false, false, false, false, false},
        {ckDescendant, true, u"Import descendant tree from \"a&b.ged\""_s, true, false, true, true, true, true, true},
        {ckAncestral, true, u"Import ancestral tree from \"a&b.ged\""_s, true, false, false, true, true, true, true},
        {ckWheel, true, u"Import wheel chart from \"a&b.ged\""_s, false, true, false, false, true, false, false},
    };
    TRootSelForm form;
    // The source name holds quotes and an ampersand; the captions expect both kept as plain text.
    form.SetSource(u"\"a&b.ged\""_s);
    for (const TCase &c : cases) {
        TRootOptions o;
        // Pictures is switched on for every case so the test can see the box cleared wherever it
        // is disabled.
        o.Pictures = true;
        form.SetOptionsVisible(c.Kind, c.Linked);
        form.SetRootOptions(o);
        const std::string what = form.windowTitle().toStdString();
        EXPECT_EQ(form.windowTitle(), c.Caption);
        EXPECT_EQ(form.LayoutGenPanel->isVisibleTo(&form), c.Layout) << what;
        EXPECT_EQ(form.LayoutAlignPanel->isVisibleTo(&form), c.Layout) << what;
        EXPECT_EQ(form.CirclePanel->isVisibleTo(&form), c.Circle) << what;
        EXPECT_EQ(form.MarrLineCB->isEnabled(), c.MarrLine) << what;
        EXPECT_EQ(form.JoinedCB->isEnabled(), c.Joined) << what;
        EXPECT_EQ(form.PrivateCB->isEnabled(), c.Privacy) << what;
        EXPECT_EQ(form.PrivSpin->isEnabled(), c.Privacy) << what;
        EXPECT_EQ(form.PrivLabel->isEnabled(), c.Privacy) << what;
        EXPECT_EQ(form.ProbableCB->isEnabled(), c.Probable) << what;
        EXPECT_EQ(form.PicsCB->isEnabled(), c.Pictures) << what;
        EXPECT_EQ(form.PicsCB->isChecked(), c.Pictures) << what << ": pictures are cleared where they cannot be had";
        EXPECT_EQ(form.PicMaxSpin->isEnabled(), c.Pictures) << what;
        // What a disabled control says does not reach the run.
        const TGenerationRequest r = form.Request(DefaultImportOptions());
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.Linked, c.Linked);
        EXPECT_EQ(r.UndoName, c.Caption.mid(7));
        EXPECT_EQ(r.Root.ShowProbable, c.Probable) << what;
        EXPECT_EQ(r.Root.PrivacyLevel, c.Privacy ? 0 : INT_MAX) << what;
    }
}

TEST(RootSelForm, GenerationsDirectionAndOptionsRoundTrip)
{
    TRootSelForm form;
    TRootOptions o;
    o.AllGenerations = false;
    o.Generations = 4;
    o.Vertical = false;
    o.Centre = false;
    o.Boxed = true;
    o.Statistics = false;
    o.PictureMax = 99;
    o.CircleExtraWidth = 12;
    form.SetRootOptions(o);
    EXPECT_TRUE(form.GenSpin->isEnabled());
    // With the horizontal direction the second radio reads "Top"; after the switch to vertical it
    // reads "Left".
    EXPECT_EQ(form.LeftRB->text(), u"&Top"_s);
    TRootOptions back = form.RootOptions();
    back.Pictures = o.Pictures; // never on for a GEDCOM run
    EXPECT_EQ(back, o);

    // Checking all generations disables the count, since the count then has no effect.
    form.AllGenCB->setChecked(true);
    EXPECT_FALSE(form.GenSpin->isEnabled());
    form.VertRB->setChecked(true);
    EXPECT_EQ(form.LeftRB->text(), u"Lef&t"_s);
    // QSpinBox clamps to its minimum, so -3 shows that the lowest generation count is 0.
    form.GenSpin->setValue(-3);
    EXPECT_EQ(form.GenSpin->value(), 0);
}

// Filling the list selects the named profile without calling ProfileChosen; only a user choice,
// given by activated, loads a profile. A selected name that is not in the list leaves no item
// current.
TEST(RootSelForm, ProfileListSelectsTheLoadedProfile)
{
    TRootSelForm form;
    QStringList chosen;
    form.ProfileChosen = [&](const QString &name) { chosen << name; };
    form.FillSetupsList({u"Big"_s, u"Small"_s}, u"Small"_s);
    EXPECT_EQ(form.ImportSetupList->currentText(), u"Small"_s);
    EXPECT_TRUE(chosen.isEmpty()) << "filling the list loads nothing";
    Q_EMIT form.ImportSetupList->activated(0);
    EXPECT_EQ(chosen, QStringList{u"Big"_s});
    form.FillSetupsList({u"Big"_s}, QString());
    EXPECT_EQ(form.ImportSetupList->currentIndex(), -1);
}

} // namespace
