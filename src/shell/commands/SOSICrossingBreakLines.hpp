#pragma once
// The break lines of a SOSI terrain import that the crossing upkeep takes away again: of two crossing constraints
// the later one goes, so a break line drawn over earlier contours loses its crossing segments. The import counts
// them and names their objects, as the DXF reader tells the segments it leaves out.
#include "fileio/ReadReport.hpp"
#include "foundation/QV_List.hpp"

struct SOSIData;

// Notes in `report` how many of the last build's constraint lines cross earlier constraints of the floor plan
// (those the upkeep deletes), how many break lines they belong to, and names each with how much of it goes
// ("KURVE 7 (Terrengkant), all its 2 segments": that one is gone from the terrain), and logs the same line.
// Nothing when none crosses or the host cannot list the constraints.
void NoteCrossingSOSIBreakLines(const QV_List<SOSIData>& data, ReadReport& report);
