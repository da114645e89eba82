/*
 * Builds and runs the page setup dialog over a TPageSetup held by reference. ShowValues loads the
 * setup into the controls, and the slots keep the paper size boxes, units and alignments
 * consistent while the user edits. ApplyValues converts and validates the boxes into a candidate
 * copy, which replaces the setup only when every check passes. A Refreshing flag marks changes
 * made by the code itself, so slots driven by Qt signals ignore them. Deleting a user paper
 * changes the list behind Setup.Papers, and Setup.PaperIndex, at once, whether or not OK follows.
 */
#include "output/forms/PageSetupForm.h"

#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/Units.h"
#include "output/forms/CustomPaperForm.h"
#include "output/forms/PrinterCheck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a named radio button owned by parent; placing it in a layout is left to the caller.
QRadioButton *Radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Creates a named line edit capped at width pixels; the footer and number text boxes pass 400, the
// numeric boxes keep 70.
QLineEdit *Edit(QWidget *parent, const char *name, int width = 70)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(width);
    return e;
}

// Draws a 64 by 64 icon of a page: a 34 by 50 sheet for portrait or 50 by 34 for landscape. The
// sheet has a grey shadow offset by 3 pixels and grey lines every 5 pixels standing for text.
QPixmap PagePicture(bool portrait)
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QRect page = portrait ? QRect(16, 4, 34, 50) : QRect(6, 14, 50, 34);
    p.fillRect(page.translated(3, 3), QColor(128, 128, 128));
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    p.setPen(QColor(160, 160, 160));
    for (int y = page.top() + 6; y < page.bottom() - 4; y += 5)
        p.drawLine(page.left() + 5, y, page.right() - 5, y);
    return pm;
}

// Gives the caption for a printer tray; any source not listed here reads as automatic selection.
QString PaperSourceName(QPrinter::PaperSource source)
{
    switch (source) {
    case QPrinter::Upper:
        return QStringLiteral("Upper tray");
    case QPrinter::Lower:
        return QStringLiteral("Lower tray");
    case QPrinter::Middle:
        return QStringLiteral("Middle tray");
    case QPrinter::Manual:
        return QStringLiteral("Manual feed");
    case QPrinter::Envelope:
        return QStringLiteral("Envelope");
    case QPrinter::LargeCapacity:
        return QStringLiteral("Large capacity");
    default:
        return QStringLiteral("Automatically select");
    }
}

} // namespace

TPageSetupForm::TPageSetupForm(TPageSetup &setup, QWidget *parent) : QDialog(parent), Setup(setup)
{
    setObjectName(QStringLiteral("PageSetupForm"));
    // A catalogue caption is used when present; an empty catalogue entry falls back to a fixed
    // title.
    setWindowTitle(MiscText[35].isEmpty() ? QStringLiteral("Page setup") : MiscText[35]);
    CustomPaperForm = new TCustomPaperForm(this);

    // Paper and orientation.
    auto *paperBox = new QGroupBox(QStringLiteral("Paper"), this);
    PaperList = new QListWidget(paperBox);
    PaperList->setObjectName(QStringLiteral("PaperList"));
    PaperList->setToolTip(QStringLiteral("Right-click to edit"));
    PaperList->setContextMenuPolicy(Qt::CustomContextMenu);
    PaperList->setMinimumWidth(220);
    WidthEdit = Edit(paperBox, "WidthEdit");
    HeightEdit = Edit(paperBox, "HeightEdit");
    PortraitRB = Radio(paperBox, "PortraitRB", QStringLiteral("&Portrait"));
    LandscapeRB = Radio(paperBox, "LandscapeRB", QStringLiteral("L&andscape"));
    OrientationPicture = new QLabel(paperBox);
    auto *orient = new QButtonGroup(this);
    orient->addButton(PortraitRB);
    orient->addButton(LandscapeRB);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("&Width"), paperBox));
    sizeRow->addWidget(WidthEdit);
    sizeRow->addWidget(new QLabel(QStringLiteral("&Height"), paperBox));
    sizeRow->addWidget(HeightEdit);
    sizeRow->addStretch();
    // The labels are found by their position in the row, items 0 and 2. The addWidget calls above
    // must keep their order, or the mnemonics will reach the wrong boxes.
    qobject_cast<QLabel *>(sizeRow->itemAt(0)->widget())->setBuddy(WidthEdit);
    qobject_cast<QLabel *>(sizeRow->itemAt(2)->widget())->setBuddy(HeightEdit);
    auto *orientRow = new QHBoxLayout;
    auto *orientButtons = new QVBoxLayout;
    orientButtons->addWidget(PortraitRB);
    orientButtons->addWidget(LandscapeRB);
    orientRow->addLayout(orientButtons);
    orientRow->addWidget(OrientationPicture);
    orientRow->addStretch();
    auto *paperLayout = new QVBoxLayout(paperBox);
    paperLayout->addWidget(PaperList, 1);
    paperLayout->addLayout(sizeRow);
    paperLayout->addLayout(orientRow);

    PaperMenu = new QMenu(this);
    // The order of these actions matters: the context menu handler enables and disables them by
    // position, 1 for Edit and 2 for Delete.
    PaperMenu->addAction(QStringLiteral("&Add..."), this, &TPageSetupForm::AddPaperClick);
    PaperMenu->addAction(QStringLiteral("&Edit..."), this, &TPageSetupForm::EditPaperClick);
    PaperMenu->addAction(QStringLiteral("&Delete"), this, &TPageSetupForm::DeletePaperClick);

    // Margins and units.
    auto *marginBox = new QGroupBox(QStringLiteral("Margins"), this);
    InchesRB = Radio(marginBox, "InchesRB", QStringLiteral("I&nches"));
    MMRB = Radio(marginBox, "MMRB", QStringLiteral("&mm"));
    auto *units = new QButtonGroup(this);
    units->addButton(InchesRB);
    units->addButton(MMRB);
    LeftEdit = Edit(marginBox, "LeftEdit");
    TopEdit = Edit(marginBox, "TopEdit");
    RightEdit = Edit(marginBox, "RightEdit");
    BottomEdit = Edit(marginBox, "BottomEdit");
    auto *marginGrid = new QGridLayout(marginBox);
    // The margin boxes sit in a grid, each label in an even column with its box in the next; the
    // unit buttons span two columns each on the third row.
    const struct { const char *caption; QLineEdit *edit; int row, col; } margins[] = {
        {"&Left", LeftEdit, 0, 0}, {"&Top", TopEdit, 0, 2}, {"&Right", RightEdit, 1, 0}, {"&Bottom", BottomEdit, 1, 2}};
    for (const auto &m : margins) {
        auto *label = new QLabel(QLatin1String(m.caption), marginBox);
        label->setBuddy(m.edit);
        marginGrid->addWidget(label, m.row, m.col);
        marginGrid->addWidget(m.edit, m.row, m.col + 1);
    }
    marginGrid->addWidget(InchesRB, 2, 0, 1, 2);
    marginGrid->addWidget(MMRB, 2, 2, 1, 2);

    // Footer and page numbers.
    auto *footerBox = new QGroupBox(QStringLiteral("Footer"), this);
    FooterCB = new QCheckBox(QStringLiteral("Include re&vision"), footerBox);
    FooterCB->setObjectName(QStringLiteral("FooterCB"));
    FooterText = Edit(footerBox, "FooterText", 400);
    DateCB = new QCheckBox(QStringLiteral("With &date"), footerBox);
    DateCB->setObjectName(QStringLiteral("DateCB"));
    FooterLeftRB = Radio(footerBox, "FooterLeftRB", QStringLiteral("Le&ft"));
    FooterCentreRB = Radio(footerBox, "FooterCentreRB", QStringLiteral("&Centre"));
    FooterRightRB = Radio(footerBox, "FooterRightRB", QStringLiteral("R&ight"));
    NumberCB = new QCheckBox(QStringLiteral("Include page n&umbers"), footerBox);
    NumberCB->setObjectName(QStringLiteral("NumberCB"));
    NumberText = Edit(footerBox, "NumberText", 400);
    NumberLeftRB = Radio(footerBox, "NumberLeftRB", QStringLiteral("Left"));
    NumberCentreRB = Radio(footerBox, "NumberCentreRB", QStringLiteral("Centre"));
    NumberRightRB = Radio(footerBox, "NumberRightRB", QStringLiteral("Right"));
    FooterDist = Edit(footerBox, "FooterDist");
    // Each set of radio buttons gets its own QButtonGroup. The footer and page number alignments
    // share one group box, so without separate groups all six buttons would be exclusive together
    // instead of within their own three.
    auto *footerAligns = new QButtonGroup(this);
    for (QRadioButton *b : {FooterLeftRB, FooterCentreRB, FooterRightRB})
        footerAligns->addButton(b);
    auto *numberAligns = new QButtonGroup(this);
    for (QRadioButton *b : {NumberLeftRB, NumberCentreRB, NumberRightRB})
        numberAligns->addButton(b);
    auto *footerGrid = new QGridLayout(footerBox);
    footerGrid->addWidget(FooterCB, 0, 0);
    footerGrid->addWidget(FooterText, 0, 1, 1, 3);
    footerGrid->addWidget(DateCB, 1, 0);
    footerGrid->addWidget(FooterLeftRB, 1, 1);
    footerGrid->addWidget(FooterCentreRB, 1, 2);
    footerGrid->addWidget(FooterRightRB, 1, 3);
    footerGrid->addWidget(NumberCB, 2, 0);
    footerGrid->addWidget(NumberText, 2, 1, 1, 3);
    footerGrid->addWidget(NumberLeftRB, 3, 1);
    footerGrid->addWidget(NumberCentreRB, 3, 2);
    footerGrid->addWidget(NumberRightRB, 3, 3);
    auto *distLabel = new QLabel(QStringLiteral("Footer distance from bottom of &paper"), footerBox);
    distLabel->setBuddy(FooterDist);
    footerGrid->addWidget(distLabel, 4, 0, 1, 2);
    footerGrid->addWidget(FooterDist, 4, 2);

    // Print order, blank pages and the printer.
    auto *printBox = new QGroupBox(QStringLiteral("Printing"), this);
    AccDownRB = Radio(printBox, "AccDownRB", QStringLiteral("Print across then down"));
    DownAccRB = Radio(printBox, "DownAccRB", QStringLiteral("Print down then across"));
    auto *order = new QButtonGroup(this);
    order->addButton(AccDownRB);
    order->addButton(DownAccRB);
    BlankCB = new QCheckBox(QStringLiteral("Print blank pages"), printBox);
    BlankCB->setObjectName(QStringLiteral("BlankCB"));
    PrinterDesc = new QLabel(printBox);
    PrinterDesc->setObjectName(QStringLiteral("PrinterDesc"));
    PrinterDesc->setTextFormat(Qt::PlainText);
    SetupBtn = new QPushButton(QStringLiteral("&Setup"), printBox);
    SetupBtn->setObjectName(QStringLiteral("SetupBtn"));
    auto *printGrid = new QGridLayout(printBox);
    printGrid->addWidget(AccDownRB, 0, 0);
    printGrid->addWidget(DownAccRB, 1, 0);
    printGrid->addWidget(BlankCB, 2, 0);
    printGrid->addWidget(PrinterDesc, 3, 0);
    printGrid->addWidget(SetupBtn, 3, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK closes the dialog only when ApplyValues succeeds. On failure the offending box has the
    // focus, and the dialog stays open with the user's text intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (ApplyValues())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(marginBox);
    right->addWidget(footerBox);
    right->addWidget(printBox);
    auto *columns = new QHBoxLayout;
    columns->addWidget(paperBox);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // currentRowChanged also fires when the list is refilled or when the code moves the selection;
    // PaperListClick ignores those through Refreshing.
    connect(PaperList, &QListWidget::currentRowChanged, this, &TPageSetupForm::PaperListClick);
    connect(PaperList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int row = PaperList->currentRow();
        // Edit and Delete are offered only for user-defined entries, never for row 0 or when there
        // is no current row, while Add stays enabled in every case. The menu acts on the current
        // row, not on the row under the mouse.
        const bool user = row > 0 && row < Setup.Papers->Count() && Setup.Papers->At(row).UserDefined;
        PaperMenu->actions()[1]->setEnabled(user);
        PaperMenu->actions()[2]->setEnabled(user);
        PaperMenu->popup(PaperList->viewport()->mapToGlobal(pos));
    });
    // textEdited, unlike textChanged, fires only for typing, so the setText calls in
    // RefreshWidthHeight do not reach SizeEdited; Refreshing guards it as well.
    connect(WidthEdit, &QLineEdit::textEdited, this, &TPageSetupForm::SizeEdited);
    connect(HeightEdit, &QLineEdit::textEdited, this, &TPageSetupForm::SizeEdited);
    connect(PortraitRB, &QRadioButton::toggled, this, &TPageSetupForm::OrientationClick);
    // Only the inches button is connected: because the two unit buttons are exclusive, its toggle
    // in either direction covers both units.
    connect(InchesRB, &QRadioButton::toggled, this, &TPageSetupForm::UnitsClick);
    // Every alignment toggle, on or off, recomputes which buttons may be chosen.
    for (QRadioButton *b : {FooterLeftRB, FooterCentreRB, FooterRightRB, NumberLeftRB, NumberCentreRB, NumberRightRB})
        connect(b, &QRadioButton::toggled, this, &TPageSetupForm::SetFooterNumberAlign);
    connect(SetupBtn, &QPushButton::clicked, this, &TPageSetupForm::SetupBtnClick);
}

bool TPageSetupForm::Execute(int screenDpiX, int screenDpiY, QPrinter *printer)
{
    // The screen resolution and printer are stored before ShowValues, which reads the printer for
    // its description.
    ScreenDpiX = screenDpiX;
    ScreenDpiY = screenDpiY;
    Printer = printer;
    ShowValues();
    return exec() == QDialog::Accepted;
}

void TPageSetupForm::ShowValues()
{
    // Refreshing stays on while the boxes are loaded. The toggled and currentRowChanged signals
    // set off here therefore do not recompute sizes or convert units midway; the refreshes run
    // once at the end.
    Refreshing = true;
    // Inches is set before its button is checked, so UnitsClick finds the units unchanged and
    // converts nothing.
    Inches = Setup.Inches;
    (Inches ? InchesRB : MMRB)->setChecked(true);
    PaperIndex = Setup.PaperIndex;
    // The custom entry's stored size seeds the custom width and height, which SizeEdited then
    // keeps in the portrait sense.
    CustomWidth = Setup.Papers->At(CustomPaperIndex).PaperWidth;
    CustomHeight = Setup.Papers->At(CustomPaperIndex).PaperHeight;
    const struct { QLineEdit *e; int32_t v; } boxes[] = {
        {LeftEdit, Setup.LeftMargin}, {TopEdit, Setup.TopMargin}, {RightEdit, Setup.RightMargin},
        {BottomEdit, Setup.BottomMargin}, {FooterDist, Setup.FooterDistance}};
    for (const auto &b : boxes) {
        b.e->setText(ToUnitsStr(b.v, Inches, false));
        // The exact value behind the text, so that switching units back and forth loses nothing.
        b.e->setProperty("tenths", b.v);
        b.e->setProperty("shown", b.e->text());
    }
    (Setup.Portrait ? PortraitRB : LandscapeRB)->setChecked(true);
    OrientationPicture->setPixmap(PagePicture(Setup.Portrait));
    FooterCB->setChecked(Setup.Footer);
    FooterText->setText(Setup.FooterText);
    DateCB->setChecked(Setup.UseDate);
    (Setup.FooterAlign == paLeft ? FooterLeftRB : Setup.FooterAlign == paCentre ? FooterCentreRB : FooterRightRB)->setChecked(true);
    NumberCB->setChecked(Setup.Number);
    NumberText->setText(Setup.NumberText);
    (Setup.NumberAlign == paCentre ? NumberCentreRB : Setup.NumberAlign == paRight ? NumberRightRB : NumberLeftRB)->setChecked(true);
    (Setup.AcrossThenDown ? AccDownRB : DownAccRB)->setChecked(true);
    BlankCB->setChecked(Setup.PrintBlank);
    FillPaperList(PaperIndex);
    Refreshing = false;
    RefreshWidthHeight();
    SetFooterNumberAlign();
    UpdatePrinterDesc();
}

void TPageSetupForm::FillPaperList(int select)
{
    // The previous Refreshing value is saved and put back, so a call from inside ShowValues does
    // not end that refresh early.
    const bool was = Refreshing;
    Refreshing = true;
    PaperList->clear();
    for (const TLocalPaperSize &p : Setup.Papers->Entries)
        PaperList->addItem(p.DisplayName());
    // A selection out of range, such as -1 or an index past a shortened list, falls back to the
    // custom entry.
    if (select < 0 || select >= PaperList->count())
        select = CustomPaperIndex;
    PaperIndex = select;
    PaperList->setCurrentRow(select);
    Refreshing = was;
}

void TPageSetupForm::RefreshWidthHeight()
{
    // Sizes are kept in the portrait sense and swapped for landscape. For example, a stored width
    // of 100 and height of 150 show as width 150 and height 100 when Landscape is checked.
    int32_t w = CustomWidth, h = CustomHeight;
    if (PaperIndex != CustomPaperIndex) {
        w = Setup.Papers->At(PaperIndex).PaperWidth;
        h = Setup.Papers->At(PaperIndex).PaperHeight;
    }
    if (LandscapeRB->isChecked())
        std::swap(w, h);
    const bool was = Refreshing;
    Refreshing = true;
    WidthEdit->setText(ToUnitsStr(w, Inches, false));
    HeightEdit->setText(ToUnitsStr(h, Inches, false));
    Refreshing = was;
}

void TPageSetupForm::PaperListClick()
{
    if (Refreshing || PaperList->currentRow() < 0)
        return;
    PaperIndex = PaperList->currentRow();
    RefreshWidthHeight();
}

void TPageSetupForm::SizeEdited()
{
    if (Refreshing)
        return;
    // Typing a size makes it the custom size; text that is no number waits until it is one.
    int32_t w = 0, h = 0;
    // Because stored sizes are in the portrait sense, a width typed while Landscape is checked
    // becomes the custom height: typing 300 in Width stores CustomHeight = 300.
    const bool landscape = LandscapeRB->isChecked();
    if (ToUnits(WidthEdit->text(), Inches, w))
        (landscape ? CustomHeight : CustomWidth) = w;
    if (ToUnits(HeightEdit->text(), Inches, h))
        (landscape ? CustomWidth : CustomHeight) = h;
    // Any typed size moves the selection to the custom entry. Refreshing is set meanwhile, so
    // PaperListClick does not overwrite the boxes being typed in.
    if (PaperIndex != CustomPaperIndex) {
        Refreshing = true;
        PaperIndex = CustomPaperIndex;
        PaperList->setCurrentRow(CustomPaperIndex);
        Refreshing = false;
    }
}

void TPageSetupForm::OrientationClick()
{
    // The picture follows every toggle, even during ShowValues; only the size boxes wait for the
    // refresh at its end.
    OrientationPicture->setPixmap(PagePicture(PortraitRB->isChecked()));
    if (!Refreshing)
        RefreshWidthHeight();
}

void TPageSetupForm::UnitsClick()
{
    const bool inches = InchesRB->isChecked();
    // Nothing to convert during ShowValues, or when the boxes already show the chosen units.
    if (Refreshing || inches == Inches)
        return;
    for (QLineEdit *e : {LeftEdit, TopEdit, RightEdit, BottomEdit, FooterDist}) {
        int32_t tenths = 0;
        // Unchanged text reuses the stored exact value. Edited text is read in the old units,
        // since Inches is still the previous setting here.
        if (e->text() == e->property("shown").toString())
            tenths = e->property("tenths").toInt();
        else if (!ToUnits(e->text(), Inches, tenths))
            continue; // not a number: left as typed
        e->setText(ToUnitsStr(tenths, inches, false));
        e->setProperty("tenths", tenths);
        e->setProperty("shown", e->text());
    }
    // Inches changes only after the conversion loop. RefreshWidthHeight then shows the paper size
    // in the new units from the stored values rather than from the old text.
    Inches = inches;
    RefreshWidthHeight();
}

// Keeps the footer and the page number from sharing a position. Each button is disabled while its
// counterpart in the other row is checked, so with numbers centred the footer can only go left or
// right.
void TPageSetupForm::SetFooterNumberAlign()
{
    FooterLeftRB->setEnabled(!NumberLeftRB->isChecked());
    FooterCentreRB->setEnabled(!NumberCentreRB->isChecked());
    FooterRightRB->setEnabled(!NumberRightRB->isChecked());
    NumberLeftRB->setEnabled(!FooterLeftRB->isChecked());
    NumberCentreRB->setEnabled(!FooterCentreRB->isChecked());
    NumberRightRB->setEnabled(!FooterRightRB->isChecked());
}

int TPageSetupForm::AlignOf(QRadioButton *left, QRadioButton *centre) const
{
    // Right is the fallback when neither of the other two buttons is checked.
    return left->isChecked() ? paLeft : centre->isChecked() ? paCentre : paRight;
}

bool TPageSetupForm::ApplyValues()
{
    // The footer distance box is checked only when a footer or page numbers will print; otherwise
    // the setup's current distance is kept unchanged.
    const bool footerUsed = FooterCB->isChecked() || NumberCB->isChecked();
    int32_t values[5] = {0, 0, 0, 0, Setup.FooterDistance};
    QLineEdit *boxes[5] = {LeftEdit, TopEdit, RightEdit, BottomEdit, FooterDist};
    for (int i = 0; i < 5; ++i) {
        if (i == 4 && !footerUsed)
            break;
        QLineEdit *e = boxes[i];
        // -1 marks a box that failed to parse, so bad text and a negative value take the same
        // error path. The first bad box in the order left, top, right, bottom, distance gets the
        // focus.
        int32_t v = -1;
        if (e->text() == e->property("shown").toString())
            v = e->property("tenths").toInt();
        else if (!ToUnits(e->text(), Inches, v))
            v = -1;
        if (v < 0) {
            e->setFocus();
            e->selectAll();
            ShowHelpMessage(MsgText[12],
                            QStringLiteral("One of the fields on this form will accept neither negative numbers nor fractions. When you click \"OK\" the field in question will be highlighted."),
                            MsgDo[12], 0, mbOK, mkError);
            return false;
        }
        values[i] = v;
    }
    TPageField field = TPageField::None;
    // Only the custom entry has a typed size to check. Unparsable text is passed as -1, and
    // CheckTypedSize names the box to highlight: width, or else height.
    if (PaperIndex == CustomPaperIndex) {
        int32_t w = -1, h = -1;
        const bool landscape = LandscapeRB->isChecked();
        if (!ToUnits(WidthEdit->text(), Inches, w))
            w = -1;
        if (!ToUnits(HeightEdit->text(), Inches, h))
            h = -1;
        if (!Setup.CheckTypedSize(w, h, true, &field)) {
            QLineEdit *e = field == TPageField::Width ? WidthEdit : HeightEdit;
            e->setFocus();
            e->selectAll();
            return false;
        }
        // Stored back in the portrait sense, as in SizeEdited.
        CustomWidth = landscape ? h : w;
        CustomHeight = landscape ? w : h;
    }

    // Every value goes into a copy first, so a failed check below leaves the other fields of Setup
    // untouched.
    TPageSetup candidate = Setup;
    candidate.Inches = Inches;
    candidate.LeftMargin = values[0];
    candidate.TopMargin = values[1];
    candidate.RightMargin = values[2];
    candidate.BottomMargin = values[3];
    candidate.FooterDistance = values[4];
    candidate.Footer = FooterCB->isChecked();
    candidate.FooterText = FooterText->text();
    candidate.UseDate = DateCB->isChecked();
    candidate.FooterAlign = AlignOf(FooterLeftRB, FooterCentreRB);
    candidate.Number = NumberCB->isChecked();
    candidate.NumberText = NumberText->text();
    candidate.NumberAlign = AlignOf(NumberLeftRB, NumberCentreRB);
    candidate.PaperIndex = PaperIndex;
    candidate.Portrait = PortraitRB->isChecked();
    candidate.AcrossThenDown = AccDownRB->isChecked();
    candidate.PrintBlank = BlankCB->isChecked();

    // The paper list is reached through Setup.Papers, so the custom size is written into the list
    // before the check that reads it. The saved entry is put back if the check fails. Sizes below
    // 1 are raised to 1 before the cast to uint16_t.
    TLocalPaperSize &custom = Setup.Papers->Entries[CustomPaperIndex];
    const TLocalPaperSize savedCustom = custom;
    if (PaperIndex == CustomPaperIndex) {
        custom.PaperWidth = uint16_t(std::max(CustomWidth, 1));
        custom.PaperHeight = uint16_t(std::max(CustomHeight, 1));
    }
    if (!candidate.SetNonPrinterDependant(ScreenDpiX, ScreenDpiY, true, &field)) {
        custom = savedCustom;
        // The field named by the check picks the box to highlight; any field other than top
        // margin, width or height falls to the left margin box.
        QLineEdit *e = field == TPageField::TopMargin ? TopEdit
                       : field == TPageField::Width  ? WidthEdit
                       : field == TPageField::Height ? HeightEdit
                                                     : LeftEdit;
        e->setFocus();
        e->selectAll();
        return false;
    }
    // On success the custom entry keeps its new size in the list.
    Setup = candidate;
    return true;
}

void TPageSetupForm::AddPaperClick()
{
    // Execute answers the new entry's index, or -1 on cancel. The list is refilled either way,
    // keeping the previous selection after a cancel.
    const int added = CustomPaperForm->Execute(*Setup.Papers, -1, Inches);
    FillPaperList(added >= 0 ? added : PaperIndex);
    RefreshWidthHeight();
}

void TPageSetupForm::EditPaperClick()
{
    const int row = PaperList->currentRow();
    // Row 0 and built-in papers cannot be edited; the context menu already disables the item for
    // them, and this check repeats the rule.
    if (row <= 0 || !Setup.Papers->At(row).UserDefined)
        return;
    const int edited = CustomPaperForm->Execute(*Setup.Papers, row, Inches);
    FillPaperList(edited >= 0 ? edited : PaperIndex);
    RefreshWidthHeight();
}

void TPageSetupForm::DeletePaperClick()
{
    const int row = PaperList->currentRow();
    if (row <= 0 || !Setup.Papers->At(row).UserDefined)
        return;
    // The entry leaves the shared list at once. Setup.PaperIndex is then shifted to match: if the
    // setup used row 5 and row 3 is deleted, it now uses row 4, and if it used the deleted row it
    // falls back to the custom entry.
    Setup.Papers->RemoveUserPaper(row);
    // The page setup itself may use the entry, or one after it.
    if (Setup.PaperIndex == row)
        Setup.PaperIndex = CustomPaperIndex;
    else if (Setup.PaperIndex > row)
        --Setup.PaperIndex;
    // After any delete, the dialog's own selection moves to the custom entry.
    FillPaperList(CustomPaperIndex);
    RefreshWidthHeight();
}

void TPageSetupForm::UpdatePrinterDesc()
{
    // No printer, PDF output and an unnamed printer all show the PDF caption.
    if (!Printer || Printer->outputFormat() == QPrinter::PdfFormat || Printer->printerName().isEmpty()) {
        PrinterDesc->setText(QStringLiteral("PDF file  (no printer)"));
        return;
    }
    PrinterDesc->setText(Printer->printerName() + QStringLiteral("  (") +
                         PaperSourceName(Printer->paperSource()) + QStringLiteral(")"));
}

void TPageSetupForm::SetupBtnClick()
{
    if (!Printer)
        return;
    // Check the values as they stand in the boxes without committing them: Cancel still
    // restores everything.
    const TPageSetup saved = Setup;
    const TLocalPaperSize savedCustom = Setup.Papers->At(CustomPaperIndex);
    // Valid boxes are pushed into the printer, so the print dialog opens reflecting them. Invalid
    // ones show their message, and the print dialog still opens with the printer as it was.
    if (ApplyValues())
        SetPrinterDependant(Setup, *Printer, true);
    Setup = saved;
    Setup.Papers->Entries[CustomPaperIndex] = savedCustom;
    QPrintDialog dialog(Printer, this);
    // Printing to a file is offered as an option of the print dialog. Its result is not checked,
    // and the printer description is refreshed after it closes.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
    UpdatePrinterDesc();
}
