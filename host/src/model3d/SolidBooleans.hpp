#pragma once
// The boolean operations on exact solids, compiled once here: CGAL's corefinement is a template that takes a
// minute to compile in each file that calls it.
#include "model3d/ExactSolid.hpp"

enum class SolidOperation { Union, Difference, Intersection };

// `out` (which may be `a` or `b`) becomes a `operation` b; false when the result bounds no volume. The inputs are
// refined along their intersection (`a` only when it is not `out`). Throws as CGAL throws on a degenerate input.
// Parts of the result that touch only along an edge or at a point are given with those points doubled, one copy
// for each part; such a pinched solid is refused (false) as an input.
// A body that meets the solid only along an edge or at a point where their faces cross a hair from each other
// (points made by earlier operations, off the numbers the bodies were given) makes such a contact that no one meant.
// Where `nudge` is not 0 and the corefinement refuses the exact operation, `b` is moved upright by `nudge` (towards the
// solid it works on): the contact becomes an overlap a hair thick, and the result a sound solid.
bool Combine(ExactSolid& a, ExactSolid& b, SolidOperation operation, ExactSolid& out, double nudge = 0.0);

// Whether the solid's boundary meets itself anywhere but at its shared edges and corners.
bool SelfIntersects(const ExactSolid& solid);
