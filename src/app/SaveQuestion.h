#pragma once
// The question asked before a modified chart is discarded (a new chart, another chart opened
// or dropped, the window closed): save it, discard the changes, or cancel what was going on.
#include <QString>

class QWidget;

enum class TSaveAnswer { Save, Discard, Cancel };

// "Save changes to <name>?", with the file's name, or the caption's untitled name for a
// chart that has no file yet.
QString SaveQuestionText(const QString &chartFile);

// Asks the question in a modal message box over `parent` (object name "SaveQuestion"), with
// the buttons Save (the default), Discard and Cancel; Escape or closing the box cancels.
TSaveAnswer AskSaveChanges(QWidget *parent, const QString &chartFile);
