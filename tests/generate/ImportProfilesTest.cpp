/*
 * Tests the handling of named import profiles, which are ".orp" files kept in the folder of the
 * settings file. TImportProfiles holds that folder and the name of the loaded profile; the free
 * functions check names, list, save, load, rename and delete profiles and report a
 * TProfileOutcome. The fixture points Folder at a temporary directory in SetUp, Touch writes a
 * profile file there, and Answer builds a question callback that gives a fixed yes or no and can
 * count how often it is asked.
 */
#include "generate/ImportProfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImportProfilesTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TImportProfiles Profiles;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // ProfileFolder turns the settings file path into its folder, ending in a separator, so
        // profiles sit beside the settings file.
        Profiles.Folder = ProfileFolder(Dir.filePath(QStringLiteral("OrrimberViewer.ini")));
    }
    QString PathOf(const QString &name) const { return Dir.filePath(name + QStringLiteral(".orp")); }
    void Touch(const QString &file, const QByteArray &text = "[Prefs]\nBoxStyle=3\n") const
    {
        QFile f(Dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // asked is optional; when given it counts the questions, so tests can prove that a question
    // was or was not put.
    static TProfileQuestion Answer(bool yes, int *asked = nullptr)
    {
        return [yes, asked](const THelpMessage &) {
            if (asked)
                ++*asked;
            return yes;
        };
    }
};

TEST_F(ImportProfilesTest, FolderIsTheSettingsFilesFolder)
{
    EXPECT_EQ(ProfileFolder(QStringLiteral("/home/u/.config/Orrimber Viewer/OrrimberViewer.ini")),
              QStringLiteral("/home/u/.config/Orrimber Viewer/"));
}

TEST_F(ImportProfilesTest, ListHoldsProfileFilesSortedWithoutRegardToCase)
{
    // Only "adams", "Brown" and "smith" qualify: the ".ORP" extension match is case-sensitive, and
    // names with a dot or outer spaces, a ".txt" file and the folder made below are all left out.
    for (const char *f : {"smith.orp", "Brown.orp", "adams.orp", "Zed.ORP", "notes.txt", "bad.name.orp", " pad .orp"})
        Touch(QString::fromLatin1(f));
    QDir(Dir.path()).mkdir(QStringLiteral("folder.orp"));
    EXPECT_EQ(ProfileNames(Profiles.Folder),
              (QStringList{QStringLiteral("adams"), QStringLiteral("Brown"), QStringLiteral("smith")}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ProfileNames(Dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST_F(ImportProfilesTest, TypedNamesAreTrimmedAndCheckedBeforeUse)
{
    struct Case
    {
        QString Typed;
        TProfileName::TCheck Check;
        QString Name;
    };
    // Names are trimmed first; a blank name is Empty, and an Invalid result still carries the
    // trimmed name so the message can quote it.
    const Case cases[] = {
        {QStringLiteral("  Smith  "), TProfileName::Ok, QStringLiteral("Smith")},
        {QStringLiteral("Smith & Jones (1)"), TProfileName::Ok, QStringLiteral("Smith & Jones (1)")},
        {QString(), TProfileName::Empty, QString()},
        {QStringLiteral("   "), TProfileName::Empty, QString()},
        {QStringLiteral("my.profile"), TProfileName::Invalid, QStringLiteral("my.profile")},
        {QStringLiteral("../x"), TProfileName::Invalid, QStringLiteral("../x")},
        {QStringLiteral("a/b"), TProfileName::Invalid, QStringLiteral("a/b")},
        {QStringLiteral("a\\b"), TProfileName::Invalid, QStringLiteral("a\\b")},
        {QStringLiteral("..."), TProfileName::Invalid, QStringLiteral("...")},
    };
    for (const Case &c : cases) {
        const TProfileName r = CheckProfileName(c.Typed);
        EXPECT_EQ(r.Check, c.Check) << qPrintable(c.Typed);
        EXPECT_EQ(r.Name, c.Name) << qPrintable(c.Typed);
        // A message is set exactly when the check fails.
        EXPECT_EQ(r.Message.Message.isEmpty(), c.Check == TProfileName::Ok) << qPrintable(c.Typed);
    }
    // Each forbidden character is refused even in the middle of a name.
    for (QChar ch : QStringLiteral("\\/:.*?\"<>|"))
        EXPECT_EQ(CheckProfileName(QStringLiteral("a") + ch + QStringLiteral("b")).Check, TProfileName::Invalid) << int(ch.unicode());

    EXPECT_EQ(CheckProfileName(QString()).Message.Message, QStringLiteral("Profile name required."));
    const TProfileName bad = CheckProfileName(QStringLiteral(" my.profile "));
    EXPECT_EQ(bad.Message.Message, QStringLiteral("\"my.profile\" is not a valid profile name."));
    EXPECT_EQ(bad.Message.Info, QStringLiteral("Profile names must not contain any of the following characters:\r\n"
                                               "\\ / : . * ? \" < > |"));
    EXPECT_EQ(bad.Message.Remedy, QStringLiteral("Try a different profile name without any of the above characters."));
    // The name is filled in once: a "%s" typed by the user stays as typed.
    EXPECT_EQ(CheckProfileName(QStringLiteral("%s.")).Message.Message, QStringLiteral("\"%s.\" is not a valid profile name."));

    // An invalid name gives an empty path, so callers can never build a file path outside the
    // folder.
    EXPECT_TRUE(ProfilePath(Profiles.Folder, QStringLiteral("../x")).isEmpty());
    EXPECT_EQ(ProfilePath(Profiles.Folder, QStringLiteral("Smith")), PathOf(QStringLiteral("Smith")));
}

TEST_F(ImportProfilesTest, LoadedNameIsShownOnlyForAnExistingFileAndClearedByChanges)
{
    Touch(QStringLiteral("Smith.orp"));
    // A restored name is kept only when it is valid and its file exists, so a stale or escaping
    // name is dropped.
    Profiles.RestoreLoadedName(QStringLiteral("Gone"));
    EXPECT_TRUE(Profiles.LoadedName().isEmpty());
    Profiles.RestoreLoadedName(QStringLiteral("../Smith"));
    EXPECT_TRUE(Profiles.LoadedName().isEmpty());
    Profiles.RestoreLoadedName(QStringLiteral("Smith"));
    EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Smith"));
    {
        // While the scope is alive, OptionsChanged keeps the loaded name; once it ends, the next
        // change clears it.
        TImportProfiles::TReadingScope reading(Profiles);
        Profiles.OptionsChanged();
        EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Smith"));
    }
    Profiles.OptionsChanged();
    EXPECT_TRUE(Profiles.LoadedName().isEmpty());
}

TEST_F(ImportProfilesTest, SaveAsWritesTheTrimmedNameAndAsksBeforeOverwriting)
{
    TImportOptions options = DefaultImportOptions();
    options.BoxStyle = 5;
    int asked = 0;
    // A new file is written without a question; the trimmed name becomes the loaded one and the
    // list is reported as changed.
    TProfileOutcome r = SaveProfileAs(Profiles, QStringLiteral("  Smith  "), options, Answer(true, &asked));
    EXPECT_TRUE(r.Done);
    EXPECT_TRUE(r.ListChanged);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Smith"));
    EXPECT_EQ(ProfileNames(Profiles.Folder), QStringList{QStringLiteral("Smith")});

    // No keeps the file as it was.
    Profiles.SetLoadedName(QString());
    options.BoxStyle = 2;
    // Overwriting an existing file asks once; a no leaves the outcome not done, with no message,
    // and the loaded name unchanged.
    r = SaveProfileAs(Profiles, QStringLiteral("Smith"), options, Answer(false, &asked));
    EXPECT_FALSE(r.Done);
    EXPECT_FALSE(r.HasMessage());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Profiles.LoadedName().isEmpty());
    TImportOptions read = DefaultImportOptions();
    ASSERT_TRUE(LoadProfile(Profiles, QStringLiteral("Smith"), read).Done);
    EXPECT_EQ(read.BoxStyle, 5);

    // A yes overwrites the file, so it now holds BoxStyle 2.
    r = SaveProfileAs(Profiles, QStringLiteral("Smith"), options, Answer(true, &asked));
    EXPECT_TRUE(r.Done);
    ASSERT_TRUE(LoadProfile(Profiles, QStringLiteral("Smith"), read).Done);
    EXPECT_EQ(read.BoxStyle, 2);

    // Refused names create nothing.
    for (const QString &typed : {QStringLiteral("my.profile"), QStringLiteral("../x"), QString()}) {
        r = SaveProfileAs(Profiles, typed, options, Answer(true));
        EXPECT_FALSE(r.Done);
        EXPECT_TRUE(r.HasMessage());
    }
    // Only the first save left a file, and nothing was written outside the folder through "../x".
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Smith.orp")});
    EXPECT_FALSE(QFileInfo::exists(QDir(Dir.path()).filePath(QStringLiteral("../x.orp"))));
}

TEST_F(ImportProfilesTest, LoadMakesTheProfileLoadedAndReportsAMissingFile)
{
    Touch(QStringLiteral("Brown.orp"), "[Prefs]\nBoxStyle=3\nImpAlign=3\n");
    TImportOptions options = DefaultImportOptions();
    // Loading applies the file over the given options, stores ImpAlign 3 as 1, and makes "Brown"
    // the loaded name.
    TProfileOutcome r = LoadProfile(Profiles, QStringLiteral("Brown"), options);
    EXPECT_TRUE(r.Done);
    EXPECT_EQ(options.BoxStyle, 3);
    EXPECT_EQ(options.ImpAlign, 1);
    EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Brown"));

    const TImportOptions before = options;
    // A missing file gives a message and changes neither the options nor the loaded name.
    r = LoadProfile(Profiles, QStringLiteral("Gone"), options);
    EXPECT_FALSE(r.Done);
    EXPECT_TRUE(r.HasMessage());
    EXPECT_EQ(options, before);
    EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Brown"));
}

TEST_F(ImportProfilesTest, RenameReplacesAnExistingProfileAndRefusesTheSameName)
{
    Touch(QStringLiteral("Old.orp"), "[Prefs]\nBoxStyle=4\n");
    Touch(QStringLiteral("Other.orp"), "[Prefs]\nBoxStyle=6\n");
    Profiles.SetLoadedName(QStringLiteral("Old"));

    // The new name is compared with the old one after trimming and without regard to case, so "
    // OLD " is refused as the same name.
    TProfileOutcome r = RenameProfile(Profiles, QStringLiteral("Old"), QStringLiteral("  OLD "));
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message.Message, QStringLiteral("This profile name is the same as the old one."));
    EXPECT_FALSE(RenameProfile(Profiles, QStringLiteral("Old"), QStringLiteral("a/b")).Done);

    // Renaming onto an existing profile replaces it: only "Other" remains, and it holds Old's
    // BoxStyle 4.
    r = RenameProfile(Profiles, QStringLiteral("Old"), QStringLiteral(" Other "));
    EXPECT_TRUE(r.Done);
    EXPECT_TRUE(r.ListChanged);
    EXPECT_EQ(ProfileNames(Profiles.Folder), QStringList{QStringLiteral("Other")});
    TImportOptions read = DefaultImportOptions();
    // A separate TImportProfiles is used for the check, so loading does not change the loaded name
    // of Profiles tested next.
    TImportProfiles probe;
    probe.Folder = Profiles.Folder;
    ASSERT_TRUE(LoadProfile(probe, QStringLiteral("Other"), read).Done);
    EXPECT_EQ(read.BoxStyle, 4);
    // The loaded profile is still shown, under its new name.
    EXPECT_EQ(Profiles.LoadedName(), QStringLiteral("Other"));

    // The old file has gone: the message names that file, not the new one.
    r = RenameProfile(Profiles, QStringLiteral("Vanished"), QStringLiteral("New"));
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message.Message,
              QStringLiteral("The file %1 does not exist.").arg(QDir::toNativeSeparators(PathOf(QStringLiteral("Vanished")))));
    // The failed rename creates no file under the new name.
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("New"))));
}

TEST_F(ImportProfilesTest, DeleteAsksAndForgetsTheLoadedName)
{
    Touch(QStringLiteral("Smith.orp"));
    Profiles.SetLoadedName(QStringLiteral("Smith"));
    int asked = 0;
    // A no keeps the file and reports the deletion as not done.
    TProfileOutcome r = DeleteProfile(Profiles, QStringLiteral("Smith"), Answer(false, &asked));
    EXPECT_FALSE(r.Done);
    EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("Smith"))));
    r = DeleteProfile(Profiles, QStringLiteral("Smith"), [&](const THelpMessage &q) {
        EXPECT_EQ(q.Message, QStringLiteral("Are you sure you want to delete the profile Smith ?"));
        EXPECT_EQ(q.Buttons, mbYes | mbNo);
        return true;
    });
    EXPECT_TRUE(r.Done);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Smith"))));
    // Deleting the loaded profile also clears the loaded name.
    EXPECT_TRUE(Profiles.LoadedName().isEmpty());
    EXPECT_EQ(asked, 1);
}

} // namespace
