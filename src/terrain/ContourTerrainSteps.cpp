/*
 * Steps that move contour settings and gradients between a terrain update and the contour object,
 * each through its own ContourLineCls. TerrainContourContext carries the settings, link state and
 * gradients from one step to the next. Every step but the last first reads the contour object for
 * the terrain. It stops with that read's code when the read fails or gives no library part index
 * above zero.
 */
#include "terrain/ContourTerrainSteps.hpp"

#include "foundation/Tolerances.hpp"

#include "terrain/ContourLineCls.hpp"

#include <cmath>

// A field is marked 1 when its real value moved by at least Tolerance::ValueChange, when its short
// or its point differs at all, or, for the main step field, when mainStep differs; changed must
// hold ContourFieldCount entries.
void FlagContourDifferences(const ContourLineSettings& before, const ContourLineSettings& after, uint8_t* changed) {
    for (int16_t id = 0; id < ContourFieldCount; ++id) {
        const API_Coord3D p = before.GetPoint(id), q = after.GetPoint(id);
        changed[id] = std::fabs(before.GetReal(id) - after.GetReal(id)) >= Tolerance::ValueChange ||
                before.GetShort(id) != after.GetShort(id) || p.x != q.x || p.y != q.y || p.z != q.z ||
                (id == ContourLineSettings::MainStepId && before.mainStep != after.mainStep)
            ? 1
            : 0;
    }
}

int32_t ContourReadForTerrainUpdate(const API_Element& terrain, TerrainContourContext& context) {
    ContourLineCls cls;
    const int32_t code = cls.ReadForTerrainUpdate(context.settings, terrain);
    // The defaults are set before the check, so a failed read or a missing contour object leaves
    // the context unlinked with both gradients 1.
    context.linked = false;
    context.gradient = context.previousGradient = 1;
    if (code != 0 || cls.libPartIndex <= 0) return code;
    context.settings = cls.settings;
    context.linked = cls.linked.GetCount() > 0;
    context.gradient = context.previousGradient = int16_t(cls.gradient);
    return 0;
}

int32_t ContourCreateGradientObject(const API_Element& terrain, TerrainContourContext& context) {
    ContourLineCls cls;
    const int32_t code = cls.ReadForTerrainUpdate(context.settings, terrain);
    if (code != 0 || cls.libPartIndex <= 0) return code;
    cls.settings = context.settings;
    cls.gradient = uint16_t(context.gradient);
    return cls.CreateGradientObject();
}

int32_t ContourUpdateAfterTerrainChange(const API_Element& terrain, TerrainContourContext& context) {
    ContourLineCls cls;
    const int32_t code = cls.ReadForTerrainUpdate(context.settings, terrain);
    if (code != 0 || cls.libPartIndex <= 0) return code;
    // The differences are taken between the object as read and the context, before the context's
    // settings overwrite the object's.
    FlagContourDifferences(cls.settings, context.settings, cls.changed);
    cls.settings = context.settings;
    cls.gradient = uint16_t(context.gradient);
    cls.previousGradient = uint16_t(context.previousGradient);
    return cls.UpdateAfterTerrainChange();
}

int32_t ContourRefreshForNewTerrain(const API_Element& terrain, TerrainContourContext& context) {
    ContourLineCls cls;
    cls.settings = context.settings;
    cls.gradient = uint16_t(context.gradient);
    return cls.RefreshForNewTerrain(terrain);
}
