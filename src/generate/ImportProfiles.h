#pragma once
// Import profiles: named copies of the import options, each a file "<name>.orp" in the folder
// of the settings file. This is the part without windows: the list of names, the checking of
// a typed name, which profile is loaded, and the operations of the Preferences page. Each
// operation answers an outcome; the page shows its message and refills its list when told,
// and a question to the user is a callback answering Yes (true) or No (false).
#include "generate/ImportOptions.h"
#include "messages/HelpMessage.h"

#include <QString>
#include <QStringList>
#include <functional>

inline constexpr const char *ProfileExtension = ".orp";

// The folder profiles live in: the folder of the settings file, ending with "/".
QString ProfileFolder(const QString &settingsFile);

// The names of the profiles in `folder` (file names without ".orp"), sorted without regard to
// case. Files whose name would be refused as a typed name are not listed, so every listed
// name can be loaded, renamed and deleted.
QStringList ProfileNames(const QString &folder);

// A typed profile name, checked.
struct TProfileName
{
    enum TCheck { Ok, Empty, Invalid };
    TCheck Check = Empty;
    QString Name;          // trimmed
    THelpMessage Message;  // why it was refused (error); empty when Ok
    bool IsOk() const { return Check == Ok; }
};
// Trims `typed` and refuses an empty name or one with any of \ / : . * ? " < > |, so that a
// name is always one plain file name in the profile folder.
TProfileName CheckProfileName(const QString &typed);

// The file of a profile; empty when `name` is not a valid profile name.
QString ProfilePath(const QString &folder, const QString &name);
bool ProfileExists(const QString &folder, const QString &name);

// Which profile the current options came from. The name is kept only while the options
// equal the file: any change of an option clears it, except while options are being read.
class TImportProfiles
{
public:
    QString Folder;  // ProfileFolder of the settings file

    // The loaded profile ("Prefs"/"ImpSetup"); empty when none.
    const QString &LoadedName() const { return Loaded; }
    void SetLoadedName(const QString &name) { Loaded = name; }
    // At start-up: the stored name is shown as loaded only when its file exists.
    void RestoreLoadedName(const QString &stored);

    // Call whenever an import option changes; clears the loaded name unless options are
    // being read.
    void OptionsChanged();
    bool ReadingOptions() const { return Reading > 0; }

    // While one of these lives, changes of options keep the loaded name.
    class TReadingScope
    {
    public:
        explicit TReadingScope(TImportProfiles &p) : Profiles(p) { ++Profiles.Reading; }
        ~TReadingScope() { --Profiles.Reading; }
        TReadingScope(const TReadingScope &) = delete;
        TReadingScope &operator=(const TReadingScope &) = delete;

    private:
        TImportProfiles &Profiles;
    };

private:
    QString Loaded;
    int Reading = 0;
};

// What an operation did.
struct TProfileOutcome
{
    bool Done = false;         // the operation happened
    bool ListChanged = false;  // refill the profile list
    THelpMessage Message;      // to show when Message.Message is not empty
    bool HasMessage() const { return !Message.Message.isEmpty(); }
};

// Asks a question (Message with Yes and No buttons); true for Yes.
using TProfileQuestion = std::function<bool(const THelpMessage &question)>;

// "Load": reads the profile into `options`; it becomes the loaded profile.
TProfileOutcome LoadProfile(TImportProfiles &profiles, const QString &name, TImportOptions &options);
// "Save": writes `options` into the profile; it becomes the loaded profile.
TProfileOutcome SaveProfile(TImportProfiles &profiles, const QString &name, const TImportOptions &options);
// "Save as": `typed` is the answer to "Enter a name for this profile". An existing file is
// overwritten only when `ask` answers Yes.
TProfileOutcome SaveProfileAs(TImportProfiles &profiles, const QString &typed, const TImportOptions &options,
                              const TProfileQuestion &ask);
// "Rename": `typed` is the new name. A profile of that name is replaced without asking.
TProfileOutcome RenameProfile(TImportProfiles &profiles, const QString &oldName, const QString &typed);
// "Delete": after `ask` answers Yes.
TProfileOutcome DeleteProfile(TImportProfiles &profiles, const QString &name, const TProfileQuestion &ask);
