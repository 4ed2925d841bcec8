#pragma once
// Why the body of a placed earthwork cannot be built, judged from its object's parameters as they are now with the
// checks its placement makes: whatever changed them (its settings, a data update, a parameter edited by hand), the
// user hears the same reason, and the volume calculation names it for a feature it could not measure.
#include "earthworks/BodyFault.hpp"
#include "foundation/QV_String.hpp"

#include "APIElements.hpp"

#include <cstdint>

// The first fault of the object (kind 6 road, 21 railway, 11 sidewalk, 7 plateau, level or sloped) on `terrain`,
// into `fault`: slope angles, a platform as steep as its slopes, its outline or edges (crossing, flat, at one place,
// off the terrain), a level or an edge height beyond reach of the terrain's heights, a walk's thickness; None when
// it has none. False when the host would not give what the judgement reads (the object's parameters, the terrain's
// outline or its box): what the user is told must not hang on a failed read.
bool PlacedBodyFault(const API_Element& object, int32_t kind, const API_Element& terrain, BodyFault& fault);

// The fault of the set `member` belongs to: its own parameters' on its recorded terrain (the set's objects share
// them), else NoBody when the host builds no body for its cut or its fill. None when the set builds. False when a
// read fails.
bool PlacedSetFault(const API_Element& member, int32_t kind, BodyFault& fault);

// Whether the host builds the bodies of the set's cut and fill (those its record names; a member whose record cannot
// be read, itself).
bool HostBuildsSet(const API_Element& member, int32_t kind);

// The name a refusal gives the set: its ID text, else its kind's name.
QV_String PlacedName(const API_Element& member, int32_t kind);
// The same, false when the host does not give the ID text.
bool ReadPlacedName(const API_Element& member, int32_t kind, QV_String& name);

// PlacedSetFault told as the refusal naming the set; true when there is none, so the caller may keep the edit. A
// failed read gives false untold: the caller's failure tells it.
bool RefuseFaultyPlaced(const API_Element& member, int32_t kind);
