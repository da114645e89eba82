/*
 * Builds the Format dialogs for text rotation, line style and get styles, plus the font
 * conversions used with QFontDialog. Prime fills each form's controls from the current values, and
 * Rotation, Choice and Checked read the controls back into the records of FormatCommands.h once
 * the dialog closes. The rotation dial and the line-style sample are child widgets that read their
 * form's spin boxes and list directly while painting, so they only change on a repaint. The
 * line-style form keeps a mixed state for pens whose parts differ, and leaves it as soon as the
 * user picks a style, a width or a colour.
 */
#include "edit/forms/FormatForms.h"

#include "chart/FontMapping.h"
#include "chart/PatternedLine.h"
#include "messages/MessageCatalogue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------------------------
// Text rotation

TTextRotForm::TTextRotForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextRotForm"));
    setWindowTitle(MiscText[101]);
    RotSpin = new QSpinBox(this);
    RotSpin->setObjectName(QStringLiteral("RotSpin"));
    // Whole degrees 0 to 359; wrapping makes up from 359 go to 0 and down from 0 go to 359, so
    // every angle is reachable from either end.
    RotSpin->setRange(0, 359);
    RotSpin->setWrapping(true);
    RotImage = new TRotDial(this);
    RotImage->setObjectName(QStringLiteral("RotImage"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *label = new QLabel(QStringLiteral("&Degrees"), this);
    label->setBuddy(RotSpin);
    auto *left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(RotSpin);
    left->addStretch();
    auto *row = new QHBoxLayout;
    row->addLayout(left);
    row->addWidget(RotImage);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(Buttons);
    RotSpin->setFocus();
}

void TTextRotForm::Prime(const QString &title, int32_t rotation)
{
    setWindowTitle(title);
    // RotationShown turns the stored rotation into the degrees shown; Rotation() uses
    // RotationTaken for the way back.
    RotSpin->setValue(RotationShown(rotation));
    // With the text selected, a typed number replaces the shown angle at once.
    RotSpin->selectAll();
    // Starts with no pointer position, as when the pointer is outside the dial.
    RotImage->Remembered.reset();
}

int16_t TTextRotForm::Rotation() const
{
    return RotationTaken(RotSpin->value());
}

TRotDial::TRotDial(TTextRotForm *form) : QWidget(form), Form(form)
{
    setFixedSize(DialSize, DialSize);
    // Tracking delivers mouseMoveEvent with no button held, so the remembered point and the hand
    // cursor follow a hovering pointer.
    setMouseTracking(true);
}

void TRotDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    p.setBrush(pal.color(QPalette::Base));
    // The 0.5 offsets put the 1-pixel outline on pixel centres, so antialiasing draws it sharp.
    p.drawEllipse(QRectF(0.5, 0.5, DialSize - 1, DialSize - 1));
    // A tick and a short spoke for every 45 degrees (clockwise from the right, y downwards).
    p.setPen(QPen(pal.color(QPalette::Text), 1));
    for (int a = 0; a < 360; a += 45) {
        const double r = a * std::numbers::pi / 180.0;
        const QPointF dir(std::cos(r), std::sin(r));
        // Each tick runs from radius 46 to 56 about the centre 60.5, 60.5; a = 90 gives the tick
        // straight below the centre, since y grows downwards.
        p.drawLine(QPointF(60.5, 60.5) + dir * 46, QPointF(60.5, 60.5) + dir * 56);
    }
    // The spoke of the angle in the spin edit.
    const double r = Form->RotSpin->value() * std::numbers::pi / 180.0;
    p.setPen(QPen(pal.color(QPalette::Highlight), 3, Qt::SolidLine, Qt::RoundCap));
    // The spoke takes the spin's degrees directly as the screen angle, and its length of 44 stops
    // just inside the ticks.
    p.drawLine(QPointF(60.5, 60.5), QPointF(60.5, 60.5) + QPointF(std::cos(r), std::sin(r)) * 44);
    p.setBrush(pal.color(QPalette::Highlight));
    p.drawEllipse(QPointF(60.5, 60.5), 3, 3);
}

void TRotDial::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // DialInside decides the hit area; outside it the point is dropped and the cursor reverts, so
    // a click there gives no angle.
    if (DialInside(pos.x(), pos.y())) {
        Remembered = pos;
        setCursor(Qt::PointingHandCursor);
    } else {
        Remembered.reset();
        unsetCursor();
    }
}

void TRotDial::leaveEvent(QEvent *)
{
    // Leaving the widget forgets the point, as a move outside the dial would.
    Remembered.reset();
}

void TRotDial::Take()
{
    // A remembered point becomes degrees through DialAngle; without one, as after a press outside
    // the dial, the spin falls to its minimum, 0. The repaint is needed because the spoke is drawn
    // from the spin value.
    Form->RotSpin->setValue(Remembered ? DialAngle(Remembered->x(), Remembered->y()) : Form->RotSpin->minimum());
    update();
}

void TRotDial::mousePressEvent(QMouseEvent *event)
{
    // Only the left button sets the angle; other buttons leave the spin as it is.
    if (event->button() != Qt::LeftButton)
        return;
    // A press is also a move: a click without a move before it still counts where it is.
    mouseMoveEvent(event);
    Take();
}

void TRotDial::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a press before the double-click, so the angle is usually taken already; taking it
    // again at this position covers a pointer moved between the clicks, and accept() then closes
    // the dialog as OK.
    mouseMoveEvent(event);
    Take();
    Form->accept();
}

// ---------------------------------------------------------------------------------------------
// Line style

QString LineStyleName(uint8_t code)
{
    switch (code) {
    case psSolidCode: return QStringLiteral("Solid");
    case psDashCode: return QStringLiteral("Dash");
    case psDotCode: return QStringLiteral("Dot");
    case psDashDotCode: return QStringLiteral("DashDot");
    case psDashDotDotCode: return QStringLiteral("DashDotDot");
    case psDoubleCode: return QStringLiteral("Double");
    case psBulletCode: return QStringLiteral("Bullet");
    case psSquareCode: return QStringLiteral("Square");
    // Any code not listed gives an empty string.
    default: return QString();
    }
}

namespace {

// Each style drawn as a sample line in the text colour (highlighted text when selected); the
// last three wide enough to show their pattern.
class TLineStyleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // save and restore keep the pen and brush set here from reaching the next item's painting.
        p->save();
        p->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // The style comes from the UserRole data the form stores on each item, not from its
        // caption.
        const uint8_t code = uint8_t(index.data(Qt::UserRole).toInt());
        TPenSpec pen;
        pen.Style = code;
        // Double, Bullet and Square are drawn 4 wide so their pattern shows in an 18-pixel row;
        // the rest are drawn 1 wide.
        pen.Width = code == psDoubleCode || code == psBulletCode || code == psSquareCode ? 4 : 1;
        pen.Colour = FromQColor(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A 6-pixel inset on each side keeps the line off the row's edges.
        const QRect r = option.rect.adjusted(6, 0, -6, 0);
        const int y = r.center().y();
        DrawPatternedLine(*p, r.left(), y, r.right(), y, pen, 1.0, true);
        p->restore();
    }
    // Each row asks for 140 x 18; the form sizes its list from the 18.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(140, 18); }
};

class TLineSample : public QWidget
{
public:
    explicit TLineSample(TLineStyleForm *form) : QWidget(form), Form(form) { setMinimumSize(140, 30); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        const int row = Form->SelectedRow();
        // Nothing is drawn while no style is selected, which is how the mixed state shows.
        if (row < 0)
            return;
        TPenSpec pen;
        pen.Style = TLineStyleForm::StyleCodes[row];
        // The width is capped at the height less 6, so a pen of 100 in a 30-pixel sample is drawn
        // 24 wide and stays inside the widget.
        pen.Width = std::min(Form->WidthSpin->value(), height() - 6);
        // A mixed colour is drawn black.
        pen.Colour = Form->Colour.value_or(clBlack);
        DrawPatternedLine(p, 8, height() / 2, width() - 8, height() / 2, pen, 1.0, true);
    }

private:
    TLineStyleForm *Form;
};

} // namespace

TLineStyleForm::TLineStyleForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LineStyleForm"));
    setWindowTitle(QStringLiteral("Line style"));
    LineStyleList = new QListWidget(this);
    LineStyleList->setObjectName(QStringLiteral("LineStyleList"));
    // The delegate has the list as its parent, so the list deletes it.
    LineStyleList->setItemDelegate(new TLineStyleDelegate(LineStyleList));
    // Row i holds StyleCodes[i]; Prime, SelectedRow, Choice and the sample all rely on that order.
    for (uint8_t code : StyleCodes) {
        auto *item = new QListWidgetItem(LineStyleName(code), LineStyleList);
        item->setData(Qt::UserRole, int(code));
        item->setToolTip(LineStyleName(code));
    }
    // Eight rows of 18 pixels plus the frame above and below, so the whole list shows without
    // scrolling.
    LineStyleList->setFixedHeight(8 * 18 + 2 * LineStyleList->frameWidth());
    WidthSpin = new QSpinBox(this);
    WidthSpin->setObjectName(QStringLiteral("WidthSpin"));
    // -1 stands for the empty field of the mixed state; a user can only choose 0 ... 1000.
    WidthSpin->setRange(0, 1000);
    // The special value text replaces the number at the spin's minimum; Prime lowers the minimum
    // to -1 for a mixed width, which then shows as a blank field.
    WidthSpin->setSpecialValueText(QStringLiteral(" "));
    ColourBtn = new QPushButton(QStringLiteral("&Colour..."), this);
    ColourBtn->setObjectName(QStringLiteral("ColourBtn"));
    Sample = new TLineSample(this);
    Sample->setObjectName(QStringLiteral("Sample"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The mixed state is "no item selected": the list makes an item current when it takes the
    // focus, but only a selection chooses a style.
    LineStyleList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The sample repaints on every selection change, including one that clears the selection.
    connect(LineStyleList, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedRow() >= 0)
            LeaveMixed();
        Sample->update();
    });
    connect(WidthSpin, &QSpinBox::valueChanged, this, [this](int value) {
        // A value of 0 or more while the minimum is still -1 is the user's first step out of the
        // blank, such as pressing up from -1 to 0; raising the minimum to 0 then keeps the blank
        // from being chosen again.
        if (value >= 0 && WidthSpin->minimum() < 0) {
            WidthSpin->setMinimum(0);
            LeaveMixed();
        }
        Sample->update();
    });
    connect(ColourBtn, &QPushButton::clicked, this, [this] {
        // The colour dialog starts from the shown colour, or from the start colour when the colour
        // is mixed; a cancelled dialog returns an invalid colour, which changes nothing.
        const QColor c = QColorDialog::getColor(ToQColor(Colour.value_or(StartColour)), this, MiscText[78]);
        if (c.isValid())
            SetColour(FromQColor(c));
    });

    auto *widthLabel = new QLabel(QStringLiteral("&Width"), this);
    widthLabel->setBuddy(WidthSpin);
    auto *side = new QVBoxLayout;
    side->addWidget(widthLabel);
    side->addWidget(WidthSpin);
    side->addWidget(ColourBtn);
    side->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(LineStyleList, 1);
    row->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(Sample);
    layout->addWidget(Buttons);
}

void TLineStyleForm::Prime(const QString &title, const TCommonPen &pen)
{
    setWindowTitle(title);
    // ColourChanged restarts false, so Choice reports a colour only when one is set during this
    // showing.
    ColourChanged = false;
    Colour = pen.Colour;
    StartColour = pen.Colour.value_or(clBlack);
    // Blocking signals keeps the setup below from reaching the handlers, which would otherwise
    // leave the mixed state or raise the width minimum.
    const QSignalBlocker listBlock(LineStyleList), spinBlock(WidthSpin);
    if (pen.Style) {
        MixedState = false;
        WidthSpin->setMinimum(0);
        int row = 0;
        // A code missing from StyleCodes leaves row 0, Dot, selected.
        for (int i = 0; i < 8; ++i)
            if (StyleCodes[i] == *pen.Style)
                row = i;
        LineStyleList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        // A width outside the spin's range is clamped, so 1500 shows as 1000.
        WidthSpin->setValue(std::clamp(pen.Width, 0, 1000));
    } else {
        // Mixed: no row is selected or current, and the width sits at -1, its blank, whatever
        // width the pen carries.
        MixedState = true;
        LineStyleList->clearSelection();
        LineStyleList->setCurrentRow(-1);
        WidthSpin->setMinimum(-1);
        WidthSpin->setValue(-1);
    }
    UpdateColourButton();
    Sample->update();
}

int TLineStyleForm::SelectedRow() const
{
    const QList<QListWidgetItem *> items = LineStyleList->selectedItems();
    // Single selection mode leaves at most one selected item.
    return items.isEmpty() ? -1 : LineStyleList->row(items.front());
}

void TLineStyleForm::LeaveMixed()
{
    // Already out of mixed means nothing to do, so callers may call this on every change.
    if (!MixedState)
        return;
    MixedState = false;
    Sample->update();
}

void TLineStyleForm::SetColour(TColour colour)
{
    // Once true it stays true for this showing; it turns true when the colour was mixed or
    // differs, so setting red over red leaves it false.
    ColourChanged = ColourChanged || !Colour || *Colour != colour;
    Colour = colour;
    LeaveMixed();
    UpdateColourButton();
    Sample->update();
}

void TLineStyleForm::UpdateColourButton()
{
    QPixmap swatch(16, 12);
    // A 16 x 12 swatch of the colour, transparent while the colour is mixed.
    if (Colour)
        swatch.fill(ToQColor(*Colour));
    else
        swatch.fill(Qt::transparent);
    ColourBtn->setIcon(QIcon(swatch));
}

TLineStyleChoice TLineStyleForm::Choice() const
{
    TLineStyleChoice c;
    const int row = SelectedRow();
    // The bounds check keeps an out-of-range row from indexing StyleCodes.
    if (row >= 0 && row < 8)
        c.Style = StyleCodes[row];
    // -1, the blank width, leaves the width out.
    if (WidthSpin->value() >= 0)
        c.Width = WidthSpin->value();
    // The colour is reported only when the user set one.
    if (ColourChanged && Colour)
        c.Colour = *Colour;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Get styles

TGetStylesForm::TGetStylesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetStylesForm"));
    setWindowTitle(QStringLiteral("Get default styles from selection"));
    auto *layout = new QVBoxLayout(this);
    // Each box goes into the layout as it is made, so the boxes appear in creation order with the
    // buttons added last below them.
    auto box = [&](const char *name, const char *caption) {
        auto *cb = new QCheckBox(QString::fromUtf8(caption), this);
        cb->setObjectName(QString::fromLatin1(name));
        layout->addWidget(cb);
        return cb;
    };
    FontCB = box("FontCB", "&Font");
    AlignCB = box("AlignCB", "&Text alignment");
    WrapCB = box("WrapCB", "&Word wrapping");
    LineStyleCB = box("LineStyleCB", "&Line style");
    LineColourCB = box("LineColourCB", "Line &colour");
    FillPatternCB = box("FillPatternCB", "Fill &pattern");
    FillColourCB = box("FillColourCB", "F&ill colour");
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
}

void TGetStylesForm::Prime(const TStyleChoice &enabled)
{
    const std::pair<QCheckBox *, bool> boxes[] = {
        {FontCB, enabled.Font},           {AlignCB, enabled.TextAlignment},   {WrapCB, enabled.WordWrap},
        {LineStyleCB, enabled.LineStyle}, {LineColourCB, enabled.LineColour}, {FillPatternCB, enabled.FillPattern},
        {FillColourCB, enabled.FillColour}};
    for (const auto &[cb, on] : boxes) {
        cb->setEnabled(on);
        // A disabled box is also unchecked; an enabled one keeps whatever check it already had,
        // from the user or from an earlier showing.
        if (!on)
            cb->setChecked(false);
    }
}

TStyleChoice TGetStylesForm::Checked() const
{
    // A box counts only when it is both enabled and checked.
    auto on = [](const QCheckBox *cb) { return cb->isEnabled() && cb->isChecked(); };
    TStyleChoice c;
    c.Font = on(FontCB);
    c.TextAlignment = on(AlignCB);
    c.WordWrap = on(WrapCB);
    c.LineStyle = on(LineStyleCB);
    c.LineColour = on(LineColourCB);
    c.FillPattern = on(FillPatternCB);
    c.FillColour = on(FillColourCB);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Font

QFont DialogFont(const TFontSpec &font)
{
    QFont f(fonts::FamilyFor(font.Name));
    // A negative size is taken by its magnitude, and 0 becomes 1.
    f.setPointSize(std::max(1, std::abs(font.Size)));
    f.setBold(font.Style & fsBoldBit);
    f.setItalic(font.Style & fsItalicBit);
    f.setUnderline(font.Style & fsUnderlineBit);
    f.setStrikeOut(font.Style & fsStrikeOutBit);
    return f;
}

TFontSpec FontFromDialog(const QFont &chosen, TColour colour, uint8_t charset, int dpi)
{
    TFontSpec out;
    // The metric-compatible stand-ins are stored under the names charts use for them.
    QString name = chosen.family();
    // A chosen family that matches, ignoring case, what FamilyFor gives for one of these three
    // names is stored under that name.
    for (const char *windows : {"Arial", "Times New Roman", "Courier New"})
        if (fonts::FamilyFor(QString::fromLatin1(windows)).compare(name, Qt::CaseInsensitive) == 0)
            name = QString::fromLatin1(windows);
    out.Name = name;
    // pointSize() is not positive for a font sized in pixels, and then the fractional size goes
    // through R; the result is kept at 1 or more before SetSize converts it with the dpi.
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : R(chosen.pointSizeF());
    fonts::SetSize(out, std::max(1, points), dpi);
    // The dialog has no colour or character set, so both are carried over from the caller.
    out.Colour = colour;
    out.Charset = charset;
    // The style bits are rebuilt from the four the dialog reports, so any other bits of the start
    // font are not kept.
    uint8_t style = 0;
    if (chosen.bold())
        style |= fsBoldBit;
    if (chosen.italic())
        style |= fsItalicBit;
    if (chosen.underline())
        style |= fsUnderlineBit;
    if (chosen.strikeOut())
        style |= fsStrikeOutBit;
    out.Style = style;
    return out;
}

std::optional<TFontSpec> ChooseFont(QWidget *parent, const TFontSpec &start)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, DialogFont(start), parent, QStringLiteral("Font"));
    // getFont leaves ok false when the dialog is cancelled.
    if (!ok)
        return std::nullopt;
    // The size is converted with the screen dpi.
    return FontFromDialog(chosen, start.Colour, start.Charset, fonts::ScreenDpi);
}
