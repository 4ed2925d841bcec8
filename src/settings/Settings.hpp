#pragma once
// Settings: the current defaults of every tool, one record per element kind (ElemKind), and the one global
// instance that lives as long as the module is loaded.
//
// The tools work on their record directly. The accessors by kind and field id serve the code that handles
// several kinds at once (contour digitising, the preference sections) and the general record (kind 0). For a
// kind without a record (17, 19, anything above 21) or an id a kind does not have, the setters do nothing; no
// memory outside the object is touched.
#include "settings/BasinSettings.hpp"
#include "settings/BridgeSettings.hpp"
#include "settings/BuildingSettings.hpp"
#include "settings/ConstraintSettings.hpp"
#include "settings/ContourLineSettings.hpp"
#include "settings/ImportOptionsRec.hpp"
#include "settings/MiscSettings.hpp"
#include "settings/OutlineSettings.hpp"
#include "settings/PaintSettings.hpp"
#include "settings/PlateauSettings.hpp"
#include "settings/RailwaySettings.hpp"
#include "settings/RetainerWallSettings.hpp"
#include "settings/RoadData.hpp"
#include "settings/SectionData.hpp"
#include "settings/SidewalkSettings.hpp"
#include "settings/SlopeRangeSettings.hpp"
#include "settings/SpotHeightSettings.hpp"
#include "settings/TerrainSettings.hpp"
#include "settings/WallData.hpp"
#include "foundation/QV_String.hpp"
#include "settings/TreeSettings.hpp"

#include <cstdint>
#include <utility>

// The element kinds and the record each is kept in: `K(kind, member, Record, own, reals)`. Kinds 13 and 14 share
// the marker record (`own` false on the second, so whole-record steps run once); `reals` false: the kind's real
// accessors reach none of its reals (the sidewalk's thickness has no id in that family). The members, the kind
// switches of the accessors, the resets, the built-in defaults and the after-load values all come from this table.
#define LODRAVIX_SETTINGS_KINDS(K)                                                                                     \
    K(0, misc, MiscSettings, true, true)                                                                               \
    K(1, points, ImportOptionsRec, true, true)                                                                         \
    K(2, constraint, ConstraintSettings, true, true)                                                                   \
    K(3, outline, OutlineSettings, true, true)                                                                         \
    K(4, terrain, TerrainSettings, true, true)                                                                         \
    K(5, contour, ContourLineSettings, true, true)                                                                     \
    K(6, road, RoadData, true, true)                                                                                   \
    K(7, plateau, PlateauSettings, true, true)                                                                         \
    K(8, paint, PaintSettings, true, true)                                                                             \
    K(9, building, BuildingSettings, true, true)                                                                       \
    K(10, wall, WallData, true, true)                                                                                  \
    K(11, sidewalk, SidewalkSettings, true, false)                                                                     \
    K(12, basin, BasinSettings, true, true)                                                                            \
    K(13, marker, SpotHeightSettings, true, true)                                                                      \
    K(14, marker, SpotHeightSettings, false, true)                                                                     \
    K(15, retainingWall, RetainerWallSettings, true, true)                                                             \
    K(16, section, SectionData, true, true)                                                                            \
    K(18, slopeRange, SlopeRangeSettings, true, true)                                                                  \
    K(20, bridge, BridgeSettings, true, true)                                                                          \
    K(21, railway, RailwaySettings, true, true)

#define LODRAVIX_SETTINGS_MEMBER(kind, member, Record, own, reals) LODRAVIX_SETTINGS_MEMBER_##own(member, Record)
#define LODRAVIX_SETTINGS_MEMBER_true(member, Record) Record member;
#define LODRAVIX_SETTINGS_MEMBER_false(member, Record)

class Settings {
public:
    Settings() { Reset(); }

    // Every record through its own reset (texts empty, numbers at their rows' reset values: 0, but the slope range
    // shown in 2D and the general record's choices 12 to 15 at 1, 1, 2, 2), both counts 0. No tool default is set
    // here.
    void Reset();

    // Kind 2 stores the value sign-extended into its 32-bit field.
    void SetShort(uint32_t kind, int16_t id, int16_t value);
    void SetDouble(uint32_t kind, int16_t id, double value);
    // `step(record, reals)` on the record of `kind` (`reals` false: the kind's real ids reach none of its reals);
    // answers false for a kind without a record.
    template <typename Step>
    bool WithKind(uint32_t kind, Step&& step) {
        switch (kind) {
#define LODRAVIX_SETTINGS_CASE(number, member, Record, own, reals)                                                     \
    case number: step(member, reals); return true;
            // NOLINTNEXTLINE(bugprone-branch-clone): the two marker kinds keep one record
            LODRAVIX_SETTINGS_KINDS(LODRAVIX_SETTINGS_CASE)
#undef LODRAVIX_SETTINGS_CASE
            default: return false;
        }
    }
    template <typename Step>
    bool WithKind(uint32_t kind, Step&& step) const {
        return const_cast<Settings*>(this)->WithKind(kind, std::forward<Step>(step));
    }

    // The built-in tool defaults, used when no preferences can be loaded. `defaultFont` names the font of
    // the host's default text (markers, road sections, slope-range legend). Every layer field becomes 1.
    void SetBuiltInDefaults(const QV_String& defaultFont);
    // After the preferences were read into the object: every row as its after-load rule says (the fields the
    // preferences do not carry, and those a session must not keep at 0).
    void SetAfterLoadValues();
    // The layer of every kind (the host's default mesh layer), after either of the two above.
    void SetLayerFields(int16_t layer);

    LODRAVIX_SETTINGS_KINDS(LODRAVIX_SETTINGS_MEMBER)
    // Kept by no preference and left by Reset: all zero until the first new tree reads the tree part's defaults.
    TreeSettings tree;
    // 1 until the first new tree of the project has read the tree part's defaults into `tree` (a new project's
    // libraries may hold another tree part): set again when the module forgets its project.
    uint8_t treeFromPart = 1;
    // Working values of the settings dialogs, never persisted: set by a tool before its dialog opens.
    int32_t firstCount;   // 0, or the number of objects being edited
    int32_t editedCount;  // the number of objects being edited

private:
    // `step(record)` once on every record.
    template <typename Step>
    void EachRecord(Step&& step);
};

// The display of retaining structures along roads, railways and plateaus, copied into road ids 13 to 15,
// railway ids 15 to 17, general ids 1 to 3 and plateau ids 14 to 16.
void SetSurfaceAttributes(Settings& settings, int16_t show2D, int16_t pen, int16_t lineType);

// The module's settings: built when the module is loaded, destroyed when it is unloaded.
extern Settings GlobalSettings;
