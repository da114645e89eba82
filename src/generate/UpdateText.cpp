/*
 * Sets the linked databases' update flags and refreshes the linked texts, of the whole chart or
 * only the selection, with the expander installed as the editor's linked-text source for the
 * duration. UpdateLinkedTexts makes this an undoable, modifying step; AutoUpdateLinkedTexts flags
 * every database and does neither. Both answer the paths the expander could not read, which
 * UnreadableDatabasesText turns into a report.
 */
#include "generate/UpdateText.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartState.h"
#include "generate/LinkExpander.h"

namespace {

QStringList Refresh(TChartEditor &editor, TLinkExpander &source, bool selectionOnly)
{
    source.BeginRun();
    TLinkedTextSource *previous = editor.LinkedTextSource;
    editor.LinkedTextSource = &source;
    // A copy: refreshing never adds or removes elements, but the list is the editor's.
    const std::vector<TChartElement *> elements = editor.Elements();
    for (TChartElement *e : elements)
        if (!selectionOnly || e->IsSelected())
            e->RefreshLinkedText();
    // The previous source is restored before Close, so the expander serves only this loop.
    editor.LinkedTextSource = previous;
    source.Close();
    return source.Unreadable();
}

} // namespace

QStringList UpdateLinkedTexts(TChartEditor &editor, TLinkExpander &source, const TUpdateTextChoice &choice)
{
    auto &links = editor.DbLinks();
    for (size_t i = 0; i < links.size(); ++i) {
        // Empty slots are skipped; an entry of choice.Databases matches the slot's position in the
        // list.
        if (!links[i])
            continue;
        links[i]->Update = choice.AllDatabases ||
                           std::find(choice.Databases.begin(), choice.Databases.end(), int(i)) != choice.Databases.end();
    }
    // The snapshot precedes every text change, so one undo restores the old texts.
    editor.TakeUndoSnapshot(QStringLiteral("Update text"));
    const QStringList unreadable = Refresh(editor, source, choice.SelectionOnly);
    editor.MarkModified();
    return unreadable;
}

QStringList AutoUpdateLinkedTexts(TChartEditor &editor, TLinkExpander &source)
{
    for (TDBLink *link : editor.DbLinks())
        if (link)
            link->Update = true;
    return Refresh(editor, source, false);
}

QString UnreadableDatabasesText(const QStringList &paths)
{
    if (paths.isEmpty())
        return {};
    QString text = QStringLiteral("These databases could not be read; their texts were left as they were:");
    for (const QString &p : paths)
        text += QStringLiteral("\r\n") + p;
    return text;
}
