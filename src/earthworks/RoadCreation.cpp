// The road commands: a road along a polyline or on the strip of a fill, and the settings of placed roads changed.
#include "earthworks/Road.hpp"
#include "earthworks/RoadTwin.hpp"

// Passes itself so the shared routine uses RoadCls's record, "VY_ROAD", the road kind and its
// field ids.
int32_t RoadCls::CreateOnFill(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                              const API_Element& fill, const API_Element& terrain) {
    return CreateTwinOnFill(*this, store, dialogs, contours, fill, terrain);
}

// The same shared path as the railway's, along a polyline.
int32_t RoadCls::CreateAlongPolyline(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                                     const API_Element& polyline, const API_Element& terrain) {
    return CreateTwinAlongPolyline(*this, store, dialogs, contours, polyline, terrain);
}

// `changed` holds RoadFieldCount flags, as TakeConfirmedEdits leaves them.
void CopyChangedFields(const uint8_t changed[RoadFieldCount], RoadSettings& target, const RoadSettings& source) {
    CopyChangedParams(changed, target, source);
}

// The listed road objects' parameters, read through RoadLP views of the road kind, into
// `settings`.
bool RoadCls::ReadSettingsFromObject(const QV_List<API_Element>& roads) {
    return ReadSetSettings<RoadLP>(roads, ElemKind_Road, settings, true);
}

bool RoadCls::ApplyToSelected(QV_List<API_Element>& roads) { return ApplyTwinToSelected(*this, roads); }

int32_t RoadCls::ModifySelected(const Settings& store, EarthworkDialogs& dialogs, const QV_List<API_Element>& roads) {
    return ModifyTwinSelected(*this, store, dialogs, roads);
}
