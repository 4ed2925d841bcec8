/*
 * Judges an earthwork's parameters for the faults under which no body is built, each check giving
 * None or one fault, and maps a fault to its refusal alert and sentence. The checks keep no state,
 * so their order does not matter; most limits are strict, so a value right on one is a fault.
 */
#include "earthworks/BodyFault.hpp"

#include "foundation/Tolerances.hpp"

#include "foundation/DeclaredAlert.hpp"
#include "geometry/OutlineShape.hpp"

#include <cmath>

namespace {
// pi/2, the upper end of the allowed slope angles.
constexpr double HalfPi = 1.5707963267948966;
}  // namespace

// Both 0 and pi/2 fail, as do angles within SmallAngle of them; NaN fails too, since both
// comparisons are false.
BodyFault SlopeAngleFault(double angle) {
    return angle > Tolerance::SmallAngle && angle < HalfPi - Tolerance::SmallAngle ? BodyFault::None
                                                                                   : BodyFault::SlopeAngle;
}

// Returns SlopeAngle at the first angle that fails; an empty list gives None.
BodyFault SlopeAnglesFault(const std::vector<double>& angles) {
    for (double a : angles)
        if (SlopeAngleFault(a) != BodyFault::None) return BodyFault::SlopeAngle;
    return BodyFault::None;
}

BodyFault WidthFault(double width) { return width > Tolerance::Thin ? BodyFault::None : BodyFault::ZeroWidth; }

// TooFewPoints and Flat both report FlatOutline, as would any value the switch does not list.
BodyFault OutlineFault(const std::vector<API_Coord>& outline) {
    switch (ClassifyOutline(outline)) {
        case OutlineShape::Simple: return BodyFault::None;
        case OutlineShape::CrossesItself: return BodyFault::CrossingOutline;
        case OutlineShape::TooFewPoints:
        case OutlineShape::Flat: break;
    }
    return BodyFault::FlatOutline;
}

BodyFault EdgeGradeFault(const API_Coord3D& from, const API_Coord3D& to, double angle) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // A height not known is the terrain's there, and points at one place are the path's own fault.
    if (from.z == 0.0 || to.z == 0.0 || !(length > 0.0)) return BodyFault::None;
    // Rise over run against the slope's tangent. Example: heights 0.5 and 1.5 over a length of 2
    // give 0.5; a 45-degree slope (tangent 1) passes, a 20-degree one (tangent about 0.36) gives
    // SteepEdge.
    return std::fabs(to.z - from.z) / length < std::tan(angle) ? BodyFault::None : BodyFault::SteepEdge;
}

// A thickness of exactly Thin or FarthestLevel (1e4 m) is refused.
BodyFault ThicknessFault(double thickness) {
    return thickness > Tolerance::Thin && thickness < FarthestLevel ? BodyFault::None : BodyFault::Thickness;
}

// Example: ground between 100 and 120 accepts a platform whose highest point lies above -9900 and
// whose lowest below 10120.
BodyFault LevelFault(double lowest, double highest, double groundLow, double groundHigh) {
    return highest > groundLow - FarthestLevel && lowest < groundHigh + FarthestLevel ? BodyFault::None
                                                                                      : BodyFault::LevelOutOfReach;
}

BodyFault PlatformSlopeFault(double platformSlope, double cutAngle, double fillAngle) {
    if (!(platformSlope >= 0.0 && platformSlope < HalfPi - Tolerance::SmallAngle)) return BodyFault::TooSteep;
    const double steepest = std::tan(platformSlope);
    return steepest < std::tan(cutAngle) && steepest < std::tan(fillAngle) ? BodyFault::None : BodyFault::TooSteep;
}

// None and NoBody both fall through to the NoBody alert, so every fault value yields some alert.
Alert BodyRefusal(const QV_String& name, BodyFault fault) {
    switch (fault) {
        case BodyFault::SlopeAngle: return alerts::SlopeAngleRefused(name);
        case BodyFault::ZeroWidth: return alerts::ZeroWidthRefused(name);
        case BodyFault::CrossingOutline: return alerts::CrossingOutlineRefused(name);
        case BodyFault::FlatOutline: return alerts::FlatOutlineRefused(name);
        case BodyFault::LevelOutOfReach: return alerts::LevelOutOfReachRefused(name);
        case BodyFault::TooSteep: return alerts::TooSteepRefused(name);
        case BodyFault::OffTerrain: return alerts::OffTerrainRefused(name);
        case BodyFault::Thickness: return alerts::ThicknessRefused(name);
        case BodyFault::OnePlace: return alerts::OnePlaceRefused(name);
        case BodyFault::SteepEdge: return alerts::SteepEdgeRefused(name);
        case BodyFault::TerrainRefused: return alerts::TerrainRefusedBody(name);
        case BodyFault::None:
        case BodyFault::NoBody: break;
    }
    return alerts::NoBodyRefused(name);
}

// Words the alert's message with its arguments through AlertWords.
QV_String RefusalWords(const QV_String& name, BodyFault fault) {
    const Alert refusal = BodyRefusal(name, fault);
    return AlertWords(refusal.message, refusal.arguments);
}
