#pragma once
// The wheel chart: the root in the centre, the parents in the first ring (the father's half on
// the left, the mother's on the right), each further generation in a ring of twice as many
// sectors, every line of every outer text turned along its radius. Built in two passes of one
// walk: the first measures the rings, the second places the texts.
#include "chart/ChartTypes.h"
#include "generate/GenerationRun.h"

class TChartEditor;
class TFamilyTables;

// The ring table holds depths 0 to this; deeper ancestors are not shown.
inline constexpr int WheelMaxDepth = 80;
// The centre during the walk, and where the finished chart's top-left corner goes.
inline constexpr int WheelCentre = 2000;
inline constexpr int WheelOrigin = 100;

TGenerationOutcome LayOutWheel(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request,
                               int databaseIndex, TGenerationHost &host);

// Geometry of the wheel, in degrees. Text positions measure angles from east, clockwise on the
// screen; the dividers measure them from north, clockwise.
namespace wheel {
inline constexpr double DegreesPerRadian = 57.296;
// An angle brought into 0 (included) to 360 (excluded).
double NormalAngle(double degrees);
// The point at angle (from east) and radius, each coordinate rounded.
TPointI TextPoint(TPointI centre, double degrees, double radius);
// A divider's point at angle (from north) and radius: rounded at the inner end, truncated
// toward zero at the outer end.
TPointI DividerPoint(TPointI centre, double degrees, double radius, bool truncate);
// The rotation (counter-clockwise tenths) of a line at an angle: along the radius, reading
// outward on the right side and inward on the left side; 3600 becomes 0.
int16_t LineRotation(double degrees, bool leftSide);
// The angle between two lines of height a at radius r (the inner end of the texts), from an
// arcsine whose argument is kept within its domain.
double LineStep(double lineHeight, double radius);
// How far a parent's angle lies from the child's at this depth: 180 / 2^(depth + 1).
double Spread(int depth);
} // namespace wheel
