// The pieces the tree layouts share: branch groups, packing, alignment, pictures, moving to
// the start point.
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"
#include "generate/BranchGroup.h"
#include "generate/LinkExpander.h"
#include "generate/TreePacking.h"
#include "generate/TreePlacement.h"
#include "generate/TreeRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture gives each test a chart editor made current by TScopedEditor, a link expander and a
// host, all feeding one tree run whose unit steps are all 10.
class TreePieces : public ::testing::Test
{
protected:
    TChartEditor Ed;
    // Scope is declared after Ed, so it is built after the editor and destroyed before it.
    TScopedEditor Scope{Ed};
    TLinkExpander Expander;
    TGenerationHost Host;
    // Members are initialised in declaration order, so Ed, Expander and Host already exist when
    // Run takes them.
    TTreeRun Run{Ed, Expander, Host};
    std::vector<std::unique_ptr<TChartGroup>> Keep;

    void SetUp() override
    {
        // Options are reset first; the packing test then measures gaps in Run.W, e.g. 3 * 10 = 30.
        Run.Options = DefaultImportOptions();
        Run.U = 10;
        Run.W = 10;
        Run.L = 10;
        Run.Style.Grid = TSnapGrid{false, 10, 10};
    }
    // A text of the given box in a group.
    static TChartText *Box(TChartGroup *g, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        // After each addition BoundChildren is called so the group's box takes in the new text.
        auto *t = new TChartText(-1);
        t->Left = left;
        t->Top = top;
        t->Width = width;
        t->Height = height;
        g->AddNewChild(t);
        g->BoundChildren();
        return t;
    }
    // A branch whose own group is one box.
    static TBranchGroup *Leaf(TBranchGroup *parent, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        // The connection is the box's left plus 10, so a leaf at left 1000 connects at 1010. The
        // first child added to a parent becomes its FirstBranch and every new one its LastBranch,
        // so children keep the order they were made in.
        auto *b = new TBranchGroup(true);
        auto *own = new TChartGroup(-1);
        Box(own, left, top, width, height);
        b->AddBranchChild(own);
        b->OwnGroup = own;
        b->Connection = left + 10;
        b->Rebound();
        if (parent) {
            parent->AddBranchChild(b);
            if (!parent->FirstBranch)
                parent->FirstBranch = b;
            parent->LastBranch = b;
        }
        return b;
    }
};

TEST_F(TreePieces, MovingABranchMovesItsBarConnectionAndCachedBoxWithoutRecomputingThem)
{
    std::unique_ptr<TBranchGroup> root(Leaf(nullptr, 0, 0, 50, 20));
    TBranchGroup *b = root.get();
    // Builds a chain of 50 branches, each 40 below the last; b ends as the deepest, at depth 49
    // and top 1960.
    for (int depth = 1; depth < 50; ++depth)
        b = Leaf(b, 0, depth * 40, 50, 20);
    for (TBranchGroup *x = root.get(); x; x = x->FirstBranch)
        ; // the chain is built
    root->HasBar = true;
    root->BarStart = 10;
    root->BarEnd = 60;
    root->BarPos = 30;
    // The counter is read before the move, so the differences below count only the work of MoveBy
    // and SettleAll.
    const int64_t before = TChartGroup::BoxesComputed;
    // Moving by (100, 7) shifts BarStart and BarEnd by 100 (10 to 110, 60 to 160), BarPos by 7 (30
    // to 37) and the connection from 10 to 110.
    root->MoveBy(100, 7);
    // The move itself touches no member; settled, one box per own group (its members moved),
    // none for the 50 nested branches.
    EXPECT_EQ(TChartGroup::BoxesComputed - before, 0);
    // The own group has not moved yet: its children are only moved when the branch is settled.
    EXPECT_EQ(root->OwnGroup->Left, 0);
    root->SettleAll();
    EXPECT_LE(TChartGroup::BoxesComputed - before, 50);
    EXPECT_EQ(root->BarStart, 110);
    EXPECT_EQ(root->BarEnd, 160);
    EXPECT_EQ(root->BarPos, 37);
    EXPECT_EQ(root->Connection, 110);
    EXPECT_EQ(root->Left, 100);
    EXPECT_EQ(b->Left, 100);
    EXPECT_EQ(b->Top, 49 * 40 + 7);
    EXPECT_EQ(b->OwnGroup->Children.front()->Top, 49 * 40 + 7);
}

TEST_F(TreePieces, PackingPullsSiblingsTogetherAndCentresTheParent)
{
    // A parent over two children placed far apart; both children have a child of their own.
    std::unique_ptr<TBranchGroup> root(Leaf(nullptr, 0, 0, 40, 20));
    root->HasBar = true;
    root->BarStart = 10;
    TBranchGroup *a = Leaf(root.get(), 0, 40, 60, 20);
    Leaf(a, 0, 80, 60, 20);
    TBranchGroup *b = Leaf(root.get(), 1000, 40, 60, 20);
    Leaf(b, 1000, 80, 60, 20);
    // The bar runs from 10 to b's connection, 1010, before packing.
    root->BarEnd = b->Connection;
    root->Rebound();
    Run.Root.Centre = true;
    CompactBranch(Run, root.get());
    root->SettleAll();
    // The second child moves left, to the first one's right edge plus three cross steps.
    EXPECT_EQ(b->Left, 60 + 3 * Run.W);
    EXPECT_EQ(b->FirstBranch->Left, 60 + 3 * Run.W);
    EXPECT_EQ(root->BarStart, a->Connection);
    EXPECT_EQ(root->BarEnd, b->Connection);
    EXPECT_TRUE(root->HasBar);
    EXPECT_EQ(root->Connection, a->Connection + (b->Connection - a->Connection) / 2);

    // Left alignment of the tree puts the parent over the first child.
    std::unique_ptr<TBranchGroup> left(Leaf(nullptr, 500, 0, 40, 20));
    left->HasBar = true;
    TBranchGroup *c = Leaf(left.get(), 0, 40, 60, 20);
    TBranchGroup *d = Leaf(left.get(), 300, 40, 60, 20);
    left->BarEnd = d->Connection;
    Run.Root.Centre = false;
    // With Centre false the root, though it starts at 500, takes its first child's connection, 10.
    CompactBranch(Run, left.get());
    EXPECT_EQ(left->Connection, c->Connection);
}

TEST_F(TreePieces, ABarThatPackingShrinksToNothingIsNotDrawnAndASingleChildTakesItsParent)
{
    std::unique_ptr<TBranchGroup> root(Leaf(nullptr, 300, 0, 40, 20));
    root->HasBar = true;
    root->BarStart = 310;
    TBranchGroup *only = Leaf(root.get(), 20, 40, 60, 20);
    root->BarEnd = only->Connection;
    // The bar runs from 310 to the only child's connection, 30; after packing it is dropped and
    // the root connects at 30.
    CompactBranch(Run, root.get());
    EXPECT_FALSE(root->HasBar);
    EXPECT_EQ(root->Connection, only->Connection);

    std::unique_ptr<TBranchGroup> plain(Leaf(nullptr, 300, 0, 40, 20));
    TBranchGroup *child = Leaf(plain.get(), 20, 40, 60, 20);
    // Without a bar the parent's own group also moves to its child's left, 20.
    CompactBranch(Run, plain.get());
    EXPECT_FALSE(plain->HasBar);
    EXPECT_EQ(plain->Connection, child->Connection);
    EXPECT_EQ(plain->OwnGroup->Left, 20);
}

TEST_F(TreePieces, RightAlignmentEndsTextsOnOneEdgeAndPutsLinesOnTheConnection)
{
    auto g = std::make_unique<TChartGroup>(-1);
    // The two texts end at 180 and 140, so the common right edge is 180.
    Box(g.get(), 100, 0, 80, 14);
    Box(g.get(), 100, 14, 40, 14);
    TChartLine *line = AddLine(Run, g.get(), 110, -10, false, false, 0, 110);
    ASSERT_TRUE(line);
    Run.Options.ImpAlign = 1;
    // With ImpAlign 1 the connection is that edge less one cross step: 180 - 10 = 170, and both
    // ends of the line are moved onto it.
    const int32_t connection = AlignGroup(Run, g.get(), false, false);
    EXPECT_EQ(connection, 180 - Run.W);
    for (TChartElement *e : g->Children) {
        if (e->Kind == ekText) {
            EXPECT_EQ(e->ExtentRight(), connection + Run.W);
        }
    }
    EXPECT_EQ(line->X1, connection);
    EXPECT_EQ(line->X2, connection);
}

TEST_F(TreePieces, TheTreeIsMovedToTheStartPointButNeverLeftOrUp)
{
    std::unique_ptr<TBranchGroup> tree(Leaf(nullptr, 500, 400, 40, 20));
    // The tree already lies right of and below (30, 100), so it stays where it is.
    ShiftToOrigin(Run, tree.get(), 30, 100);
    EXPECT_EQ(tree->Left, 500);
    EXPECT_EQ(tree->Top, 400);
    std::unique_ptr<TBranchGroup> far(Leaf(nullptr, -70, 20, 40, 20));
    // Each axis is shifted on its own: left -70 needs +100 and top 20 needs +80, which carries the
    // connection from -60 to 40.
    ShiftToOrigin(Run, far.get(), 30, 100);
    EXPECT_EQ(far->Left, 30);
    EXPECT_EQ(far->Top, 100);
    EXPECT_EQ(far->Connection, 40);
}

TEST_F(TreePieces, PicturesAreScaledToTheLargestSideAndSkippedWhenUnreadable)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    CreateFamilyDatabase(folder);
    auto db = TDatabase::Open(folder, false, false);
    TTable pics(db, QStringLiteral("Pictures"));
    ASSERT_TRUE(pics.Open());
    struct Pic
    {
        int W, H;
        const char *File;
    };
    // code counts the rows, so each gets its own Code and Order, 1 to 3, all under record code 7.
    int code = 0;
    for (const Pic &p : {Pic{300, 150, "wide.png"}, Pic{50, 100, "tall.png"}, Pic{10, 10, "missing.png"}}) {
        // No file is written for missing.png, so its row names a picture that cannot be read and
        // is left out.
        if (QString::fromLatin1(p.File) != u"missing.png") {
            QImage image(p.W, p.H, QImage::Format_RGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(p.File))));
        }
        pics.Insert();
        pics.SetValue(QStringLiteral("RecordType"), QStringLiteral("P"));
        pics.SetValue(QStringLiteral("RecordCode"), 7);
        pics.SetValue(QStringLiteral("Code"), ++code);
        pics.SetValue(QStringLiteral("Order"), code);
        pics.SetValue(QStringLiteral("InPrints"), true);
        pics.SetValue(QStringLiteral("Filename"), QString::fromLatin1(p.File));
        pics.SetValue(QStringLiteral("Image"), QByteArray("x"));
        ASSERT_TRUE(pics.Post()) << qPrintable(pics.LastError());
    }
    Run.Pictures = &pics;
    Run.PicturesFolder = dir.path();
    // The largest side is scaled to 150: 300x150 becomes 150x75 and 50x100 becomes 75x150, and
    // right reports the widest, 150.
    Run.Root.PictureMax = 150;
    auto g = std::make_unique<TChartGroup>(-1);
    int64_t y = 0, right = 0;
    AddPictures(Run, g.get(), 0, y, true, right, 7, QStringLiteral("P"), 5);
    ASSERT_EQ(g->Children.size(), 2u);
    EXPECT_EQ(QSize(g->Children[0]->Width, g->Children[0]->Height), QSize(150, 75));
    EXPECT_EQ(QSize(g->Children[1]->Width, g->Children[1]->Height), QSize(75, 150));
    EXPECT_EQ(right, 150);
    // The second picture is placed below the first one's bottom edge.
    EXPECT_GE(g->Children[1]->Top, g->Children[0]->ExtentBottom());
}

} // namespace
