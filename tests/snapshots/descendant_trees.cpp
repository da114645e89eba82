// Descendant trees to look at: a small family down and across the page, boxed and centred,
// with its statistics box, and royal92 from Victoria across the page (PNG files in the folder
// ORRIMBER_SNAPSHOT_DIR names).
#include "cli/ChartJob.h"
#include "generate/TreeChecks.h"
#include "snapshots/SnapshotDir.h"

namespace {

// Thirteen people in five families over four generations. Abel has two wives, family F5 has no
// wife, and Seth has no family of his own. The tree therefore shows several marriages, a
// one-parent family and a person without descendants.
const QStringList SmallFamily = {
    "0 @I1@ INDI", "1 NAME Adam /First/", "1 SEX M", "1 BIRT", "2 DATE 1800", "1 FAMS @F1@",
    "0 @I2@ INDI", "1 NAME Eve /First/", "1 SEX F", "1 FAMS @F1@",
    "0 @I3@ INDI", "1 NAME Cain /First/", "1 SEX M", "1 FAMC @F1@", "1 FAMS @F2@",
    "0 @I4@ INDI", "1 NAME Abel /First/", "1 SEX M", "1 FAMC @F1@", "1 FAMS @F3@", "1 FAMS @F4@",
    "0 @I5@ INDI", "1 NAME Seth /First/", "1 SEX M", "1 FAMC @F1@",
    "0 @I6@ INDI", "1 NAME Ada /Other/", "1 SEX F", "1 FAMS @F2@",
    "0 @I7@ INDI", "1 NAME Enoch /First/", "1 SEX M", "1 FAMC @F2@",
    "0 @I8@ INDI", "1 NAME Zillah /Other/", "1 SEX F", "1 FAMS @F3@",
    "0 @I9@ INDI", "1 NAME Naamah /Other/", "1 SEX F", "1 FAMS @F4@",
    "0 @I10@ INDI", "1 NAME Jabal /First/", "1 SEX M", "1 FAMC @F3@",
    "0 @I11@ INDI", "1 NAME Jubal /First/", "1 SEX M", "1 FAMC @F4@", "1 FAMS @F5@",
    "0 @I12@ INDI", "1 NAME Tubal /First/", "1 SEX M", "1 FAMC @F5@",
    "0 @I13@ INDI", "1 NAME Naomi /First/", "1 SEX F", "1 FAMC @F5@",
    "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR", "2 DATE 1 JAN 1820", "1 CHIL @I3@", "1 CHIL @I4@",
    "1 CHIL @I5@",
    "0 @F2@ FAM", "1 HUSB @I3@", "1 WIFE @I6@", "1 CHIL @I7@",
    "0 @F3@ FAM", "1 HUSB @I4@", "1 WIFE @I8@", "1 CHIL @I10@",
    "0 @F4@ FAM", "1 HUSB @I4@", "1 WIFE @I9@", "1 CHIL @I11@",
    "0 @F5@ FAM", "1 HUSB @I11@", "1 CHIL @I12@", "1 CHIL @I13@",
};

void Write(treetest::TTreeFixture &f, const QString &name)
{
    const QString path = SnapshotPath(name);
    ASSERT_FALSE(path.isEmpty());
    QSize size;
    QString error;
    // Selections are cleared first, so no selection marks reach the picture.
    f.Editor.DeselectAll();
    // The size that RenderChartToPng reports is not checked. Only the success of the render and
    // its error text matter here.
    EXPECT_TRUE(RenderChartToPng(f.Editor, path, 16000, size, error)) << qPrintable(error);
}

} // namespace

TEST(DescendantTreeSnapshots, WritesWhenAsked)
{
    struct Case
    {
        const char *Name;
        bool Vertical, Boxed, Centre;
        // This value is copied into the request's ImpAlign; the cases use 0, 1 and 2.
        uint8_t Align;
    };
    // The four cases mix direction, boxes, centring and alignment.
    for (const Case &c : {Case{"tree_down.png", true, false, true, 0}, Case{"tree_across.png", false, false, true, 0},
                          Case{"tree_down_boxed_right.png", true, true, false, 1},
                          Case{"tree_across_boxed_centre.png", false, true, true, 2}}) {
        treetest::TTreeFixture f;
        TScopedEditor scope(f.Editor);
        ASSERT_TRUE(f.Load(SmallFamily));
        f.Request.Root.Vertical = c.Vertical;
        f.Request.Root.Boxed = c.Boxed;
        f.Request.Root.Centre = c.Centre;
        f.Request.Options.ImpAlign = c.Align;
        // A failed generation stops this case before an empty picture could be written.
        ASSERT_TRUE(f.Run(1).Ran);
        Write(f, QString::fromLatin1(c.Name));
    }
    const QString royal = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    // royal92 is optional: without the shared file, the last picture is skipped.
    if (QFileInfo::exists(royal)) {
        treetest::TTreeFixture f;
        TScopedEditor scope(f.Editor);
        ASSERT_TRUE(f.LoadFile(royal));
        f.Request.Root.Vertical = false;
        ASSERT_TRUE(f.Run(1).Ran);
        Write(f, QStringLiteral("royal92_across.png"));
    }
}
