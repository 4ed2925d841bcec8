#pragma once
// The reference of the words of a library part's `body` lines, for the parts' writers (`standin-host
// --help-body-words`): each row of library/BodyWords.hpp as a line writes it and what it builds.
#include <ostream>

void WriteBodyWordsReference(std::ostream& out);
