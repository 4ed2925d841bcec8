// The DXF reader against GDAL's DXF driver on the same real files: POINT entities and polyline vertices, with
// their heights. GDAL expands blocks and reads invisible entities and the sheet's, which this reader does not (it
// counts them), so on the mixed survey every point of the reader must be one of GDAL's; on curves (arcs of bulges, a
// SPLINE) both divide the same curve their own way, so each one's points lie on the other's lines.
#ifdef LODRAVIX_HAVE_GDAL
#include "DxfFixture.hpp"

#include "fileio/SurveyBounds.hpp"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace dxf_gdal_test {

using P3 = std::array<double, 3>;

struct OgrContent {
    std::vector<P3> points;               // of point features
    std::vector<P3> vertices;             // of every other geometry
    std::vector<std::vector<P3>> lines;   // each line or ring of them
    std::vector<std::string> lineLayers;  // the layer of each
    std::vector<P3> paperPoints;          // of features of the sheet (paper space)
    size_t paperFeatures = 0;
};

void Collect(OGRGeometryH g, OgrContent& out, bool paper = false, const char* layer = "") {
    const int parts = OGR_G_GetGeometryCount(g);
    if (parts > 0) {
        for (int i = 0; i < parts; ++i) Collect(OGR_G_GetGeometryRef(g, i), out, paper, layer);
        return;
    }
    const bool point = wkbFlatten(OGR_G_GetGeometryType(g)) == wkbPoint;
    if (!point && !paper) out.lines.emplace_back(), out.lineLayers.push_back(layer);
    for (int i = 0, n = OGR_G_GetPointCount(g); i < n; ++i) {
        P3 p;
        OGR_G_GetPoint(g, i, &p[0], &p[1], &p[2]);
        if (paper) {
            out.paperPoints.push_back(p);
            continue;
        }
        (point ? out.points : out.vertices).push_back(p);
        if (!point) out.lines.back().push_back(p);
    }
}

bool ReadOgr(const std::string& path, OgrContent& out) {
    GDALAllRegister();
    // GDAL's notes on the files' unclosed 3DFACE rings are no failure here.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (ds == nullptr) return CPLPopErrorHandler(), false;
    for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, l);
        OGR_L_ResetReading(layer);
        const int paperField = OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), "PaperSpace");
        const int layerField = OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), "Layer");
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            const bool paper = paperField >= 0 && OGR_F_GetFieldAsInteger(f, paperField) != 0;
            out.paperFeatures += paper ? 1 : 0;
            const char* name = layerField >= 0 ? OGR_F_GetFieldAsString(f, layerField) : "";
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) Collect(g, out, paper, name);
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    CPLPopErrorHandler();
    return true;
}

// Every point of `a` is within `d` in plan of one of `b`, with the same height unless `plan`. Vertices closer
// than 5e-5 are one, so two of GDAL's may lie up to twice that apart.
void ExpectWithin(const std::vector<P3>& a, std::vector<P3> b, const char* what, double d = 1e-4, bool plan = false) {
    std::sort(b.begin(), b.end());
    for (const P3& p : a) {
        auto it = std::lower_bound(b.begin(), b.end(), P3{p[0] - d, -1e300, -1e300});
        bool found = false;
        for (; it != b.end() && (*it)[0] < p[0] + d && !found; ++it)
            found = std::fabs((*it)[1] - p[1]) < d && (plan || std::fabs((*it)[2] - p[2]) < 1e-6);
        ASSERT_TRUE(found) << what << " " << p[0] << " " << p[1] << " " << p[2];
    }
}

// The plan distance from `p` to the nearest of `lines`.
double ToLines(const P3& p, const std::vector<std::vector<P3>>& lines) {
    double best = 1e300;
    for (const std::vector<P3>& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const double ax = line[i][0], ay = line[i][1], dx = line[i + 1][0] - ax, dy = line[i + 1][1] - ay;
            const double d2 = dx * dx + dy * dy;
            const double t = d2 > 0 ? std::clamp(((p[0] - ax) * dx + (p[1] - ay) * dy) / d2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(p[0] - ax - t * dx, p[1] - ay - t * dy));
        }
    return best;
}

std::vector<std::vector<P3>> LinesOf(const DXFConstraintList& constraints) {
    std::vector<std::vector<P3>> lines;
    for (const DXFFileConstraint& c : constraints) lines.push_back({P3{c.sx, c.sy, c.sz}, P3{c.ex, c.ey, c.ez}});
    return lines;
}

std::vector<P3> Of(const std::vector<DXFFilePoint>& list) {
    std::vector<P3> out;
    for (const DXFFilePoint& p : list) out.push_back({p.x, p.y, p.z});
    return out;
}

TEST_F(DxfReaderTest, PointsAndVerticesAreGdals) {
    // Nothing filtered or thinned: the files' own points.
    Adjust() = [](DXFFileCls& r) { r.tolerance = 1e-6, r.constraintFilter = 1e-9; };
    WithConstraints() = false;
    for (const char* name : {"dxf/spots_gdal.dxf", "dxf/contours.dxf", "dxf/survey_r12.dxf", "dxf/survey_r2000.dxf"}) {
        SCOPED_TRACE(name);
        OgrContent ogr;
        ASSERT_TRUE(ReadOgr(Data(name), ogr));
        DXFFileCls reader;
        int32_t error = 0;
        ASSERT_TRUE(ReadDxf(reader, Data(name), error)) << error;
        ExpectWithin(Of(reader.pointEntities), ogr.points, "point", 1e-9);
        // GDAL and this reader divide a SPLINE's curve and a bulge's arc each its own way (CurvesLieOnGdalsCurves).
        // GDAL gives a 2D POLYLINE no elevation: plan positions only on the mixed survey.
        const bool survey = std::string(name).find("survey") != std::string::npos;
        if (std::string(name) != "dxf/survey_r2000.dxf")
            ExpectWithin(Of(reader.vertices), ogr.vertices, "vertex", 1e-4, survey);
        if (std::string(name) != "dxf/survey_r12.dxf" && std::string(name) != "dxf/survey_r2000.dxf") {
            // Plain files: the same points both ways.
            EXPECT_EQ(reader.pointEntities.size(), ogr.points.size());
            ExpectWithin(ogr.points, Of(reader.pointEntities), "GDAL point", 1e-9);
            ExpectWithin(ogr.vertices, Of(reader.vertices), "GDAL vertex");
        }
    }
}
// Entities beyond any survey: GDAL reads them all, we read the same less those, and count them.
TEST_F(DxfReaderTest, EntitiesBeyondAnySurveyAreGdalsLessThose) {
    const std::string path = Data("limits/beyond_survey.dxf");
    OgrContent ogr;
    ASSERT_TRUE(ReadOgr(path, ogr));
    auto inside = [](const std::vector<P3>& list) {
        std::vector<P3> kept;
        for (const P3& p : list)
            if (SurveyPoint(p[0], p[1], p[2])) kept.push_back(p);
        return kept;
    };
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, path, error));
    const std::vector<P3> points = inside(ogr.points);
    EXPECT_EQ(reader.pointEntities.size(), points.size());
    ExpectWithin(Of(reader.pointEntities), points, "our point");
    ExpectWithin(Of(reader.vertices), inside(ogr.vertices), "our vertex");
    EXPECT_EQ(reader.report.Count(ReadIssue::OutOfRange), 4u);
}

std::pair<P3, P3> Side(const P3& a, const P3& b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

// A TIN exported as a polyface mesh: GDAL's polyhedral surface has our vertices with their heights, and the sides of
// its faces are our break lines, each once.
TEST_F(DxfReaderTest, APolyfaceMeshIsGdalsPolyhedralSurface) {
    Adjust() = [](DXFFileCls& r) { r.tolerance = 1e-6, r.constraintFilter = 1e-9; };
    const std::string path = Data("dxf/tin_polyface.dxf");
    OgrContent ogr;
    ASSERT_TRUE(ReadOgr(path, ogr));
    ASSERT_EQ(ogr.lines.size(), 17u);
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, path, error));
    std::set<P3> gdal(ogr.vertices.begin(), ogr.vertices.end()), ours;
    for (const DXFFilePoint& v : reader.vertices) ours.insert({v.x, v.y, v.z});
    EXPECT_EQ(ours, gdal);
    std::set<std::pair<P3, P3>> sides, lines;
    for (const std::vector<P3>& ring : ogr.lines)
        for (size_t i = 0; i + 1 < ring.size(); ++i) sides.insert(Side(ring[i], ring[i + 1]));
    for (const DXFFileConstraint& c : reader.constraints)
        EXPECT_TRUE(lines.insert(Side({c.sx, c.sy, c.sz}, {c.ex, c.ey, c.ez})).second);
    EXPECT_EQ(lines, sides);
}

// Arcs of bulges, polylines in their object coordinate systems and a SPLINE: every point we read lies on one of
// GDAL's lines, and every vertex of GDAL's arcs on one of our break lines, within what dividing a curve into chords
// moves it (GDAL asked for arcs in chords of 0.1 degree, ours of 1/36 of an arc); the heights are GDAL's.
// GDAL draws a SPLINE in chords of its own (on these, about 60 m long and up to a metre off the curve; our points lie
// on it, as dxf_survey_kinds_test checks). On the mixed survey, where GDAL also draws what is not read, our points lie
// on its lines.
TEST_F(DxfReaderTest, CurvesLieOnGdalsCurves) {
    Adjust() = [](DXFFileCls& r) { r.tolerance = 1e-6, r.constraintFilter = 1e-9; };
    CPLSetConfigOption("OGR_ARC_STEPSIZE", "0.1");
    for (const char* name : {"dxf/curves_r2000.dxf", "dxf/survey_r2000.dxf"}) {
        SCOPED_TRACE(name);
        OgrContent ogr;
        ASSERT_TRUE(ReadOgr(Data(name), ogr));
        DXFFileCls reader;
        int32_t error = 0;
        ASSERT_TRUE(ReadDxf(reader, Data(name), error));
        const bool curves = std::string(name) == "dxf/curves_r2000.dxf";
        for (const DXFFilePoint& v : reader.vertices) {
            const double within = reader.layers[size_t(v.layer)].name.ToStdString() == "Breaklines" ? 1.5 : 0.03;
            EXPECT_LT(ToLines({v.x, v.y, v.z}, ogr.lines), within) << v.x << " " << v.y;
        }
        if (!curves) continue;
        const std::vector<std::vector<P3>> ours = LinesOf(reader.constraints);
        // Not the spline's: 36 chords of a 3 km curve stand metres off where it bends most.
        for (size_t k = 0; k < ogr.lines.size(); ++k)
            for (const P3& p : ogr.lines[k])
                if (ogr.lineLayers[k] != "Breaklines") {
                    EXPECT_LT(ToLines(p, ours), 0.03) << p[0] << " " << p[1];
                }
        // The heights of the polylines in their object coordinate systems (GDAL gives a 2D POLYLINE and a SPLINE
        // none): at each of GDAL's vertices ours, found in plan.
        for (const std::vector<P3>& line : ogr.lines)
            for (const P3& p : line) {
                if (p[2] == 0.0) continue;
                for (const DXFFilePoint& v : reader.vertices)
                    if (std::fabs(v.x - p[0]) < 1e-6 && std::fabs(v.y - p[1]) < 1e-6) {
                        EXPECT_NEAR(v.z, p[2], 1e-6);
                    }
            }
    }
    CPLSetConfigOption("OGR_ARC_STEPSIZE", nullptr);
}

// What the import does not read is what GDAL reads beyond it: the sheet's features, the points without a height
// (GDAL's at 0 m) and the points of the block references, which GDAL expands.
TEST_F(DxfReaderTest, WhatIsNotReadIsWhatGdalReadsBeyondUs) {
    const std::string path = Data("dxf/not_read_kinds.dxf");
    OgrContent ogr;
    ASSERT_TRUE(ReadOgr(path, ogr));
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, path, error));
    EXPECT_EQ(ogr.paperFeatures, reader.report.Count(ReadIssue::PaperSpace));
    const size_t flat =
        size_t(std::count_if(ogr.points.begin(), ogr.points.end(), [](const P3& p) { return p[2] == 0; }));
    EXPECT_EQ(flat, reader.report.Count(ReadIssue::NoHeight));
    EXPECT_EQ(ogr.points.size(), reader.pointsRead + reader.report.Count(ReadIssue::BlockReferences));
    // Nine spot heights as block references: GDAL's nine points, our refusal that names them.
    OgrContent spots;
    ASSERT_TRUE(ReadOgr(Data("dxf/block_spots.dxf"), spots));
    DXFFileCls blocks;
    EXPECT_FALSE(ReadDxf(blocks, Data("dxf/block_spots.dxf"), error));
    EXPECT_EQ(spots.points.size(), blocks.report.Count(ReadIssue::BlockReferences));
}

}  // namespace dxf_gdal_test
#endif
