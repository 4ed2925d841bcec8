// The spatial sort run on several cores puts points in CGAL's own spatial order, item for item, and hands them
// over in runs that hold that order as they are taken: points on a grid (equal coordinates by the thousand), with
// repeats, scattered or in clusters, of every size around the sort's thresholds and large enough to be split among
// the cores.
#include "model3d/SpatialOrder.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

namespace spatial_order_test {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Numbered = std::pair<K::Point_2, std::size_t>;

std::vector<Numbered> Points(std::mt19937& rng, size_t n, int shape) {
    std::vector<Numbered> points;
    std::uniform_real_distribution<double> any(-1000.0, 1000.0), near(-1.0, 1.0);
    const int side = 1 + int(std::sqrt(double(n)));
    for (size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        if (shape == 0) {  // a grid, filled in rows
            x = double(i % size_t(side)) * 2.5, y = double(i / size_t(side)) * 2.5;
        } else if (shape == 1) {  // scattered
            x = any(rng), y = any(rng);
        } else if (shape == 2) {  // a few clusters
            const double c = double(rng() % 5) * 300.0;
            x = c + near(rng), y = -c + near(rng);
        } else {  // a grid with holes and repeated places
            x = double(rng() % 40), y = double(rng() % 40);
        }
        points.emplace_back(K::Point_2(x, y), i);
    }
    return points;
}

TEST(SpatialOrder, GivesCgalsOrderItemForItem) {
    std::mt19937 rng(20261213);
    const size_t sizes[] = {0, 1, 3, 4, 5, 15, 16, 17, 63, 64, 65, 1000, 4097, 20000, 150000};
    for (const size_t n : sizes)
        for (int shape = 0; shape < 4; ++shape) {
            const std::vector<Numbered> points = Points(rng, n, shape);
            std::vector<Numbered> cgal = points, ours = points;
            using Traits = CGAL::Spatial_sort_traits_adapter_2<K, CGAL::First_of_pair_property_map<Numbered>>;
            CGAL::spatial_sort(cgal.begin(), cgal.end(), Traits(CGAL::First_of_pair_property_map<Numbered>(), K()));
            // What each run holds as it is taken, run after run.
            std::vector<size_t> taken;
            using It = std::vector<Numbered>::iterator;
            SpatialSortAhead(
                ours.begin(), ours.end(), [](const Numbered& p) -> const K::Point_2& { return p.first; },
                [&](It from, It to) {
                    ASSERT_EQ(size_t(from - ours.begin()), taken.size()) << "size " << n << ": runs follow each other";
                    for (; from != to; ++from) taken.push_back(from->second);
                });
            ASSERT_EQ(taken.size(), n);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(cgal[i].second, taken[i]) << "size " << n << ", shape " << shape << ", place " << i;
                ASSERT_EQ(cgal[i].second, ours[i].second) << "size " << n << ", shape " << shape << ", place " << i;
            }
        }
}

}  // namespace spatial_order_test
