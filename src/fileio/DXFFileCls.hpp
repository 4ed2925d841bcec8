#pragma once
// DXFFileCls: the DXF survey reader. It reads the ENTITIES section of a text DXF file (HEADER, TABLES and BLOCKS
// are passed over, so layer names come from the entities and block references are never expanded) and turns
// POINT, LINE, POLYLINE/VERTEX, LWPOLYLINE, SPLINE and 3DFACE entities into points with a height and
// constraints (break lines): a polyface or polygon mesh (a TIN) as its vertices with its faces' edges, polylines in
// their object coordinate system with their bulges as arcs, a SPLINE as points on its curve (DXFCurves). What it
// does not read is counted in `report`, not passed over: block references, entities of the sheet (paper space),
// POINTs without a height, POINTs merged at one place with another height. The import command has the user pick the layers between the layer pass and the
// entity pass; the stores (DXFStores.cpp) merge coincident vertices, thin polylines, drop crossing constraints (once
// the pass has queued them all, in their order) and keep group ids; the constraints are kept as pairs of vertices
// (DXFConstraintList); CreateElements (DXFPlacement.cpp) makes the chosen layers and places the result as hotspots and
// lines, in one undo step. An entity with a number that cannot be read is left out and counted in `report`; the
// rest is read.
#include "fileio/BaseFileCls.hpp"
#include "fileio/DXFConstraintList.hpp"
#include "fileio/DXFCurves.hpp"
#include "fileio/ReadReport.hpp"
#include "fileio/ReaderOptions.hpp"
#include "settings/ConstraintSettings.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/QV_List.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A VERTEX entity of a POLYLINE: a vertex, or a polyface's face record.
struct DXFPolylineVertex {
    DXFVertex at;
    double bulge;
    int32_t flags;
    int32_t face[4];  // a face record's vertices, numbered from 1, negative before an edge drawn hidden; 0 ends them
    bool bad;         // a number of its vertex could not be read
    bool badFace;     // a number of its face could not be read
};

struct DXFFileLayer {
    QV_String name;          // as first met in the file
    uint8_t import = 0;      // its entities give points
    uint8_t constraint = 0;  // its lines also give constraints (counts only with `import`)
    int32_t hostLayer = 0;   // the host layer attribute, set when the layer is chosen
};

class DXFStoreIndex;
class DXFSegmentIndex;
class TextDecoder;

// The options dialog's two layouts ("DXF File import").
constexpr int16_t DxfOptionsLayout = 32570;
constexpr int16_t DxfOptionsTwinLayout = 32510;

// The DXF reader's options: member, type, where kept, default, bounds, item in each layout.
#define LODRAVIX_DXF_OPTIONS(O)                                                                                        \
    O(grouping, uint8_t, Own, 0, 0, 1, In::Check(DxfOptionsLayout, 8), In::Check(DxfOptionsTwinLayout, 11))            \
    O(unitFactor, double, Own, 1000.0, 0.0, 9999999.0, In::Real(DxfOptionsLayout, 13),                                 \
      In::Real(DxfOptionsTwinLayout, 15)) /* base units per drawing unit */                                            \
    O(metric, uint8_t, Own, 1, 0, 1, In::Own(DxfOptionsLayout, 14),                                                    \
      In::Own(DxfOptionsTwinLayout, 16)) /* 1: the base unit is the millimetre, 0: the inch */                         \
    O(tolerance, double, Base, 0.1, 0.0, 100000.0, In::Real(DxfOptionsLayout, 19),                                     \
      In::Real(DxfOptionsTwinLayout, 20)) /* metres, points */                                                         \
    O(constraintFilter, double, Own, 0.1, 0.0, 100000.0, In::Real(DxfOptionsLayout, 21),                               \
      In::Real(DxfOptionsTwinLayout, 22)) /* metres, break lines */                                                    \
    O(constraintPen, int32_t, Own, 0, 0, 255, In::Pen(DxfOptionsLayout, 33, 34),                                       \
      In::Pen(DxfOptionsTwinLayout, 32, 33))                                                                           \
    O(constraintLineType, int32_t, Own, 0, 0, 32767, In::Chooser(DxfOptionsLayout, 35),                                \
      In::Chooser(DxfOptionsTwinLayout, 34))

class DXFFileCls : public BaseFileCls {
public:
    DXFFileCls();
    ~DXFFileCls();

    LODRAVIX_READER_OPTIONS(LODRAVIX_DXF_OPTIONS)

    // The read in two steps, between which the import command lets the user choose the layers and options.
    // Each answers true when done; false with `cancelled` when the user stopped the progress, false without it
    // when the file is refused: then `report.error` is 8, with "holds nothing to read" noted when the ENTITIES
    // section holds nothing this reader takes. The file is closed on every return. Nothing is shown here.
    // The layer pass: the layers of the file's ENTITIES section.
    bool ScanLayers(bool& cancelled);
    // The entity pass over the chosen layers with the options set: the point and constraint lists (emptied
    // first), their bounds, which also become the limiting area, and in `report` what was left out. A unit
    // length that is not above 0 is refused.
    bool ReadChosen(bool& cancelled);

    // Makes the chosen layers host layers and places every point and constraint as terrain input, all in one undo
    // step; true when all were placed (or lay outside the limiting area). On a failure nothing stays: what was
    // placed is deleted, the layers made go and the layers reused get their records back. Once the placement ran,
    // placed or not, `points` and `constraint` keep the pens, code and next number the next import starts from.
    bool CreateElements(ImportOptionsRec& points, ConstraintSettings& constraint);

    // ---- the two passes over ENTITIES, usable on their own (ScanLayers and ReadChosen run them) ----
    // Opens the file and positions it after the ENTITIES header; false (error code set) when it cannot.
    bool OpenAtEntities(int32_t& errorCode);
    // The layer pass from the current position; false on a garbled section (error code 8) or a user break (error
    // code 0). A section the file's end cuts short is read up to the cut; the entity pass notes it as ended early.
    bool ReadLayers(int32_t& errorCode);
    // The entity pass from the current position into the lists, then DropCoveredPoints.
    bool ReadEntities(int32_t& errorCode);
    // Empties the points, vertices and constraints and the counters for a new entity pass.
    void ResetEntities();

    // ---- the stores ----
    // Stores a vertex unless one lies within 5e-5 in x and y; `p` takes the stored coordinates.
    void AddVertexPoint(DXFFilePoint& p, bool& added);
    // Stores a constraint unless it crosses a stored one it shares no end with.
    void AddConstraint(const DXFFileConstraint& c, bool& added);
    void AddPolyline(std::vector<DXFVertex>& vertices, int32_t layer, bool closed, bool constraints);
    // A mesh (a TIN): every vertex a point, one group for all; with `constraints` each edge (a pair of indices into
    // `vertices`) once, however many faces share it.
    void AddMesh(const std::vector<DXFVertex>& vertices, const std::vector<std::pair<uint32_t, uint32_t>>& edges,
                 int32_t layer, bool constraints);
    void SimplifyPolyline(std::vector<DXFVertex>& vertices, bool closed, bool& collapsed) const;
    // POINT points on a vertex point are marked -1 and no longer count as kept.
    void DropCoveredPoints();
    // Group ids as the stores left them, merges applied.
    void ResolveGroups();

    std::vector<DXFFileLayer> layers;
    std::vector<DXFFilePoint> pointEntities;  // of POINT entities
    std::vector<DXFFilePoint> vertices;       // of every other entity
    uint32_t crossingDropped = 0;             // break-line segments left out as they cross earlier ones
    DXFConstraintList constraints{vertices};
    int32_t groupCounter;  // the last group id given out
    // The stores search through grids; false makes them scan the lists, as the plain reading would.
    bool indexedSearch;
    // Entities with a value beyond any survey (SurveyBounds.hpp) are skipped and counted; false reads every finite
    // value, for the stores' own checks at large magnitudes.
    bool surveyBounds = true;
    // The file's text is UTF-8 (AC1021, R2007, and later); older files are in the system code page.
    bool utf8Text;
    // What the last entity pass left out and why (entities with a number that cannot be read or that leaves the
    // doubles once scaled), for the import command to show.
    ReadReport report;

private:
    // The entity names the passes look at, told apart once as a code-0 pair is read.
    enum class Name : uint8_t {
        Other,
        Point,
        Line,
        Polyline,
        LwPolyline,
        Spline,
        Face,
        Vertex,
        Seqend,
        Insert,
        EndSec
    };
    struct Pair {
        int32_t code = 0;
        Name name = Name::Other;  // of a code-0 pair
        int32_t integer = 0;
        double real = 0.0;
        std::string text;  // the value line, trimmed, of a group read as text (empty for a number)
        bool bad = false;  // a number group whose value cannot be read (the number is then 0)
    };
    enum class PairResult { Ok, End, Bad };

    bool FillBuffer();
    bool ReadLine(std::string_view& line);
    bool ReadLine(std::string& line);
    PairResult ReadPair(Pair& pair);
    bool FindSection(const char* name, int32_t& errorCode);
    bool WalkEntities(bool layerPass, int32_t& errorCode);
    bool StepProgress();
    double Scale() const;
    int32_t LayerIndex(const std::string& raw, bool add);
    QV_String LayerName(const std::string& raw) const;
    // Where an unreadable group code stopped the read: its line and the code as written.
    QV_String StopPlace() const;
    bool Accepted(int32_t layer) const;
    struct LayerChanges;
    // The chosen layers that `used` marks.
    bool CreateHostLayers(LayerChanges& changes, const std::vector<uint8_t>& used);
    void RestoreHostLayers(LayerChanges& changes);
    void ClearBuffer();

    // An entity's pairs up to the next code-0 pair, which stays in `pair`.
    PairResult ReadPointEntity(Pair& pair);
    PairResult ReadLineEntity(Pair& pair);
    PairResult ReadPolylineEntity(Pair& pair);
    PairResult ReadLwPolylineEntity(Pair& pair);
    PairResult ReadSplineEntity(Pair& pair);
    PairResult Read3DFaceEntity(Pair& pair);
    // A block reference: not read (its block is not expanded), counted.
    PairResult ReadInsertEntity(Pair& pair);
    // The VERTEX entities after a POLYLINE's head, to its SEQEND.
    PairResult ReadVertexRecords(Pair& pair, std::vector<DXFPolylineVertex>& records);
    // Why an entity of `points` points is left out (Count: it is not).
    struct Leaving {
        ReadIssue issue = ReadIssue::Count;
        size_t points = 0;
    };
    PairResult Kept(const Leaving& leaving, PairResult r);
    // `list` turned from the object's axes into the world's and scaled to metres; left out when a value is no number
    // or beyond any survey.
    Leaving ToSurvey(std::vector<DXFVertex>& list, const DXFObjectAxes& axes) const;
    // A polyface mesh (POLYLINE flag 64), or a polygon mesh (flag 16) of `m` rows of `n` vertices.
    Leaving AddPolyface(const std::vector<DXFPolylineVertex>& records, int32_t layer, bool constraints);
    Leaving AddPolygonMesh(const std::vector<DXFPolylineVertex>& records, int32_t layer, int32_t flags, int32_t m,
                           int32_t n, bool constraints);
    // Whether the entity is left out: invisible (in silence), of the sheet (counted) or on a layer not chosen.
    bool Left(int32_t layer, int32_t visibility, bool paper);
    // One more of what the import does not read, counted when its layer was chosen or is none the user could choose.
    void NotRead(ReadIssue issue, int32_t layer);
    // The reader of the entities named `name`; null for one the import does not read.
    using EntityReader = PairResult (DXFFileCls::*)(Pair& pair);
    static EntityReader ReaderOf(Name name);
    static Name NameOf(std::string_view text);
    // `coordinates` counts its x coordinates (codes 10 to 13).
    // `layer` takes the entity's layer name as written, `paper` whether it lies on the sheet (group 67).
    PairResult SkipEntity(Pair& pair, std::string* layer, uint64_t* coordinates, bool* paper = nullptr);
    // The entity, of `points` points, is left out for `issue`, which the report counts; its points count as read
    // (and so as skipped); the walk goes on with `r`.
    PairResult Skip(ReadIssue issue, PairResult r, size_t points);

    // A LINE's two ends stored, with the constraint between them where its layer takes one.
    void StoreLine(DXFFilePoint& a, DXFFilePoint& b);
    // The LINEs read and not yet stored, stored in their order.
    void StorePendingLines();
    struct PendingLine {
        DXFFilePoint a, b;
    };
    static constexpr size_t LineBatch = 32;
    std::vector<PendingLine> pendingLines_;

    // Appends the POINT point unless one lies within the tolerance: then the first such one, else -1.
    int32_t StorePoint(const DXFFilePoint& p);
    int32_t FindVertex(double x, double y) const;
    // The grids over what the lists hold, made when first needed; dropped once a read is done.
    void EnsureIndex();
    void ReleaseIndexes();
    bool PointGridUsable() const;
    // AddVertexPoint, answering the index of the stored vertex `p` took.
    int32_t StoreVertex(DXFFilePoint& p, bool& added);
    // A constraint between two stored vertices, by the crossing rule (or queued for it).
    void AddConstraintBetween(int32_t start, int32_t end, int32_t layer, int32_t group);
    // Whether `c` crosses one of the first `stored` constraints.
    bool CrossesStored(const DXFFileConstraint& c, size_t stored);
    // The constraints queued during the entity pass, from `first` on, kept or dropped as AddConstraint would have.
    void KeepUncrossedConstraints(size_t first);
    int32_t FindGroup(int32_t group) const;
    void RelabelGroup(int32_t from, int32_t to);

    std::vector<char> buffer_;
    std::string lineCopy_;      // a line that runs past the block or holds a NUL
    uint32_t bufferStart_ = 0;  // file offset of buffer_[0]
    uint32_t bufferCount_ = 0;
    uint32_t bufferPos_ = 0;
    bool readFailed_ = false;
    bool notText_ = false;     // the first block holds no line break
    bool binary_ = false;      // a binary DXF
    uint64_t lineNumber_ = 0;  // lines read since the file's start
    std::string badCode_;      // the group code line that could not be read, where the read stopped
    uint64_t badLine_ = 0;     // its line number, 0 for none
    uint32_t nextStep_ = 0;
    bool stopped_ = false;
    bool layerPass_ = false;
    std::vector<int32_t> groupParent_;
    std::unordered_map<std::string, int32_t> layerCache_;  // raw name -> layer, -1 for none
    // The code page $DWGCODEPAGE declares for the texts of a file before AC1021, as written, and its decoder (none
    // when it names none this system converts); names whose bytes do not fit it, read in the system code page.
    std::string codePageName_;
    std::shared_ptr<const TextDecoder> declaredText_;
    mutable uint32_t textMismatches_ = 0;                      // counted as LayerName decodes
    std::unordered_map<std::u16string, int32_t> layerByName_;  // lowered name -> layer
    size_t layersIndexed_ = 0;                                 // of `layers`, in layerByName_
    std::unique_ptr<DXFStoreIndex> index_;
    std::unique_ptr<DXFSegmentIndex> segments_;
    bool queueConstraints_ = false;  // AddConstraint queues, the end of the entity pass decides
    // Scratch kept between entities: AddPolyline's stored vertices, an entity's coordinates as read.
    std::vector<int32_t> polylineVertices_;
    std::vector<double> scratchX_, scratchY_, scratchBulge_;
    std::vector<DXFVertex> scratchList_, scratchCorners_;
    std::vector<DXFPolylineVertex> polylineRecords_;
    std::vector<std::pair<uint32_t, uint32_t>> meshEdges_;
    DXFSpline scratchSpline_;
    std::vector<uint64_t> layerCoordinates_;  // per layer, the coordinates the layer pass met
    int32_t polylineLayer_ = -1;              // the layer pass's last entity's layer, for its VERTEX entities
    uint64_t expectedVertices_ = 0;           // what the vertex grid makes room for at once
    // The vertices that met a point of another height at their place, each counted once in `report` per `issue`
    // (a vertex merged with it, a POINT it covers).
    std::vector<uint8_t> mixedHeight_;
    void NoteMixedHeight(int32_t vertex, double z, ReadIssue issue);
    // The same of the POINT points: each kept one that another of another height merged with, counted once.
    std::vector<uint8_t> pointMixed_;
    void NotePointHeight(int32_t point, double z);
    std::string layerText_;  // the layer pass's entity's layer name, as written
};
