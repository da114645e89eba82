#pragma once
// The rubber-band outlines a drag leaves on screen, painted over the view's image.
class QPainter;
class TChartEditor;
class TChartElement;

// Paints every outline of the selection and follower lists that is shown, with an inverting
// pen, as DrawOutline would have drawn it.
void PaintShownOutlines(QPainter &painter, TChartEditor &editor);
// Paints the shown outline of one element that is in neither list (a join candidate), or of
// every child of a group, dotted, as DrawOutlineDeep would have drawn it.
void PaintOutlineDeep(QPainter &painter, const TChartElement *element);
