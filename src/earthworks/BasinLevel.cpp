/*
 * Splits a level: near-zero or higher keeps zzyzx, lower goes negative.
 */
#include "earthworks/BasinLevel.hpp"

#include "foundation/Tolerances.hpp"

namespace Basin {

BasinLevelParams SplitLevel(double level) {
    if (level > -Tolerance::Coordinate) return {level, 0.0};
    return {0.0, level};
}

}  // namespace Basin
