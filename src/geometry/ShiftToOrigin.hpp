#pragma once
// Points made local about `origin`: every point of the list moved by -origin in plan, its height and code kept.
#include "APICoord.hpp"

template <typename Points>
void ShiftToOrigin(Points& points, const API_Coord& origin) {
    for (auto& p : points) {
        p.x -= origin.x;
        p.y -= origin.y;
    }
}
