#pragma once
// CGAL's corefinement and self-intersection test tell boxes of equal bounds apart by the boxes' addresses, and where
// faces meet at grid points that order decides how the cut faces are triangulated: the same two solids then gave
// other faces (and another plan picture) after any unrelated allocation. Here those boxes are numbered as they are
// made instead, with CGAL's own explicit numbering, so that the same solids always give the same faces. Included by
// every unit that may instantiate the boxes (through ExactSolid.hpp), before CGAL's algorithms.
#include <CGAL/Box_intersection_d/Box_d.h>

namespace CGAL::Box_intersection_d {
template <>
class Box_d<double, 3, ID_FROM_BOX_ADDRESS> : public Box_d<double, 3, ID_EXPLICIT> {
public:
    using Base = Box_d<double, 3, ID_EXPLICIT>;
    using NT = double;
    using ID = std::size_t;
    using Base::Base;
};
}  // namespace CGAL::Box_intersection_d
