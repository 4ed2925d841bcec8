#pragma once
// The fonts that labels written into objects may name: those of the host's default text's font set.
#include "foundation/QV_String.hpp"

#include "APIElements.hpp"

// The font attribute of the default text element into `out` (when not null). False on a host error.
bool GetTextDefaultRecord(API_FontType* out);
