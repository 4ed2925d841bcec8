// The plateau commands: a plateau on one hatch or one per hatch, the defaults, the settings dialog's two layouts
// and the slope line of a sloped plateau.
#include "earthworks/Digging.hpp"

#include "foundation/Tolerances.hpp"

#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/EarthworkRefusal.hpp"
#include "earthworks/EarthworkSet.hpp"
#include "elements/ContourLineRefresh.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/PointInput.hpp"
#include "geometry/MeshBody.hpp"
#include "settings/Settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Both indices stay -1 until FindPlateauParts or a later lookup finds the part.
int32_t PlateauLibIndex = -1;
int32_t SlopedPlateauLibIndex = -1;

namespace {
// GetLineFromUser's result for a user cancel, which InputSlopeLine does not count as a failure.
constexpr GSErrCode UserCancelled = GSErrCode(0x81060003);
constexpr double TwoPi = 6.283185307179586;

// Both parts are needed even for a plain plateau: a lookup that fails has already told the user.
bool FindPlateauParts() {
    return FindLibPartOrAsk(QV_String("VY_PLATEAU"), PlateauLibIndex, true, QV_String(), APILib_ObjectID) &&
        FindLibPartOrAsk(QV_String("VY_SLOPED_PLATEAU"), SlopedPlateauLibIndex, true, QV_String(), APILib_ObjectID);
}

// The confirmed settings become the defaults; the obstacle display is shared with the other earthworks.
void StoreDefaults(Settings& store, const PlateauSettings& settings) {
    store.plateau = settings;
    SetSurfaceAttributes(store, int16_t(settings.obstacleShow2D), int16_t(settings.obstaclePen),
                         int16_t(settings.obstacleLineType));
}
}  // namespace

// Angle of the vector from `from` to `to`, in [0, 2π). A near-vertical vector gives π/2 upward or
// 3π/2 downward, and a vector shorter than eps in both axes gives 0. Otherwise atan is corrected
// per quadrant: dx = -1, dy = -1 gives π/4 + π = 5π/4, and dx = 1, dy = -1 gives -π/4 + 2π = 7π/4.
double VectorAngle(const API_Coord& from, const API_Coord& to, double eps) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    double angle;
    if (std::fabs(dx) < eps) {
        if (std::fabs(dy) < eps) return 0.0;
        angle = dy > 0.0 ? TwoPi / 4.0 : 3.0 * TwoPi / 4.0;
    } else {
        angle = std::atan(dy / dx);
        if (dx < 0.0)
            angle += TwoPi / 2.0;
        else if (dy <= 0.0)
            angle += TwoPi;
    }
    // Needed for dx > 0 with dy = 0: atan gives 0, the `dy <= 0` branch adds 2π, and this step
    // brings it back to 0.
    if (angle >= TwoPi) angle -= TwoPi;
    if (angle < 0.0) angle += TwoPi;
    return angle;
}

// Slope origin and direction start at zero with no direction change, and all field flags are
// cleared.
DiggingCls::DiggingCls() : slopeOriginX(0.0), slopeOriginY(0.0), slopeDirection(0.0), slopeDirectionChanged(0) {
    settings.Reset();
    settings.SetDefaults();
    std::memset(changed, 0, sizeof changed);
}

DialogAnswer DiggingCls::RunSettingsDialog(EarthworkDialogs& dialogs, SettingsMode mode, double& direction,
                                           uint8_t& directionChanged, bool lockSloped, bool allSloped) {
    // `record` and `work` both start from the current settings. The lock and slope flags only take
    // 0 or 1.
    PlateauDialogState state;
    state.record = settings;
    state.work = settings;
    state.direction = direction;
    state.kindFixed = lockSloped ? 1 : 0;
    state.slopeEditable = allSloped ? 1 : 0;
    int32_t accepted = 0;
    // The lambda is called once per layout shown; `accepted` ends up holding the last one opened.
    const DialogAnswer answer = RunStateLayouts(state, [&](int32_t layout) {
        // The second layout starts from the current direction, not yet changed.
        if (layout == 1) state.directionChanged = 0;
        accepted = layout;
        return dialogs.OpenPlateauSettings(state, layout, mode);
    });
    // A cancel leaves the caller's direction and flag untouched.
    if (TakeConfirmedEdits(answer, state, settings, changed) == DialogAnswer::Cancelled) return answer;
    // Only the second layout shows the direction.
    if (accepted == 0) {
        directionChanged = 0;
    } else {
        direction = state.direction;
        directionChanged = state.directionChanged;
    }
    return answer;
}

// Asks for two points with the language-dependent prompts 5 and 6. `failed` is set only for an
// error other than the user cancelling.
bool DiggingCls::InputSlopeLine(bool& failed) {
    failed = false;
    QV_String first, second;
    GetResString(first, PromptTableBase + LanguageIndex, 5);
    GetResString(second, PromptTableBase + LanguageIndex, 6);
    API_Coord3D start = {}, end = {};
    API_Neig startNeig = {}, endNeig = {};
    const GSErrCode err =
        GetLineFromUser(start, end, startNeig, endNeig, first, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                        second, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, true);
    if (err != NoError) {
        failed = err != UserCancelled;
        return false;
    }
    slopeOriginX = start.x;
    slopeOriginY = start.y;
    // The first click becomes the slope origin. Two clicks that coincide give direction 0 through
    // VectorAngle.
    slopeDirection = VectorAngle(API_Coord{start.x, start.y}, API_Coord{end.x, end.y}, Tolerance::Coordinate);
    return true;
}

bool DiggingCls::CreateElementBodyFromMesh() {
    MeshBody body;
    // Fills the z of points3D from the terrain and records the zMin and zMax members.
    return SampleMeshHeights(body, element, points3D, zMin, zMax);
}

// Checks the settings and outline before anything is built. The first fault found, in this order,
// is passed to RefuseFault, and its answer is the result.
bool DiggingCls::AcceptsBody() {
    const bool sloped = settings.sloped == 1;
    std::vector<API_Coord> outline;
    for (const QV_Coord3DLong& p : points3D) outline.push_back(API_Coord{p.x, p.y});
    // The platform's heights over the outline: it falls from its level at the slope's origin towards its direction.
    const double g = sloped ? std::tan(settings.slope) : 0.0;
    double low = settings.level, high = settings.level;
    for (const API_Coord& p : outline) {
        // Height falls by tan(slope) per unit along the direction from the origin. With level 10,
        // slope 45°, direction 0 and origin (0,0), the point (2,5) gets 10 - 1·2 = 8. Level
        // plateaus keep g = 0, so low = high = level.
        const double h = settings.level -
            g * ((p.x - slopeOriginX) * std::cos(slopeDirection) + (p.y - slopeOriginY) * std::sin(slopeDirection));
        // low and high start at the level, so the range always includes it.
        low = std::min(low, h), high = std::max(high, h);
    }
    BodyFault fault = SlopeAnglesFault({settings.cutAngle, settings.fillAngle});
    if (fault == BodyFault::None)
        fault = PlatformSlopeFault(sloped ? settings.slope : 0.0, settings.cutAngle, settings.fillAngle);
    if (fault == BodyFault::None) fault = OutlineFault(outline);
    if (fault == BodyFault::None) fault = OffTerrainFault(element, outline);
    // A non-finite height anywhere, for example from a slope of π/2, makes the comparisons fail
    // and leads to LevelOutOfReach.
    if (fault == BodyFault::None && std::isfinite(low) && std::isfinite(high))
        fault = TerrainLevelFault(element, low, high);
    else if (fault == BodyFault::None)
        fault = BodyFault::LevelOutOfReach;
    return RefuseFault(EarthworkName(settings.name, sloped ? ElemKind_SlopedPlateau : ElemKind_Plateau), fault);
}

bool DiggingCls::AskNewPlateau(Settings& store, EarthworkDialogs& dialogs, int32_t& stopCode) {
    // A new plateau always starts with direction 0 and no direction change.
    slopeDirection = 0.0;
    slopeDirectionChanged = 0;
    settings = store.plateau;
    stopCode = 0;
    if (RunSettingsDialog(dialogs, SettingsMode::NewElement, slopeDirection, slopeDirectionChanged, false, false) ==
        DialogAnswer::Cancelled)
        return false;
    StoreDefaults(store, settings);
    // Only a sloped plateau needs the slope line.
    if (settings.sloped != 1) return true;
    bool failed = false;
    if (InputSlopeLine(failed)) return true;
    // stopCode stays 0 when the dialog or the line input was cancelled; it is ErrInsertingSegment
    // only when the input really failed.
    if (failed) stopCode = ErrInsertingSegment;
    return false;
}

int32_t DiggingCls::CreateFromPolygon(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                                      const API_Element& hatch, const API_Element& terrain) {
    if (!FindPlateauParts()) return 0;
    pickHead = hatch.header;
    if (!ReadElement(terrain, true) || !BuildPrimitives(PrimitiveOptions().ReverseWhenOriented().CloseCodes()))
        return ErrModifying;
    int32_t stopCode = 0;
    if (!AskNewPlateau(store, dialogs, stopCode)) return stopCode;
    const int told = WarningsShown();
    // When warnings were shown during the failed command the result is 0, otherwise ErrModifying.
    if (!RunCommand(ExternalCommandUndoText(),
                    [&] { return AcceptsBody() && CreateElementBodyFromMesh() ? BuildObjects() : CommandEnd::Failed; }))
        return WarningsShown() != told ? 0 : ErrModifying;
    // Contour lines are refreshed only after a successful command.
    contours.RefreshContourLines(element);
    return 0;
}

int32_t DiggingCls::Create(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                           const QV_List<API_Element>& hatches, const API_Element& terrain) {
    if (!FindPlateauParts()) return 0;
    if (!ReadElement(terrain, true)) return ErrModifying;
    int32_t stopCode = 0;
    if (!AskNewPlateau(store, dialogs, stopCode)) return stopCode;
    // Each plateau moves the slope origin to its own frame: every hatch starts from the clicked one.
    const double originX = slopeOriginX, originY = slopeOriginY;
    const int told = WarningsShown();
    const bool ok = RunCommand(ExternalCommandUndoText(), [&] {
        for (int32_t i = 0; i < hatches.GetCount(); ++i) {
            // A hatch that fails before its plateau stands takes the earlier ones back too; one whose plateau
            // stands unlinked keeps them all.
            pickHead = hatches[i].header;
            slopeOriginX = originX;
            slopeOriginY = originY;
            // Clears the previous hatch's outline, primitives and segments so that nothing carries
            // over to this hatch.
            points3D.Clear();
            points2D.Clear();
            polyPrims.Clear();
            segments.Clear();
            prims.Clear();
            // The terrain is read again for every hatch.
            if (!ReadElement(terrain, true) ||
                !BuildPrimitives(PrimitiveOptions().ReverseWhenOriented().CloseCodes()) || !AcceptsBody() ||
                !CreateElementBodyFromMesh())
                return CommandEnd::Failed;
            const CommandEnd built = BuildObjects();
            // A KeepSoFar or Failed result ends the loop and becomes the command's outcome.
            if (built != CommandEnd::Done) return built;
        }
        return CommandEnd::Done;
    });
    if (!ok) return WarningsShown() != told ? 0 : ErrModifying;
    contours.RefreshContourLines(element);
    return 0;
}

int32_t DiggingCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    settings = store.plateau;
    slopeDirection = 0.0;
    slopeDirectionChanged = 0;
    // Only a confirmed answer updates the stored defaults; the result is 0 either way.
    if (RunSettingsDialog(dialogs, SettingsMode::ToolDefaults, slopeDirection, slopeDirectionChanged, false, false) ==
        DialogAnswer::Confirmed)
        StoreDefaults(store, settings);
    return 0;
}
