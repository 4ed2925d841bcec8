#pragma once
// "Point settings": the terrain-point tool's record (height, code and its description, comment, pen, layer) in
// two layouts, 32555 and 32508, on the settings dialog frame with the five-digit code item.
#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "settings/PointSettings.hpp"

using PointSettingsBlock = SettingsDialogBlock<PointSettings>;

// Both layouts, the first first; confirmed, with the six changed flags (by field id) in `changed`.
DialogAnswer RunPointSettingsDialog(PointSettings& record, uint8_t (&changed)[PointSettings::FieldCount],
                                    SettingsMode mode);
