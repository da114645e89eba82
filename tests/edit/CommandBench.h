#pragma once
// The editing commands' tests run rows of the command table on a small chart, with a clipboard
// that keeps what is put on it (or refuses it while Fail is set).
#include "EditFixture.h"
#include "edit/PlacePasteTool.h"
#include "edit/commands/EditCommands.h"

#include <QMimeData>
#include <memory>

class TFakeClipboard : public TClipboardPort
{
public:
    bool Put(QMimeData *data) override
    {
        if (Fail) {
            delete data;
            return false;
        }
        Data.reset(data);
        return true;
    }
    const QMimeData *Contents() const override { return Data.get(); }
    std::unique_ptr<QMimeData> Data;
    bool Fail = false;
};

struct TCommandBench : TEditBench
{
    TFakeClipboard Clipboard;
    TCommandContext Context{Host, &Clipboard};

    bool Run(const char *item) { return RunEditCommand(QString::fromLatin1(item), Context); }

    void Select(std::initializer_list<TChartElement *> elements)
    {
        Ed.DeselectAll();
        for (TChartElement *e : elements)
            e->Select(false, true);
    }

    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> ids;
        for (TChartElement *e : const_cast<TTestEditor &>(Ed).Elements())
            ids.push_back(e->Id);
        return ids;
    }

    // The elements of a pending paste placed where the pointer is.
    void PlacePasteAt(int32_t x, int32_t y)
    {
        TPlacePasteTool tool(Host);
        tool.Move(At(x, y, TPointerButton::None));
        tool.Release(At(x, y));
    }
};
