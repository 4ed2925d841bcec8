#pragma once
// "Contour line settings" in its two layouts (32549 and its twin 32506): the altitude range and interval, pens,
// line type, view switches, the second class of contours and the layer of the contour-line object.
#include "foundation/DialogAnswer.hpp"
#include "foundation/SettingsMode.hpp"
#include "settings/ContourLineSettings.hpp"

#include <cstdint>

// Both layouts: the first, then the other at each switch, carrying the unconfirmed edits.
DialogAnswer RunContourLineSettingsDialog(ContourLineSettings& record, uint8_t changed[ContourLineSettings::FieldCount],
                                          double lowest, double highest, bool useRange, SettingsMode mode);
