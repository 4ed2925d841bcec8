#pragma once
// The host with the add-on's own parts, what an earthwork object's solid link does to a mesh's volume, and the
// edges of a strip drawn along a centre line.
#include "ProjectHost.hpp"

#include <cmath>
#include <utility>
#include <vector>

class EarthworkLinkTest : public OwnLibraryHostTest {
protected:
    GSErrCode Link(const API_Guid& mesh, const API_Guid& op, uint32_t operation) {
        return Command([&] { return ACAPI_Element_SolidLink_Create(mesh, op, operation, 1); });
    }
    GSErrCode Unlink(const API_Guid& mesh, const API_Guid& op) {
        return Command([&] { return ACAPI_Element_SolidLink_Remove(mesh, op); });
    }
    double Volume(const API_Guid& mesh) {
        API_ElementQuantity q;
        API_QuantityPar p = {1e-5};
        EXPECT_EQ(ACAPI_Element_GetQuantities(mesh, &p, &q), NoError);
        return q.mesh.volume;
    }
    // What the object's link changes in the mesh's volume: taken away by a cut, added by a fill.
    double Measured(const API_Guid& mesh, const API_Guid& op, bool cut) {
        const double before = Volume(mesh);
        EXPECT_EQ(Link(mesh, op, cut ? APISolid_SubtractUpwards : APISolid_Add), NoError);
        const double after = Volume(mesh);
        EXPECT_EQ(Unlink(mesh, op), NoError);
        return cut ? before - after : after - before;
    }
};

// The mitred offset of a polyline by `d` to its left (negative: right).
inline std::vector<std::pair<double, double>> MitredOffset(const std::vector<std::pair<double, double>>& line,
                                                           double d) {
    std::vector<std::pair<double, double>> out;
    const auto normal = [&](size_t i) {
        const double dx = line[i + 1].first - line[i].first, dy = line[i + 1].second - line[i].second;
        const double len = std::hypot(dx, dy);
        return std::pair<double, double>{-dy / len, dx / len};
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const auto a = normal(i == 0 ? 0 : i - 1), b = normal(i + 1 == line.size() ? i - 1 : i);
        const double dot = 1.0 + a.first * b.first + a.second * b.second;
        out.push_back(
            {line[i].first + d * (a.first + b.first) / dot, line[i].second + d * (a.second + b.second) / dot});
    }
    return out;
}
