#pragma once
// Every tolerance of the module, once, named by what it compares. Lengths are in metres, angles in radians; a
// relative tolerance multiplies the magnitudes compared. Two names may hold one number: they mean different things
// and may part one day.
namespace Tolerance {

// Coordinates, lengths and levels: nearer than this they are one (points, ends, heights, a point on a line).
constexpr double Coordinate = 1e-7;
// Coordinates met after arithmetic on radii, centres or offsets, which loses more than Coordinate allows.
constexpr double LooseCoordinate = 1e-5;
// Ends of drawn, imported or chained lines nearer than this join.
constexpr double LineJoin = 5e-5;
// A component of a direction below which the direction is taken along an axis (vertical or horizontal).
constexpr double NearAxis = 1e-4;
// Widths, thicknesses, margins and sizes below which there is none.
constexpr double Thin = 1e-6;
// The side of a grid's cell over ends and corners that are matched: a look finds those within half a side.
constexpr double GridCell = 1e-4;
constexpr double WideGridCell = 2e-4;
// The finest length kept: the resolution of written coordinates and the floor of a cell or an edge band.
constexpr double Finest = 1e-9;

// A stored real (a setting, an offset, a level kept in a record) that moved by less than this did not change.
constexpr double ValueChange = 1e-7;

// Directions, sweeps and angles on an arc nearer than this are one.
constexpr double Angle = 1e-5;
// An angle, or the sine of one, below which two directions are one where an offset or a body's side meets another.
constexpr double SmallAngle = 1e-6;
// Rotations and sweeps compared as stored, with no arithmetic before.
constexpr double FineAngle = 1e-7;
// The cross product of two directions (square metres) below which they are parallel.
constexpr double Parallel = 1e-5;
// The least magnitude a near-zero determinant is pushed to, so that a division by it stays finite, and the value
// an exact zero takes.
constexpr double DeterminantFloor = 1e-4;
constexpr double DeterminantZero = 1e-8;

// Sizes compared as a fraction of their magnitude.
constexpr double Relative = 1e-9;
// Margins widened by a fraction of the magnitudes they hold.
constexpr double RelativeMargin = 1e-6;
// Offsetting an outline, times the lengths of the segments involved: ends that meet, and a near-vertical carrier.
constexpr double RelativeMeet = 1e-5;
constexpr double RelativeSlope = 1e-4;
// Offset end points never meet farther apart than this.
constexpr double MeetCap = 1e-4;
// The rounding of a double as a fraction of the magnitudes it came from: a quantity this small beside them is zero.
constexpr double Rounding = 1e-12;
// Ring areas as a fraction of their bounding box's area: below it a ring is no area.
constexpr double RelativeArea = 1e-13;
// Bisections stop when the bracket is narrower than this (the parameter runs over 0..1).
constexpr double Bisection = 1e-15;
// The machine's epsilon of a double, as the scanline's orientation tests use it.
constexpr double MachineEpsilon = 2.220446049250313e-16;
// The least cell a grid over points is given, so that a division by it stays finite.
constexpr double LeastCell = 1e-300;

}  // namespace Tolerance
