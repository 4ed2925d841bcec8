/*
 * Binds each settings record to the preferences view, one section per record, run by order number
 * 0 to 18 through kSections. Most sections are TableSection over the record's field table. It
 * walks the fields that have a preference parameter, sorted by that parameter, and sends each to
 * SectionExchange by type. A section can add a `special` hook, such as the terrain's inverted
 * flags, or a `tail` for extra values, such as the contour colours or the obstacle display. The
 * order of kSections and the cases of SetPrefsSectionDefaults must stay in step, because both are
 * indexed by the same order number.
 */
#include "settings/PrefsSections.hpp"

#include "elements/PrefsParamIndexes.hpp"
#include "settings/SectionExchange.hpp"

#include <array>
#include <cstddef>
#include <type_traits>

namespace {

template <typename Record>
constexpr size_t KeptCount() {
    // Counts the rows with a preference parameter, which sizes both arrays in PrefsOrder; RoadData
    // and RailwaySettings each give 14.
    size_t count = 0;
    for (const FieldRow& row : Record::Rows) count += row.prefs != NoPrefs ? 1 : 0;
    return count;
}

// The ids of the rows the preferences keep, in the preferences part's order.
template <typename Record>
constexpr std::array<int16_t, KeptCount<Record>()> PrefsOrder() {
    std::array<int16_t, KeptCount<Record>()> ids{};
    std::array<int32_t, KeptCount<Record>()> prefs{};
    // Builds the ids by a stable insertion sort on the preference parameter, at compile time.
    // Example: rows a, b, c with preferences 7, 3 and 5. a goes to slot 0. b shifts a right and
    // lands at 0, giving [b, a]. For c, a (7 > 5) shifts and b (3) stops it, so the result is [b,
    // c, a]. Rows with equal preferences keep their declaration order, because the shift needs a
    // strict ">".
    size_t count = 0;
    for (const FieldRow& row : Record::Rows) {
        if (row.prefs == NoPrefs) continue;
        size_t at = count++;
        for (; at > 0 && prefs[at - 1] > row.prefs; --at) {
            ids[at] = ids[at - 1];
            prefs[at] = prefs[at - 1];
        }
        ids[at] = row.id;
        prefs[at] = row.prefs;
    }
    return ids;
}

// A record declared as a table: every field with a preference, in the preferences part's order (a field that
// `special(exchange, id, prefs, field)` exchanges itself, answering true, is left to it), then what `tail` exchanges
// (`tail(exchange, record)`).
template <typename Record, typename Tail, typename Special>
bool TableSection(PrefsView& view, Record& record, int32_t direction, Tail tail, Special special) {
    SectionExchange ex(view, direction);
    // The exchange runs on the copy `r`; the caller's record reaches only Finish, together with
    // the copy.
    Record r = record;
    constexpr auto order = PrefsOrder<Record>();
    // For each wanted id, every field of the record is visited and only the one whose id matches
    // acts. So a row's place in the table has no effect on the exchange order.
    for (const int16_t wanted : order)
        Record::EachField(r, [&](auto& field, int16_t id, int32_t prefs, const FieldDefault&) {
            using T = std::decay_t<decltype(field)>;
            // `special` is asked only for the matching field; answering true skips the generic
            // exchange entirely, even when the hook itself did nothing.
            if (id != wanted || special(ex, id, prefs, field)) return;
            // Any type that is neither double nor QV_String goes through Short, including uint16_t
            // and int32_t fields.
            if constexpr (std::is_same_v<T, double>)
                ex.Real(prefs, field);
            else if constexpr (std::is_same_v<T, QV_String>)
                ex.Text(prefs, field);
            else
                ex.Short(prefs, field);
        });
    // The tail runs after all table fields, in both directions.
    tail(ex, r);
    return ex.Finish(record, r);
}

template <typename Record, typename Tail>
bool TableSection(PrefsView& view, Record& record, int32_t direction, Tail tail) {
    // With no special hook, every field with a preference takes the generic path.
    return TableSection(view, record, direction, tail, [](SectionExchange&, int16_t, int32_t, auto&) { return false; });
}

template <typename Record>
bool TableSection(PrefsView& view, Record& record, int32_t direction) {
    return TableSection(view, record, direction, [](SectionExchange&, Record&) {});
}

// The display of retaining structures along a road, railway or plateau: read with its section, written by the
// general record's alone.
template <typename Record>
void ReadObstacleDisplay(SectionExchange& ex, Record& r) {
    // Writing leaves these three parameters alone; the obstacle fields have no preference
    // parameter, so the table loop never touches them either.
    if (ex.Writing()) return;
    ex.Short(PrefsParam::ObstacleShow2D, r.obstacleShow2D);
    ex.Short(PrefsParam::ObstaclePen2D, r.obstaclePen);
    ex.Short(PrefsParam::ObstacleLineType, r.obstacleLineType);
}

bool Points(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.points, direction); }

bool Constraint(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.constraint, direction); }

bool Outline(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.outline, direction); }

// The four depth colours travel as the 4 by 3 real array "show_depth_RGB".
bool ContourLines(PrefsView& view, Settings& s, int32_t direction) {
    return TableSection(view, s.contour, direction, [&](SectionExchange& ex, ContourLineSettings& r) {
        // The colours go through the raw view, not through `ex`; Custom takes their result.
        ex.Custom([&] { return PrefsView::ExchangeRgbColours(view, r.depthColours, direction); });
    });
}

// The terrain's triangle switches are kept as "hidden" flags: the parameter is 0 when the field is 1.
bool TerrainFlag(SectionExchange& ex, int16_t id, int32_t prefs, uint16_t& field) {
    // Only the two triangle switches are inverted; every other uint16_t terrain field returns
    // false and takes the generic Short path.
    if (id != TerrainSettings::Id::planTriangles && id != TerrainSettings::Id::modelTriangles) return false;
    if (ex.Writing()) {
        // Any value other than 1 is written as 1 ("hidden"). Example: plan value 2 becomes 1, and
        // reading it back gives 2 again.
        ex.PutShort(prefs, field == 1 ? 0 : 1);
        return true;
    }
    int16_t flag = 0;
    // A nonzero flag reads back as 2 for the plan switch but 0 for the model switch. A failed
    // GetShort leaves the field as it was and still answers true, so the generic read does not
    // run.
    const uint16_t shown = id == TerrainSettings::Id::planTriangles ? 2 : 0;
    if (ex.GetShort(prefs, flag)) field = flag == 0 ? 1 : shown;
    return true;
}

bool Terrain(PrefsView& view, Settings& s, int32_t direction) {
    return TableSection(
        view, s.terrain, direction, [](SectionExchange&, TerrainSettings&) {},
        [](SectionExchange& ex, int16_t id, int32_t prefs, auto& field) {
            // The hook only applies when the field is uint16_t; a triangle field of another type
            // would be exchanged uninverted.
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, uint16_t>)
                return TerrainFlag(ex, id, prefs, field);
            else
                return false;
        });
}

bool Plateau(PrefsView& view, Settings& s, int32_t direction) {
    // ReadObstacleDisplay needs the record to have obstacleShow2D, obstaclePen and
    // obstacleLineType members, which Plateau, Road and Railway share.
    return TableSection(view, s.plateau, direction, ReadObstacleDisplay<PlateauSettings>);
}

bool Road(PrefsView& view, Settings& s, int32_t direction) {
    return TableSection(view, s.road, direction, ReadObstacleDisplay<RoadData>);
}

bool RoadSection(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.section, direction); }

bool Sidewalk(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.sidewalk, direction); }

bool Basin(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.basin, direction); }

bool Building(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.building, direction); }

bool ColouredArea(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.paint, direction); }

bool Wall(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.wall, direction); }

bool RetainingWall(PrefsView& view, Settings& s, int32_t direction) {
    return TableSection(view, s.retainingWall, direction);
}

bool Markers(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.marker, direction); }

bool SlopeRange(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.slopeRange, direction); }

bool Bridge(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.bridge, direction); }

bool Railway(PrefsView& view, Settings& s, int32_t direction) {
    return TableSection(view, s.railway, direction, ReadObstacleDisplay<RailwaySettings>);
}

bool General(PrefsView& view, Settings& s, int32_t direction) { return TableSection(view, s.misc, direction); }

using Section = bool (*)(PrefsView&, Settings&, int32_t);

const Section kSections[PrefsSectionCount] = {
    Points,   Constraint,   Outline, ContourLines,  Terrain, Plateau,    Road,   RoadSection, Sidewalk, Basin,
    Building, ColouredArea, Wall,    RetainingWall, Markers, SlopeRange, Bridge, Railway,     General,
};

}  // namespace

bool RunPrefsSection(int32_t order, PrefsView& view, Settings& settings, int32_t direction) {
    // An order outside the table fails the section instead of indexing past kSections.
    if (order < 0 || order >= PrefsSectionCount) return false;
    return kSections[order](view, settings, direction);
}

void SetPrefsSectionDefaults(int32_t order, Settings& s, const QV_String& defaultFont) {
    // Each case must match kSections at the same order. Sections 7, 14 and 15 take the host's
    // default text font; an unknown order changes nothing.
    switch (order) {
        case 0: s.points.SetDefaults(); break;
        case 1: s.constraint.SetDefaults(); break;
        case 2: s.outline.SetDefaults(); break;
        case 3: s.contour.SetDefaults(); break;
        case 4: s.terrain.SetDefaults(); break;
        case 5: s.plateau.SetDefaults(); break;
        case 6: s.road.SetDefaults(); break;
        case 7: s.section.SetDefaults(defaultFont); break;
        case 8: s.sidewalk.SetDefaults(); break;
        case 9: s.basin.SetDefaults(); break;
        case 10: s.building.SetDefaults(); break;
        case 11: s.paint.SetDefaults(); break;
        case 12: s.wall.SetDefaults(); break;
        case 13: s.retainingWall.SetDefaults(); break;
        case 14: s.marker.SetDefaults(defaultFont); break;
        case 15: s.slopeRange.SetDefaults(defaultFont); break;
        case 16: s.bridge.SetDefaults(); break;
        case 17: s.railway.SetDefaults(); break;
        case 18: s.misc.SetDefaults(); break;
        default: break;
    }
}
