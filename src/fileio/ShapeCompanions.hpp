#pragma once
// The files that come with a shapefile: its table (".dbf") and the table's code page file (".cpg"), found beside
// it whatever the case of their names, as the file systems the data comes from find them ("ROADS.SHP" beside
// "ROADS.DBF", "roads.shp" beside "roads.DBF").
#include "foundation/QV_String.hpp"

// The path of the file beside `path` whose name is `path`'s with the extension `extension` (lower case, without its
// '.'): the one whose extension is written in the case of `path`'s own when there is one, else the first of any
// case; the name in `path`'s case when none is there (a path without an extension gets one appended).
QV_String CompanionPath(const QV_String& path, const char* extension);
