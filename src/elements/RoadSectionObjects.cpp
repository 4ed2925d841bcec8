/*
 * Decides whether a placed object is a road section. ReadIsRoadSectionObject reads the object's
 * library part and parameter memo, then reads the Section value through a road view.
 * IsRoadSectionObject turns a read failure into false, and RoadLP::ReadObject runs that check in
 * the floor plan database.
 */
#include "elements/RoadSectionObjects.hpp"

#include "elements/ElemDataRecord.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/ParamIndexes.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/OwnedMemo.hpp"

#include <cstring>

bool ReadIsRoadSectionObject(const API_Element& element, int32_t libIndex, bool& isSection) {
    isSection = false;
    // An element that is not an object of this positive library index is not a section, and that
    // is not a failure.
    if (element.header.typeID != API_ObjectID || element.object.libInd != libIndex || libIndex <= 0) return true;
    API_LibPart part;
    std::memset(&part, 0, sizeof part);
    part.index = libIndex;
    if (ACAPI_LibPart_Get(&part) != NoError) return false;
    // A part with a missing definition answers true, with isSection false.
    if (part.missingDef != 0) return true;
    OwnedMemo memo;
    if (memo.Read(element.header.guid, AttachMemoMask) != NoError) return false;
    if (memo->params == nullptr) return true;
    RoadLP view(ElemKind_Road);
    view.Attach(reinterpret_cast<GSHandle>(memo->params), true);
    int16_t flag = 0;
    // A Section parameter that is missing or unreadable counts as not a section.
    isSection = view.GetSetShort(RoadParam::Section, flag, LPMode_Get) && flag != 0;
    view.Detach();
    return true;
}

bool IsRoadSectionObject(const API_Element& element, int32_t libIndex) {
    bool isSection = false;
    return ReadIsRoadSectionObject(element, libIndex, isSection) && isSection;
}

bool RoadLP::ReadObject(const API_Element& element, int32_t libIndex) {
    return InFloorPlanDatabase([&] { return IsRoadSectionObject(element, libIndex); });
}
