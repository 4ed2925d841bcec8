#pragma once
// A dialog's client size is written once, in its layout file (resources/DLOG/<id>.txt): code that sizes a dialog
// reads it there rather than keeping a copy that could drift from the file.
#include <cstdint>

// Gives `dialogId` the client size of layout `resourceId`. False, the size left as it is, when the layout cannot
// be read.
bool SizeFromLayoutFile(int16_t dialogId, int32_t resourceId);
