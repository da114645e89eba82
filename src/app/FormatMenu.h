#pragma once
// The Format menu of the main window and the window's side of the Format commands: the menu's
// layout (a "Text align" submenu and a "Pattern" submenu whose items show their hatch), the
// dialogs the commands ask, the in-place editor they act on while it is open, and the format
// remembered for Repeat format with the item's caption.
#include "edit/commands/FormatCommands.h"

class QMenu;
class TGetStylesForm;
class TLineStyleForm;
class TMainForm;
class TTextRotForm;

class TFormatMenu : public TFormatPort
{
public:
    explicit TFormatMenu(TMainForm &form);

    // Makes the items of the Format menu in `menu`; the command rows wire them by name.
    void CreateItems(QMenu *menu);

    // ---- TFormatPort ----
    TLastFormat &LastFormat() override { return Last; }
    void EnableLastFormat(int kind) override;
    std::optional<TFontSpec> ChooseFont(const TFontSpec &start) override;
    std::optional<int16_t> ChooseRotation(const QString &title, int32_t rotation) override;
    std::optional<TLineStyleChoice> ChooseLineStyle(const QString &title, const TCommonPen &pen) override;
    std::optional<TStyleChoice> ChooseStyles(const TStyleChoice &enabled) override;
    TFontSpec EditorFont() override;
    void SetEditorFont(const TFontSpec &font) override;
    uint8_t EditorAlignment() const override;
    void SetEditorAlignment(uint8_t code) override;
    bool EditorWordWrap() const override;
    void SetEditorWordWrap(bool on) override;

    // The dialogs, made once with the window.
    TTextRotForm *TextRotForm = nullptr;
    TLineStyleForm *LineStyleForm = nullptr;
    TGetStylesForm *GetStylesForm = nullptr;

private:
    TMainForm &Form;
    TLastFormat Last;
};

// The pattern items ("PatBDiag" ... "PatSolid", and the pop-up's "PatBDiag2" ...) in their tag
// order 1 to 8; the tag of an item's name, 0 for another item.
extern const char *const PatternItemNames[8];
int PatternTagOfItem(const QString &name);

// Draws the pattern items of `menu` as the Format menu does: each with a swatch of its hatch
// in the menu's text colour beside its text, as wide as "WWWWWHairLineX".
void DrawPatternItems(QMenu *menu);
