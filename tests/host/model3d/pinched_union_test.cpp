// Two closed bodies that touch only along an edge or at a point: their union is no manifold (two parts pinched
// together there), which the corefinement refuses. The booleans still give it, a closed solid of the two volumes
// added; a later operation on it is exact or refused.
#include "model3d/BoxBody.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/SolidBooleans.hpp"

#include <gtest/gtest.h>

#include <CGAL/boost/graph/helpers.h>

#include <algorithm>
#include <exception>
#include <random>

namespace pinched_union_test {

using box_body::Box;

struct Extent {
    double x0, x1, y0, y1, z0, z1;
    double Volume() const { return (x1 - x0) * (y1 - y0) * (z1 - z0); }
    double Common(const Extent& o) const {
        const double dx = std::min(x1, o.x1) - std::max(x0, o.x0), dy = std::min(y1, o.y1) - std::max(y0, o.y0),
                     dz = std::min(z1, o.z1) - std::max(z0, o.z0);
        return dx > 0 && dy > 0 && dz > 0 ? dx * dy * dz : 0.0;
    }
};

ExactSolid SolidOf(const Extent& e) {
    ExactSolid s;
    EXPECT_TRUE(SolidFromBody(Box(e.x0, e.x1, e.y0, e.y1, e.z0, e.z1), &s));
    return s;
}

// Boxes of whole metres at a projected position, the second against the first's corner edge (upright or level) or
// its corner point; then a third box taken from the union across the contact.
TEST(PinchedUnionTest, BodiesTouchingAlongAnEdgeOrAtAPointJoinAndTakeLaterOperations) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> size(1, 6), kind(0, 2);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const double x = 512340.0 + 10 * round, y = 6603210.0, z = 180.0;
        const Extent a{x, x + size(random), y, y + size(random), z, z + size(random)};
        Extent b{a.x1, a.x1 + size(random), a.y1, a.y1 + size(random), 0, 0};
        const int contact = kind(random);
        if (contact == 0) {  // along the upright edge at (x1, y1), over part of its height
            b.z0 = a.z0 + 0.5 * (a.z1 - a.z0);
            b.z1 = b.z0 + size(random);
        } else {  // along a level edge on the top (y from the first box), or at the top corner point
            if (contact == 1) b.y0 = a.y0, b.y1 = a.y1;
            b.z0 = a.z1;
            b.z1 = b.z0 + size(random);
        }
        ExactSolid first = SolidOf(a), second = SolidOf(b), joined;
        ASSERT_TRUE(Combine(first, second, SolidOperation::Union, joined));
        EXPECT_TRUE(CGAL::is_closed(joined));
        EXPECT_EQ(RoundedVolume(ExactVolume(joined)), a.Volume() + b.Volume());

        // A later operation on the pinched solid is computed exactly, or refused (false, or thrown as CGAL throws):
        // never a wrong solid, never a crash.
        const Extent c{a.x1 - 0.5, a.x1 + 0.5, a.y1 - 0.5, a.y1 + 0.5, z - 1.0, z + 20.0};
        ExactSolid cutter = SolidOf(c), rest;
        bool cut = false;
        try {
            cut = Combine(joined, cutter, SolidOperation::Difference, rest);
        } catch (const std::exception&) {
            cut = false;
        }
        if (cut) {
            EXPECT_TRUE(CGAL::is_closed(rest));
            EXPECT_EQ(RoundedVolume(ExactVolume(rest)), a.Volume() - a.Common(c) + b.Volume() - b.Common(c));
        }
    }
}

}  // namespace pinched_union_test
