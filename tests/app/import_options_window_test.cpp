// The main window's import options: read from the settings file at start-up with the loaded
// profile, written back on close, and used by the database-link dialog.
#include "StartedWindow.h"
#include "app/GeneratedChart.h"
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartText.h"
#include "data/FamilyDatabase.h"
#include "generate/forms/TreeLinkForm.h"
#include "messages/HelpMessage.h"
#include "platform/IniFile.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Installs itself as the help message sink for as long as it lives and answers every message with
// mrOk without keeping it, so nothing waits on a user. The destructor puts back the sink it
// replaced, so sinks must be destroyed in the reverse order of their creation.
class TQuietSink : public THelpMessageSink
{
public:
    TQuietSink() { Previous = SetHelpMessageSink(this); }
    ~TQuietSink() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &) override { return mrOk; }
    THelpMessageSink *Previous = nullptr;
};

class ImportOptionsWindow : public ::testing::Test
{
protected:
    // Test mode points QStandardPaths at test locations, so the window's start-up does not touch
    // the user's own folders.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SettingsPath = Dir.filePath(QStringLiteral("OrrimberViewer.ini"));
    }
    // The file is closed when f leaves scope. A failed open ends only this helper through
    // ASSERT_TRUE, not the test that called it.
    void Write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    TMainForm &Make(const QStringList &args = {})
    {
        Form = StartMainWindow(args, SettingsPath, [this] { Sink = std::make_unique<TQuietSink>(); });
        return *Form;
    }
    void TearDown() override
    {
        // The sink goes first, restoring whatever sink it replaced, and the window after it.
        Sink.reset();
        Form.reset();
    }

    QTemporaryDir Dir;
    QString SettingsPath;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TQuietSink> Sink;
};

TEST_F(ImportOptionsWindow, OptionsAndLoadedProfileComeFromTheSettingsFileAndGoBackOnClose)
{
    Write(Dir.filePath(QStringLiteral("Smith.orp")), "[Prefs]\nBoxStyle=1\n");
    // The [Mine] section is checked at the end to still be in the file after the window rewrites
    // it on close.
    Write(SettingsPath, "[Mine]\nKeep=1\n[Prefs]\nImpSetup=Smith\nLinkLength=4\nImportFormat2=1\n"
                        "ImportFormat2L1=<Surname> only\n[Dates]\nOPFormat=3\nOPSep=.\n");
    TMainForm &w = Make();
    EXPECT_EQ(w.ImportOptions.LinkLength, 4);
    EXPECT_EQ(w.ImportOptions.Formats[2], QStringList{QStringLiteral("<Surname> only")});
    EXPECT_EQ(w.ImportOptions.OutputDate, (DateFormat{3, u'.', 0}));
    // Smith.orp exists beside the settings file, so the ImpSetup name counts as loaded; the next
    // test has the file missing.
    EXPECT_EQ(w.ImportProfiles.LoadedName(), QStringLiteral("Smith"));

    w.ImportOptions.ImpAlign = 2;
    w.ImportOptions.Stamp = {QStringLiteral("Ours")};
    // Closing writes the options back. Reading them again with ReadImportOptions must give the
    // window's whole set, the two changes made here included.
    w.close();
    QApplication::processEvents();
    TIniFile ini;
    ASSERT_EQ(ini.Load(SettingsPath), TIniFile::TLoadResult::Loaded);
    TImportOptions read;
    ReadImportOptions(ini, read);
    EXPECT_EQ(read, w.ImportOptions);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Prefs"), QStringLiteral("ImpSetup"), {}), QStringLiteral("Smith"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Mine"), QStringLiteral("Keep"), 0), 1);
}

TEST_F(ImportOptionsWindow, AProfileWhoseFileHasGoneIsNotShownAsLoaded)
{
    Write(SettingsPath, "[Prefs]\nImpSetup=Gone\n");
    TMainForm &w = Make();
    // ImpSetup names a profile with no .orp file: nothing is reported as loaded and the options
    // stay at their defaults.
    EXPECT_TRUE(w.ImportProfiles.LoadedName().isEmpty());
    EXPECT_EQ(w.ImportOptions, DefaultImportOptions());
}

TEST_F(ImportOptionsWindow, ADataTypeDroppedInTheLinkDialogBringsTheCurrentFormat)
{
    const QString chart = Dir.filePath(QStringLiteral("family.orc"));
    {
        TChartEditor ed;
        TScopedEditor scope(ed);
        // The editor and its scope end before the window opens the saved file.
        generatedchart::Generate(ed, 6, 2);
        ASSERT_TRUE(SaveChartFile(chart));
    }
    TMainForm &w = Make({chart});
    w.ImportOptions.Formats[2] = {QStringLiteral("<Firstnames>"), QStringLiteral("of <Birth place>")};
    TChartElement *text = nullptr;
    for (TChartElement *e : w.Elements())
        if (!text && dynamic_cast<TChartText *>(e))
            text = e;
    ASSERT_NE(text, nullptr);
    text->Select(false, true);
    ASSERT_EQ(w.SelectionList.size(), 1u);

    QString dropped;
    // Queued before Databaselink1Click, so it runs once that call's modal TTreeLinkForm is up. The
    // reject closes the form and lets the call return.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TTreeLinkForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->DropDataType(2);  // "Person details", as the data type list drops it
        dropped = form->FormatMemo->toPlainText();
        form->reject();
    });
    w.Databaselink1Click();
    // The two format lines set above come back joined by a newline.
    EXPECT_EQ(dropped, QStringLiteral("<Firstnames>\nof <Birth place>"));
}

TEST_F(ImportOptionsWindow, TheGedcomImportWritesDatesInTheOptionsOutputFormat)
{
    Write(SettingsPath, "[Prefs]\nGEDIStats=N\n[Dates]\nOPFormat=0\nOPSep=/\nOPZeros=Y\n");
    TMainForm &w = Make();
    // Without a root the import goes on to the root selection, which is closed here.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    // Every 20 ms any modal dialog is rejected, until closer leaves scope at the end of the test.
    closer.start(20);
    ASSERT_TRUE(w.ImportGedcom(testpaths::fixture(QStringLiteral("gedcom/dates.ged")), 0, -1, true));
    TTable people(FamilyTables().Database(), QStringLiteral("People"));
    ASSERT_TRUE(people.Open() && people.FindKey({1}));
    // Both the date column and the description carry the date in the output format the settings
    // give, with the '/' separator from OPSep.
    EXPECT_EQ(people.AsString(QStringLiteral("Birth date~D")), QStringLiteral("05/03/1901"));
    EXPECT_TRUE(people.AsString(QStringLiteral("Description")).contains(QStringLiteral("05/03/1901")));
}

} // namespace
