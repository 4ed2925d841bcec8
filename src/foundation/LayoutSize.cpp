/*
 * Reads a layout resource of the module and applies its client width and height to an open dialog.
 */
#include "foundation/LayoutSize.hpp"

#include "foundation/ACAPI.hpp"

#include "DG.hpp"
#include "Resources.hpp"

bool SizeFromLayoutFile(int16_t dialogId, int32_t resourceId) {
    RSDialogLayout layout;
    if (!RSGetDialogLayout(resourceId, ACAPI_GetOwnResModule(), &layout)) return false;
    DGSetDialogClientSize(dialogId, layout.clientWidth, layout.clientHeight);
    return true;
}
