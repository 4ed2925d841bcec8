#pragma once
// A host text field of fixed width (UTF-16 units, ended early by a 0) as a module string.
#include "foundation/QV_String.hpp"

#include <cstddef>
#include <cstdint>

template <typename Unit>
QV_String FromWideField(const Unit* field, size_t units) {
    size_t n = 0;
    while (n < units && field[n] != 0) ++n;
    QV_String text;
    text.AppendWide(reinterpret_cast<const GS::UniChar*>(field), uint32_t(n));
    return text;
}
