// Undoing and redoing a chart generated from a linked database: the database's use count goes
// back with the chart to what it was.
#include "AncestorChartSupport.h"
#include "chart/ChartState.h"
#include "chart/UndoHistory.h"

using namespace ancestors;

namespace {

// An editor whose undo steps go to a real history, as the main window's do.
class TUndoEditor : public TChartEditor
{
public:
    TUndoEditor() : History(*this) {}
    void TakeUndoSnapshot(const QString &action) override { History.TakeSnapshotFor(action); }
    TUndoHistory History;
};

} // namespace

TEST(RunUndo, UndoAndRedoOfLinkedRunsKeepTheUseCounts)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(2)));
    for (int kind : {ckDescendant, ckAncestral, ckWheel}) {
        SCOPED_TRACE(ChartKindWords(kind).toStdString());
        TUndoEditor ed;
        TScopedEditor scope(ed);
        ed.DbLinks().push_back(new TDBLink{db.Tables->DatabaseName(), 0, false});
        TGenerationRequest r = CodeRequest(
            kind, CodeOf(db, kind == ckDescendant ? QStringLiteral("I2") : QStringLiteral("I1")));
        r.Linked = true;
        r.GridOn = false;
        TCountingHost host;
        const auto uses = [&] { return ed.DbLinks().at(0)->UseCount; };

        ASSERT_TRUE(RunGeneration(ed, *db.Tables, r, 0, host).Ran);
        const int once = uses();
        EXPECT_GT(once, 0);
        ASSERT_TRUE(RunGeneration(ed, *db.Tables, r, 0, host).Ran);
        const int twice = uses();
        EXPECT_EQ(twice, 2 * once);

        ASSERT_TRUE(ed.History.Undo());
        EXPECT_EQ(uses(), once);
        ASSERT_TRUE(ed.History.Undo());
        EXPECT_EQ(uses(), 0);
        ASSERT_TRUE(ed.History.Redo());
        EXPECT_EQ(uses(), once);
        ASSERT_TRUE(ed.History.Redo());
        EXPECT_EQ(uses(), twice);
    }
}
