#pragma once
// The upkeep run when a project is created or opened: road and railway objects written by earlier releases get
// their slope parameters in the current form and the interface language stamped in (once: "use_new_slope" is 1
// afterwards), and the slabs earlier releases placed for their own use go away with their layer.
//
// These run inside a project notification: no dialog, no message; the caller tells what they answer. Each change
// runs as one undoable command, all of it or nothing: a host call that fails takes the command back whole (an
// object whose parameters lack one of the slope values is no failure and stays as it is). A run that finds nothing
// to change makes no undo step. Each answers 0, or the error to tell: ErrModifying for the road and railway
// objects, ErrLegacySlabsUnread for the slabs and their layer not read, ErrDatabase for them not deleted or the
// database not switched.
#include <cstdint>

namespace ProjectOpenUpkeep {

// Every "VY_ROAD" object with a road record (kind 6) whose "use_new_slope" is 0: "slope_depth_fill" and
// "slope_depth_cut" take the old "slope_inc_fill" and "slope_inc_cut", "use_new_slope" becomes 1 and "language"
// the language index + 1; the same for "VY_RAILWAY" objects with a railway record (kind 21), whose track count and
// gauge stay the user's. Then the slabs whose element ID is exactly "VY30 Slab" go, and the layer "Lodrava Hidden"
// when no element of any database is left on it. It makes no layer but the operator layer, only when there are
// objects to convert. The three in turn: the first that fails ends the upkeep (its own change taken back, those
// before it standing). Its answer, 0 when all three ran.
int32_t RunOpeningUpkeep();

}  // namespace ProjectOpenUpkeep
