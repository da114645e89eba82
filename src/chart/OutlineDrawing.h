#pragma once
// The rubber-band outlines a drag leaves on screen, painted over the view's image.
class QPainter;
class TChartEditor;

// Paints every outline of the selection and follower lists that is shown, with an inverting
// pen, as DrawOutline would have drawn it.
void PaintShownOutlines(QPainter &painter, TChartEditor &editor);
