/*
 * Turns the words after "plan" on a description line into a LibPlanItem, and turns an item back
 * into those words. ParsePlanItem splits the text with ItemWords and looks the first word up in
 * kKinds. It then strips a trailing "as <what>" from a line or outline, takes a foot's second word
 * as its side, and checks how many names remain against the table's bounds. DescribePlanItem
 * writes the same order from the same table, so its output reads back to an equal item.
 */
#include "library/LibraryPlan.hpp"

#include "library/LibraryWords.hpp"

#include <algorithm>

namespace {
struct KindWord {
    LibPlanItem::Kind kind;
    const char* word;
    // Inclusive bounds on the parameter names a kind takes, counting neither a foot's side nor the
    // "as <what>" pair.
    size_t minNames, maxNames;
};
// Each kind and each word appears once, so the lookups in both functions find at most one entry.
constexpr KindWord kKinds[] = {
    {LibPlanItem::Kind::Line, "line", 1, 1},         {LibPlanItem::Kind::Outline, "outline", 1, 1},
    {LibPlanItem::Kind::Outlines, "outlines", 2, 2}, {LibPlanItem::Kind::Foot, "foot", 3, 3},
    {LibPlanItem::Kind::Contours, "contours", 3, 5}, {LibPlanItem::Kind::Below, "below", 1, 1},
    {LibPlanItem::Kind::Daylight, "daylight", 0, 0}};
}  // namespace

const std::vector<std::string>& PlanWhatWords() {
    static const std::vector<std::string> words = {"road", "railway",        "sidewalk", "bridge",
                                                   "wall", "retaining_wall", "gis"};
    return words;
}

bool ParsePlanItem(const std::string& text, LibPlanItem* item, std::string* why) {
    std::string kindWord;
    std::vector<std::string> words;
    const bool read = ItemWords(text, &kindWord, &words, why);
    const KindWord* kind = nullptr;
    for (const KindWord& k : kKinds)
        if (kindWord == k.word) kind = &k;
    // The kind is checked before the result of ItemWords, so an unknown first word overwrites
    // whatever reason ItemWords gave.
    if (kind == nullptr) {
        *why = "unknown plan item '" + kindWord + "' (line, outline, outlines, foot, contours, below or daylight)";
        return false;
    }
    if (!read) return false;
    *item = LibPlanItem();
    item->kind = kind->kind;
    // "as <what>" ends a line or an outline.
    if (words.size() >= 2 && words[words.size() - 2] == "as" &&
        (item->kind == LibPlanItem::Kind::Line || item->kind == LibPlanItem::Kind::Outline)) {
        item->what = words.back();
        words.resize(words.size() - 2);
        const std::vector<std::string>& known = PlanWhatWords();
        if (std::find(known.begin(), known.end(), item->what) == known.end()) {
            std::string list;
            for (size_t i = 0; i < known.size(); ++i)
                list += (i == 0 ? "" : i + 1 == known.size() ? " or " : ", ") + known[i];
            *why = "unknown kind of line '" + item->what + "' after 'as' (" + list + ")";
            return false;
        }
    }
    for (size_t i = 0; i < words.size(); ++i) {
        // A foot's side follows its line.
        if (item->kind == LibPlanItem::Kind::Foot && i == 1) {
            if (words[i] != "left" && words[i] != "right") {
                *why = "a foot names its side, left or right, after the line";
                return false;
            }
            item->left = words[i] == "left";
            continue;
        }
        item->params.push_back(words[i]);
    }
    if (item->params.size() < kind->minNames || item->params.size() > kind->maxNames) {
        *why = std::string("plan ") + kind->word + " names " +
            (kind->minNames == kind->maxNames
                 ? std::to_string(kind->minNames)
                 : std::to_string(kind->minNames) + " to " + std::to_string(kind->maxNames)) +
            " parameters";
        return false;
    }
    return true;
}

std::string DescribePlanItem(const LibPlanItem& item) {
    std::string out;
    for (const KindWord& k : kKinds)
        if (k.kind == item.kind) out = k.word;
    for (size_t i = 0; i < item.params.size(); ++i) {
        out += " " + item.params[i];
        // The side goes right after the first parameter, the position ParsePlanItem reads it from.
        if (item.kind == LibPlanItem::Kind::Foot && i == 0) out += item.left ? " left" : " right";
    }
    if (!item.what.empty()) out += " as " + item.what;
    return out;
}
