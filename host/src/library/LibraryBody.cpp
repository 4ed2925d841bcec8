/*
 * Parses and writes back the `body` lines of a library part against BodyWordRows. ParseBodyItem
 * checks the word and its count of names, and ParseLibraryPart then checks the names.
 * DescribeBodyItem writes the form ParseBodyItem reads.
 */
#include "library/LibraryBody.hpp"

#include "library/LibraryWords.hpp"

#include <algorithm>
#include <iterator>

bool ParseBodyItem(const std::string& text, LibBodyItem* item, std::string* why) {
    std::string kindWord;
    std::vector<std::string> words;
    const bool read = ItemWords(text, &kindWord, &words, why);
    const auto kind = std::find_if(std::begin(BodyWordRows), std::end(BodyWordRows),
                                   [&](const BodyWordRow& k) { return kindWord == k.word; });
    if (kind == std::end(BodyWordRows)) {
        *why = "unknown body item '" + kindWord + "' (";
        // Unknown words get the whole list, with commas between and " or " before the last: for
        // words a, b, c it reads "a, b or c".
        for (size_t i = 0; i < std::size(BodyWordRows); ++i)
            *why += std::string(i == 0 ? "" : i + 1 == std::size(BodyWordRows) ? " or " : ", ") + BodyWordRows[i].word;
        *why += ")";
        return false;
    }
    // The word is checked before `read`, so an unknown word reports the list even when ItemWords
    // failed; otherwise ItemWords' own reason stands.
    if (!read) return false;
    const size_t names = BodyWordNames(*kind);
    if (words.size() != names) {
        *why = std::string("body ") + kind->word + " names " + std::to_string(names) + " parameters";
        return false;
    }
    item->kind = kind->kind;
    item->params = std::move(words);
    return true;
}

std::vector<BodyWordParam> BodyWordParams(const BodyWordRow& row) {
    std::vector<BodyWordParam> out;
    const std::string text = row.params;
    // Names split at single blanks. ":rows" gives Rows and any other mark gives Text:
    // "outline:rows level" gives outline (Rows) and level (Number).
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        std::string name = text.substr(at, end - at);
        BodyWordParam param;
        const size_t mark = name.find(':');
        if (mark != std::string::npos) {
            param.shape =
                name.compare(mark, std::string::npos, ":rows") == 0 ? BodyParamShape::Rows : BodyParamShape::Text;
            name.resize(mark);
        }
        param.name = std::move(name);
        out.push_back(std::move(param));
        at = end + 1;
    }
    return out;
}

const LibBodyItem* BodyItemOf(const std::vector<LibBodyItem>& items, LibBodyItem::Kind kind) {
    const LibBodyItem* found = nullptr;
    for (const LibBodyItem& item : items)
        if (item.kind == kind) found = &item;
    return found;
}

std::string DescribeBodyItem(const LibBodyItem& item) {
    std::string out;
    for (const BodyWordRow& k : BodyWordRows)
        if (k.kind == item.kind) out = k.word;
    for (const std::string& p : item.params) out += " " + p;
    return out;
}
