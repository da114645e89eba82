#pragma once
// The user's date words (month names, day names, qualifier words) and the calendar-change
// settings. They start as the loaded language's values and follow every language change; the
// preferences and the settings file may override them afterwards.
#include "data/GenDate.h"

TMonthTable &UserMonthTable();
TDayNameTable &UserDayNames();
TQualifierWords &UserQualifierWords();

// Resets the three tables and both calendar-change settings to the loaded language's values.
void LoadDateWordsFromLanguage();
