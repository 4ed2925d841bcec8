/*
 * Tells whether a terrain already has contour lines: it reads the terrain's own record for its
 * identifier, then walks the placed objects for a contour record holding that text.
 */
#include "elements/ContourLineLookup.hpp"

#include "elements/AcceptedElements.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "foundation/ACAPI.hpp"

int32_t LookUpContourLinesForTerrain(const API_Element& terrain) {
    int32_t found = -1;
    InFloorPlanDatabase([&] {
        ElemDescriptor own;
        const RecordRead read = ElemUserData_ReadChecked(own, ElemKind_Terrain, terrain.header);
        if (read != RecordRead::Found || own.TerrainId.IsEmpty()) {
            // A missing record or an empty identifier answers 0, and only the host's refusal gives
            // -1.
            found = read == RecordRead::Failed ? -1 : 0;
            return true;
        }
        bool matched = false;
        const bool seen = VisitListedElements(API_ObjectID, [&](API_Element& object) {
            ElemDescriptor contour;
            const RecordRead kind = ElemUserData_ReadChecked(contour, ElemKind_Contour, object.header);
            matched = kind == RecordRead::Found && contour.ContourText.Compare(own.TerrainId) == 0;
            return kind != RecordRead::Failed && !matched;
        });
        // matched is checked before seen, so a match answers 1 whatever the walk returns. Without
        // a match, a false walk gives -1 and a full one gives 0.
        found = matched ? 1 : seen ? 0 : -1;
        return true;
    });
    return found;
}
