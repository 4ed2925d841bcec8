/*
 * Recognizes the add-on's records in an element's user data by element type, version, platform
 * sign, size and a tag in the first byte, and reads a point's height from the decimal text after
 * the tag. The three Is functions share HasAddOnRecord and differ only in type and tag.
 * ReadAddOnPoint checks with IsAddOnPoint before it reads.
 */
#include "project/AddOnPointRecord.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr int16_t RecordVersion = 2;
constexpr uint16_t RecordSign = 0x5757;
constexpr size_t RecordSize = 650;
constexpr char PointTag = '1';
constexpr size_t HeightAt = 1;
constexpr size_t HeightWidth = 26;
constexpr char OutlineTag = '3';
constexpr char ConstraintTag = '2';

// Whether the element is of `type` and carries the add-on's record with the tag.
bool HasAddOnRecord(const StoredElement& element, API_ElemTypeID type, char tag) {
    if (element.record.TypeID() != type || !element.userData) return false;
    const StoredUserData& data = *element.userData;
    // Any mismatch rejects the element before its bytes are read.
    if (data.dataVersion != RecordVersion || data.platformSign != RecordSign || data.bytes.size() != RecordSize)
        return false;
    char first = 0;
    // Only the tag byte is copied.
    data.bytes.CopyTo(&first, 1);
    return first == tag;
}
}  // namespace

bool IsAddOnOutline(const StoredElement& element) { return HasAddOnRecord(element, API_HatchID, OutlineTag); }

bool IsAddOnConstraint(const StoredElement& element) { return HasAddOnRecord(element, API_LineID, ConstraintTag); }

bool IsAddOnPoint(const StoredElement& element) { return HasAddOnRecord(element, API_HotspotID, PointTag); }

bool ReadAddOnPoint(const StoredElement& element, std::optional<double>* height) {
    // Cleared up front, so a non-point or an unreadable field leaves no height.
    height->reset();
    if (!IsAddOnPoint(element)) return false;
    // Only the height is read: the terrain holds millions of these.
    char head[HeightAt + HeightWidth + 1] = {};
    element.userData->bytes.CopyTo(head, HeightAt + HeightWidth);
    std::string text(head + HeightAt);
    for (char& c : text)
        if (c == ',') c = '.';  // the record is read with either decimal mark
    // An empty field is still a point, just without a height.
    if (text.empty()) return true;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be read: "12,5" becomes "12.5" and gives 12.5, while "12.5m" gives
    // nothing; infinities and NaN give nothing too.
    if (end == text.c_str() + text.size() && std::isfinite(value)) *height = value;
    return true;
}
