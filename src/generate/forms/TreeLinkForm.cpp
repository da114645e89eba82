/*
 * Builds the dialog that edits one chart text's database link and hands its choice to RunTreeLink,
 * which stores it through ApplyTreeLink. Prepare fills the widgets from the link with Filling set,
 * so the change handlers stay quiet, and then calls TableChanged once. TableChanged refills the
 * type and field lists and calls CodeChanged, which looks up the record and sets what is enabled
 * through UpdateControls. TFormatMemo turns drags from the field list or the data type list into
 * DropFields or DropDataType calls. OK runs accept, which checks the format only when a database
 * is chosen; Choice then reads the widgets back.
 */
#include "generate/forms/TreeLinkForm.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "generate/DataFormat.h"
#include "data/FamilyDatabase.h"
#include "generate/LinkExpander.h"
#include "generate/LinkedDatabases.h"
#include "generate/forms/RecordSelForm.h"
#include "messages/MessageCatalogue.h"
#include "messages/HelpMessage.h"
#include "platform/forms/SelectFolderForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The format box: takes drops from the field list and the data type list only.
class TFormatMemo : public QPlainTextEdit
{
public:
    // Holds the form by reference to reach its two source lists and its drop methods; the form is
    // also the Qt parent, so the memo never outlives it.
    TFormatMemo(TTreeLinkForm &form) : QPlainTextEdit(&form), Form(form) {}

protected:
    // Drags are told apart by their source widget alone: a drag from any other widget, or from
    // another application (whose source is null), is refused whatever text it carries.
    bool FromOurLists(const QDropEvent *e) const
    {
        return e->source() == Form.FieldList || e->source() == Form.DataTypeList;
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (FromOurLists(e))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // Each move repeats the enter test; otherwise the base class would judge each move by its own
    // rules.
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (FromOurLists(e))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // The base class's drop handling is never called, so the dragged mime text is not inserted;
    // the form builds the new text itself.
    void dropEvent(QDropEvent *e) override
    {
        if (!FromOurLists(e)) {
            e->ignore();
            return;
        }
        if (e->source() == Form.FieldList) {
            // Every selected field is sent in list order, not in the order it was clicked,
            // together with the character position under the drop point.
            QStringList fields;
            for (int i = 0; i < Form.FieldList->count(); ++i)
                if (Form.FieldList->item(i)->isSelected())
                    fields << Form.FieldList->item(i)->text();
            Form.DropFields(cursorForPosition(e->position().toPoint()).position(), fields);
        } else {
            // A data type drop sends only the type list's current row; DropDataType then replaces
            // the whole box.
            Form.DropDataType(Form.DataTypeList->currentRow());
        }
        e->acceptProposedAction();
        // Focus moves to the box so the user can go on typing at the new caret.
        setFocus();
    }

private:
    TTreeLinkForm &Form;
};

} // namespace

// Creates and lays out the widgets in three rows (link fields, the three lists, buttons) and wires
// the handlers; nothing is filled until Prepare runs.
TTreeLinkForm::TTreeLinkForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TreeLinkForm"));
    setWindowTitle(QStringLiteral("Folkwright Pro database link"));

    auto *dbLabel = new QLabel(QStringLiteral("&Database"), this);
    DBCombo = new QComboBox(this);
    DBCombo->setObjectName(QStringLiteral("DBCombo"));
    DBCombo->setMinimumContentsLength(40);
    DBCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dbLabel->setBuddy(DBCombo);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse..."), this);

    PersRB = new QRadioButton(QStringLiteral("&Person"), this);
    FamRB = new QRadioButton(QStringLiteral("&Family"), this);
    PersRB->setChecked(true);
    CodeLabel = new QLabel(QStringLiteral("Person c&ode"), this);
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeLabel->setBuddy(CodeEdit);
    SelectBtn = new QPushButton(QStringLiteral("&Select..."), this);
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    RecordLabel = new QLabel(QStringLiteral("Person"), this);
    RecordDisplay = new QLabel(this);
    RecordDisplay->setObjectName(QStringLiteral("RecordDisplay"));
    RecordDisplay->setFrameShape(QFrame::StyledPanel);
    RecordDisplay->setMinimumWidth(240);

    auto *typeLabel = new QLabel(QStringLiteral("Data &types"), this);
    DataTypeList = new QListWidget(this);
    DataTypeList->setObjectName(QStringLiteral("DataTypeList"));
    DataTypeList->setDragEnabled(true);
    // DragOnly keeps both lists from taking drops themselves; only the format box receives them.
    DataTypeList->setDragDropMode(QAbstractItemView::DragOnly);
    typeLabel->setBuddy(DataTypeList);
    auto *fieldLabel = new QLabel(QStringLiteral("Fields available for this t&ype"), this);
    FieldList = new QListWidget(this);
    FieldList->setObjectName(QStringLiteral("FieldList"));
    // Extended selection lets several fields be dragged at once; they arrive as one list.
    FieldList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FieldList->setDragEnabled(true);
    FieldList->setDragDropMode(QAbstractItemView::DragOnly);
    fieldLabel->setBuddy(FieldList);
    auto *formatLabel = new QLabel(QStringLiteral("For&mat"), this);
    FormatMemo = new TFormatMemo(*this);
    FormatMemo->setObjectName(QStringLiteral("FormatMemo"));
    FormatMemo->setAcceptDrops(true);
    FormatMemo->setTabChangesFocus(true);
    // Each line of a format is a line of the text: no wrapping that would hide where they break.
    FormatMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    formatLabel->setBuddy(FormatMemo);
    LockCB = new QCheckBox(QStringLiteral("&Locked"), this);
    LockCB->setToolTip(QStringLiteral("A locked text is left as it is by Update text"));

    ClearBtn = new QPushButton(QStringLiteral("&Clear"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(dbLabel, 0, 0);
    grid->addWidget(DBCombo, 0, 1, 1, 3);
    grid->addWidget(BrowseBtn, 0, 4);
    auto *kind = new QHBoxLayout;
    kind->addWidget(PersRB);
    kind->addWidget(FamRB);
    kind->addStretch();
    grid->addLayout(kind, 1, 1, 1, 3);
    grid->addWidget(CodeLabel, 2, 0);
    grid->addWidget(CodeEdit, 2, 1);
    grid->addWidget(SelectBtn, 2, 2);
    grid->addWidget(RecordLabel, 3, 0);
    grid->addWidget(RecordDisplay, 3, 1, 1, 4);

    auto *lists = new QGridLayout;
    lists->addWidget(typeLabel, 0, 0);
    lists->addWidget(DataTypeList, 1, 0);
    lists->addWidget(fieldLabel, 0, 1);
    lists->addWidget(FieldList, 1, 1);
    lists->addWidget(formatLabel, 0, 2);
    lists->addWidget(FormatMemo, 1, 2);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    lists->setColumnStretch(2, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LockCB);
    buttons->addStretch();
    buttons->addWidget(ClearBtn);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    // Stretch factor 1 gives any extra height to the list row, so the link fields and the buttons
    // keep their size.
    root->addLayout(lists, 1);
    root->addLayout(buttons);
    resize(760, 460);

    // Each of these handlers returns at once while Filling is set, so the signals fired while
    // Prepare and Clear refill the widgets are ignored.
    connect(DBCombo, &QComboBox::currentIndexChanged, this, [this] { TableChanged(); });
    // Only PersRB is connected: checking FamRB unchecks its auto-exclusive sibling, so a toggled
    // signal arrives for a change in either direction.
    connect(PersRB, &QRadioButton::toggled, this, [this] { TableChanged(); });
    // Every keystroke in the code box looks the record up again.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeChanged(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { Clear(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { Select(); });
    // The pointer to the virtual accept slot dispatches to the override below, so OK passes
    // through the format check.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTreeLinkForm::Prepare(const std::vector<TDBLink *> &links, const TTreeLink &link, const QStringList &formats)
{
    // Filling keeps TableChanged and CodeChanged from running on each intermediate state while the
    // widgets are set.
    Filling = true;
    Formats = formats;
    DBCombo->clear();
    // A null link still gets an entry, with empty text, so entry positions stay equal to indices
    // in links.
    for (const TDBLink *l : links)
        DBCombo->addItem(l ? l->Path : QString());
    // A link counts as present only when DbIndex is a valid combo row; with three databases, a
    // DbIndex of 3 or -1 leaves no entry selected, Person checked, and the code, lock and format
    // boxes empty.
    const bool linked = link.DbIndex >= 0 && link.DbIndex < DBCombo->count();
    DBCombo->setCurrentIndex(linked ? link.DbIndex : -1);
    // Any table name other than "People" is taken as a family link.
    FamRB->setChecked(linked && link.TableName != QStringLiteral("People"));
    // PersRB is set from FamRB so exactly one of the pair is checked after every Prepare.
    PersRB->setChecked(!FamRB->isChecked());
    CodeEdit->setText(linked ? QString::number(link.RecordCode) : QString());
    LockCB->setChecked(linked && link.Locked != 0);
    // Stored formats break lines with \r\n; the box holds \n, and Choice converts back.
    FormatMemo->setPlainText(linked ? QString(link.Format).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString());
    Filling = false;
    // One TableChanged after the fill brings the labels, lists and enabled states into line with
    // what was loaded.
    TableChanged();
}

QString TTreeLinkForm::Folder() const
{
    // No selected entry gives an empty folder, as does the blank entry of a null link; every
    // caller treats empty as no database.
    return DBCombo->currentIndex() >= 0 ? DBCombo->currentText() : QString();
}

void TTreeLinkForm::FillFieldList()
{
    // The list is emptied first, so with no database it stays empty; otherwise LinkFieldList gets
    // the folder and whether the family table is chosen.
    FieldList->clear();
    if (!Folder().isEmpty())
        FieldList->addItems(LinkFieldList(Folder(), FamRB->isChecked()));
}

void TTreeLinkForm::TableChanged()
{
    if (Filling)
        return;
    const bool family = FamRB->isChecked();
    SelectBtn->setToolTip(family ? QStringLiteral("Select family") : QStringLiteral("Select person"));
    CodeLabel->setText(family ? QStringLiteral("Family c&ode") : QStringLiteral("Person c&ode"));
    RecordLabel->setText(family ? QStringLiteral("Family") : QStringLiteral("Person"));
    DataTypeList->clear();
    // Each data type whose person flag differs from the family choice is listed, so Person shows
    // only person types and Family only the others, in type order.
    for (int i = 0; i < DataTypeCount; ++i)
        if (DataTypeIsPerson(i) != family)
            DataTypeList->addItem(DataTypeNames()[i]);
    FillFieldList();
    // CodeChanged runs last because the lookup depends on both the folder and the table choice.
    CodeChanged();
}

void TTreeLinkForm::CodeChanged()
{
    if (Filling)
        return;
    bool number = false;
    // The code is trimmed and read as a 64-bit number; text such as "12a" or an empty box leaves
    // number false, and the lookup is skipped.
    const qint64 code = CodeEdit->text().trimmed().toLongLong(&number);
    QString description;
    // Short-circuiting keeps LinkRecordDescription from running without a number or a folder.
    const bool found = number && !Folder().isEmpty() &&
                       LinkRecordDescription(Folder(), FamRB->isChecked(), code, description);
    RecordDisplay->setText(found ? description : QString());
    // Until a record is found the format box and both lists stay disabled, which also blocks drops
    // into the box.
    FormatMemo->setEnabled(found);
    DataTypeList->setEnabled(found);
    FieldList->setEnabled(found);
    UpdateControls();
}

void TTreeLinkForm::UpdateControls()
{
    // OK is allowed with no database, giving a choice with an empty path, or once a record was
    // found; the format box's enabled state stands for found.
    OKBtn->setEnabled(Folder().isEmpty() || FormatMemo->isEnabled());
    SelectBtn->setEnabled(!Folder().isEmpty());
}

void TTreeLinkForm::Select()
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return;
    // The selection dialogs list the active database: the chosen one becomes active first.
    TFamilyTables &tables = FamilyTables();
    // cleanPath on both sides lets paths that differ only in redundant separators or "." parts
    // compare equal; this comparison is case-sensitive, unlike the one in Browse.
    if (!tables.Database() || QDir::cleanPath(tables.DatabaseName()) != QDir::cleanPath(folder)) {
        QString message;
        // On failure the text from ActivateLinkedDatabase becomes the main message, with the info
        // and remedy of catalogue message 53, and no selection dialog opens.
        if (!ActivateLinkedDatabase(tables, folder, message)) {
            ShowHelpMessage(message, MsgInfo[53], MsgDo[53], 0, mbOK, mkError);
            return;
        }
        // The signal is sent only when the active database really changed.
        Q_EMIT DatabaseActivated();
    }
    bool number = false;
    // A typed code preselects that record; anything that is not a number passes -1.
    const qint64 typed = CodeEdit->text().trimmed().toLongLong(&number);
    std::unique_ptr<TRecordSelForm> form;
    if (FamRB->isChecked())
        form = std::make_unique<TFamilySelForm>(this);
    else
        form = std::make_unique<TPersonSelForm>(this);
    form->Prepare(tables.Database(), number ? typed : -1);
    if (form->exec() != QDialog::Accepted)
        return;
    // setText fires textChanged, so CodeChanged looks up the chosen record and refreshes the
    // display and the controls.
    CodeEdit->setText(QString::number(form->Code()));
    CodeEdit->setFocus();
}

void TTreeLinkForm::Browse()
{
    // The current folder is where the folder chooser starts, and it is overwritten with the
    // choice.
    QString folder = Folder();
    if (!SelectFolder(this, folder))
        return;
    // A folder without a usable database is rejected before it reaches the combo.
    if (!LinkedDatabaseUsable(folder)) {
        ShowHelpMessage(QStringLiteral("There is no Folkwright Pro database in %1").arg(QDir::toNativeSeparators(folder)),
                        QStringLiteral("A database link needs the folder that holds the family database."),
                        QStringLiteral("Choose the folder the database is in."), 0, mbOK, mkWarning);
        return;
    }
    // A folder already listed, compared without regard to case, is selected again rather than
    // added twice.
    for (int i = 0; i < DBCombo->count(); ++i)
        if (DBCombo->itemText(i).compare(folder, Qt::CaseInsensitive) == 0) {
            DBCombo->setCurrentIndex(i);
            return;
        }
    // Appending and selecting the new entry fires currentIndexChanged, which runs TableChanged for
    // it.
    DBCombo->addItem(folder);
    DBCombo->setCurrentIndex(DBCombo->count() - 1);
}

void TTreeLinkForm::Clear()
{
    // Filling suppresses the handlers during the reset, so TableChanged runs once at the end: no
    // database, Person, an empty code and format, and Locked off.
    Filling = true;
    DBCombo->setCurrentIndex(-1);
    CodeEdit->clear();
    FormatMemo->clear();
    PersRB->setChecked(true);
    LockCB->setChecked(false);
    Filling = false;
    TableChanged();
}

void TTreeLinkForm::DropFields(int pos, const QStringList &fields)
{
    int caret = 0;
    // InsertDroppedFields answers the new text and where the caret belongs; setPlainText moves the
    // cursor to the start, so the caret is placed afterwards.
    FormatMemo->setPlainText(InsertDroppedFields(FormatMemo->toPlainText(), pos, fields, &caret));
    QTextCursor c = FormatMemo->textCursor();
    c.setPosition(caret);
    FormatMemo->setTextCursor(c);
}

void TTreeLinkForm::DropDataType(int row)
{
    // The list holds the person types 0 to 2 or the family types 3 and 4.
    const int type = row + (FamRB->isChecked() ? dtMarriageDetails : 0);
    // The test comes after the offset: row -1 (no current row) is refused, and so is any row that
    // would run past the last type.
    if (row < 0 || type >= DataTypeCount)
        return;
    // A stored format is split at \r\n; a type with no entry in Formats takes DefaultFormat
    // instead.
    const QStringList lines = type < Formats.size() ? Formats[type].split(QStringLiteral("\r\n")) : DefaultFormat(type);
    // The box is replaced as a whole, not inserted into.
    FormatMemo->setPlainText(lines.join(u'\n'));
}

bool TTreeLinkForm::ValidateFormat()
{
    QString text = FormatMemo->toPlainText();
    if (text.endsWith(u'\n')) {
        // An empty last line is dropped.
        text.chop(1);
        // The box is rewritten so it matches what is checked and what Choice later reads; only one
        // trailing line break is removed.
        FormatMemo->setPlainText(text);
    }
    QString detail;
    QStringList columns;
    // The fields are fetched again rather than read from the list widget, and ~Notes is left out,
    // so a format that names ~Notes does not pass the check.
    for (const QString &f : LinkFieldList(Folder(), FamRB->isChecked()))
        if (f != QStringLiteral("~Notes"))
            columns << f;
    // The format is checked in its stored \r\n form.
    if (::ValidateFormat(text.replace(u'\n', QStringLiteral("\r\n")), columns, detail))
        return true;
    const int answer = ShowHelpMessage(
        QStringLiteral("The Import Format is currently invalid for this table.\r\n%1\r\nAccept anyway?").arg(detail),
        QStringLiteral("The contents of the \"Import Format\" box are not valid. Usually this means that a field name "
                       "enclosed in <> is wrong. Only field names in the \"Fields available for this type\" list can "
                       "be used in the Format box. You can accept the format with the error but the associated text "
                       "element will not be updated during an Edit | Update text."),
        QStringLiteral("Click \"No\" and correct the contents of the Format box or click \"Yes\" to accept the format "
                       "with the error."),
        0, mbYes | mbNo, mkConfirm);
    // Only Yes accepts. Under the stderr sink a Yes/No message has no OK bit and answers mrCancel,
    // so an invalid format is refused there.
    if (answer == mrYes)
        return true;
    FormatMemo->setFocus();
    return false;
}

void TTreeLinkForm::accept()
{
    // With no database there is no format to check, so the dialog closes at once.
    if (!Folder().isEmpty() && !ValidateFormat())
        return;
    QDialog::accept();
}

TTreeLinkChoice TTreeLinkForm::Choice() const
{
    TTreeLinkChoice c;
    c.Path = Folder();
    c.Family = FamRB->isChecked();
    // Text that toInt cannot read, including numbers outside the int range, gives 0.
    c.Code = CodeEdit->text().trimmed().toInt();
    c.Format = FormatMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    c.Locked = LockCB->isChecked();
    return c;
}

bool RunTreeLink(TTreeLinkForm &form, TChartEditor &editor, TChartText &text, TLinkExpander &expander,
                 const QStringList &formats)
{
    // Prepare reads the editor's database links and the text's current link.
    form.Prepare(editor.DbLinks(), text.Link, formats);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog reaches ApplyTreeLink; Cancel does nothing more and answers false.
    ApplyTreeLink(editor, text, form.Choice(), expander);
    return true;
}
