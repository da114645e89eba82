// What the main window tells the user and shows after a generation run started from the command
// line: the snap-to-grid command switched off by a wheel chart, the notice of a person who is
// their own ancestor or descendant, and the "too big" message, each once.
#include "StartedWindow.h"
#include "app/MainForm.h"
#include "generate/AncestorChartSupport.h"
#include "support/MessageCapture.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ancestors;

namespace {

class GenerationNotices : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Form = StartMainWindow({}, Dir.filePath(u"OrrimberViewer.ini"_s),
                               [this] { Messages = std::make_unique<TMessageCapture>(); });
    }
    void TearDown() override
    {
        Messages.reset();
        Form.reset();
    }
    // Writes the records as a GEDCOM file of its own and charts it from the first person,
    // asking nothing.
    void Chart(const char *kindFlag, const QStringList &records)
    {
        const QString ged = Dir.filePath(u"f%1.ged"_s.arg(++Files));
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gedtest::Wrap(records).join(u"\r\n"_s).toUtf8() + "\r\n");
        file.close();
        Messages->Shown.clear();
        Form->LastGeneration = {};
        Form->HandleCommandLine({u"-o"_s, u"-p1"_s, QString::fromLatin1(kindFlag), ged});
        QApplication::processEvents();
    }
    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TMessageCapture> Messages;
    int Files = 0;
};

// Records without the surrounding file: I1 with two generations of ancestors.
QStringList Pedigree()
{
    return FullPedigree(2).mid(3, FullPedigree(2).size() - 4);
}

} // namespace

// A wheel chart switches snap to grid off through the grid command, so the menu item and the
// button show it; a descendant tree leaves it as it was.
TEST_F(GenerationNotices, TheWheelSwitchesSnapToGridOffInTheMenuAndTheButton)
{
    TMainForm &w = *Form;
    w.Settings.GridOn = true;
    w.Snaptogrid1->setChecked(true);
    w.GridBtn->setChecked(true);
    Chart("-d", Pedigree());
    ASSERT_TRUE(w.LastGeneration.Ran) << w.LastGeneration.Message.toStdString();
    EXPECT_TRUE(w.Settings.GridOn);

    Chart("-w", Pedigree());
    ASSERT_TRUE(w.LastGeneration.Ran) << w.LastGeneration.Message.toStdString();
    EXPECT_FALSE(w.Settings.GridOn);
    EXPECT_FALSE(w.Snaptogrid1->isChecked());
    EXPECT_FALSE(w.GridBtn->isChecked());
    EXPECT_TRUE(Messages->Shown.empty());
}

// A person who is their own grandfather is told once, after the chart is drawn, in each kind of
// chart; a chart too big to draw is told once, not once by the walk and again by the window.
TEST_F(GenerationNotices, CyclesAndTooBigChartsAreToldOnce)
{
    const QStringList cycle = {"0 @I1@ INDI",       "1 NAME Grandpa /Loop/",
                               "1 SEX M",           "0 @I2@ INDI",
                               "1 NAME Son /Loop/", "1 SEX M",
                               "0 @I3@ INDI",       "1 NAME Grandson /Loop/",
                               "1 SEX M",           "0 @F1@ FAM",
                               "1 HUSB @I1@",       "1 CHIL @I2@",
                               "0 @F2@ FAM",        "1 HUSB @I2@",
                               "1 CHIL @I3@",       "0 @F3@ FAM",
                               "1 HUSB @I3@",       "1 CHIL @I1@"};
    // From I1 down, every generation's brother and sister marry: the descendants double each
    // generation.
    QStringList doubling = Person(u"A0"_s, true) + Person(u"B0"_s, false);
    for (int g = 0; g < 30; ++g) {
        doubling << Person(u"A%1"_s.arg(g + 1), true) << Person(u"B%1"_s.arg(g + 1), false)
                 << Family(u"F%1"_s.arg(g), u"A%1"_s.arg(g), u"B%1"_s.arg(g),
                           {u"A%1"_s.arg(g + 1), u"B%1"_s.arg(g + 1)});
    }
    QStringList collapsed = SiblingCouples(40);
    collapsed = collapsed.mid(3, collapsed.size() - 4);

    struct TCase
    {
        const char *Kind;
        const QStringList *Records;
        bool FlagDuplicates;
        bool Drawn;
        QString Told;
    };
    const TCase cases[] = {
        {"-a", &cycle, true, true, u"own ancestor"_s},
        {"-w", &cycle, false, true, u"own ancestor"_s},
        {"-d", &cycle, true, true, u"own descendant"_s},
        {"-d", &doubling, false, false, u"This chart is too big to import."_s},
        {"-w", &collapsed, true, false, u"This chart is too big to import."_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Told.toStdString());
        Form->Settings.PSFDups = c.FlagDuplicates;
        Chart(c.Kind, *c.Records);
        EXPECT_EQ(Form->LastGeneration.Ran, c.Drawn) << Form->LastGeneration.Message.toStdString();
        EXPECT_EQ(Messages->Shown.size(), 1u);
        for (const THelpMessage &m : Messages->Shown)
            EXPECT_TRUE(m.Message.contains(c.Told)) << m.Message.toStdString();
        EXPECT_FALSE(Form->Busy);
    }
}
