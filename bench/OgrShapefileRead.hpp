#pragma once
// The shapefile benchmarks' peer: OGR reads every shape's vertices and every field of the file's layer, in the
// calling process (the benchmarks call it in a child of their own, to measure its peak memory).
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <string>

// The vertices read; -1 when GDAL cannot open the file.
inline long long OgrReadShapefile(const std::string& shp) {
    GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (ds == nullptr) return -1;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    double sum = 0;
    long long vertices = 0;
    for (OGRFeatureH f; (f = OGR_L_GetNextFeature(layer)) != nullptr; OGR_F_Destroy(f)) {
        for (int i = 0; i < OGR_F_GetFieldCount(f); ++i) sum += OGR_F_GetFieldAsDouble(f, i);
        OGRGeometryH g = OGR_F_GetGeometryRef(f);
        for (int i = 0; i < OGR_G_GetPointCount(g); ++i) sum += OGR_G_GetX(g, i) + OGR_G_GetY(g, i) + OGR_G_GetZ(g, i);
        vertices += OGR_G_GetPointCount(g);
    }
    benchmark::DoNotOptimize(sum);
    GDALClose(ds);
    return vertices;
}
