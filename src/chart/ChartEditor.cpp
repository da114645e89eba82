#include "chart/ChartEditor.h"

#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/Outline.h"

namespace {
TChartEditor *CurrentEditor = nullptr;
}

TChartEditor::TChartEditor()
{
    OwnChart = new TChartState;
    Chart = OwnChart;
    for (int tag = htNone; tag <= htLnE; ++tag)
        Handles[tag].Tag = tag;
    SetHandleSize(7);
}

TChartEditor::~TChartEditor()
{
    // The selection goes with the chart: freeing a selected chart element by element would
    // otherwise take each one out of the selection lists in turn, a search of the whole list
    // every time.
    DroppingSelection = true;
    if (CurrentEditor == this) {
        // Elements freed with the chart talk to their editor; keep it reachable until then.
        delete OwnChart;
        CurrentEditor = nullptr;
    } else {
        TScopedEditor scope(*this);
        delete OwnChart;
    }
}

void TChartEditor::AddElement(TChartElement *element)
{
    if (element->Id == -1)
        element->Id = NextElementId();
    else if (element->Id >= NextId)
        NextId = element->Id + 1;
    Elements().push_back(element);
    ViewIndex.Invalidate();
}

std::vector<TChartElement *> &TChartEditor::Elements()
{
    return Chart->Elements;
}

std::vector<TDBLink *> &TChartEditor::DbLinks()
{
    return Chart->DbLinks;
}

void TChartEditor::DropSelection()
{
    // Deselecting one element can deselect others (a group's children, the lines that only
    // followed it), so the elements are collected first and each is deselected only if it is
    // still selected when its turn comes: the same order as taking the first of the list each
    // time, without shifting the list for every element.
    std::vector<TChartElement *> selected, followers;
    selected.reserve(SelectionList.size());
    for (const TOutline *o : SelectionList)
        selected.push_back(o->Element);
    followers.reserve(FollowerList.size());
    for (const TOutline *o : FollowerList)
        followers.push_back(o->Element);
    DroppingSelection = true;
    for (TChartElement *e : selected)
        if (e->Outline && e->Outline->Listed != olNone)
            e->Deselect(true);
    for (TChartElement *e : followers)
        if (e->Outline && e->Outline->Listed != olNone)
            e->Deselect(false);
    DroppingSelection = false;
    SelectionList.clear();
    FollowerList.clear();
}

void TChartEditor::ClearChart()
{
    DropSelection();
    SelectedElements = 0;
    SelectedGroups = 0;
    HideHandles();
    Chart->FreeContents();
    ViewIndex.Invalidate();
    NextId = 1;
}

namespace {
void Renumber(TChartEditor &ed, TChartElement *e)
{
    e->Id = ed.NextElementId();
    if (e->Kind == ekGroup)
        for (TChartElement *child : static_cast<TChartGroup *>(e)->Children)
            Renumber(ed, child);
}
} // namespace

void TChartEditor::AdoptChart(std::vector<TChartElement *> &elements, const std::vector<TDBLink> &links)
{
    for (TChartElement *e : elements)
        Renumber(*this, e);
    for (TChartElement *e : elements) {
        e->Shown = true;
        if (e->Kind == ekGroup)
            static_cast<TChartGroup *>(e)->SetShownDeep(true);
        AddElement(e);
    }
    elements.clear();
    ViewIndex.Invalidate();
    for (const TDBLink &link : links) {
        auto *copy = new TDBLink(link);
        copy->Update = true;
        DbLinks().push_back(copy);
    }
}

void TChartEditor::SetHandleSize(int size)
{
    for (THandleControl &h : Handles) {
        h.Width = size;
        h.Height = size;
    }
}

void TChartEditor::HideHandles()
{
    for (THandleControl &h : Handles)
        h.Visible = false;
}

bool TChartEditor::HandleInView(const THandleControl &handle) const
{
    const QRect area = DrawingArea();
    return handle.Left >= area.left() && handle.Left + handle.Width <= area.left() + area.width() &&
           handle.Top >= area.top() && handle.Top + handle.Height <= UsableClientBottom();
}

void TChartEditor::DeselectAll()
{
    DropSelection();
    SelectedElements = 0;
    SelectedGroups = 0;
    HideHandles();
    UpdateCommandStates();
}

void TChartEditor::PlaceHandleOn(int tag, int32_t x, int32_t y, bool round)
{
    THandleControl &h = Handle(tag);
    const QRect area = DrawingArea();
    const int half = HandleWidth() / 2;
    h.Left = Draw.sx(x) - half + area.left();
    h.Top = Draw.sy(y) - half + area.top();
    h.Round = round;
    h.Visible = HandleInView(h);
}

void TChartEditor::InvalidateWindowRect(const QRect &rect)
{
    InvalidatedRect = InvalidatedRect.united(rect);
    RepaintRequested = true;
}

TChartEditor &Editor()
{
    Q_ASSERT(CurrentEditor);
    return *CurrentEditor;
}

bool HasEditor()
{
    return CurrentEditor != nullptr;
}

TScopedEditor::TScopedEditor(TChartEditor &editor) : Previous(CurrentEditor)
{
    CurrentEditor = &editor;
}

TScopedEditor::~TScopedEditor()
{
    CurrentEditor = Previous;
}
