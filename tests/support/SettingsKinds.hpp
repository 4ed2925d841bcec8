#pragma once
// The kinds the settings object's by-kind accessors take (Settings::SetShort and the others): a tool's record by
// its element kind (ElemKind_Road, ...), the general record by kind 0, which no element has; and the reads the
// tests check a record through by kind and id (0, 0.0 or "" for a kind without a record or an id it lacks).
#include "elements/ElemDataRecord.hpp"
#include "settings/Settings.hpp"

#include <cstdint>
#include <string>

constexpr ElemKind GeneralKind = ElemKind_None;

// The 16-bit field, zero-extended as the preference files hold it: a stored -1 reads 65535.
inline int32_t ReadInt(const Settings& settings, uint32_t kind, int16_t id) {
    int32_t value = 0;
    settings.WithKind(kind, [&](const auto& record, bool) { value = record.GetShort(id); });
    return uint16_t(value);
}

inline double ReadDouble(const Settings& settings, uint32_t kind, int16_t id) {
    double value = 0.0;
    settings.WithKind(kind, [&](const auto& record, bool reals) {
        if (reals) value = record.GetReal(id);
    });
    return value;
}

inline QV_String ReadText(const Settings& settings, uint32_t kind, int16_t id) {
    QV_String value;
    settings.WithKind(kind, [&](const auto& record, bool) {
        if (const QV_String* field = record.Text(id)) value = *field;
    });
    return value;
}

inline void WriteText(Settings& settings, uint32_t kind, int16_t id, const QV_String& text) {
    settings.WithKind(kind, [&](auto& record, bool) {
        if (QV_String* field = record.Text(id)) *field = text;
    });
}
