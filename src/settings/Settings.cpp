/*
 * Implements the bulk steps of Settings by running one generic lambda over each owned record in
 * the kinds table. Two detection traits decide at compile time, per record type, whether a font
 * overload of SetDefaults exists and whether a layer row exists. The per-kind setters go through
 * WithKind, and SetSurfaceAttributes copies one display triple into four records.
 */
#include "settings/Settings.hpp"

#include <type_traits>
#include <utility>

Settings GlobalSettings;

namespace {

// A record with a built-in default that takes the host's default text font.
template <typename R, typename = void>
struct TakesFont : std::false_type {};
template <typename R>
struct TakesFont<R, std::void_t<decltype(std::declval<R&>().SetDefaults(std::declval<const QV_String&>()))>>
    : std::true_type {};

// A record with a layer row.
template <typename R, typename = void>
struct HasLayer : std::false_type {};
template <typename R>
struct HasLayer<R, std::void_t<decltype(R::Id::layer)>> : std::true_type {};

}  // namespace

template <typename Step>
void Settings::EachRecord(Step&& step) {
// A non-owning row expands to if (false), so the call for the second marker kind still compiles
// but never runs, and the shared record is stepped once.
#define LODRAVIX_SETTINGS_EACH(number, member, Record, own, reals)                                                     \
    if (own) step(member);
    LODRAVIX_SETTINGS_KINDS(LODRAVIX_SETTINGS_EACH)
#undef LODRAVIX_SETTINGS_EACH
}

void Settings::Reset() {
    EachRecord([](auto& record) { record.Reset(); });
    firstCount = 0;
    editedCount = 0;
}

void Settings::SetShort(uint32_t kind, int16_t id, int16_t value) {
    WithKind(kind, [&](auto& record, bool) { record.SetShort(id, value); });
}

void Settings::SetDouble(uint32_t kind, int16_t id, double value) {
    WithKind(kind, [&](auto& record, bool reals) {
        // The sidewalk kind has reals set to false, so a real sent to kind 11 is dropped; an
        // unknown kind is dropped inside WithKind.
        if (reals) record.SetReal(id, value);
    });
}

void Settings::SetBuiltInDefaults(const QV_String& defaultFont) {
    EachRecord([&](auto& record) {
        // The if constexpr means the font overload is instantiated only for records that declare
        // it; all other records take their table defaults.
        if constexpr (TakesFont<std::decay_t<decltype(record)>>::value)
            record.SetDefaults(defaultFont);
        else
            record.SetDefaults();
    });
}

void Settings::SetAfterLoadValues() {
    EachRecord([](auto& record) { record.SetAfterLoadValues(); });
}

void Settings::SetLayerFields(int16_t layer) {
    EachRecord([layer](auto& record) {
        using Record = std::decay_t<decltype(record)>;
        if constexpr (HasLayer<Record>::value) record.SetLong(Record::Id::layer, layer);
    });
    // The contour record's altitude part gets the layer by hand, since the loop reaches only a
    // record's own layer row.
    contour.altitude.layer = layer;
}

void SetSurfaceAttributes(Settings& settings, int16_t show2D, int16_t pen, int16_t lineType) {
    settings.road.obstacleShow2D = show2D;
    settings.road.obstaclePen = pen;
    settings.road.obstacleLineType = lineType;
    settings.railway.obstacleShow2D = show2D;
    settings.railway.obstaclePen = pen;
    settings.railway.obstacleLineType = lineType;
    settings.misc.obstacleShow2D = show2D;
    settings.misc.obstaclePen = pen;
    settings.misc.obstacleLineType = lineType;
    // The plateau fields receive explicitly converted unsigned values, so a show2D of -1 becomes
    // 65535 there.
    settings.plateau.obstacleShow2D = uint16_t(show2D);
    settings.plateau.obstaclePen = uint16_t(pen);
    settings.plateau.obstacleLineType = uint16_t(lineType);
}
