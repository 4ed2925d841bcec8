#include "settings/Settings.hpp"

#include "settings/SharedEmptyText.hpp"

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
bool Settings::WithKind(uint32_t kind, Step&& step) {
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
void Settings::EachRecord(Step&& step) {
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

int32_t Settings::GetInt(uint32_t kind, int16_t id) const {
    int32_t value = 0;
    WithKind(kind, [&](const auto& record, bool) { value = record.GetShort(id); });
    return uint16_t(value);
}

void Settings::SetShort(uint32_t kind, int16_t id, int16_t value) {
    WithKind(kind, [&](auto& record, bool) { record.SetShort(id, value); });
}

double Settings::GetDouble(uint32_t kind, int16_t id) const {
    double value = 0.0;
    WithKind(kind, [&](const auto& record, bool reals) {
        if (reals) value = record.GetReal(id);
    });
    return value;
}

void Settings::SetDouble(uint32_t kind, int16_t id, double value) {
    WithKind(kind, [&](auto& record, bool reals) {
        if (reals) record.SetReal(id, value);
    });
}

const QV_String& Settings::GetString(uint32_t kind, int16_t id) const {
    const QV_String* field = nullptr;
    WithKind(kind, [&](const auto& record, bool) { field = record.Text(id); });
    return field != nullptr ? *field : SharedEmptyText();
}

void Settings::SetString(uint32_t kind, int16_t id, const QV_String& text) {
    WithKind(kind, [&](auto& record, bool) {
        if (QV_String* field = record.Text(id)) *field = text;
    });
}

void Settings::SetBuiltInDefaults(const QV_String& defaultFont) {
    EachRecord([&](auto& record) {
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
    settings.plateau.obstacleShow2D = uint16_t(show2D);
    settings.plateau.obstaclePen = uint16_t(pen);
    settings.plateau.obstacleLineType = uint16_t(lineType);
}
