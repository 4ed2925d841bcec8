#pragma once
// Which solids the host builds for a placed library part from its own parameters, kept as data beside its
// parameters as its plan items are (library/README.md). The host knows no part by name: each line names the
// parameters that carry the shape.
//
// Description lines: `body <word> <parameter> ...`, each naming parameters given above it; the words, how many
// parameters each names, who builds it and what it builds are the rows of library/BodyWords.hpp
// (`standin-host --help-body-words` lists them).
// Heights the add-on writes into these (the rows' z, a block's level) are the terrain's as its 3D model gives
// them when the object is placed at `meshLevel`: they move with the object's level from there.
// Rows are in the object's own coordinates.
#include "library/BodyWords.hpp"

#include <cstddef>
#include <string>
#include <vector>

#define LODRAVIX_BODY_KIND(Name, word, params, family, builder, what) Name,
struct LibBodyItem {
    enum class Kind { LODRAVIX_BODY_WORDS(LODRAVIX_BODY_KIND) };
    Kind kind = Kind::Role;
    std::vector<std::string> params;  // the parameters named, in the line's order
};

// Reads what follows "body" on a description line. False with `why` for an unknown kind, a wrong count of names
// or a word that is not a parameter name.
bool ParseBodyItem(const std::string& text, LibBodyItem* item, std::string* why);
// The last of the lines of `kind` (a word that goes with a body: the body's builder finds it so), or null.
const LibBodyItem* BodyItemOf(const std::vector<LibBodyItem>& items, LibBodyItem::Kind kind);
// The words that follow "body" (what ParseBodyItem reads back).
std::string DescribeBodyItem(const LibBodyItem& item);

// A row of library/BodyWords.hpp as the parser and the words' reference read it: the word, the names a line gives
// and what it builds.
struct BodyWordRow {
    LibBodyItem::Kind kind;
    const char* word;
    const char* params;  // the names, separated by one blank
    const char* what;
};
#define LODRAVIX_BODY_ROW(Name, word, params, family, builder, what)                                                   \
    BodyWordRow{LibBodyItem::Kind::Name, word, params, what},
inline constexpr BodyWordRow BodyWordRows[] = {LODRAVIX_BODY_WORDS(LODRAVIX_BODY_ROW)};
// How many names a row's line gives.
constexpr size_t BodyWordNames(const BodyWordRow& row) {
    size_t n = row.params[0] != 0 ? 1 : 0;
    for (const char* p = row.params; *p != 0; ++p) n += *p == ' ' ? 1 : 0;
    return n;
}
// What the parameter a row names at a place must hold.
enum class BodyParamShape { Number, Rows, Text };
struct BodyWordParam {
    std::string name;
    BodyParamShape shape = BodyParamShape::Number;
};
// The row's parameters in order, their marks read.
std::vector<BodyWordParam> BodyWordParams(const BodyWordRow& row);
