/*
 * Builds the path of a shapefile's companion file by swapping the extension of `path`. The new
 * extension is written in upper case when `path`'s own extension is all upper case, then checked
 * against the entries of the folder. An entry with exactly that name wins, else the first entry
 * that differs only in case. A path without a folder, or a folder that cannot be listed, gets the
 * built name unchecked.
 */
#include "fileio/ShapeCompanions.hpp"

#include "IO.hpp"

#include <algorithm>
#include <cstring>

namespace {

// The position of the '.' of the extension of the file name in `path`; its length when there is none.
uint32_t ExtensionDot(const QV_String& path) {
    const int32_t dot = path.ReverseFindChar('.');
    const int32_t slash = std::max(path.ReverseFindChar('\\'), path.ReverseFindChar('/'));
    // A dot before the last slash belongs to a folder name, so there is no extension:
    // "C:\a.b\roads" gives its length.
    return dot < 0 || dot < slash ? path.GetLength() : uint32_t(dot);
}

bool AllUpper(const QV_String& text) {
    QV_String upper;
    text.ToUpper(upper);
    QV_String lower;
    text.ToLower(lower);
    // The lower-case comparison demands a letter: "SHP" counts as upper, "123" does not, so an
    // extension of digits keeps the lower-case companion.
    return !text.IsEmpty() && text.Compare(upper) == 0 && text.Compare(lower) != 0;
}

QV_String FromUni(const GS::UniString& text) {
    QV_String out;
    out.AppendWide(text.ToUStr(), text.GetLength());
    return out;
}

}  // namespace

QV_String CompanionPath(const QV_String& path, const char* extension) {
    const uint32_t dot = ExtensionDot(path);
    QV_String base, own;
    path.Left(base, dot);
    if (dot < path.GetLength()) path.SubString(own, dot + 1, path.GetLength() - dot - 1);
    QV_String wanted(extension);
    if (AllUpper(own)) {
        QV_String upper;
        wanted.ToUpper(upper);
        wanted = upper;
    }
    QV_String expected = base;
    expected += ".";
    expected += wanted;

    const int32_t slash = std::max(path.ReverseFindChar('\\'), path.ReverseFindChar('/'));
    if (slash < 0) return expected;
    QV_String folder, name;
    path.Left(folder, uint32_t(slash));
    expected.SubString(name, uint32_t(slash) + 1, expected.GetLength() - uint32_t(slash) - 1);
    const IO::Folder dir(IO::Location(GS::UniString(folder.GetBuffer(), folder.GetLength())));
    GS::Array<GS::UniString> names;
    if (dir.GetStatus() != 0 || dir.Enumerate(&names) != 0) return expected;
    const QV_String* other = nullptr;
    QV_String found;
    for (uint32_t i = 0; i < names.GetSize(); ++i) {
        const QV_String entry = FromUni(names[i]);
        // An exact match returns at once, even after an entry differing only in case was already
        // seen: "roads.dbf" beats an earlier "roads.DBF".
        if (entry.Compare(name) == 0) return expected;
        if (other == nullptr && entry.CompareNoCase(name) == 0) {
            found = entry;
            other = &found;
        }
    }
    if (other == nullptr) return expected;
    QV_String result;
    path.Left(result, uint32_t(slash) + 1);
    result += *other;
    return result;
}
