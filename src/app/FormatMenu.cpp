/*
 * Builds the Format menu's items from the edit command rows, and draws a sample of each fill
 * pattern beside its name in the pattern submenu through a proxy style. It makes the text
 * rotation, line style and style picking dialogs once and reuses them. Each Choose method fills a
 * dialog and runs it modally, answering nothing when it is cancelled. The Editor methods read and
 * set the in-place editor's font, alignment and wrapping. They need Form.InPlaceEditor to exist.
 */
#include "app/FormatMenu.h"

#include "app/MainForm.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/commands/EditCommands.h"
#include "edit/forms/FormatForms.h"
#include "platform/GdiCanvas.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <span>

// A pattern's tag is its index here plus one, so the order ties each item to its pattern code.
const char *const PatternItemNames[8] = {"PatBDiag", "PatCross", "PatDCross", "PatFDiag",
                                         "PatHor",   "PatVert",  "PatClear",  "PatSolid"};

int PatternTagOfItem(const QString &name)
{
    // A trailing '2' marks a second copy of an item and maps to the same tag: "PatHor2" becomes
    // "PatHor", index 4, tag 5. Unknown names give 0.
    const QString base = name.endsWith(u'2') ? name.chopped(1) : name;
    for (int i = 0; i < 8; ++i)
        if (base == QLatin1String(PatternItemNames[i]))
            return i + 1;
    return 0;
}

namespace {

// The menus' owner drawing: a pattern item is measured wider by its swatch, drawn as the style
// draws any item, then given its swatch at the right.
class TPatternMenuStyle : public QProxyStyle
{
public:
    static constexpr int Gap = 8;

    static int SwatchWidth(const QWidget *menu)
    {
        // The swatch is as wide as this sample string in the menu's font, so it grows with the
        // font.
        return menu->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWHairLineX"));
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // Every normal item of a menu with this style is widened by the swatch and the gap,
        // whether or not it is a pattern item.
        if (type == CT_MenuItem && widget && item && item->menuItemType == QStyleOptionMenuItem::Normal)
            s.rwidth() += SwatchWidth(widget) + Gap;
        return s;
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto *menu = qobject_cast<const QMenu *>(widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !menu || !item || item->menuItemType != QStyleOptionMenuItem::Normal)
            return;
        // The item's action is found from the centre of its rectangle; an item with no pattern tag
        // is left as the base style drew it.
        const QAction *action = menu->actionAt(option->rect.center());
        const int tag = action ? PatternTagOfItem(action->objectName()) : 0;
        if (!tag)
            return;
        // The swatch takes the text's colour: highlighted text when selected and enabled, and the
        // disabled colour group when disabled.
        const bool selected = (option->state & State_Selected) && (option->state & State_Enabled);
        const QPalette::ColorGroup group = (option->state & State_Enabled) ? QPalette::Active : QPalette::Disabled;
        const QColor colour = option->palette.color(group, selected ? QPalette::HighlightedText : QPalette::WindowText);
        const QRect &r = option->rect;
        const int width = SwatchWidth(widget);
        // The swatch sits 4 pixels in from the item's right edge, inset 3 pixels at top and
        // bottom, so a 24-pixel-high item gets an 18-pixel-high swatch.
        const QRect swatch(r.right() - 4 - width, r.top() + 3, width, r.height() - 6);
        painter->save();
        // Setting the brush origin to the swatch's corner starts the hatching at the same point in
        // every row.
        painter->setBrushOrigin(swatch.topLeft());
        painter->fillRect(swatch, gdi::MakeBrush(PatternCodeForTag(tag), colour));
        // The frame shows where the clear pattern is.
        painter->setPen(colour);
        painter->setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel because a one-pixel pen draws its right and bottom
        // edges just outside the given size.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// An item named as its command row, with the row's caption.
QAction *Item(QMenu *menu, const char *name)
{
    // A name with no command row still gets an item with that object name, but with an empty
    // caption.
    const TEditCommand *row = FindEditCommand(QLatin1String(name));
    auto *action = menu->addAction(row ? QString::fromLatin1(row->Caption) : QString());
    action->setObjectName(QLatin1String(name));
    return action;
}

// A submenu of radio items; mixed values check none of them.
QMenu *RadioSubmenu(QMenu *menu, const char *name, const QString &caption, std::span<const char *const> items)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(name));
    auto *group = new QActionGroup(sub);
    // ExclusiveOptional lets every item be unchecked, which shows mixed values; a plain exclusive
    // group would keep one item checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const char *item : items) {
        QAction *a = Item(sub, item);
        a->setCheckable(true);
        group->addAction(a);
    }
    return sub;
}

} // namespace

void DrawPatternItems(QMenu *menu)
{
    // The style goes with the menu; a style deleted first leaves the menu the application's.
    auto *style = new TPatternMenuStyle;
    // Parenting the style to the menu deletes it along with the menu.
    style->setParent(menu);
    menu->setStyle(style);
}

TFormatMenu::TFormatMenu(TMainForm &form) : Form(form)
{
    TextRotForm = new TTextRotForm(&form);
    LineStyleForm = new TLineStyleForm(&form);
    GetStylesForm = new TGetStylesForm(&form);
}

void TFormatMenu::CreateItems(QMenu *menu)
{
    static const char *const alignItems[] = {"Left1", "Centre1", "Right1"};
    Item(menu, "Font1");
    RadioSubmenu(menu, "Textalign1", QStringLiteral("Text &align"), alignItems);
    Item(menu, "Wordwrap1")->setCheckable(true);
    Item(menu, "Textrotation1");
    Item(menu, "Linestyle1");
    DrawPatternItems(RadioSubmenu(menu, "Pattern1", QStringLiteral("&Pattern"), PatternItemNames));
    menu->addSeparator()->setObjectName(QStringLiteral("N50"));
    // Repeat format starts disabled; EnableLastFormat gives it its caption.
    Item(menu, "Repeatformat1")->setEnabled(false);
    Item(menu, "Getstyles1");
}

void TFormatMenu::EnableLastFormat(int kind)
{
    // Both copies of Repeat format get the caption, and any that cannot be found are skipped; then
    // the command states are recomputed.
    const QString caption = RepeatFormatCaption(kind);
    for (const char *name : {"Repeatformat1", "Repeatformat2"})
        if (auto *a = Form.findChild<QAction *>(QLatin1String(name)))
            a->setText(caption);
    Form.UpdateCommandStates();
}

std::optional<TFontSpec> TFormatMenu::ChooseFont(const TFontSpec &start)
{
    return ::ChooseFont(&Form, start);
}

std::optional<int16_t> TFormatMenu::ChooseRotation(const QString &title, int32_t rotation)
{
    // Primes the kept dialog and runs it modally; anything but Accepted answers nothing.
    TextRotForm->Prime(title, rotation);
    if (TextRotForm->exec() != QDialog::Accepted)
        return std::nullopt;
    return TextRotForm->Rotation();
}

std::optional<TLineStyleChoice> TFormatMenu::ChooseLineStyle(const QString &title, const TCommonPen &pen)
{
    LineStyleForm->Prime(title, pen);
    if (LineStyleForm->exec() != QDialog::Accepted)
        return std::nullopt;
    return LineStyleForm->Choice();
}

std::optional<TStyleChoice> TFormatMenu::ChooseStyles(const TStyleChoice &enabled)
{
    GetStylesForm->Prime(enabled);
    if (GetStylesForm->exec() != QDialog::Accepted)
        return std::nullopt;
    return GetStylesForm->Checked();
}

TFontSpec TFormatMenu::EditorFont()
{
    const TOrrimberEdit *editor = Form.InPlaceEditor;
    // While the edited text's font is unchanged, it is returned as stored. Otherwise the editor's
    // font is scaled back to chart units: a height of 12 shown at S = 2 becomes 24.
    if (editor->EditedText() && !editor->FontChanged)
        return editor->EditedText()->Font;
    // The editor holds its font at the size shown; the dialog shows chart units.
    TFontSpec font = editor->Font;
    fonts::SetHeight(font, R(font.Height * double(Form.Draw.S)));
    return font;
}

void TFormatMenu::SetEditorFont(const TFontSpec &font)
{
    TOrrimberEdit *editor = Form.InPlaceEditor;
    // FontChanged makes later EditorFont calls read the editor's font instead of the text's stored
    // one. The focus goes back to the editor so typing continues there.
    editor->FontChanged = true;
    editor->SetFont(font, true);
    editor->setFocus();
}

uint8_t TFormatMenu::EditorAlignment() const
{
    return Form.InPlaceEditor->Alignment;
}

void TFormatMenu::SetEditorAlignment(uint8_t code)
{
    // Each setter passes true to the editor's setter and returns the focus to the editor, as
    // SetEditorFont does.
    Form.InPlaceEditor->SetAlign(code, true);
    Form.InPlaceEditor->setFocus();
}

bool TFormatMenu::EditorWordWrap() const
{
    return Form.InPlaceEditor->WordWrap;
}

void TFormatMenu::SetEditorWordWrap(bool on)
{
    Form.InPlaceEditor->SetWrap(on, true);
    Form.InPlaceEditor->setFocus();
}
