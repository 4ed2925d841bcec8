#pragma once
// The solid links of a mesh computed on its solid, in link order: each operator's bodies taken away with all above
// them ('SSUU'), with all below them ('SSUD'), or joined ('SADD'). On a terrain only the columns near the bodies
// take part (see TerrainColumns), and links whose columns lie apart are computed apart, each group on its own part
// (an island): a link changes nothing outside its columns, so links of different islands commute and the solid is
// the islands' parts with the columns left out stitched back unchanged, whose volume is added exactly. A link costs
// what its island costs, however many others the terrain carries. The solids after each step of each island are
// kept, so that a later run whose base and steps are those kept, with links added, taken out or asked again,
// starts from there; every solid is a function of those inputs alone. A link the operations cannot take (a body
// that is no solid, an operation that cannot be computed) is left out, and said so.
#include "APIDefs.hpp"
#include "model3d/ModelBody.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Surface;
class SurfaceIndex;
class SurfaceSolid;
class TerrainColumns;

// One link as the solid sees it: what it does and the operator's bodies; `clips` are slabs whose downward
// extrusion takes from the bodies before they join (downward subtractions linked after an addition).
struct LinkStep {
    uint32_t operation = 0;
    std::vector<ModelBody> bodies;
    std::vector<ModelBody> clips;
    API_Guid operatorGuid = {};
};

// Whether the operations take the step's bodies: each closed, and neither it nor what it sweeps meets itself (what
// a run refuses before it computes anything).
bool StepTakeable(const LinkStep& step);

class EarthworkChain {
public:
    EarthworkChain();
    ~EarthworkChain();
    EarthworkChain(const EarthworkChain&) = delete;
    EarthworkChain& operator=(const EarthworkChain&) = delete;

    // The solid after the steps from `base`, a mesh's solid whose first `surfaceVertices` vertices are its
    // surface: of the columns near the bodies unless `whole` is asked or the columns cannot be taken on their own.
    GSErrCode Run(const std::shared_ptr<const ModelBody>& base, int32_t surfaceVertices, std::vector<LinkStep> steps,
                  bool whole, std::string* why);
    // The same from the solid of a surface: its body is built only for a run on the whole solid.
    GSErrCode Run(const std::shared_ptr<const SurfaceSolid>& base, std::vector<LinkStep> steps, bool whole,
                  std::string* why);
    // The latest run's volume, exact and then rounded.
    double Volume();
    // How many points and triangles the surface of the latest run's solid has, counted as Body numbers them, without
    // reading it back; false before the first run.
    bool SurfaceCounts(int64_t* points, int64_t* triangles) const;
    // The faces of the latest run's solid that face up (of the part it computed, when it took one), as triangles.
    void TopFaces(std::vector<std::array<ModelPoint, 3>>* faces) const;
    // The same faces as rings, each from its least vertex (by x, then y, then z) round, in the order of those
    // rings: the same for every run that gives the same solid, however its faces and vertices are numbered.
    void TopRings(std::vector<std::vector<ModelPoint>>* rings) const;
    // The volume after the steps from `base`, as Run and then Volume give it, and whether it came from a part of
    // the columns. Solids that are the same point set have the same exact volume however they are numbered: the
    // kept solids serve steps whose bodies have the same shapes as theirs, and what is computed past them is kept
    // aside, so that Body still reads the latest run.
    GSErrCode VolumeOf(const std::shared_ptr<const ModelBody>& base, int32_t surfaceVertices,
                       std::vector<LinkStep> steps, double* volume, bool* partial, std::string* why);
    GSErrCode VolumeOf(const std::shared_ptr<const SurfaceSolid>& base, std::vector<LinkStep> steps, double* volume,
                       bool* partial, std::string* why);
    // Whether the latest run took a part of the columns.
    bool Partial() const;
    // How many islands the latest run's links fell into (1 for the whole solid, 0 before the first run).
    size_t Islands() const;
    // How many steps the latest run computed (the others were served by the kept solids).
    size_t StepsApplied() const;
    // The links of the latest run the operations could not take, in link order: the operator and why. They are
    // left out: the solid is what the others make of the base.
    struct Failure {
        API_Guid operatorGuid = {};
        std::string why;
    };
    std::vector<Failure> Failures() const;
    // The base of the latest run, the body or the surface's solid (null before the first).
    const void* Base() const;
    // The height of the latest run's solid over a plan point as Body's polygons give it (the highest face over it,
    // faces seen edge-on left out; `found` false when none is), from the columns round the point and the parts'
    // faces alone: `surface` is the base's (`index` its own). False when the run did not take parts of the columns
    // of that surface (Body must be read then).
    bool HeightAt(const Surface& surface, const SurfaceIndex& index, double x, double y, double* z, bool* found) const;
    // The latest run's solid as one model body, its surface's vertices first (their count in `surfaceVertices`):
    // the columns left out as they were, joined to the computed part along their common walls.
    bool Body(ModelBody* out, int32_t* surfaceVertices, std::string* why) const;

private:
    struct Chain;
    struct Island;
    struct Reach;
    // What a run starts from: a body, or the solid of a surface.
    struct BaseSolid {
        std::shared_ptr<const ModelBody> body;
        std::shared_ptr<const SurfaceSolid> surface;
        int32_t surfaceVertices = 0;
        const void* Key() const;
        bool Same(const BaseSolid& other) const;
    };
    // Links computed together: an island's links in link order, its columns, and the kept island it goes on from.
    struct IslandGroup {
        std::vector<size_t> members;
        std::vector<char> held;
        int64_t reuse = -1;  // the kept island it goes on from
        size_t prefix = 0;   // how many of its first steps are that island's
    };
    static std::vector<IslandGroup> GroupLinks(const TerrainColumns& columns, std::vector<Reach>& reach,
                                               const std::vector<std::pair<int64_t, int64_t>>& keptAs,
                                               const Chain* old);
    static constexpr GSErrCode kRetryWhole = -1;
    GSErrCode RunFrom(const BaseSolid& base, std::vector<LinkStep> steps, bool whole, std::string* why);
    GSErrCode VolumeFrom(const BaseSolid& base, std::vector<LinkStep> steps, double* volume, bool* partial,
                         std::string* why);
    bool ReadBack(ModelBody* out, int32_t* surfaceVertices, std::string* why) const;
    // The chain made of `steps`: on the whole solid, or on islands of the columns (kRetryWhole when the columns
    // cannot serve them).
    GSErrCode ComputeWhole(const BaseSolid& base, std::vector<LinkStep> steps, std::string* why);
    GSErrCode ComputeIslands(const BaseSolid& base, std::vector<LinkStep> steps, std::string* why);
    // VolumeOf from the kept solids alone; false when they cannot serve.
    bool VolumeFromKept(const BaseSolid& base, const std::vector<LinkStep>& steps, double* volume);
    std::unique_ptr<Chain> chain_;
    std::unique_ptr<TerrainColumns> columns_;  // of columnsBase_
    BaseSolid columnsBase_;
    mutable std::shared_ptr<const ModelBody> body_;  // the latest solid read back
    mutable int32_t bodySurfaceVertices_ = 0;
    size_t applied_ = 0;  // steps the latest run computed
    // Volumes computed past the kept solids, by the shapes of their steps, for the latest chain's base.
    std::vector<std::pair<std::vector<double>, double>> volumesAside_;
};
