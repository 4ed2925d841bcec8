#include "sosi/SOSILines.hpp"

#include <algorithm>

QV_String SOSILine::Part(uint32_t from, uint32_t count) const {
    QV_String out;
    if (from >= length) return out;
    count = std::min(count, length - from);
    if (wide != nullptr) {
        out.AppendWide(wide + from, count);
        return out;
    }
    // Ids, types and numbers are short: their units widen on the stack, not in a block of their own each.
    constexpr uint32_t OnStack = 64;
    if (count <= OnStack) {
        GS::UniChar units[OnStack];
        for (uint32_t k = 0; k < count; ++k) units[k] = GS::UniChar(narrow[from + k]);
        if (count > 0) out.AppendWide(units, count);
        return out;
    }
    std::vector<GS::UniChar> units(narrow + from, narrow + from + count);
    out.AppendWide(units.data(), count);
    return out;
}

void SOSILines::Clear() {
    std::vector<uint8_t>().swap(narrow_);
    std::vector<GS::UniChar>().swap(wide_);
    std::vector<uint32_t>().swap(starts_);
}

namespace {

// Moves the kept lines to the front of the same block, so the terminators and dropped lines cost nothing.
template <typename Unit>
void KeepLines(std::vector<Unit>& text, std::vector<uint32_t>& starts) {
    Unit* p = text.data();
    const size_t n = text.size();
    // Room for every line at once: a list doubled as it fills touches twice its memory and is copied at each step.
    size_t ends = 1;
    for (size_t k = 0; k < n; ++k)
        ends += p[k] == Unit('\n') || (p[k] == Unit('\r') && (k + 1 == n || p[k + 1] != Unit('\n'))) ? 1 : 0;
    starts.reserve(ends + 1);
    size_t to = 0, i = 0;
    while (i < n) {
        size_t start = i;
        while (i < n && p[i] != Unit('\n') && p[i] != Unit('\r')) ++i;
        size_t end = i;
        if (i < n) {
            if (p[i] == Unit('\r') && i + 1 < n && p[i + 1] == Unit('\n')) ++i;
            ++i;
        }
        // A TAB separates as a space does (files written by spreadsheets and scripts); a NUL never ends a token
        // early.
        auto blank = [](Unit u) { return u == Unit(' ') || u == Unit('\t') || u == 0; };
        while (start < end && blank(p[start])) ++start;
        while (end > start && blank(p[end - 1])) --end;
        if (end - start < 2) continue;
        starts.push_back(uint32_t(to));
        for (size_t k = start; k < end; ++k) p[to++] = blank(p[k]) ? Unit(' ') : p[k];
    }
    if (!starts.empty()) starts.push_back(uint32_t(to));
    // The blocks keep their size: a copy to shrink them would hold them twice for a moment (the room of the lines
    // dropped is never touched).
    text.resize(to);
}

}  // namespace

void SOSILines::Take(std::vector<GS::UniChar>&& text) {
    Clear();
    wide_ = std::move(text);
    KeepLines(wide_, starts_);
    if (wide_.empty()) wide_.push_back(0);  // a view never points at nothing
}

void SOSILines::Take(std::vector<uint8_t>&& text) {
    Clear();
    narrow_ = std::move(text);
    KeepLines(narrow_, starts_);
    if (narrow_.empty()) narrow_.push_back(0);
}
