/*
 * Tests the message catalogue, a set of fixed-size global text arrays that LoadLanguageTable
 * overwrites in place for a language code, along with two calendar numbers. It also tests the
 * handlers that run after each load, FillMessage placeholder filling and the help-message sink
 * that routes ShowHelpMessage either to an installed receiver or to stderr. All of this is shared
 * global state. The Catalogue fixture therefore restores English and the product name after each
 * test, and tests compare whole-catalogue snapshots to see exactly what a load changed. The
 * product name is written into texts when a table loads, so a changed MsgProductName only shows
 * after a reload.
 */
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every test leaves English loaded with the standard product name.
class Catalogue : public ::testing::Test
{
protected:
    // The name is reset before the reload because a load bakes the current name into its texts;
    // the other order would leave a test's name inside the restored English texts.
    void TearDown() override
    {
        MsgProductName = QStringLiteral("Orrimber Viewer");
        LoadLanguageTable(LangEnglish);
    }
};

// Flattens every catalogue text into one vector in a fixed order, followed by the two calendar
// numbers. Index i then names the same entry in any two snapshots, and the defaulted == compares
// them entry by entry.
struct TSnapshot {
    std::vector<QString> Texts;
    int Julian = 0, Gregorian = 0;

    static TSnapshot Take()
    {
        TSnapshot s;
        // Each message number contributes three entries: its text at 3*i, its info at 3*i+1 and
        // its remedy at 3*i+2.
        for (int i = 0; i < MsgCount; ++i)
            s.Texts.insert(s.Texts.end(), {MsgText[i], MsgInfo[i], MsgDo[i]});
        s.Texts.insert(s.Texts.end(), std::begin(MiscText), std::end(MiscText));
        s.Texts.insert(s.Texts.end(), std::begin(DateQualifier), std::end(DateQualifier));
        s.Texts.insert(s.Texts.end(), std::begin(MonthName), std::end(MonthName));
        s.Texts.insert(s.Texts.end(), std::begin(DayName), std::end(DayName));
        s.Julian = LanguageLastJulianDay;
        s.Gregorian = LanguageFirstGregorianDay;
        return s;
    }
    bool operator==(const TSnapshot &) const = default;
};

} // namespace

TEST_F(Catalogue, EnglishIsLoadedAtStartAndArraysHaveTheirSizes)
{
    // Sizes count every number, including the unused ones, so code can index by message number
    // directly.
    EXPECT_EQ(std::size(MsgText), 66u);
    EXPECT_EQ(std::size(MsgInfo), 66u);
    EXPECT_EQ(std::size(MsgDo), 66u);
    EXPECT_EQ(std::size(MiscText), 204u);
    EXPECT_EQ(std::size(MonthName), 12u);
    EXPECT_EQ(std::size(DayName), 7u);
    EXPECT_EQ(CurrentLanguageTable(), LangEnglish);
    EXPECT_EQ(MsgText[1], QStringLiteral("There was a problem copying to the clipboard."));

    // Numbers the tables leave unused stay empty; entry 83 is the empty word.
    for (int unused : {4, 13, 18, 23, 28, 35, 58, 60, 63, 65})
        EXPECT_TRUE(MsgText[unused].isEmpty()) << unused;
    for (int unused : {25, 26, 27, 28, 54, 57, 58, 104, 140, 144, 173, 199, 200})
        EXPECT_TRUE(MiscText[unused].isEmpty()) << unused;
    EXPECT_TRUE(MiscText[83].isEmpty());
    // Counting the non-empty entries catches any text that appears in a slot meant to be empty, or
    // any listed text that went missing.
    int misc = 0;
    for (const QString &t : MiscText)
        misc += !t.isEmpty();
    EXPECT_EQ(misc, 177);  // 178 listed entries, one of them empty
}

TEST_F(Catalogue, TextsInBothLanguages)
{
    // Array holds the array's base, so one table of cases covers all five arrays; a pair of null
    // strings marks an index that is empty in both languages.
    struct Case {
        const QString *Array;
        int Index;
        QString English;
        QString German;
    };
    const QString P = QStringLiteral("Orrimber Viewer");
    const std::vector<Case> cases = {
        {MsgText, 2, u"The current Orrimber chart has been modified.\r\nDo you want to save it?"_s,
         u"Die aktuelle Orrimber-Tafel wurde geändert.\r\nMöchten Sie sie speichern?"_s},
        {MsgText, 10, u"Paper name must not contain any \"*\"."_s, u"Der Papiername darf kein \"*\" enthalten."_s},
        {MsgText, 54, u"The Import Format is currently invalid for this table.\r\n%s\r\nAccept anyway?"_s,
         u"Das Importformat ist für diese Tabelle zurzeit ungültig.\r\n%s\r\nTrotzdem übernehmen?"_s},
        {MsgText, 62, u"%s\r\nChanges to your options/settings have not been saved."_s,
         u"%s\r\nÄnderungen an Ihren Optionen/Einstellungen wurden nicht gespeichert."_s},
        {MsgText, 22, QString(), QString()},
        {MsgInfo, 55, u"Profile names must not contain any of the following characters:\r\n\\ / : . * ? \" < > |"_s,
         u"Profilnamen dürfen keines der folgenden Zeichen enthalten:\r\n\\ / : . * ? \" < > |"_s},
        {MsgDo, 2,
         u"Click \"Yes\" to save the chart, click \"No\" to discard any changes made to the chart or click \"Cancel\" to abort this operation."_s,
         u"Klicken Sie auf \"Ja\", um die Tafel zu speichern, auf \"Nein\", um die Änderungen zu verwerfen, oder auf \"Abbrechen\", um diesen Vorgang abzubrechen."_s},
        {MsgDo, 46, QString(), QString()},
        {MsgDo, 15, u"Delete the grammar file noted above and reinstall Orrimber Viewer."_s,
         u"Löschen Sie die oben genannte Grammatikdatei und installieren Sie Orrimber Viewer neu."_s},
        {MiscText, 0, u"Information"_s, u"Information"_s},
        {MiscText, 3, u"ERROR"_s, u"FEHLER"_s},
        {MiscText, 56, u"Und&o "_s, u"&Rückgängig: "_s},
        {MiscText, 91, u"(untitled)"_s, u"(unbenannt)"_s},
        {MiscText, 125, u"Processing cross refs: Pass %s of 2"_s, u"Querverweise werden verarbeitet: Durchgang %s von 2"_s},
        {MiscText, 133, u"b. <Birth date> <Birth place>"_s, u"geb. <Birth date> <Birth place>"_s},
        {MiscText, 155, u"GEDCOM files (*.ged)|*.ged|All files (*.*)|*.*"_s, u"GEDCOM-Dateien (*.ged)|*.ged|Alle Dateien (*.*)|*.*"_s},
        {MiscText, 167, u"multiple elements"_s, u"mehrere Elemente"_s},
        {MiscText, 197, u"Unknown field \"<%s>\""_s, u"Unbekanntes Feld \"<%s>\""_s},
        {MiscText, 203, u"Get vertical spacing from selection (%s)"_s, u"Senkrechten Abstand aus der Auswahl übernehmen (%s)"_s},
        {DateQualifier, 0, u"ABT"_s, u"CIR"_s},
        {DateQualifier, 3, u"EST"_s, u"GES"_s},
        {MonthName, 2, u"March"_s, u"März"_s},
        {MonthName, 11, u"December"_s, u"Dezember"_s},
        {DayName, 0, u"Sunday"_s, u"Sonntag"_s},
        {DayName, 6, u"Saturday"_s, u"Samstag"_s},
    };
    // The same cases are checked after each load; ASSERT stops the test if a load reports failure,
    // since the text checks would then mean nothing.
    for (int code : {LangEnglish, LangGerman}) {
        ASSERT_TRUE(LoadLanguageTable(code));
        for (const Case &c : cases)
            EXPECT_EQ(c.Array[c.Index], code == LangEnglish ? c.English : c.German)
                << "language " << code << " index " << c.Index;
    }
    // After the German load the calendar numbers hold German values, and reloading English must
    // replace them rather than keep them.
    EXPECT_EQ(LanguageLastJulianDay, 4960859);
    EXPECT_EQ(LanguageFirstGregorianDay, 4960870);
    LoadLanguageTable(LangEnglish);
    EXPECT_EQ(LanguageLastJulianDay, 5022787);
    EXPECT_EQ(LanguageFirstGregorianDay, 5022799);
}

TEST_F(Catalogue, GermanCoversEveryEnglishTextAndSwitchingBackRestoresEnglish)
{
    // Both snapshots use the same layout, so Texts[i] in each refers to the same entry.
    const TSnapshot english = TSnapshot::Take();
    LoadLanguageTable(LangGerman);
    const TSnapshot german = TSnapshot::Take();
    // Every text English gives has a German counterpart (the field-name formats and a few
    // words are the same in both).
    int same = 0;
    for (size_t i = 0; i < english.Texts.size(); ++i) {
        if (!english.Texts[i].isEmpty()) {
            EXPECT_FALSE(german.Texts[i].isEmpty()) << i;
        }
        // Counts non-empty entries identical in both languages; the bound leaves room for the
        // shared formats but fails if German left most English texts in place.
        same += !english.Texts[i].isEmpty() && english.Texts[i] == german.Texts[i];
    }
    EXPECT_LT(same, 15);
    LoadLanguageTable(LangEnglish);
    // Reloading English must reproduce the startup snapshot exactly, calendar numbers included, so
    // the round trip leaves no German text behind.
    EXPECT_TRUE(TSnapshot::Take() == english);
}

TEST_F(Catalogue, UnassignedEntriesKeepTheirTextAndUnknownCodesLoadNothing)
{
    // Writing into an unused slot shows that a load leaves alone any entry its table does not
    // assign.
    MiscText[25] = QStringLiteral("kept");
    LoadLanguageTable(LangGerman);
    EXPECT_EQ(MiscText[25], QStringLiteral("kept"));
    // Cleared by hand because the fixture's English reload would not clear a slot English does not
    // assign, and later snapshots expect it empty.
    MiscText[25].clear();

    // The Nordic tables carry the date words; German texts they do not assign stay.
    LoadLanguageTable(LangSwedish);
    EXPECT_EQ(MonthName[7], QStringLiteral("augusti"));
    EXPECT_EQ(DayName[1], QStringLiteral("måndag"));
    EXPECT_EQ(LanguageFirstGregorianDay, 5022967);
    EXPECT_EQ(LanguageLastJulianDay, 5022955);
    EXPECT_EQ(MsgText[11], QStringLiteral("Der Papiername ist bereits vorhanden."));
    EXPECT_EQ(CurrentLanguageTable(), LangSwedish);
    LoadLanguageTable(LangDanish);
    EXPECT_EQ(LanguageFirstGregorianDay, 5003611);
    EXPECT_EQ(LanguageLastJulianDay, 5003598);
    // Loading a known code reports success.
    EXPECT_TRUE(LoadLanguageTable(LangNorwegian));
    EXPECT_EQ(MonthName[11], QStringLiteral("desember"));

    // The snapshot is taken with Norwegian loaded; each failed load must return false, change no
    // text and keep Norwegian as the current table.
    const TSnapshot before = TSnapshot::Take();
    for (int code : {0, 6, -1, 1000}) {
        EXPECT_FALSE(LoadLanguageTable(code));
        EXPECT_TRUE(TSnapshot::Take() == before) << code;
        EXPECT_EQ(CurrentLanguageTable(), LangNorwegian);
    }
}

TEST_F(Catalogue, ProductNameIsTakenWhenTheTableLoads)
{
    // At startup the texts carry the default product name.
    EXPECT_TRUE(MsgText[25].startsWith(QStringLiteral("Orrimber Viewer is trying to modify t")));
    MsgProductName = QStringLiteral("Family Charts %s");
    // Texts already loaded do not change with the name.
    EXPECT_TRUE(MsgText[25].startsWith(QStringLiteral("Orrimber Viewer is")));
    // Only the reload picks up the new name, and the "%s" inside it stays literal, so the name is
    // inserted verbatim and not treated as a format.
    LoadLanguageTable(LangEnglish);
    EXPECT_EQ(MsgText[25], QStringLiteral("Family Charts %s is trying to modify the structure of one of the database "
                                          "tables, but there is not enough free disk space on drive %s to do this."));
    EXPECT_EQ(MsgInfo[3].left(33), QStringLiteral("When Family Charts %s imports a G"));
    EXPECT_EQ(MsgDo[15], QStringLiteral("Delete the grammar file noted above and reinstall Family Charts %s."));
    // Texts without the product name are as written: "Orrimber" alone is not the product name.
    EXPECT_EQ(MsgText[2].left(20), QStringLiteral("The current Orrimber"));
    // A German load takes the current name as well.
    LoadLanguageTable(LangGerman);
    EXPECT_EQ(MsgInfo[9].left(30), QStringLiteral("Family Charts %s hat beim Impo"));
}

// Each argument fills the next "%s" in turn, and scanning resumes after the inserted text. For "%s
// and %s" with {"%s","b"}, the first placeholder becomes "%s", the scan moves past it, and the
// second becomes "b", giving "%s and b". Extra arguments are ignored, unfilled placeholders stay,
// and a null text stays null.
TEST(FillMessage, ReplacesPlaceholdersOnceLeftToRight)
{
    struct Case {
        QString Text;
        QStringList Args;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {u"Could not save file.\r\n%s"_s, {u"Disk full"_s}, u"Could not save file.\r\nDisk full"_s},
        // A filled-in text that holds "%s" is not filled again.
        {u"Could not open file.\r\n%s"_s, {u"bad %s name"_s}, u"Could not open file.\r\nbad %s name"_s},
        {u"%s and %s"_s, {u"%s"_s, u"b"_s}, u"%s and b"_s},
        {u"Footer (%s) margin (%s)."_s, {u"5 mm"_s}, u"Footer (5 mm) margin (%s)."_s},
        {u"No placeholder"_s, {u"x"_s}, u"No placeholder"_s},
        {u"%s%s"_s, {u"a"_s, u"b"_s, u"c"_s}, u"ab"_s},
        {u"100%s"_s, {u"%"_s}, u"100%"_s},
        {QString(), {u"x"_s}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FillMessage(c.Text, c.Args), c.Expected) << c.Text.toStdString();
    // A single QString argument is accepted as well as a list.
    EXPECT_EQ(FillMessage(MsgText[0], MiscText[93]), QStringLiteral("You must first select the pages you want to print."));
}

// Code 7 fails to load, so the handler is not called for it, and the load made after removal is
// not recorded. The handler runs after the table is in place: DefaultFormatLines(2) inside it
// returns the English lines from the last recorded load.
TEST_F(Catalogue, HandlersFollowEveryLoadAndDefaultFormatsComeFromTheLoadedTable)
{
    std::vector<int> seen;
    QStringList formatsSeen;
    const int id = AddLanguageLoadedHandler([&](int code) {
        seen.push_back(code);
        formatsSeen = DefaultFormatLines(2);
    });
    LoadLanguageTable(LangGerman);
    LoadLanguageTable(7);
    LoadLanguageTable(LangEnglish);
    RemoveLanguageLoadedHandler(id);
    LoadLanguageTable(LangGerman);
    EXPECT_EQ(seen, (std::vector<int>{LangGerman, LangEnglish}));
    EXPECT_EQ(formatsSeen, (QStringList{u"b. <Birth date> <Birth place>"_s, u"c. <Christening date> <Christening place>"_s,
                                        u"d. <Death date> <Death place>"_s, u"bur. <Burial date> <Burial place>"_s}));

    // Index 0 is the same in both languages; index 3 and 4 show the German table loaded last;
    // out-of-range indexes give an empty list.
    EXPECT_EQ(DefaultFormatLines(0), QStringList{u"[P<Code>] <Firstnames> <Surname>"_s});
    EXPECT_EQ(DefaultFormatLines(3), QStringList{u"verh. [F<Code>] <Marriage date> <Marriage place>"_s});
    EXPECT_EQ(DefaultFormatLines(4), QStringList{u"verh."_s});
    EXPECT_TRUE(DefaultFormatLines(5).isEmpty());
    EXPECT_TRUE(DefaultFormatLines(-1).isEmpty());
}

namespace {
// Records each message it is given and answers with a preset result, so tests can check what
// reached the sink.
struct TRecordingSink : THelpMessageSink {
    std::vector<THelpMessage> Shown;
    int Answer = mrYes;
    int Show(const THelpMessage &m) override
    {
        Shown.push_back(m);
        return Answer;
    }
};
} // namespace

TEST(HelpMessage, GoesThroughTheInstalledSinkAndFallsBackToStderr)
{
    {
        TRecordingSink sink;
        THelpMessageSink *previous = SetHelpMessageSink(&sink);
        // SetHelpMessageSink returns the sink it replaced, so it can be put back afterwards.
        EXPECT_EQ(ShowHelpMessage(u"m"_s, u"i"_s, u"d"_s, 8, mbYesNoCancel, mkConfirm), mrYes);
        sink.Answer = mrAction;
        EXPECT_EQ(ShowHelpMessageAction(u"m2"_s, QString(), QString(), 0, mbCancel, mkWarning, u"Page select"_s),
                  mrAction);
        ASSERT_EQ(sink.Shown.size(), 2u);
        EXPECT_EQ(sink.Shown[0].HelpContext, 8);
        EXPECT_EQ(sink.Shown[0].Buttons, mbYesNoCancel);
        EXPECT_EQ(sink.Shown[0].Kind, mkConfirm);
        // ShowHelpMessageAction adds mbAction to the given buttons and passes its caption along.
        EXPECT_EQ(sink.Shown[1].Buttons, mbCancel | mbAction);
        EXPECT_EQ(sink.Shown[1].ActionCaption, u"Page select"_s);
        SetHelpMessageSink(previous);
        // Installed again so that it is still current when it is destroyed at the end of this
        // scope.
        SetHelpMessageSink(&sink);
    }
    // A sink that goes away while installed hands back to stderr.
    EXPECT_NE(dynamic_cast<TStderrHelpMessageSink *>(CurrentHelpMessageSink()), nullptr);

    // Without anyone to ask, only an OK message answers OK; questions are declined.
    testing::internal::CaptureStderr();
    // The stderr sink prints the message and returns a fixed answer.
    EXPECT_EQ(ShowHelpMessage(MsgText[1], MsgInfo[1], MsgDo[1], 0, mbOK, mkError), mrOk);
    EXPECT_EQ(ShowHelpMessage(u"Overwrite?"_s, QString(), QString(), 0, mbYesNoCancel, mkConfirm), mrCancel);
    EXPECT_EQ(ShowHelpMessage(u"Go on?"_s, QString(), QString(), 0, mbYes | mbNo, mkConfirm), mrCancel);
    const std::string err = testing::internal::GetCapturedStderr();
    // Kinds add a prefix such as "ERROR: ", CR LF becomes "\n", and the info and remedy parts get
    // their own labels.
    EXPECT_NE(err.find("ERROR: There was a problem copying to the clipboard.\nMore information: The selected"),
              std::string::npos);
    EXPECT_NE(err.find("\nWhat you should do: Close any other program"), std::string::npos);
    EXPECT_NE(err.find("Confirm: Overwrite?\n"), std::string::npos);
}

TEST(HelpMessage, StderrTextHasThreePartsWithLineBreaks)
{
    THelpMessage m;
    m.Message = u"Could not save file.\r\nDisk full"_s;
    m.Info = u"Line one\r\nLine two"_s;
    // An unknown kind gives no prefix, an empty part is left out, and the text always ends with a
    // newline.
    m.Kind = 99;
    EXPECT_EQ(TStderrHelpMessageSink::Format(m),
              u"Could not save file.\nDisk full\nMore information: Line one\nLine two\n"_s);
    m.Kind = mkWarning;
    m.Info.clear();
    m.Remedy = u"Do this."_s;
    EXPECT_EQ(TStderrHelpMessageSink::Format(m),
              u"Warning: Could not save file.\nDisk full\nWhat you should do: Do this.\n"_s);
}
