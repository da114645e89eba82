#pragma once
// Which edition of the window runs. The viewer edition (the default) offers viewing, finding,
// printing and in-place text editing and hides the rest; the full edition shows every menu
// command and button, each enabled by its own rules. "[Prefs] Edition=Full" in the settings
// file or the switch "--full" on the command line chooses the full edition.
//
// The main window applies the edition once, when it is made (TMainForm::ApplyEdition, defined
// in Edition.cpp with the rest of the edition's wiring).
#include <QString>
#include <QStringList>

inline const QString FullEditionSwitch = QStringLiteral("--full");

// Takes every "--full" out of the arguments, so that the rest reads as before (a chart to
// open, or the import options); answers whether there was one.
bool TakeFullEditionSwitch(QStringList &arguments);

// Whether the full edition runs: the switch was given, or the settings' Edition value is
// "Full" (compared without regard to case or surrounding blanks). Anything else is the viewer.
bool FullEditionChosen(const QString &settingValue, bool fullSwitch);
