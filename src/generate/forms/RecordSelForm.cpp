/*
 * Builds the record selection dialogs and the layout preview they show. TRecordSelForm puts a
 * sortable grid over a TRecordGridModel, with a search box tied to the sort column and a code box
 * kept in step with the current row. The Following flag stops the grid and the code box from
 * updating each other in a loop. The person and family dialogs only add OK and Cancel;
 * TRootSelForm adds the chart options and turns them into a TGenerationRequest. Callers call
 * SetSource and SetOptionsVisible before SetRootOptions and Prepare, then Code or Request after
 * OK; LayoutPicture draws the preview.
 */
#include "generate/forms/RecordSelForm.h"

#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace {

// Sets the Qt object name and returns the same typed pointer, so a widget is created, named and
// stored in its member in one expression.
template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// ---- the grid part ----

TRecordSelForm::TRecordSelForm(TGridKind kind, QWidget *parent) : QDialog(parent)
{
    // The model and every widget are given the dialog as parent, so Qt deletes them with it.
    Model = new TRecordGridModel(kind, this);
    Grid = Named(new QTableView(this), "Grid");
    Grid->setModel(Model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    // Every row gets the same height, the font height plus 4 pixels, and the Fixed mode stops rows
    // from resizing to their contents.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setSortIndicatorShown(true);
    // The sort direction is always shown as ascending; only the column changes, in SortBy.
    Grid->horizontalHeader()->setSortIndicator(Model->SortColumn(), Qt::AscendingOrder);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    const QFontMetrics fm = Grid->fontMetrics();
    // Column 0 fits seven digits; columns 1 to 3 are 12, 14 and 9 "M" widths. For example, with a
    // 10-pixel "M" they are 120, 140 and 90 pixels, and the grid is at least 520 pixels wide. The
    // last column stretches to fill the rest.
    const int widths[] = {fm.horizontalAdvance(QStringLiteral("0000000")), fm.horizontalAdvance(QStringLiteral("M")) * 12,
                          fm.horizontalAdvance(QStringLiteral("M")) * 14, fm.horizontalAdvance(QStringLiteral("M")) * 9};
    for (int i = 0; i < 4; ++i)
        Grid->setColumnWidth(i, widths[i]);
    Grid->setMinimumSize(fm.horizontalAdvance(QStringLiteral("M")) * 52, fm.height() * 18);

    ShortLabel = Named(new QLabel(this), "ShortLabel");
    ShortEdit = Named(new QLineEdit(this), "ShortEdit");
    ShortLabel->setBuddy(ShortEdit);
    CodeLabel = Named(new QLabel(QStringLiteral("C&ode"), this), "CodeLabel");
    CodeEdit = Named(new QLineEdit(this), "CodeEdit");
    // Room for twelve digits plus 12 pixels for the frame.
    CodeEdit->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("0")) * 12 + 12);
    CodeLabel->setBuddy(CodeEdit);
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    // OK is the default button, so Enter in either edit box accepts. Cancel never becomes default
    // on focus, so Enter does not cancel.
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    CancelBtn->setAutoDefault(false);

    // GridPanel holds the grid and the search row with no margins of its own. It is left outside
    // any dialog layout here, because each subclass places it in its own layout.
    GridPanel = new QWidget(this);
    auto *search = new QHBoxLayout;
    search->addWidget(ShortLabel);
    search->addWidget(ShortEdit, 1);
    search->addSpacing(12);
    search->addWidget(CodeLabel);
    search->addWidget(CodeEdit);
    auto *panel = new QVBoxLayout(GridPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Grid, 1);
    panel->addLayout(search);
    setTabOrder(ShortEdit, CodeEdit);

    // textEdited fires only for typing, not for setText, so filling the code box from the grid
    // never runs CodeEditChanged. A double click goes through accept and gets the same check as
    // OK.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { SortBy(section); });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { GridRowChanged(); });
    connect(Grid, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(ShortEdit, &QLineEdit::textEdited, this, [this] { ShortEditChanged(); });
    connect(CodeEdit, &QLineEdit::textEdited, this, [this] { CodeEditChanged(); });
    connect(OKBtn, &QPushButton::clicked, this, &TRecordSelForm::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Labels and enables the search box for the model's starting sort column.
    UpdateSearchBox();
}

void TRecordSelForm::Prepare(std::shared_ptr<TDatabase> db, qint64 presetCode)
{
    // Passing the same database again only refreshes it. If SetDatabase fails, an error is shown,
    // but the boxes are still cleared and the grid positioned.
    if (db == Model->Database()) {
        Model->Refresh();
    } else if (!Model->SetDatabase(std::move(db))) {
        ShowHelpMessage(Model->LastError(), QString(), QString(), 0, mbOK, mkError);
    }
    CodeEdit->clear();
    ShortEdit->clear();
    const int row = presetCode >= 0 ? Model->RowOfCode(presetCode) : -1;
    MoveToRow(row >= 0 ? row : 0);
    // The grid does not signal a row that was already current (the same record as last
    // time): the code box is filled from it here.
    GridRowChanged();
    if (presetCode >= 0 && row < 0)
        CodeEdit->setText(QString::number(presetCode)); // kept, so that OK says it is not valid
}

void TRecordSelForm::showEvent(QShowEvent *event)
{
    // Once the dialog is shown, the current row is centred and the grid takes focus for keyboard
    // moves.
    QDialog::showEvent(event);
    const QModelIndex current = Grid->currentIndex();
    if (current.isValid())
        Grid->scrollTo(current, QAbstractItemView::PositionAtCenter);
    Grid->setFocus();
}

void TRecordSelForm::MoveToRow(int row)
{
    // An out-of-range row, such as row 0 of an empty grid, leaves no current index.
    if (row < 0 || row >= Model->Count()) {
        Grid->selectionModel()->clearCurrentIndex();
        return;
    }
    // Keeps the column the cursor is in, or column 0 when there is none. It selects the whole row,
    // and a change of row fires currentRowChanged and so GridRowChanged.
    const QModelIndex index = Model->index(row, std::max(Grid->currentIndex().column(), 0));
    Grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
}

void TRecordSelForm::SortBy(int column)
{
    // The record the user is on stays the current one in the new order.
    const qint64 code = Model->CodeAt(Grid->currentIndex().row());
    // The header indicator is set from the model's sort column even after a failure, so the header
    // always matches the order the model has.
    if (!Model->SortBy(column))
        ShowHelpMessage(Model->LastError(), QString(), QString(), 0, mbOK, mkError);
    Grid->horizontalHeader()->setSortIndicator(Model->SortColumn(), Qt::AscendingOrder);
    UpdateSearchBox();
    // The record keeps its code, so the code box must not be rewritten during the move. If the
    // code is missing from the new order, or there was no current record, the grid goes to row 0.
    Following = true;
    MoveToRow(code >= 0 ? std::max(Model->RowOfCode(code), 0) : 0);
    Following = false;
    // The typed search text is looked up again in the new column. UpdateSearchBox has already
    // cleared the box if that column cannot be searched.
    if (ShortEdit->isEnabled() && !ShortEdit->text().isEmpty())
        ShortEditChanged();
}

void TRecordSelForm::UpdateSearchBox()
{
    // The column description comes from GridColumns for the model's kind, indexed by the current
    // sort column.
    const TGridColumn &c = GridColumns(Model->Kind())[Model->SortColumn()];
    ShortLabel->setText(c.Title);
    ShortEdit->setEnabled(c.Searchable);
    if (!c.Searchable)
        ShortEdit->clear();
}

void TRecordSelForm::GridRowChanged()
{
    const qint64 code = Model->CodeAt(Grid->currentIndex().row());
    // A row without a record code leaves the code box alone, as does a move started by the code
    // box or by SortBy.
    if (Following || code < 0)
        return;
    Following = true;
    CodeEdit->setText(QString::number(code));
    Following = false;
}

void TRecordSelForm::ShortEditChanged()
{
    // A negative result means no match, and the grid stays where it is. A match moves the grid,
    // and through GridRowChanged it also fills the code box.
    const int row = Model->Search(ShortEdit->text());
    if (row < 0)
        return;
    MoveToRow(row);
}

void TRecordSelForm::CodeEditChanged()
{
    bool number = false;
    // Trimmed, so " 42 " finds record 42.
    const qint64 code = CodeEdit->text().trimmed().toLongLong(&number);
    if (!number)
        return; // not a number: the grid stays where it is
    const int row = Model->RowOfCode(code);
    if (row < 0)
        return;
    // Without the flag, the row change would write the number back into the box while the user
    // types. For example, "007" would become "7" under the cursor.
    Following = true;
    MoveToRow(row);
    Following = false;
}

bool TRecordSelForm::CodeValid() const
{
    // The code must parse and must exist in the grid. Code() below checks only that it parses and
    // gives -1 otherwise.
    bool number = false;
    const qint64 code = CodeEdit->text().trimmed().toLongLong(&number);
    return number && Model->RowOfCode(code) >= 0;
}

qint64 TRecordSelForm::Code() const
{
    bool number = false;
    const qint64 code = CodeEdit->text().trimmed().toLongLong(&number);
    return number ? code : -1;
}

void TRecordSelForm::accept()
{
    // Refreshes the model before the check, so CodeValid looks the code up in the refreshed rows.
    // On failure the dialog stays open with the code box selected for retyping.
    Model->Refresh();
    if (!CodeValid()) {
        ShowHelpMessage(MsgText[14],
                        QStringLiteral("The code number you have entered is either not a valid number or the code number "
                                       "does not exist in the selected database."),
                        QStringLiteral("Enter a valid code number as shown in the Code column."), 0, mbOK, mkError);
        CodeEdit->selectAll();
        CodeEdit->setFocus();
        return;
    }
    QDialog::accept();
}

// ---- person and family selection ----

namespace {

// Installs the form's top-level layout: the grid panel takes all spare height above a
// right-aligned OK and Cancel row.
void LayOutSelection(TRecordSelForm &form, QWidget *gridPanel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(form.OKBtn);
    buttons->addWidget(form.CancelBtn);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(gridPanel, 1);
    layout->addLayout(buttons);
}

} // namespace

TPersonSelForm::TPersonSelForm(QWidget *parent) : TRecordSelForm(TGridKind::People, parent)
{
    // Same grid as the family dialog, over people; only the name, caption and grid kind differ.
    setObjectName(QStringLiteral("PersonSelForm"));
    setWindowTitle(QStringLiteral("Select person"));
    LayOutSelection(*this, GridPanel);
}

TFamilySelForm::TFamilySelForm(QWidget *parent) : TRecordSelForm(TGridKind::Families, parent)
{
    setObjectName(QStringLiteral("FamilySelForm"));
    setWindowTitle(QStringLiteral("Select family"));
    LayOutSelection(*this, GridPanel);
}

// ---- root selection ----

TRootSelForm::TRootSelForm(QWidget *parent) : TRecordSelForm(TGridKind::People, parent)
{
    // Builds the root dialog. On the left are the grid with the include switches below it; on the
    // right are the profile list, the layout panels with the preview, generations, pictures and
    // the buttons.
    setObjectName(QStringLiteral("RootSelForm"));

    auto *setupLabel = new QLabel(QStringLiteral("Import profile"), this);
    ImportSetupList = Named(new QComboBox(this), "ImportSetupList");
    // Wide enough for 16 characters whatever the entries are.
    ImportSetupList->setMinimumContentsLength(16);
    setupLabel->setBuddy(ImportSetupList);

    LayoutGenPanel = Named(new QGroupBox(QStringLiteral("Extend generations"), this), "LayoutGenPanel");
    VertRB = Named(new QRadioButton(QStringLiteral("&Vertically"), LayoutGenPanel), "VertRB");
    HorizRB = Named(new QRadioButton(QStringLiteral("Hori&zontally"), LayoutGenPanel), "HorizRB");
    auto *genBox = new QVBoxLayout(LayoutGenPanel);
    genBox->addWidget(VertRB);
    genBox->addWidget(HorizRB);

    LayoutAlignPanel = Named(new QGroupBox(QStringLiteral("Align tree"), this), "LayoutAlignPanel");
    CentreRB = Named(new QRadioButton(QStringLiteral("Ce&ntre"), LayoutAlignPanel), "CentreRB");
    LeftRB = Named(new QRadioButton(QStringLiteral("Lef&t"), LayoutAlignPanel), "LeftRB");
    auto *alignBox = new QVBoxLayout(LayoutAlignPanel);
    alignBox->addWidget(CentreRB);
    alignBox->addWidget(LeftRB);

    CirclePanel = Named(new QGroupBox(QStringLiteral("Extra width"), this), "CirclePanel");
    CircExtraWidthSpin = Named(new QSpinBox(CirclePanel), "CircExtraWidthSpin");
    // The width box fits six digits plus 30 pixels for its arrows.
    CircExtraWidthSpin->setRange(0, 10000);
    CircExtraWidthSpin->setMinimumWidth(CircExtraWidthSpin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 30);
    auto *circleBox = new QHBoxLayout(CirclePanel);
    circleBox->addWidget(CircExtraWidthSpin);
    circleBox->addStretch();

    LayoutImage = Named(new QLabel(this), "LayoutImage");
    // The preview keeps a fixed size; UpdateLayoutImage draws 8 pixels smaller each way, 104 by
    // 76, centred inside the frame.
    LayoutImage->setFixedSize(112, 84);
    LayoutImage->setFrameShape(QFrame::StyledPanel);
    LayoutImage->setAlignment(Qt::AlignCenter);

    GenPanel = Named(new QGroupBox(QStringLiteral("Generations"), this), "GenPanel");
    AllGenCB = Named(new QCheckBox(QStringLiteral("&All"), GenPanel), "AllGenCB");
    GenSpin = Named(new QSpinBox(GenPanel), "GenSpin");
    GenSpin->setRange(0, 9999);
    auto *gensBox = new QHBoxLayout(GenPanel);
    gensBox->addWidget(AllGenCB);
    gensBox->addWidget(GenSpin);
    gensBox->addStretch();

    // Only the panel's children are kept as members; the panel itself is reached by its object
    // name.
    auto *includeBox = Named(new QGroupBox(QStringLiteral("Include"), this), "IncludePanel");
    PersonCB = Named(new QCheckBox(QStringLiteral("&Person details"), includeBox), "PersonCB");
    MarriageCB = Named(new QCheckBox(QStringLiteral("&Marriage details"), includeBox), "MarriageCB");
    MarrLineCB = Named(new QCheckBox(QStringLiteral("Connect m&ulti marriages"), includeBox), "MarrLineCB");
    GroupCB = Named(new QCheckBox(QStringLiteral("&Group tree elements"), includeBox), "GroupCB");
    StatsCB = Named(new QCheckBox(QStringLiteral("A&dd statistics"), includeBox), "StatsCB");
    DupsCB = Named(new QCheckBox(QStringLiteral("&Flag duplicates"), includeBox), "DupsCB");
    BoxCB = Named(new QCheckBox(QStringLiteral("Boxed"), includeBox), "BoxCB");
    JoinedCB = Named(new QCheckBox(QStringLiteral("Join lines"), includeBox), "JoinedCB");
    ProbableCB = Named(new QCheckBox(QStringLiteral("Show probable links"), includeBox), "ProbableCB");
    PrivateCB = Named(new QCheckBox(QStringLiteral("&Keep births private"), includeBox), "PrivateCB");
    PrivLabel = Named(new QLabel(QStringLiteral("Privacy level"), includeBox), "PrivLabel");
    PrivSpin = Named(new QSpinBox(includeBox), "PrivSpin");
    PrivSpin->setRange(0, 9999);
    PrivLabel->setBuddy(PrivSpin);
    // Two columns of five switches, with the privacy level under the right column in row 5.
    auto *include = new QGridLayout(includeBox);
    include->addWidget(PersonCB, 0, 0);
    include->addWidget(MarriageCB, 1, 0);
    include->addWidget(MarrLineCB, 2, 0);
    include->addWidget(GroupCB, 3, 0);
    include->addWidget(StatsCB, 4, 0);
    include->addWidget(DupsCB, 0, 1);
    include->addWidget(BoxCB, 1, 1);
    include->addWidget(JoinedCB, 2, 1);
    include->addWidget(ProbableCB, 3, 1);
    include->addWidget(PrivateCB, 4, 1);
    auto *priv = new QHBoxLayout;
    priv->addWidget(PrivLabel);
    priv->addWidget(PrivSpin);
    priv->addStretch();
    include->addLayout(priv, 5, 1);

    PicsPanel = Named(new QGroupBox(QStringLiteral("Pictures"), this), "PicsPanel");
    PicsCB = Named(new QCheckBox(QStringLiteral("&Include"), PicsPanel), "PicsCB");
    PicLabel = Named(new QLabel(QStringLiteral("Max width/height"), PicsPanel), "PicLabel");
    PicMaxSpin = Named(new QSpinBox(PicsPanel), "PicMaxSpin");
    PicMaxSpin->setRange(2, 99999);
    PicLabel->setBuddy(PicMaxSpin);
    PrintFlagCB = Named(new QCheckBox(QStringLiteral("Must have print flag"), PicsPanel), "PrintFlagCB");
    FullSizedCB = Named(new QCheckBox(QStringLiteral("Full resolution"), PicsPanel), "FullSizedCB");
    auto *pics = new QGridLayout(PicsPanel);
    pics->addWidget(PicsCB, 0, 0);
    pics->addWidget(PicLabel, 0, 1, Qt::AlignRight);
    pics->addWidget(PicMaxSpin, 0, 2);
    // The print flag switch spans columns 0 and 1, leaving column 2 for the full resolution
    // switch.
    pics->addWidget(PrintFlagCB, 1, 0, 1, 2);
    pics->addWidget(FullSizedCB, 1, 2);

    // Right of the grid: profile, layout, generations; below it the switches.
    auto *setup = new QHBoxLayout;
    setup->addWidget(setupLabel);
    setup->addWidget(ImportSetupList, 1);
    auto *layoutRow = new QHBoxLayout;
    auto *panels = new QVBoxLayout;
    panels->addWidget(LayoutGenPanel);
    panels->addWidget(LayoutAlignPanel);
    panels->addWidget(CirclePanel);
    panels->addStretch();
    layoutRow->addLayout(panels);
    layoutRow->addWidget(LayoutImage, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addLayout(setup);
    right->addLayout(layoutRow);
    right->addWidget(GenPanel);
    right->addWidget(PicsPanel);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    right->addLayout(buttons);

    auto *left = new QVBoxLayout;
    left->addWidget(GridPanel, 1);
    left->addWidget(includeBox);
    auto *layout = new QHBoxLayout(this);
    // The left side takes all spare width; the right side keeps its natural width.
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(AllGenCB, &QCheckBox::toggled, this, [this] { AllGenChanged(); });
    connect(PicsCB, &QCheckBox::toggled, this, [this] { PicsChanged(); });
    // Each radio pair shares a parent and so is exclusive, so watching VertRB and CentreRB catches
    // every change of direction or alignment.
    connect(VertRB, &QRadioButton::toggled, this, [this] { DirectionChanged(); });
    connect(CentreRB, &QRadioButton::toggled, this, [this] { UpdateLayoutImage(); });
    // activated fires only on a user choice. Entries chosen while the list is being filled, or an
    // empty choice, are ignored. A choice is remembered as LoadedProfile before the callback, if
    // one is set, is told.
    connect(ImportSetupList, &QComboBox::activated, this, [this](int index) {
        if (FillingSetups || index < 0)
            return;
        LoadedProfile = ImportSetupList->itemText(index);
        if (ProfileChosen)
            ProfileChosen(LoadedProfile);
    });

    // The default options go in first while the pictures switch is still enabled.
    // SetOptionsVisible then unchecks and disables it for an unlinked descendant chart.
    SetRootOptions(TRootOptions());
    SetOptionsVisible(ckDescendant, false);
}

void TRootSelForm::SetOptionsVisible(int kind, bool linked)
{
    // Kind and linked are stored for Request and the preview. The caption is built from Source, so
    // SetSource must come before this call; Request later cuts the MiscText[48] prefix off this
    // caption to get the undo name.
    ChartKind = kind;
    LinkedRun = linked;
    const bool tree = kind == ckDescendant || kind == ckAncestral;
    setWindowTitle(MiscText[48] + FillMessage(MiscText[44], QStringList{ChartKindWords(kind), Source}));
    // Multi-marriage lines only for descendant charts, the layout panels only for trees, extra
    // width only for the wheel, and the privacy controls only for linked runs.
    MarrLineCB->setEnabled(kind == ckDescendant);
    LayoutGenPanel->setVisible(tree);
    LayoutAlignPanel->setVisible(tree);
    CirclePanel->setVisible(kind == ckWheel);
    JoinedCB->setEnabled(tree);
    PrivSpin->setEnabled(linked);
    PrivLabel->setEnabled(linked);
    PrivateCB->setEnabled(linked);
    ProbableCB->setEnabled(linked && tree);
    // Pictures come only from a linked database, and the wheel has no room for them.
    const bool pictures = linked && tree;
    // Unchecked as well as disabled, so RootOptions never reports pictures that the kind does not
    // allow. PicsChanged then disables the picture settings.
    if (!pictures)
        PicsCB->setChecked(false);
    PicsCB->setEnabled(pictures);
    PicsChanged();
    UpdateLayoutImage();
}

void TRootSelForm::FillSetupsList(const QStringList &names, const QString &loaded)
{
    // An empty name or a name not in the list both give index -1, so nothing is selected.
    FillingSetups = true;
    ImportSetupList->clear();
    ImportSetupList->addItems(names);
    LoadedProfile = loaded;
    ImportSetupList->setCurrentIndex(loaded.isEmpty() ? -1 : int(names.indexOf(loaded)));
    FillingSetups = false;
}

void TRootSelForm::showEvent(QShowEvent *event)
{
    // Each show selects the entry whose text is LoadedProfile, or none if it is empty or absent,
    // before the grid part centres its row.
    FillingSetups = true;
    ImportSetupList->setCurrentIndex(LoadedProfile.isEmpty() ? -1 : ImportSetupList->findText(LoadedProfile));
    FillingSetups = false;
    TRecordSelForm::showEvent(event);
}

void TRootSelForm::SetRootOptions(const TRootOptions &o)
{
    // Both buttons of each radio pair are set, so the pair matches the option even if neither was
    // checked.
    VertRB->setChecked(o.Vertical);
    HorizRB->setChecked(!o.Vertical);
    CentreRB->setChecked(o.Centre);
    LeftRB->setChecked(!o.Centre);
    CircExtraWidthSpin->setValue(o.CircleExtraWidth);
    // Negative stored values show as 0 in the spin boxes.
    GenSpin->setValue(std::max(o.Generations, 0));
    AllGenCB->setChecked(o.AllGenerations);
    PersonCB->setChecked(o.PersonDetails);
    MarriageCB->setChecked(o.MarriageDetails);
    // Pictures stay checked only if SetOptionsVisible has already enabled the switch for this kind
    // and run.
    PicsCB->setChecked(o.Pictures && PicsCB->isEnabled());
    PicMaxSpin->setValue(o.PictureMax);
    PrintFlagCB->setChecked(o.PrintFlagOnly);
    FullSizedCB->setChecked(o.FullSize);
    MarrLineCB->setChecked(o.MultiMarriageLines);
    GroupCB->setChecked(o.Group);
    StatsCB->setChecked(o.Statistics);
    DupsCB->setChecked(o.FlagDuplicates);
    BoxCB->setChecked(o.Boxed);
    JoinedCB->setChecked(o.JoinLines);
    PrivateCB->setChecked(o.KeepBirthsPrivate);
    ProbableCB->setChecked(o.ShowProbable);
    PrivSpin->setValue(std::max(o.PrivacyLevel, 0));
    // setChecked emits no toggled when the state does not change, so the handlers are called
    // directly to bring the enabled states and the preview in line.
    AllGenChanged();
    PicsChanged();
    DirectionChanged();
}

TRootOptions TRootSelForm::RootOptions() const
{
    // Reads every control as it stands, disabled or not; Request applies the enabled rules.
    TRootOptions o;
    o.Vertical = VertRB->isChecked();
    o.Centre = CentreRB->isChecked();
    o.CircleExtraWidth = CircExtraWidthSpin->value();
    o.Generations = GenSpin->value();
    o.AllGenerations = AllGenCB->isChecked();
    o.PersonDetails = PersonCB->isChecked();
    o.MarriageDetails = MarriageCB->isChecked();
    o.Pictures = PicsCB->isChecked();
    o.PictureMax = PicMaxSpin->value();
    o.PrintFlagOnly = PrintFlagCB->isChecked();
    o.FullSize = FullSizedCB->isChecked();
    o.MultiMarriageLines = MarrLineCB->isChecked();
    o.Group = GroupCB->isChecked();
    o.Statistics = StatsCB->isChecked();
    o.FlagDuplicates = DupsCB->isChecked();
    o.Boxed = BoxCB->isChecked();
    o.JoinLines = JoinedCB->isChecked();
    o.KeepBirthsPrivate = PrivateCB->isChecked();
    o.ShowProbable = ProbableCB->isChecked();
    o.PrivacyLevel = PrivSpin->value();
    return o;
}

TGenerationRequest TRootSelForm::Request(const TImportOptions &importOptions) const
{
    TGenerationRequest r;
    r.Kind = ChartKind;
    r.RootCode = Code();
    r.Linked = LinkedRun;
    // The caption minus the MiscText[48] prefix, as SetOptionsVisible built it.
    r.UndoName = windowTitle().mid(MiscText[48].size());
    r.Root = RootOptions();
    // What a disabled control says does not count for the run.
    if (!PrivateCB->isEnabled())
        r.Root.KeepBirthsPrivate = false;
    if (!ProbableCB->isEnabled())
        r.Root.ShowProbable = false;
    // The privacy box is enabled only for linked runs, so every unlinked run sends INT_MAX as the
    // privacy level.
    if (!PrivSpin->isEnabled())
        r.Root.PrivacyLevel = INT_MAX;
    r.Options = importOptions;
    return r;
}

void TRootSelForm::AllGenChanged()
{
    const bool all = AllGenCB->isChecked();
    GenSpin->setEnabled(!all);
    // Focus moves to the count only while the dialog is visible, not when SetRootOptions runs
    // before it is shown.
    if (!all && isVisible())
        GenSpin->setFocus();
}

void TRootSelForm::PicsChanged()
{
    // The picture settings are enabled only when pictures are both checked and allowed.
    const bool on = PicsCB->isChecked() && PicsCB->isEnabled();
    for (QWidget *w : {static_cast<QWidget *>(PicLabel), static_cast<QWidget *>(PicMaxSpin),
                       static_cast<QWidget *>(PrintFlagCB), static_cast<QWidget *>(FullSizedCB)})
        w->setEnabled(on);
}

void TRootSelForm::DirectionChanged()
{
    // The second alignment button's caption depends on the direction, so the preview is redrawn
    // too.
    LeftRB->setText(VertRB->isChecked() ? MiscText[42] : MiscText[43]);
    UpdateLayoutImage();
}

void TRootSelForm::UpdateLayoutImage()
{
    // Drawn 8 pixels smaller than the label each way, so the frame does not cover it.
    LayoutImage->setPixmap(LayoutPicture(ChartKind, VertRB->isChecked(), CentreRB->isChecked(), LayoutImage->size() - QSize(8, 8)));
}

// ---- the layout pictures ----

namespace {

// A three-generation tree of one, two and four boxes; `along` runs with the generations and
// `across` over one generation, both from 0 to 1.
struct TPictureTree
{
    // The painter is borrowed from LayoutPicture and is only valid while it draws.
    QPainter &P;
    bool Vertical;
    QSize Size;
    QRectF Box(double along, double across) const
    {
        // Vertical trees use 18 by 11 boxes, horizontal ones 22 by 9, with 2-pixel margins. For
        // example, with a size of 104 by 76 and a vertical tree, along 0.5 gives y = 0.5 × (76 −
        // 11 − 4) + 2 = 32.5, and across 1 gives x = 84, so the box ends 2 pixels from the right
        // edge.
        const double w = Vertical ? 18 : 22, h = Vertical ? 11 : 9;
        const double x = Vertical ? across * (Size.width() - w - 4) + 2 : along * (Size.width() - w - 4) + 2;
        const double y = Vertical ? along * (Size.height() - h - 4) + 2 : across * (Size.height() - h - 4) + 2;
        return QRectF(x, y, w, h);
    }
    // Lines from a box to the boxes of the next generation, bent halfway.
    void Join(const QRectF &from, const std::vector<QRectF> &to) const
    {
        // The side to leave from is chosen by comparing positions, so the same code joins
        // descendants below or to the right and ancestors above or to the left.
        for (const QRectF &c : to) {
            QPointF a, b;
            if (Vertical) {
                const bool down = c.top() > from.top();
                a = QPointF(from.center().x(), down ? from.bottom() : from.top());
                b = QPointF(c.center().x(), down ? c.top() : c.bottom());
            } else {
                const bool right = c.left() > from.left();
                a = QPointF(right ? from.right() : from.left(), from.center().y());
                b = QPointF(right ? c.left() : c.right(), c.center().y());
            }
            // The line is drawn square: straight out to the midpoint, across, then straight into
            // the box.
            const QPointF m1 = Vertical ? QPointF(a.x(), (a.y() + b.y()) / 2) : QPointF((a.x() + b.x()) / 2, a.y());
            const QPointF m2 = Vertical ? QPointF(b.x(), m1.y()) : QPointF(m1.x(), b.y());
            P.drawPolyline(QPolygonF{a, m1, m2, b});
        }
    }
};

} // namespace

QPixmap LayoutPicture(int kind, bool vertical, bool centred, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(40, 40, 40);
    p.setPen(QPen(line, 1));
    // Wheel example: for 104 by 76, r = 38 − 2 = 36, so the rings have radii 12, 24 and 36. They
    // are drawn outermost first so each inner disc paints over the one around it.
    if (kind == ckWheel) {
        const QPointF c(size.width() / 2.0, size.height() / 2.0);
        const double r = std::min(size.width(), size.height()) / 2.0 - 2;
        const QColor rings[] = {QColor(255, 255, 210), QColor(220, 236, 255), QColor(226, 250, 226)};
        for (int ring = 3; ring >= 1; --ring) {
            p.setBrush(rings[ring - 1]);
            p.drawEllipse(c, r * ring / 3, r * ring / 3);
        }
        // Parents split the ring outside their child: two in the second, four in the third.
        for (int ring = 2; ring <= 3; ++ring) {
            const int parts = ring == 2 ? 2 : 4;
            for (int k = 0; k < parts; ++k) {
                const double a = (90.0 + 360.0 * k / parts) * M_PI / 180;
                // The y term is negated because screen y grows downward. The first spoke points
                // straight up: ring 2 gets spokes up and down, and ring 3 gets them every 90
                // degrees.
                const QPointF d(std::cos(a), -std::sin(a));
                p.drawLine(c + d * (r * (ring - 1) / 3), c + d * (r * ring / 3));
            }
        }
        return pixmap;
    }
    // A descendant tree starts at the root and spreads to the children; an ancestral tree
    // gathers the ancestors towards the root at the far end.
    const TPictureTree t{p, vertical, size};
    const bool ancestral = kind == ckAncestral;
    std::vector<std::vector<QRectF>> gens(3);
    for (int g = 0; g < 3; ++g) {
        const int n = 1 << g;
        // Generations sit at 0, 0.5 and 1 along the tree; an ancestral tree reverses this, so the
        // root is at the far end.
        const double along = ancestral ? 1.0 - g / 2.0 : g / 2.0;
        for (int i = 0; i < n; ++i) {
            // Centred: over the middle of the four last slots it covers; otherwise at its
            // first one.
            const double slot = centred ? (i + 0.5) * 4.0 / n - 0.5 : i * 4.0 / n;
            gens[g].push_back(t.Box(along, slot / 3.0));
        }
    }
    // Box i is joined to boxes 2i and 2i+1 of the next generation.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < int(gens[g].size()); ++i)
            t.Join(gens[g][i], {gens[g + 1][2 * i], gens[g + 1][2 * i + 1]});
    // Boxes are filled after the lines, so line ends are hidden under them. The root gets a darker
    // fill.
    for (int g = 0; g < 3; ++g) {
        p.setBrush(g == 0 ? QColor(255, 240, 180) : QColor(255, 255, 230));
        for (const QRectF &r : gens[g])
            p.drawRect(r);
    }
    return pixmap;
}
