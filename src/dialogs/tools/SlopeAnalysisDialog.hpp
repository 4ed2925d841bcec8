#pragma once
// "Slope analysis" in its two layouts (32548 and its twin 32537): seven slope intervals with their colours, the
// 2D and 3D display, the legend and the layer of the slope-range object.
#include "foundation/DialogAnswer.hpp"
#include "foundation/SettingsMode.hpp"
#include "settings/SlopeRangeSettings.hpp"

#include <cstdint>

// Both layouts, the first first, carrying the unconfirmed edits.
DialogAnswer RunSlopeAnalysisDialog(SlopeRangeSettings& record, uint8_t changed[SlopeRangeSettings::FieldCount],
                                    SettingsMode mode);

// Whether six interval bounds rise strictly.
bool SlopeBoundsIncrease(const int16_t bounds[6]);
