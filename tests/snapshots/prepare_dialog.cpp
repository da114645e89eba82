// Pictures of the prepare-to-send dialog: prepare.png for a chart with pictures to send and
// prepare_not_needed.png for one without.
#include "output/forms/PrepareForm.h"
#include "platform/SettingsModel.h"
#include "snapshots/SnapshotDir.h"

#include <gtest/gtest.h>

TEST(PrepareForm, Snapshots)
{
    TSettings settings;
    settings.PrepDir = QDir::homePath() + QStringLiteral("/Documents/Prepare");
    settings.PrepCopy = true;
    for (int count : {12, 0}) {
        TPrepareForm form;
        form.ShowValues(settings, count);
        SaveSnapshot(form, count ? QStringLiteral("prepare.png") : QStringLiteral("prepare_not_needed.png"));
    }
}
