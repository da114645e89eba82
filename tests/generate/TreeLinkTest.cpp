/*
 * Tests linking a chart text to a database record. LinkFieldList and LinkRecordDescription read
 * the chosen table. InsertDroppedFields places dragged field names into a format. ApplyTreeLink
 * records an undo step, moves the use counts in the editor's DbLinks and re-expands the text. The
 * link dialog is driven directly through its widgets. The recording editor captures the use counts
 * as they stand at each undo step, and the answer sink replaces the help-message sink so that
 * questions get a fixed reply.
 */
#include "FormatDb.h"
#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "generate/LinkExpander.h"
#include "generate/TreeLink.h"
#include "generate/forms/TreeLinkForm.h"
#include "messages/HelpMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class TRecordingEditor : public TChartEditor
{
public:
    QStringList Snapshots;
    int Modified = 0;
    // The snapshot stores the action with each link's path and use count at that moment, so a test
    // can tell whether the step was taken before or after the counts changed.
    void TakeUndoSnapshot(const QString &action) override
    {
        // What the chart looked like when the step was taken.
        QString state = action;
        for (const TDBLink *l : DbLinks())
            state += u" %1:%2"_s.arg(l->Path).arg(l->UseCount);
        Snapshots << state;
    }
    void MarkModified() override { ++Modified; }
};

// A sink that answers every question as told and remembers what was asked.
class TAnswerSink : public THelpMessageSink
{
public:
    // The sink installs itself and restores the previous sink when destroyed, so sinks in nested
    // scopes unwind in order.
    explicit TAnswerSink(int answer) : Answer(answer) { Previous = SetHelpMessageSink(this); }
    ~TAnswerSink() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &m) override
    {
        Asked << m.Message;
        return Answer;
    }
    QStringList Asked;

private:
    int Answer;
    THelpMessageSink *Previous = nullptr;
};

// An ASSERT failure here returns only from this helper; the calling test carries on.
void Describe(FormatDb &db, int code, const QString &description)
{
    TTable p(db.Db, u"People"_s);
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.FindKey({code}));
    p.Edit();
    p.SetValue(u"Description"_s, description);
    ASSERT_TRUE(p.Post()) << qPrintable(p.LastError());
}

} // namespace

TEST(TreeLink, FieldListAndRecordDescriptionComeFromTheChosenTable)
{
    FormatDb db;
    Describe(db, 2, u"Ñúñez, Jörg"_s);
    const QStringList people = LinkFieldList(db.Folder, false);
    EXPECT_TRUE(people.contains(u"Firstnames"_s));
    EXPECT_TRUE(people.contains(u"Occupation"_s)); // user fields too
    EXPECT_FALSE(people.contains(u"Marriage place"_s));
    // Notes come last under a "~" name, and no other field name contains "~".
    EXPECT_EQ(people.last(), u"~Notes"_s);
    for (const QString &f : people.mid(0, people.size() - 1))
        EXPECT_FALSE(f.contains(u'~')) << qPrintable(f);
    EXPECT_TRUE(LinkFieldList(db.Folder, true).contains(u"Marriage place"_s));
    // A folder without a database and an empty path both give an empty list.
    EXPECT_TRUE(LinkFieldList(db.Dir.filePath(u"nothing"_s), false).isEmpty());
    EXPECT_TRUE(LinkFieldList(QString(), false).isEmpty());

    QString d;
    EXPECT_TRUE(LinkRecordDescription(db.Folder, false, 2, d));
    EXPECT_EQ(d, u"Ñúñez, Jörg"_s);
    // A record that does not exist returns false and empties the description; family 2 is absent
    // but family 1 exists.
    EXPECT_FALSE(LinkRecordDescription(db.Folder, false, 99, d));
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(LinkRecordDescription(db.Folder, true, 1, d));
    EXPECT_FALSE(LinkRecordDescription(db.Folder, true, 2, d));
}

// A blank goes before each field, and the caret lands after the last one inserted. Example: ""
// with three fields gives " <Code>" (7) + " <Firstnames>" (13) + " <Surname>" (10) = 30. A
// position outside the text is clamped to its ends, and an empty list leaves both the text and the
// caret unchanged.
TEST(TreeLink, DroppedFieldsAreInsertedWithABlankBeforeEach)
{
    const QStringList three{u"Code"_s, u"Firstnames"_s, u"Surname"_s};
    struct Case
    {
        QString format;
        int pos;
        QStringList fields;
        QString result;
        int caret;
    } cases[] = {
        {u""_s, 0, three, u" <Code> <Firstnames> <Surname>"_s, 30},
        {u"b. \nd."_s, 3, {u"Birth date"_s}, u"b.  <Birth date>\nd."_s, 16},
        {u"abc"_s, 99, {u"Code"_s}, u"abc <Code>"_s, 10}, // past the end: at the end
        {u"abc"_s, -5, {u"Code"_s}, u" <Code>abc"_s, 7},
        {u"abc"_s, 1, {}, u"abc"_s, 1},
    };
    for (const Case &c : cases) {
        int caret = -1;
        EXPECT_EQ(InsertDroppedFields(c.format, c.pos, c.fields, &caret), c.result) << qPrintable(c.format);
        EXPECT_EQ(caret, c.caret) << qPrintable(c.format);
    }
}

TEST(TreeLink, ApplyingMovesTheUseCountsAndExpandsTheText)
{
    FormatDb db;
    TRecordingEditor editor;
    TScopedEditor scope{editor};
    // An existing link at index 0 with a use count of 1, which the first apply must release.
    editor.DbLinks().push_back(new TDBLink{u"/old/db"_s, 1, false});
    auto *text = new TChartText(0);
    editor.AddElement(text);
    text->Link = {0, u"People"_s, 7, u"<Surname>"_s, 0};
    text->Text = u"Old"_s;
    TLinkExpander expander;

    ApplyTreeLink(editor, *text, {db.Folder, false, 1, u"<Firstnames> <Surname>\r\n<Occupation>"_s, true}, expander);
    ASSERT_EQ(editor.Snapshots.size(), 1);
    EXPECT_EQ(editor.Snapshots[0], u"Database link /old/db:1"_s); // taken before anything changed
    ASSERT_EQ(editor.DbLinks().size(), 2u);
    // The old entry stays in the list with a count of 0 instead of being removed; the new database
    // is appended at index 1.
    EXPECT_EQ(editor.DbLinks()[0]->UseCount, 0);
    EXPECT_EQ(editor.DbLinks()[1]->UseCount, 1);
    EXPECT_EQ(text->Link, (TTreeLink{1, u"People"_s, 1, u"<Firstnames> <Surname>\r\n<Occupation>"_s, 1}));
    // Occupation is private above the import privacy limit of 0.
    EXPECT_EQ(text->Text, u"Åsa Öberg"_s);
    EXPECT_EQ(editor.Modified, 1);

    // The same database again: no new entry, the count stays one.
    ApplyTreeLink(editor, *text, {db.Folder, true, 1, u"<Marriage place>"_s, false}, expander);
    ASSERT_EQ(editor.DbLinks().size(), 2u);
    EXPECT_EQ(editor.DbLinks()[1]->UseCount, 1);
    EXPECT_EQ(text->Link.TableName, u"Families"_s);
    EXPECT_EQ(text->Text, u"High STREET"_s);

    // A record that cannot be read keeps the text.
    ApplyTreeLink(editor, *text, {db.Folder, false, 42, u"<Surname>"_s, false}, expander);
    // The link takes the new code even though the record cannot be read.
    EXPECT_EQ(text->Text, u"High STREET"_s);
    EXPECT_EQ(text->Link.RecordCode, 42);

    // No database: the link goes, the text stays.
    ApplyTreeLink(editor, *text, {QString(), false, 0, QString(), false}, expander);
    // DbIndex -1 marks an unlinked text, and the released link's count falls back to 0. Each of
    // the four calls took one undo snapshot.
    EXPECT_EQ(text->Link.DbIndex, -1);
    EXPECT_EQ(editor.DbLinks()[1]->UseCount, 0);
    EXPECT_EQ(text->Text, u"High STREET"_s);
    EXPECT_EQ(editor.Snapshots.size(), 4);
}

TEST(TreeLinkForm, ShowsTheLinkAndEnablesTheFormatOnlyForAnExistingRecord)
{
    FormatDb db;
    Describe(db, 1, u"Öberg, Åsa"_s);
    TDBLink entry{db.Folder, 1, false};
    std::vector<TDBLink *> links{&entry};
    TTreeLinkForm form;

    // The "\r\n" stored in the format is shown as "\n" in the memo. Families offer two data types,
    // people three.
    form.Prepare(links, {0, u"Families"_s, 1, u"m. <Marriage date>\r\n<Marriage place>"_s, 1}, {});
    EXPECT_TRUE(form.FamRB->isChecked());
    EXPECT_EQ(form.CodeLabel->text(), u"Family c&ode"_s);
    EXPECT_EQ(form.CodeEdit->text(), u"1"_s);
    EXPECT_TRUE(form.LockCB->isChecked());
    EXPECT_EQ(form.FormatMemo->toPlainText(), u"m. <Marriage date>\n<Marriage place>"_s);
    EXPECT_EQ(form.DataTypeList->count(), 2);
    EXPECT_TRUE(form.FieldList->findItems(u"Marriage place"_s, Qt::MatchExactly).size() == 1);
    EXPECT_TRUE(form.FormatMemo->isEnabled());
    EXPECT_TRUE(form.OKBtn->isEnabled());

    form.PersRB->setChecked(true); // person 1 exists too
    EXPECT_EQ(form.RecordDisplay->text(), u"Öberg, Åsa"_s);
    EXPECT_EQ(form.DataTypeList->count(), 3);
    // A code that is not a number disables the format and OK and clears the record description.
    form.CodeEdit->setText(u"x"_s);
    EXPECT_FALSE(form.FormatMemo->isEnabled());
    EXPECT_FALSE(form.OKBtn->isEnabled());
    EXPECT_TRUE(form.RecordDisplay->text().isEmpty());

    form.ClearBtn->click();
    EXPECT_EQ(form.DBCombo->currentIndex(), -1);
    EXPECT_EQ(form.FieldList->count(), 0);
    // With no database OK stays enabled, because accepting removes the link.
    EXPECT_TRUE(form.OKBtn->isEnabled()); // no database: the link is removed
    EXPECT_EQ(form.Choice().Path, QString());

    // A text without link starts empty, as a person.
    form.Prepare(links, {}, {});
    EXPECT_TRUE(form.PersRB->isChecked());
    EXPECT_TRUE(form.CodeEdit->text().isEmpty());
    EXPECT_FALSE(form.LockCB->isChecked());
}

// A valid format raises no question, and its empty last line is dropped. An unknown field asks
// whether to accept; the answer decides the result. The inner scope removes the No sink before the
// Yes sink is installed.
TEST(TreeLinkForm, AnInvalidFormatIsAcceptedOnlyWhenTheUserSaysSo)
{
    FormatDb db;
    TDBLink entry{db.Folder, 1, false};
    std::vector<TDBLink *> links{&entry};
    TTreeLinkForm form;
    form.Prepare(links, {0, u"People"_s, 1, u"<Surname>\r\n"_s, 0}, {});
    {
        TAnswerSink sink(mrNo);
        EXPECT_TRUE(form.ValidateFormat());
        EXPECT_TRUE(sink.Asked.isEmpty());
        EXPECT_EQ(form.FormatMemo->toPlainText(), u"<Surname>"_s); // the empty last line went
        form.FormatMemo->setPlainText(u"<Surname> <Marriage place>"_s);
        EXPECT_FALSE(form.ValidateFormat());
        ASSERT_EQ(sink.Asked.size(), 1);
        EXPECT_EQ(sink.Asked[0], u"The Import Format is currently invalid for this table.\r\nUnknown field "
                                 "\"<Marriage place>\"\r\nAccept anyway?"_s);
        // Notes and the user field Occupation are valid names for the People table.
        form.FormatMemo->setPlainText(u"<~Notes> <Occupation>"_s);
        EXPECT_TRUE(form.ValidateFormat());
    }
    TAnswerSink yes(mrYes);
    form.FormatMemo->setPlainText(u"<Surname"_s);
    EXPECT_TRUE(form.ValidateFormat());
    EXPECT_EQ(yes.Asked.size(), 1);
    EXPECT_EQ(form.Choice().Format, u"<Surname"_s);
}

TEST(TreeLinkForm, ADroppedDataTypeReplacesTheFormat)
{
    FormatDb db;
    TDBLink entry{db.Folder, 1, false};
    std::vector<TDBLink *> links{&entry};
    TTreeLinkForm form;
    QStringList formats;
    for (int i = 0; i < DataTypeCount; ++i)
        formats << u"format %1\r\nline 2"_s.arg(i);
    form.Prepare(links, {0, u"Families"_s, 1, u"old"_s, 0}, formats);
    // For families data-type item 1 brings formats[4], while for people item 2 brings formats[2].
    // The memo shows "\n", but Choice returns the format with "\r\n".
    form.DropDataType(1);
    EXPECT_EQ(form.FormatMemo->toPlainText(), u"format 4\nline 2"_s);
    form.PersRB->setChecked(true);
    form.DropDataType(2);
    EXPECT_EQ(form.Choice().Format, u"format 2\r\nline 2"_s);
}
