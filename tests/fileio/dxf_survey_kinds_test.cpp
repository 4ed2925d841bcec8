// The DXF entities survey packages deliver, read as DXF defines them: a TIN as a polyface or polygon mesh (its
// vertices, its faces' edges once each), polylines in their object coordinate system with their bulges as arcs, a
// SPLINE on its curve; and what the import does not read (block references, the sheet's entities, points without a
// height, points merged at one place) counted and named, a file of nothing else refused with that reason. Each is
// checked against a closed form here, and against GDAL's DXF driver on the same files in dxf_gdal_test.cpp.
#include "DxfFixture.hpp"

#include "../robustness/Mutator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace dxf_survey_kinds_test {

// Nothing thinned or merged but what lies at one place: the file's own vertices.
void Unfiltered(DXFFileCls& r) { r.tolerance = 1e-6, r.constraintFilter = 1e-9; }

std::set<std::pair<size_t, size_t>> EdgesByVertex(const DXFFileCls& reader) {
    auto index = [&](double x, double y) {
        for (size_t i = 0; i < reader.vertices.size(); ++i)
            if (reader.vertices[i].x == x && reader.vertices[i].y == y) return i;
        return size_t(-1);
    };
    std::set<std::pair<size_t, size_t>> edges;
    for (const DXFFileConstraint& c : reader.constraints) {
        const size_t a = index(c.sx, c.sy), b = index(c.ex, c.ey);
        EXPECT_TRUE(edges.insert({std::min(a, b), std::max(a, b)}).second) << "an edge given twice";
    }
    return edges;
}

// A TIN of 16 vertices (4 x 4 cells of the real grid) in 16 triangles and a quad: the face records are no points,
// and each of the 32 edges is one break line.
TEST_F(DxfReaderTest, APolyfaceMeshIsItsVerticesAndItsFacesEdges) {
    Adjust() = Unfiltered;
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, Data("dxf/tin_polyface.dxf"), error));
    ASSERT_EQ(reader.vertices.size(), 16u);
    EXPECT_EQ(reader.pointsRead, 16u);
    for (const DXFFilePoint& v : reader.vertices) {
        EXPECT_GT(v.x, 280000.0);
        EXPECT_GT(v.y, 5500000.0);
        EXPECT_GT(v.z, 250.0);
    }
    // Rows of 4 vertices 600 m apart: the edges of the grid, and one diagonal in each cell but the quad.
    std::set<std::pair<size_t, size_t>> expected;
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c) {
            const size_t at = r * 4 + c;
            if (c < 3) expected.insert({at, at + 1});
            if (r < 3) expected.insert({at, at + 4});
            if (r < 3 && c < 3 && !(r == 1 && c == 1)) expected.insert({at, at + 5});
        }
    EXPECT_EQ(EdgesByVertex(reader), expected);
    EXPECT_FALSE(reader.report.HasIssues());
}

// A face that names a vertex the mesh lacks is left out and counted; a polygon mesh of m rows of n vertices gives its
// rows and columns as edges (closed in a direction, the last meets the first), and vertices that make no such grid
// keep their heights without an edge.
TEST_F(DxfReaderTest, MeshesFacesAndGridsAsDxfNumbersThem) {
    Adjust() = Unfiltered;
    auto vertex = [](double x, double y, double z, int flags) {
        return "0\nVERTEX\n8\nT\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n30\n" + Num(z) + "\n70\n" +
            std::to_string(flags) + "\n";
    };
    std::string face = "0\nPOLYLINE\n8\nT\n66\n1\n70\n64\n71\n4\n72\n3\n";
    const double x0 = 577000.0, y0 = 6620000.0;
    face += vertex(x0, y0, 101, 192) + vertex(x0 + 10, y0, 102, 192) + vertex(x0 + 10, y0 + 10, 103, 192) +
        vertex(x0, y0 + 10, 104, 192);
    face += "0\nVERTEX\n8\nT\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n";
    face += "0\nVERTEX\n8\nT\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n-3\n73\n4\n";
    face += "0\nVERTEX\n8\nT\n10\n0\n20\n0\n30\n0\n70\n128\n71\n2\n72\n3\n73\n9\n0\nSEQEND\n";
    DXFFileCls polyface;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(polyface, Write("faces.dxf", Dxf(face)), error));
    EXPECT_EQ(polyface.vertices.size(), 4u);
    EXPECT_EQ(EdgesByVertex(polyface), (std::set<std::pair<size_t, size_t>>{{0, 1}, {1, 2}, {0, 2}, {2, 3}, {0, 3}}));
    EXPECT_EQ(polyface.report.Count(ReadIssue::DamagedRecord), 1u);

    // Three rows of four vertices on rings about one place (radii 10, 20, 30 m): closed in n each ring closes; closed in
    // m the last ring's edges to the first run over the middle ring's vertices in plan, and the crossing rule leaves
    // them out and counts them. The last case claims 5 rows for 12 vertices.
    for (const auto& [flags, m] : std::vector<std::pair<int, int>>{{16, 3}, {16 | 32, 3}, {16 | 1, 3}, {16, 5}}) {
        SCOPED_TRACE(flags * 10 + m);
        const int n = 4;
        std::string grid = "0\nPOLYLINE\n8\nT\n66\n1\n70\n" + std::to_string(flags) + "\n71\n" + std::to_string(m) +
            "\n72\n" + std::to_string(n) + "\n";
        const double ring[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < n; ++j)
                grid += vertex(x0 + 10.0 * (i + 1) * ring[j][0], y0 + 10.0 * (i + 1) * ring[j][1], 100 + i + j, 64);
        grid += "0\nSEQEND\n";
        DXFFileCls reader;
        ASSERT_TRUE(ReadDxf(reader, Write("grid.dxf", Dxf(grid)), error));
        ASSERT_EQ(reader.vertices.size(), 12u);
        std::set<std::pair<size_t, size_t>> expected;
        for (size_t i = 0; i < 3 && m == 3; ++i)
            for (size_t j = 0; j < 4; ++j) {
                const size_t at = i * 4 + j;
                if (j < 3) expected.insert({at, at + 1});
                if (i < 2) expected.insert({at, at + 4});
                if (j == 3 && (flags & 32) != 0) expected.insert({i * 4, at});
            }
        EXPECT_EQ(EdgesByVertex(reader), expected);
        EXPECT_EQ(reader.report.Count(ReadIssue::DamagedRecord), m == 3 ? 0u : 1u);
        EXPECT_EQ(reader.report.Count(ReadIssue::CrossingBreakLines), (flags & 1) != 0 ? 4u : 0u);
        for (size_t k = 0; k < reader.vertices.size(); ++k)
            EXPECT_EQ(reader.vertices[k].z, 100.0 + double(k / 4) + double(k % 4));
    }
}

// Bulges are arcs, every point on the circle the bulge gives: a half circle of radius 25 to the right of a
// counter-clockwise run, and a quarter circle to the left of a clockwise one. The extrusion direction turns a
// polyline's object coordinates into the world's by the arbitrary axis algorithm: a mirrored drawing (0, 0, -1) and a
// tilted one land where the generator placed them.
TEST_F(DxfReaderTest, BulgesAreArcsAndExtrusionsTurnTheObjectsAxes) {
    Adjust() = Unfiltered;
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, Data("dxf/curves_r2000.dxf"), error));
    EXPECT_FALSE(reader.report.HasIssues());
    // The first cell of the generator's block of the real grid.
    const double x0 = 288111.21976832964, y0 = 5522723.804358905, z0 = 336.0;
    auto layerOf = [&](const char* name) {
        for (size_t i = 0; i < reader.layers.size(); ++i)
            if (reader.layers[i].name.ToStdString() == name) return int32_t(i);
        return int32_t(-1);
    };
    size_t onHalf = 0, onQuarter = 0;
    for (const DXFFilePoint& v : reader.vertices) {
        if (v.layer != layerOf("Kerbs")) continue;
        // The kerb's east half circle about (x0 + 100, y0 + 25), its west one about (x0, y0 + 25).
        if (v.z == z0 + 0.5 && v.x > x0 + 100.0 + 1e-6) {
            EXPECT_NEAR(std::hypot(v.x - (x0 + 100.0), v.y - (y0 + 25.0)), 25.0, 1e-6);
            ++onHalf;
        }
        if (v.z == z0 + 0.5 && v.x < x0 - 1e-6) {
            EXPECT_NEAR(std::hypot(v.x - x0, v.y - (y0 + 25.0)), 25.0, 1e-6);
            ++onHalf;
        }
        // The quarter turning right from (x0 + 60, y0 - 40) to (x0 + 90, y0 - 70), about (x0 + 60, y0 - 70).
        if (v.z == z0 + 1.0 && v.x > x0 + 60.0 + 1e-6 && v.x < x0 + 90.0 - 1e-6) {
            EXPECT_NEAR(std::hypot(v.x - (x0 + 60.0), v.y - (y0 - 70.0)), 30.0, 1e-6);
            ++onQuarter;
        }
    }
    EXPECT_EQ(onHalf, 2u * (DxfCurveSegments - 1));
    EXPECT_EQ(onQuarter, size_t(DxfCurveSegments - 1));
    // The mirrored contour: its object x runs west and its elevation down, so it stands east of x0 at z0 + 10.
    std::vector<DXFFilePoint> mirrored, tilted, plain;
    for (const DXFFilePoint& v : reader.vertices) {
        if (v.layer == layerOf("Contours")) (v.y > y0 + 290.0 ? mirrored : plain).push_back(v);
        if (v.layer == layerOf("Tilted")) tilted.push_back(v);
    }
    ASSERT_EQ(plain.size(), 3u);  // the extrusion (0, 0, 1) written out: read as without it
    ASSERT_EQ(mirrored.size(), 3u);
    EXPECT_NEAR(mirrored[0].x, x0, 1e-6);
    EXPECT_NEAR(mirrored[2].x, x0 + 300.0, 1e-6);
    for (const DXFFilePoint& v : mirrored) EXPECT_NEAR(v.z, z0 + 10.0, 1e-9);
    // Normal (0, 0.6, 0.8): x axis (-1, 0, 0), y axis (0, -0.8, 0.6); the first vertex was put at (x0 + 200, y0 - 50,
    // z0), the next 30 m west and 5 m along the object's y axis, an arc after it.
    ASSERT_EQ(tilted.size(), 2u + DxfCurveSegments);
    EXPECT_NEAR(tilted[0].x, x0 + 200.0, 1e-6);
    EXPECT_NEAR(tilted[0].y, y0 - 50.0, 1e-6);
    EXPECT_NEAR(tilted[0].z, z0, 1e-6);
    const DXFFilePoint& second = tilted[1];
    EXPECT_NEAR(second.x, x0 + 230.0, 1e-6);
    EXPECT_NEAR(second.y, y0 - 50.0 - 4.0, 1e-6);
    EXPECT_NEAR(second.z, z0 + 3.0, 1e-6);
    // Every point of the arc lies in the tilted plane through the first vertex.
    for (const DXFFilePoint& v : tilted) EXPECT_NEAR(0.6 * (v.y - tilted[0].y) + 0.8 * (v.z - tilted[0].z), 0.0, 1e-6);
}

// A SPLINE is points on its curve at equal lengths along it: a cubic Bezier span (clamped knots) against its
// Bernstein form, a rational quadratic quarter circle whose every point lies on the circle, and a closed periodic
// spline whose ends meet, so its break line closes.
TEST_F(DxfReaderTest, ASplineIsReadOnItsCurve) {
    Adjust() = Unfiltered;
    const double x0 = 577000.0, y0 = 6620000.0;
    auto spline = [](int flags, int degree, const std::vector<double>& knots, const std::vector<double>& weights,
                     const std::vector<DXFVertex>& control) {
        std::string s = "0\nSPLINE\n8\nB\n70\n" + std::to_string(flags) + "\n71\n" + std::to_string(degree) + "\n";
        for (double k : knots) s += "40\n" + Num(k) + "\n";
        for (double w : weights) s += "41\n" + Num(w) + "\n";
        for (const DXFVertex& c : control) s += "10\n" + Num(c.x) + "\n20\n" + Num(c.y) + "\n30\n" + Num(c.z) + "\n";
        return s;
    };
    const std::vector<DXFVertex> bezier = {
        {x0, y0, 100}, {x0 + 40, y0 + 90, 104}, {x0 + 120, y0 - 60, 96}, {x0 + 160, y0 + 30, 102}};
    DXFFileCls cubic;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(cubic, Write("bezier.dxf", Dxf(spline(8, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {}, bezier))), error));
    ASSERT_EQ(cubic.vertices.size(), size_t(DxfCurveSegments + 1));
    auto at = [&](double t) {
        const double b[4] = {(1 - t) * (1 - t) * (1 - t), 3 * (1 - t) * (1 - t) * t, 3 * (1 - t) * t * t, t * t * t};
        DXFVertex p{0, 0, 0};
        for (int i = 0; i < 4; ++i)
            p.x += b[i] * bezier[size_t(i)].x, p.y += b[i] * bezier[size_t(i)].y, p.z += b[i] * bezier[size_t(i)].z;
        return p;
    };
    double shortest = 1e300, longest = 0.0;
    for (size_t i = 0; i < cubic.vertices.size(); ++i) {
        const DXFFilePoint& v = cubic.vertices[i];
        // x(t) rises along this span: its parameter found by bisection, the point then on the curve.
        double lo = 0.0, hi = 1.0;
        for (int k = 0; k < 100; ++k) (at(0.5 * (lo + hi)).x < v.x ? lo : hi) = 0.5 * (lo + hi);
        const DXFVertex c = at(0.5 * (lo + hi));
        EXPECT_NEAR(v.y, c.y, 1e-6) << i;
        EXPECT_NEAR(v.z, c.z, 1e-6) << i;
        if (i > 0) {
            const DXFFilePoint& p = cubic.vertices[i - 1];
            const double d =
                std::sqrt((v.x - p.x) * (v.x - p.x) + (v.y - p.y) * (v.y - p.y) + (v.z - p.z) * (v.z - p.z));
            shortest = std::min(shortest, d), longest = std::max(longest, d);
        }
    }
    EXPECT_EQ(cubic.vertices.front().x, x0);
    EXPECT_EQ(cubic.vertices.back().x, x0 + 160);
    EXPECT_LT(longest / shortest, 1.01);  // equal lengths along the curve (chords of equal arcs)

    const double w = std::sqrt(0.5);
    DXFFileCls quarter;
    ASSERT_TRUE(ReadDxf(quarter,
                        Write("quarter.dxf",
                              Dxf(spline(12, 2, {0, 0, 0, 1, 1, 1}, {1, w, 1},
                                         {{x0 + 50, y0, 90}, {x0 + 50, y0 + 50, 90}, {x0, y0 + 50, 90}}))),
                        error));
    ASSERT_EQ(quarter.vertices.size(), size_t(DxfCurveSegments + 1));
    for (const DXFFilePoint& v : quarter.vertices) EXPECT_NEAR(std::hypot(v.x - x0, v.y - y0), 50.0, 1e-6);

    // A uniform cubic over six control points, the first three repeated at the end: closed, flagged periodic.
    std::vector<DXFVertex> ring = {{x0, y0, 100},           {x0 + 30, y0 - 10, 101}, {x0 + 60, y0 + 5, 102},
                                   {x0 + 55, y0 + 40, 103}, {x0 + 20, y0 + 50, 102}, {x0 - 10, y0 + 25, 101}};
    for (int i = 0; i < 3; ++i) ring.push_back(ring[size_t(i)]);
    std::vector<double> uniform;
    for (int k = 0; k < 13; ++k) uniform.push_back(k);
    DXFFileCls closed;
    ASSERT_TRUE(ReadDxf(closed, Write("ring.dxf", Dxf(spline(2 + 8, 3, uniform, {}, ring))), error));
    EXPECT_EQ(closed.vertices.size(), size_t(DxfCurveSegments));
    EXPECT_EQ(closed.constraints.size(), closed.vertices.size());
}

// What the import does not read is counted and named, and the rest read: four spot heights of the real grid, two
// without a height, three block references, three entities of the sheet, and nine shots at one place with nine
// heights, kept as one with the first height.
TEST_F(DxfReaderTest, WhatIsNotReadIsCountedAndNamed) {
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, Data("dxf/not_read_kinds.dxf"), error));
    ASSERT_EQ(reader.pointEntities.size(), 5u);
    EXPECT_EQ(reader.pointEntities[4].z, 268.0);
    for (const DXFFilePoint& p : reader.pointEntities) EXPECT_GT(p.z, 250.0);
    EXPECT_EQ(reader.pointsRead, 4u + 2u + 9u);
    EXPECT_EQ(reader.pointsKept, 5u);
    ASSERT_EQ(reader.layers.size(), 1u);  // the sheet's layer is none to choose
    EXPECT_EQ(reader.report.Count(ReadIssue::BlockReferences), 3u);
    EXPECT_EQ(reader.report.Count(ReadIssue::PaperSpace), 3u);
    EXPECT_EQ(reader.report.Count(ReadIssue::NoHeight), 2u);
    EXPECT_EQ(reader.report.Count(ReadIssue::MixedHeights), 1u);
    DGDriver::ClearQueueAndLog();
    ShowReadReport(reader.report);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(DGDriver::Log().back().title, "Read, with notes");
    EXPECT_EQ(Alerts()[0],
              "Positions that had more than one height, each given the height read first (1)\n"
              "Block references (INSERT), whose blocks this import does not expand, were not read (3)\n"
              "Entities of the sheet (paper space), not of the drawing, were not read (3)\n"
              "Points without a height were not read (2)");
    // On a layer not chosen nothing is told.
    Adjust() = [](DXFFileCls& r) { r.layers[0].import = 0; };
    DXFFileCls unchosen;
    ReadDxf(unchosen, Data("dxf/not_read_kinds.dxf"), error);
    EXPECT_EQ(unchosen.report.Count(ReadIssue::BlockReferences) + unchosen.report.Count(ReadIssue::NoHeight), 0u);
    EXPECT_EQ(unchosen.report.Count(ReadIssue::PaperSpace), 3u);  // on a layer none could choose
}

// A file of nothing the import reads is refused with what it holds instead: nine spot heights as block references,
// the sheet's entities alone, points without heights alone; a binary DXF says it is one.
TEST_F(DxfReaderTest, AFileOfNothingReadIsRefusedWithItsReason) {
    int32_t error = 0;
    DXFFileCls blocks;
    EXPECT_FALSE(ReadDxf(blocks, Data("dxf/block_spots.dxf"), error));
    EXPECT_EQ(blocks.report.error, ErrReadingFile);
    EXPECT_EQ(blocks.report.Count(ReadIssue::BlockReferences), 9u);
    EXPECT_EQ(blocks.report.Count(ReadIssue::Empty), 0u);
    DGDriver::ClearQueueAndLog();
    ShowReadReport(blocks.report);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while reading the file."});
    EXPECT_EQ(AlertDetails(),
              std::vector<std::string>{"Block references (INSERT), whose blocks this import does "
                                       "not expand, were not read (9)"});

    DXFFileCls sheet;
    EXPECT_FALSE(ReadDxf(
        sheet, Write("sheet.dxf", Dxf(Point("S", 20, 15, 0, "67\n1\n") + Point("S", 40, 15, 0, "67\n1\n"))), error));
    EXPECT_EQ(sheet.report.Count(ReadIssue::PaperSpace), 2u);

    DXFFileCls flat;
    EXPECT_FALSE(ReadDxf(flat, Write("flat.dxf", Dxf("0\nPOINT\n8\nP\n10\n577000\n20\n6620000\n")), error));
    EXPECT_EQ(flat.report.error, ErrReadingFile);
    EXPECT_EQ(flat.report.Count(ReadIssue::NoHeight), 1u);

    DXFFileCls binary;
    EXPECT_FALSE(ReadDxf(binary, Data("dxf/survey_r2000_binary.dxf"), error));
    EXPECT_EQ(binary.report.Count(ReadIssue::BinaryDxf), 1u);
    EXPECT_NE(binary.report.Describe().ToStdString(Encoding_UTF8).find("binary DXF"), std::string::npos);
}

// Seeded mutants of the meshes and curves, with counts and numbers no writer gives (a face naming the largest vertex,
// a degree of a billion, a bulge of 1e300, a zero extrusion, knots that are no numbers): each read ends with its lists
// filled within the survey's bounds or refused with error 8.
TEST_F(DxfReaderTest, MutatedMeshesAndCurvesNeverCrash) {
    const std::vector<std::string> tokens = {
        "\n 71\n2147483647\n", "\n 72\n-2147483648\n", "\n 71\n1000000000\n",
        "\n 42\n1e300\n",      "\n 42\n-1e-300\n",     "\n210\n0\n220\n0\n230\n0\n",
        "\n 40\nnan\n",        "\n 41\n-1\n",          "\n 70\n128\n",
        "\n 70\n64\n",         "\n 70\n16\n",          "\n  0\nVERTEX\n",
        "\n  0\nSEQEND\n",     "\n 67\n1\n",           "\n  0\nINSERT\n"};
    Robustness::Mutator mutator(20261214);
    for (const char* name : {"dxf/tin_polyface.dxf", "dxf/curves_r2000.dxf", "dxf/not_read_kinds.dxf"}) {
        const std::string good = Slurp(Data(name));
        for (int i = 0; i < 60; ++i) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(i));
            DXFFileCls reader;
            int32_t error = 0;
            const bool ok = ReadDxf(reader, Write("mutant.dxf", mutator.Mutate(good, tokens)), error);
            if (!ok) {
                EXPECT_EQ(reader.report.error, ErrReadingFile);
            }
            for (const DXFFilePoint& p : reader.vertices) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
            for (const DXFFilePoint& p : reader.pointEntities) ASSERT_TRUE(std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

}  // namespace dxf_survey_kinds_test
