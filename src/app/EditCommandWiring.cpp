/*
 * Connects the window's actions to the editing command tables by object name and runs the
 * commands. WireEditCommands finds every name a row lists with findChild on the form, which also
 * reaches the pop-up's items, and makes the first one when it is missing. Every trigger goes
 * through Trigger. Trigger first places a waiting paste. While the in-place editor is open, it
 * sends the command to the editor unless the row allows running while editing. Otherwise it runs
 * the row with the router and a clipboard adapter, unless a gesture is running.
 * UpdateEditCommandStates recomputes the rows' enabled and checked states from one snapshot.
 */
#include "app/EditCommandWiring.h"

#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/MainForm.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/commands/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace {

// Adapter from TClipboardPort to the application clipboard.
class TSystemClipboard : public TClipboardPort
{
public:
    // Put owns data: it is deleted when there is no clipboard, and otherwise handed to QClipboard,
    // which takes ownership.
    bool Put(QMimeData *data) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            delete data;
            return false;
        }
        clipboard->setMimeData(data);
        return true;
    }
    const QMimeData *Contents() const override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->mimeData() : nullptr;
    }
};

// A row's Items is a space-separated list of object names; the first is the row's main-menu item,
// and repeated spaces give no empty names.
QStringList ItemsOf(const TEditCommand &row)
{
    return QString::fromLatin1(row.Items).split(u' ', Qt::SkipEmptyParts);
}

// While the in-place editor is open, the clipboard, delete and select-all commands act on it.
void RunInEditor(TMainForm &form, TEditorAction action)
{
    TOrrimberEdit *editor = form.InPlaceEditor;
    switch (action) {
    case TEditorAction::Cut: editor->cut(); break;
    case TEditorAction::Copy: editor->copy(); break;
    case TEditorAction::Paste: editor->paste(); break;
    case TEditorAction::SelectAll: editor->selectAll(); break;
    case TEditorAction::Delete: {
        // Delete is sent as a key press so the editor removes text as the Delete key would.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        break;
    }
    // None returns before the state refresh, since nothing changed.
    case TEditorAction::None: return;
    }
    form.UpdateCommandStates();
}

void Trigger(TMainForm &form, const TEditCommand &row)
{
    if (form.Busy)
        return;
    // Any command first places a paste that waits for the mouse.
    form.Router->PlacePendingPaste();
    const bool editing = form.InPlaceEditor && form.InPlaceEditor->IsEditing();
    // Rows without cfRunWhileEditing act on the editor text instead of the chart.
    if (editing && !(row.Flags & cfRunWhileEditing)) {
        RunInEditor(form, row.InEditor);
        return;
    }
    if (form.Router->GestureRunning())
        return;
    // The clipboard adapter lives only for this call; the context only borrows it.
    TSystemClipboard clipboard;
    TCommandContext context{*form.Router, &clipboard, editing};
    RunEditCommand(row, context);
    form.InvalidateDrawingArea();
    // BeginPlacingPaste itself does nothing unless the form reports a pending paste and no tool is
    // running.
    if (context.PasteStarted)
        form.Router->BeginPlacingPaste();
}

} // namespace

void WireEditCommands(TMainForm &form)
{
    // Paste follows what the clipboard holds, whoever put it there.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, &form, [&form] { form.UpdateCommandStates(); });
    for (TCommandTable table : CommandTables()) {
        for (const TEditCommand &row : table) {
            const QStringList items = ItemsOf(row);
            for (qsizetype i = 0; i < items.size(); ++i) {
                auto *action = form.findChild<QAction *>(items[i]);
                // Only the first name is created when missing, in the menu the row names; a
                // missing later name, such as an unbuilt pop-up item, is skipped.
                if (!action && i == 0) {
                    auto *menu = form.findChild<QMenu *>(QLatin1String(row.Menu));
                    if (!menu)
                        continue;
                    action = new QAction(QString::fromLatin1(row.Caption), &form);
                    action->setObjectName(items[i]);
                    menu->addAction(action);
                }
                if (!action)
                    continue;
                if (row.Checked)
                    action->setCheckable(true);
                // Keys go only on the first item, so the same shortcut is not bound to two
                // actions.
                if (i == 0 && row.Keys && *row.Keys)
                    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.Keys), QKeySequence::PortableText));
                // The lambda keeps a reference to the row, so the command tables must outlive
                // these connections.
                QObject::connect(action, &QAction::triggered, &form, [&form, &row] { Trigger(form, row); });
            }
        }
    }
}

void WireEditItem(TMainForm &form, QAction *item)
{
    // Names that no row lists get no connection.
    if (const TEditCommand *row = FindEditCommand(item->objectName()))
        QObject::connect(item, &QAction::triggered, &form, [&form, row] { Trigger(form, *row); });
}

void UpdateEditCommandStates(TMainForm &form, bool editing)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const TCommandState state =
        CommandStateOf(form, editing, clipboard ? clipboard->mimeData() : nullptr, form.Router->FormatPort());
    for (TCommandTable table : CommandTables())
        for (const TEditCommand &row : table) {
            // A row without an Enabled predicate is always enabled.
            const bool enabled = !row.Enabled || row.Enabled(state);
            const bool checked = row.Checked && row.Checked(state);
            for (const QString &name : ItemsOf(row)) {
                auto *action = form.findChild<QAction *>(name);
                if (!action)
                    continue;
                // The checks are copied to hidden pop-up items too, ready for when they show.
                if (row.Checked)
                    action->setChecked(checked);
                // Hidden pop-up items keep the disabled state their menu gave them when it last
                // opened.
                if (action->isVisible())
                    action->setEnabled(enabled);
            }
        }
}

// Returns true for any key press or shortcut override except Escape and bare modifiers, and for
// mouse presses on widgets outside the drawing area and its children. Every other event, and a
// non-widget target, gives false.
bool PlacesPendingPaste(const TMainForm &form, QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key != Qt::Key_Escape && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
               key != Qt::Key_Meta;
    }
    if (t != QEvent::MouseButtonPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *area = form.DrawingAreaWidget;
    return widget && widget != area && !area->isAncestorOf(widget);
}
