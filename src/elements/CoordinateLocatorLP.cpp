/*
 * Maps the coordinate locator's parameter indices to names and moves a whole CoordinateLocatorRec
 * in or out in one call. Two helpers build the style text and the real-to-placed offset.
 */
#include "elements/CoordinateLocatorLP.hpp"

#include "elements/ParamIndexes.hpp"

const char* const CoordinateLocatorPartName = "SOSI_COORDINATE_LOCATOR";

namespace {
namespace P = CoordinateLocatorParam;
}  // namespace

const char* CoordinateLocatorLP::GetParamName(int32_t index) const {
    return index >= P::First && index < P::End ? P::Names[index - P::First] : "???";
}

bool CoordinateLocatorLP::Exchange(CoordinateLocatorRec& rec, int32_t mode) {
    const bool set = mode == LPMode_Set;
    // A get starts from a default record. The && chain stops at the first failing parameter, so
    // the fields after it keep their defaults.
    if (!set) rec = CoordinateLocatorRec();
    // Setting a text needs a string with a buffer, which a never-filled record lacks.
    if (set && rec.font.IsEmpty()) rec.font = QV_String("");
    if (set && rec.style.IsEmpty()) rec.style = QV_String("");
    return GetSetDouble(P::X, rec.x, mode) && GetSetDouble(P::Y, rec.y, mode) && GetSetDouble(P::Z, rec.z, mode) &&
        GetSetDouble(P::MarkerSize, rec.markerSize, mode) &&
        GetSetStringByName(QV_String(P::Names[P::Font]), rec.font, mode) &&
        GetSetShort(P::MarkerPen, rec.markerPen, mode) && GetSetDouble(P::TextSize, rec.textSize, mode) &&
        GetSetShort(P::TextPen, rec.textPen, mode) &&
        GetSetStringByName(QV_String(P::Names[P::Style]), rec.style, mode);
}

QV_String CoordinateLocatorStyle(bool bold, bool italic) {
    if (bold && italic) return QV_String("grassetto e corsivo");
    if (bold) return QV_String("grassetto");
    if (italic) return QV_String("corsivo");
    return QV_String("normale");
}

API_Coord CoordinateLocatorOffset(const API_Coord& position, double realX, double realY) {
    return {realX - position.x, realY - position.y};
}
