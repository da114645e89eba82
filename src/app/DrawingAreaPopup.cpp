/*
 * Builds the drawing area's context menu from the Layout table and, before each opening, decides
 * which items show. Construction walks the rows in order: a row without a name becomes a
 * separator, a row with a Submenu creates a QMenu that later rows of that place go into, and any
 * other row becomes a plain action. DrawingAreaPopupPopup walks the same table again and shows
 * each item by its TShow rule, mostly from the form's main-menu action named in Twin or from the
 * selection's common format. Edit text starts the in-place editor on the one selected text.
 */
#include "app/DrawingAreaPopup.h"

#include "app/FormatMenu.h"
#include "app/MainForm.h"
#include "chart/ChartElement.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/commands/FormatCommands.h"

#include <string_view>

namespace {

// When an item shows.
enum class TShow : uint8_t {
    Twin,      // its menu item is enabled
    Text,      // the selection holds text
    PenOrFill, // the selection reports a pen or a fill
    Fill,      // the selection reports a fill
    EditText,  // exactly one element is selected and it is a text
    Always,    // submenus: shown while any of their items is
};

// Where an item goes: the pop-up itself or one of its submenus.
enum TPlace : uint8_t { pTop, pFormat, pPattern, pAlign };

// One row of the pop-up: the object name the item gets, its caption with its accelerator, where it
// goes and the rule that shows it.
struct TPopupItem
{
    const char *Name; // null: a separator
    const char *Caption;
    TPlace Place;
    TShow Show;
    const char *Twin = nullptr; // the menu item whose state the item follows
    int Submenu = -1;           // the place this item opens
    int Pattern = 0;            // pattern items: their tag 1 ... 8
};

// Rows are built in this order, so each submenu row must come before the rows placed in it; the
// Twin names are main-menu actions looked up on the form each time the menu opens.
constexpr TPopupItem Layout[] = {
    {"Edittext1", "&Edit text", pTop, TShow::EditText},
    {nullptr, nullptr, pTop, TShow::Always},
    {"Cut2", "Cu&t", pTop, TShow::Twin, "Cut1"},
    {"Copy2", "&Copy", pTop, TShow::Twin, "Copy1"},
    {"Paste2", "&Paste", pTop, TShow::Twin, "Paste1"},
    {"Delete2", "&Delete", pTop, TShow::Twin, "Delete1"},
    {"Selectall2", "Select &all", pTop, TShow::Twin, "Selectall1"},
    {nullptr, nullptr, pTop, TShow::Always},
    {"Group2", "&Group", pTop, TShow::Twin, "Group1"},
    {"Ungroup2", "&Ungroup", pTop, TShow::Twin, "Ungroup1"},
    {"Unjoin2", "Un&join", pTop, TShow::Twin, "Unjoin1"},
    {nullptr, nullptr, pTop, TShow::Always},
    {"Bringtofront2", "Bring to &front", pTop, TShow::Twin, "Bringtofront1"},
    {"Sendtoback2", "Send to &back", pTop, TShow::Twin, "Sendtoback1"},
    {"Bringforward2", "Bring for&ward", pTop, TShow::Twin, "Bringforward1"},
    {"Sendbackward2", "Send bac&kward", pTop, TShow::Twin, "Sendbackward1"},
    {nullptr, nullptr, pTop, TShow::Always},
    {"Format2", "Fo&rmat", pTop, TShow::Always, nullptr, pFormat},
    {"Font2", "&Font...", pFormat, TShow::Text, "Font1"},
    {"Left4", "Align text &left", pFormat, TShow::Text, "Left1"},
    {"Centre4", "Align text &centre", pFormat, TShow::Text, "Centre1"},
    {"Right4", "Align text &right", pFormat, TShow::Text, "Right1"},
    {"Wordwrap2", "&Word wrap", pFormat, TShow::Text, "Wordwrap1"},
    {"Textrotation2", "Text r&otation...", pFormat, TShow::Text, "Textrotation1"},
    {nullptr, nullptr, pFormat, TShow::Always},
    {"Linestyle2", "&Line style...", pFormat, TShow::PenOrFill, "Linestyle1"},
    {"Pattern2", "&Pattern", pFormat, TShow::Fill, nullptr, pPattern},
    {"PatBDiag2", "Backward diagonal", pPattern, TShow::Fill, "PatBDiag", -1, 1},
    {"PatCross2", "Cross", pPattern, TShow::Fill, "PatCross", -1, 2},
    {"PatDCross2", "Diagonal cross", pPattern, TShow::Fill, "PatDCross", -1, 3},
    {"PatFDiag2", "Forward diagonal", pPattern, TShow::Fill, "PatFDiag", -1, 4},
    {"PatHor2", "Horizontal", pPattern, TShow::Fill, "PatHor", -1, 5},
    {"PatVert2", "Vertical", pPattern, TShow::Fill, "PatVert", -1, 6},
    {"PatClear2", "Clear", pPattern, TShow::Fill, "PatClear", -1, 7},
    {"PatSolid2", "Solid", pPattern, TShow::Fill, "PatSolid", -1, 8},
    {nullptr, nullptr, pFormat, TShow::Always},
    {"Repeatformat2", "R&epeat format", pFormat, TShow::Twin, "Repeatformat1"},
    {"Alignment2", "&Align", pTop, TShow::Always, nullptr, pAlign},
    {"Left3", "Align &left", pAlign, TShow::Twin, "Left2"},
    {"Centre3", "Align &centre", pAlign, TShow::Twin, "Centre2"},
    {"Right3", "Align &right", pAlign, TShow::Twin, "Right2"},
    {"Top2", "Align &top", pAlign, TShow::Twin, "Top1"},
    {"Middle2", "Align &middle", pAlign, TShow::Twin, "Middle1"},
    {"Bottom2", "Align b&ottom", pAlign, TShow::Twin, "Bottom1"},
    {nullptr, nullptr, pAlign, TShow::Always},
    {"Spacehorizontal2", "Space &horizontally", pAlign, TShow::Twin, "Spacehorizontal1"},
    {"Spacevertical2", "Space &vertically", pAlign, TShow::Twin, "Spacevertical1"},
    {"Centrearcs2", "Centre &arcs", pAlign, TShow::Twin, "Centrearcs1"},
    {nullptr, nullptr, pTop, TShow::Always},
    {"Undo2", "&Undo", pTop, TShow::Twin, "Undo1"},
    {"Redo2", "&Redo", pTop, TShow::Twin, "Redo1"},
};

} // namespace

TDrawingAreaPopup::TDrawingAreaPopup(TMainForm &form) : QMenu(&form), Form(form)
{
    setObjectName(QStringLiteral("DrawingAreaPopup"));
    // Indexed by TPlace; only the top level exists at first, and a submenu row stores its QMenu
    // here for the rows that follow.
    QMenu *menus[4] = {this, nullptr, nullptr, nullptr};
    for (const TPopupItem &row : Layout) {
        QMenu *into = menus[row.Place];
        if (!row.Name) {
            into->addSeparator();
            continue;
        }
        QAction *a = nullptr;
        const QString caption = QString::fromLatin1(row.Caption);
        // Submenu is -1 for plain items; for a submenu row it is the TPlace that its rows name.
        if (row.Submenu >= 0) {
            auto *sub = new QMenu(caption, into);
            sub->setObjectName(QString::fromLatin1(row.Name));
            menus[row.Submenu] = sub;
            a = into->addMenu(sub);
        } else {
            a = into->addAction(caption);
        }
        // For a submenu row, a is the menu's own action, so both the QMenu and its action carry
        // the row's name.
        a->setObjectName(QString::fromLatin1(row.Name));
        // Pattern is 0 for every non-pattern row; pattern items keep their tag as data and can be
        // checked.
        if (row.Pattern) {
            a->setData(row.Pattern);
            a->setCheckable(true);
        }
    }
    // The pattern items show their hatch as the Format menu's do.
    DrawPatternItems(menus[pPattern]);
    // The text format items can be checked; the three alignments carry data 1, 2 and 3 to tell
    // them apart.
    for (const char *name : {"Left4", "Centre4", "Right4", "Wordwrap2"})
        Item(QLatin1String(name))->setCheckable(true);
    Item(QStringLiteral("Left4"))->setData(1);
    Item(QStringLiteral("Centre4"))->setData(2);
    Item(QStringLiteral("Right4"))->setData(3);
    // Only Undo, Redo and Edit text are connected here; since the form is this menu's parent, the
    // form's findChild also reaches the other named items.
    connect(Item(QStringLiteral("Undo2")), &QAction::triggered, &form, &TMainForm::Undo1Click);
    connect(Item(QStringLiteral("Redo2")), &QAction::triggered, &form, &TMainForm::Redo1Click);
    connect(Item(QStringLiteral("Edittext1")), &QAction::triggered, this, [this] { Edittext1Click(); });
}

// Returns null when neither an action nor a menu has the name.
QAction *TDrawingAreaPopup::Item(const QString &name) const
{
    // Submenus' own actions carry their names too; findChild would find the menu first.
    for (QAction *a : findChildren<QAction *>(name))
        return a;
    // A name that only a QMenu carries is answered with that menu's action.
    for (QMenu *m : findChildren<QMenu *>(name))
        return m->menuAction();
    return nullptr;
}

void TDrawingAreaPopup::DrawingAreaPopupPopup()
{
    // The format flags (FontSeen, Lines.Seen, Shapes.Seen) decide the Text, PenOrFill and Fill
    // rows.
    const TCommonFormat f = CommonFormat(Form);
    const bool any = !Form.SelectionList.empty();
    const bool editing = Form.InPlaceEditor && Form.InPlaceEditor->IsEditing();
    // Non-null only when exactly one entry is selected.
    const TChartElement *single = Form.SelectionList.size() == 1 ? Form.SelectionList.front()->Element : nullptr;
    auto twin = [this](const char *name) { return name ? Form.findChild<QAction *>(QLatin1String(name)) : nullptr; };
    for (const TPopupItem &row : Layout) {
        // Separators and submenu rows are skipped here; the submenus get their visibility after
        // the loop.
        if (!row.Name || row.Show == TShow::Always)
            continue;
        QAction *item = Item(QLatin1String(row.Name));
        QAction *menuItem = twin(row.Twin);
        bool shown = false;
        switch (row.Show) {
        // A row whose twin is missing from the form stays hidden.
        case TShow::Twin: shown = menuItem && TMainForm::CommandEnabled(menuItem); break;
        case TShow::Text: shown = f.FontSeen; break;
        case TShow::PenOrFill: shown = f.Lines.Seen || f.Shapes.Seen; break;
        case TShow::Fill: shown = f.Shapes.Seen; break;
        // Hidden while the in-place editor is already editing.
        case TShow::EditText: shown = !editing && single && single->Kind == ekText; break;
        case TShow::Always: break;
        }
        item->setVisible(shown);
        // A hidden item is also disabled, so its shortcut or trigger cannot run it.
        item->setEnabled(shown);
        // The command rows check these items with their menu twins; changing captions follow
        // the menu's items here.
        if (menuItem && (row.Twin == std::string_view("Repeatformat1") || row.Twin == std::string_view("Undo1") ||
                         row.Twin == std::string_view("Redo1")))
            item->setText(menuItem->text());
    }
    // Format is enabled only with a selection; whether it shows is decided just below.
    Item(QStringLiteral("Format2"))->setEnabled(any);
    // A submenu shows while any of its items does.
    for (const char *name : {"Alignment2", "Format2"}) {
        auto *sub = findChild<QMenu *>(QLatin1String(name));
        bool shown = false;
        // Separators do not count, so a submenu holding only separators stays hidden.
        for (QAction *a : sub->actions())
            shown = shown || (!a->isSeparator() && a->isVisible());
        sub->menuAction()->setVisible(shown);
    }
}

void TDrawingAreaPopup::Open(const QPoint &globalPos)
{
    // The items must be refreshed before popup, which returns without waiting for a choice.
    DrawingAreaPopupPopup();
    popup(globalPos);
}

void TDrawingAreaPopup::Edittext1Click()
{
    // Conditions are checked again because the selection or the editor may have changed since the
    // menu opened.
    if (Form.Busy || Form.SelectionList.size() != 1 || !Form.InPlaceEditor)
        return;
    TChartElement *e = Form.SelectionList.front()->Element;
    if (!e || e->Kind != ekText)
        return;
    // The same steps as a double-click on a text: hide the text-over hint, open the editor, then
    // refresh the undo display and the command states.
    Form.HideTextOver();
    Form.InPlaceEditor->BeginTextEdit(static_cast<TChartText *>(e));
    Form.History.ShowEditorUndoState(false);
    Form.UpdateCommandStates();
}
