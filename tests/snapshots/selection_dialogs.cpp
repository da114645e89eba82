// Pictures of the selection dialogs over a small database with accented names: the root
// selection of the three chart kinds (GEDCOM and linked) and the person and family selection.
#include "generate/FormatDb.h"
#include "generate/forms/RecordSelForm.h"
#include "snapshots/SnapshotDir.h"

#include <QApplication>
#include <gtest/gtest.h>

// root_descendant.png, root_ancestral_linked.png, root_wheel.png, select_person.png,
// select_family.png.
TEST(SelectionDialogs, Snapshots)
{
    FormatDb db;
    const struct
    {
        int Kind;
        bool Linked, Vertical;
        const char *Name;
    } roots[] = {
        {ckDescendant, false, true, "root_descendant.png"},
        {ckAncestral, true, false, "root_ancestral_linked.png"},
        {ckWheel, false, true, "root_wheel.png"},
    };
    for (const auto &r : roots) {
        TRootSelForm form;
        form.SetSource(r.Linked ? QStringLiteral("\"Family & friends\"") : QStringLiteral("\"family.ged\""));
        TRootOptions o;
        o.Vertical = r.Vertical;
        o.AllGenerations = r.Kind != ckAncestral;
        o.Generations = 5;
        form.SetOptionsVisible(r.Kind, r.Linked);
        form.SetRootOptions(o);
        form.FillSetupsList({QStringLiteral("Large print"), QStringLiteral("Wall chart")}, QStringLiteral("Wall chart"));
        form.Prepare(db.Db, 2);
        SaveSnapshot(form, QString::fromLatin1(r.Name));
    }
    TPersonSelForm person;
    person.Prepare(db.Db, 1);
    SaveSnapshot(person, QStringLiteral("select_person.png"));
    TFamilySelForm family;
    family.Prepare(db.Db, -1);
    SaveSnapshot(family, QStringLiteral("select_family.png"));
}
