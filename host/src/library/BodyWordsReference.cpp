/*
 * Writes the help text for body words: an introduction, then for each row of BodyWordRows its line
 * form (`body word <name:rows> ...`, with the marks taken from BodyWordParams), followed by the
 * row's description wrapped to 100 columns under a four-blank indent.
 */
#include "library/BodyWordsReference.hpp"

#include "library/LibraryBody.hpp"

#include <sstream>
#include <string>

namespace {

constexpr size_t Width = 100;
constexpr const char* Indent = "    ";

// `text` in lines of at most Width columns (a longer word stands alone), each after the indent.
void WriteWrapped(std::ostream& out, const std::string& text) {
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        // The 4 is the indent's width. A line of 90 characters takes a 6-character word only if 4
        // + 90 + 1 + 6 is at most 100; here it is 101, so the line is written first. A word wider
        // than the limit goes on a line of its own.
        if (!line.empty() && 4 + line.size() + 1 + word.size() > Width) {
            out << Indent << line << "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out << Indent << line << "\n";
}

}  // namespace

void WriteBodyWordsReference(std::ostream& out) {
    out << "Body words: a library part's `body <word> <parameter> ...` lines, after its parameters, name the\n"
        << "parameters (by the part's own names, in the order below) that carry the shape of the solids the host\n"
        << "builds for it. A parameter shown as <name:rows> is an array, read row by row; <name:text> a text; any\n"
        << "other a number. An unknown word, a wrong count of names or a name that is no parameter of the part\n"
        << "refuses the line.\n";
    for (const BodyWordRow& row : BodyWordRows) {
        out << "\nbody " << row.word;
        for (const BodyWordParam& param : BodyWordParams(row))
            out << " <" << param.name
                << (param.shape == BodyParamShape::Rows       ? ":rows"
                        : param.shape == BodyParamShape::Text ? ":text"
                                                              : "")
                << ">";
        out << "\n";
        WriteWrapped(out, row.what);
    }
}
