#pragma once
// Shared fixture for the text element tests: an editor that records the window services the
// in-place editing uses.
#include "chart/ChartEditor.h"
#include "chart/ChartText.h"

#include <QStringList>
#include <gtest/gtest.h>

class TRecordingEditor : public TChartEditor
{
public:
    QStringList Snapshots;
    std::vector<TChartElement *> Forgotten;
    int Modified = 0;
    int Closed = 0;

    void TakeUndoSnapshot(const QString &action) override { Snapshots << action; }
    void MarkModified() override { ++Modified; }
    void ForgetElement(TChartElement *element) override { Forgotten.push_back(element); }
    void TextEditClosed(bool) override { ++Closed; }
};

class TextTest : public ::testing::Test
{
protected:
    TRecordingEditor Ed;
    TScopedEditor Scope{Ed};

    // A measured text at (left, top), added to the chart.
    TChartText *MakeText(const QString &text, int16_t rotation = 0, int32_t left = 100,
                         int32_t top = 100, bool wrap = false, int32_t textWidth = 0)
    {
        auto *t = new TChartText(0);
        t->Font.Name = QStringLiteral("Arial");
        t->Font.Height = -13;
        t->Font.Size = 10;
        t->Text = text;
        t->WordWrap = wrap ? 1 : 0;
        t->TextWidth = textWidth;
        t->Rotation = rotation;
        t->Left = left;
        t->Top = top;
        t->Measure();
        Ed.AddElement(t);
        return t;
    }
};
