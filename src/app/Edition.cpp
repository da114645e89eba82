#include "app/Edition.h"
#include "app/EditRouter.h"
#include "app/EditCommandWiring.h"

#include "app/BarIcons.h"
#include "app/MainForm.h"
#include "chart/forms/OrrimberEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QToolBar>

bool TakeFullEditionSwitch(QStringList &arguments)
{
    const qsizetype before = arguments.size();
    arguments.removeIf([](const QString &a) { return a.trimmed().compare(FullEditionSwitch, Qt::CaseInsensitive) == 0; });
    return arguments.size() != before;
}

bool FullEditionChosen(const QString &settingValue, bool fullSwitch)
{
    return fullSwitch || settingValue.trimmed().compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------------------------
// Applying the edition to the window

void TMainForm::ApplyEdition()
{
    // The keys Linux users expect, beside the designed ones. Nothing else in the window uses
    // them; the in-place editor keeps its own undo keys while it has the focus.
    Save1->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    Undo1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // There is no scanner support here: the command exists for its name, hidden, disabled and
    // in no menu.
    auto *scan = new QAction(QStringLiteral("Image from &scanner..."), this);
    scan->setObjectName(QStringLiteral("Imagefromscanner1"));
    scan->setVisible(false);
    scan->setEnabled(false);
    if (FullEdition)
        ApplyFullEdition();
    else
        ApplyViewerConfiguration();
    // Selecting, dragging, nudging and drawing in the chart view come with the full edition.
    Router->EditingTools = FullEdition;
}

void TMainForm::HideCommand(QAction *action, bool disable)
{
    const bool was = CommandEnabled(action);
    action->setVisible(false);
    SetCommandEnabled(action, disable ? false : was);
}

// A hidden action takes no shortcut: a command that may still be enabled gets its keys as
// shortcuts of its own.
void TMainForm::GiveOwnShortcut(QAction *action)
{
    for (const QKeySequence &key : action->shortcuts()) {
        auto *s = new QShortcut(key, this);
        s->setObjectName(action->objectName() + QStringLiteral("Key"));
        connect(s, &QShortcut::activated, this, [this, action] {
            if (CommandEnabled(action) && !Busy)
                Q_EMIT action->triggered(false);
        });
        OwnShortcuts.push_back(s);
    }
}

static void HideMenuDeep(QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->menu())
            HideMenuDeep(a->menu());
        a->setEnabled(false);
        a->setVisible(false);
    }
    menu->menuAction()->setEnabled(false);
    menu->menuAction()->setVisible(false);
}

void TMainForm::ApplyViewerConfiguration()
{
    for (QMenu *m : {Edit1, Format1, Align1, Tools1})
        HideMenuDeep(m);
    // Finding text is part of viewing: the Edit menu keeps that one item.
    Edit1->menuAction()->setVisible(true);
    Edit1->menuAction()->setEnabled(true);
    Findtext1->setVisible(true);
    SetCommandEnabled(Findtext1, true);
    for (QAction *a : {New1, Import1Act, Export1Act, Save1, Saveas1, Databases1, Preparetosend1}) {
        HideCommand(a, true);
        GiveOwnShortcut(a);
    }
    for (QAction *a : {N2, N3, N5})
        a->setVisible(false);
    HideCommand(Ruler1, false);
    HideCommand(Colourpalette1, true);
    HideCommand(Snaptogrid1, true);
    HideCommand(GridBtn, true);
    HideCommand(Customizebuttonbar1, true);
    HideCommand(Gettingstarted1, true);
    HideCommand(Videotutorials1, true);
    // Enlarge text stays reachable through the Options menu; its button is not on the bar.
    EnlargeBtn->setVisible(false);
    SaveBtn->setVisible(false);
    SaveBtn->setEnabled(false);
    for (QAction *a : {ImpDescBtn, ImpAncBtn, ImpWheelBtn, PrevImpBtn}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
}

// Every menu and command stays as designed; the bar gains the buttons of the commands the
// viewer leaves out: new and save beside open, the chart imports, enlarge text.
void TMainForm::ApplyFullEdition()
{
    auto *newBtn = new QAction(BarIcon(QStringLiteral("document-new"), TBarGlyph::New), QStringLiteral("New"), this);
    newBtn->setObjectName(QStringLiteral("NewBtn"));
    newBtn->setToolTip(QStringLiteral("New chart"));
    connect(newBtn, &QAction::triggered, this, &TMainForm::New1Click);
    New1->setIcon(newBtn->icon());
    connect(New1, &QAction::changed, newBtn, [this, newBtn] { newBtn->setEnabled(New1->isEnabled()); });
    ToolBar->insertAction(OpenBtn, newBtn);
    QAction *print = PrintBtn;
    ToolBar->insertAction(print, SaveBtn);
    ToolBar->insertSeparator(print)->setObjectName(QStringLiteral("Space4"));
    for (QAction *a : {ImpDescBtn, ImpAncBtn, ImpWheelBtn, PrevImpBtn})
        ToolBar->insertAction(print, a);
    ToolBar->insertSeparator(print)->setObjectName(QStringLiteral("Space5"));
    ToolBar->insertAction(CloseBtn, EnlargeBtn);
    ToolBar->insertSeparator(CloseBtn)->setObjectName(QStringLiteral("Space6"));
    SaveBtn->setEnabled(false);
    AddEditButtons();
}

// The editing buttons, after Find and before the zoom buttons: each is wired to its command's row and takes the enabled
// state of its menu item, which the in-place editor may change after the rows' rules ran.
void TMainForm::AddEditButtons()
{
    struct TEditButton
    {
        const char *Name, *Text, *MenuItem, *Theme;
        TBarGlyph Glyph;
    };
    static constexpr TEditButton Buttons[] = {
        {"CutBtn", "Cut", "Cut1", "edit-cut", TBarGlyph::Cut},
        {"CopyBtn", "Copy", "Copy1", "edit-copy", TBarGlyph::Copy},
        {"PasteBtn", "Paste", "Paste1", "edit-paste", TBarGlyph::Paste},
        {"DelBtn", "Delete", "Delete1", "edit-delete", TBarGlyph::Delete},
        {"SelAllBtn", "Select all", "Selectall1", "edit-select-all", TBarGlyph::SelectAll},
        {nullptr, nullptr, nullptr, nullptr, TBarGlyph::Group},
        {"GroupBtn", "Group", "Group1", "object-group", TBarGlyph::Group},
        {"UngroupBtn", "Ungroup", "Ungroup1", "object-ungroup", TBarGlyph::Ungroup},
        {"UnjoinBtn", "Unjoin", "Unjoin1", "", TBarGlyph::Unjoin},
    };
    QAction *before = ZoomInBtn; // after Find and its separator
    for (const TEditButton &b : Buttons) {
        if (!b.Name) {
            ToolBar->insertSeparator(before)->setObjectName(QStringLiteral("Space8"));
            continue;
        }
        QAction *item = findChild<QAction *>(QLatin1String(b.MenuItem));
        auto *btn = new QAction(BarIcon(QLatin1String(b.Theme), b.Glyph), QLatin1String(b.Text), this);
        btn->setObjectName(QLatin1String(b.Name));
        btn->setToolTip(QLatin1String(b.Text));
        WireEditItem(*this, btn);
        ToolBar->insertAction(before, btn);
        if (!item)
            continue;
        item->setIcon(btn->icon());
        btn->setEnabled(item->isEnabled());
        connect(item, &QAction::changed, btn, [item, btn] { btn->setEnabled(item->isEnabled()); });
    }
    ToolBar->insertSeparator(before)->setObjectName(QStringLiteral("Space7"));
}

// ---------------------------------------------------------------------------------------------
// Command states of the full edition's editing commands

namespace {

bool ClipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

void TMainForm::UpdateEditionCommandStates()
{
    if (!FullEdition)
        return;
    const bool editing = InPlaceEditor && InPlaceEditor->IsEditing();
    // The undo label follows the editor's own undo state while it is open.
    Undo1->setEnabled(History.UndoEnabled);
    Redo1->setEnabled(!editing && History.RedoEnabled);
    Undohistory1->setEnabled(History.HistoryCommandEnabled(editing));
    UpdateEditCommandStates(*this, editing);
    if (editing) {
        const bool selected = InPlaceEditor->textCursor().hasSelection();
        Cut1->setEnabled(selected);
        Copy1->setEnabled(selected);
        Paste1->setEnabled(ClipboardHasText());
        Selectall1->setEnabled(!InPlaceEditor->document()->isEmpty());
    }
}
