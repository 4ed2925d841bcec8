/*
 * Turns script text into commands. Each line is split into tokens, matched against the forms built
 * from their slot patterns, checked against the element names and dialog numbers known so far, and
 * stored with its arguments. Forms are indexed by their first literal word, and forms that open
 * with a slot are tried for every line. When no form fits, the one that matched the most tokens
 * gives the error, together with the closest forms or the command words a few edits away. Usage
 * and WordsUsage list the forms in registration order and the word lists by kind.
 */
#include "script/ScriptLanguage.hpp"

#include "TextFields.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

// --- words and numbers ---------------------------------------------------------------------------------------

bool TokenizeScriptLine(const std::string& line, std::vector<ScriptToken>* tokens, std::string* error) {
    tokens->clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        // '\r' counts as a blank, so CRLF line ends leave no stray character.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // '#' starts a comment only where a token would begin; inside a word or quoted text it is
        // kept.
        if (c == '#') break;
        ScriptToken tok;
        if (c == '"') {
            tok.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    tok.text += d;
                    continue;
                }
                // A backslash at the end of the line leaves the quote unclosed, which is reported
                // below.
                if (i >= n) break;
                const char e = line[i++];
                switch (e) {
                    case 'n': tok.text += '\n'; break;
                    case 'r': tok.text += '\r'; break;
                    case 't': tok.text += '\t'; break;
                    case '\\': tok.text += '\\'; break;
                    case '"': tok.text += '"'; break;
                    default: *error = std::string("unknown escape \\") + e + " in quoted text"; return false;
                }
            }
            if (!closed) {
                *error = "quoted text is not closed";
                return false;
            }
            // A closing quote must be followed by a blank or the line's end, so "a"b is refused
            // rather than read as two tokens.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                *error = "a blank must follow quoted text";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                // A quote may not appear inside an unquoted word, so ab"c fails.
                if (line[i] == '"') {
                    *error = "a quote inside a word";
                    return false;
                }
                tok.text += line[i++];
            }
        }
        tokens->push_back(std::move(tok));
    }
    return true;
}

bool ParseScriptInt(const std::string& text, int64_t* value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    int base = 10;
    // "0x" or "0X" after the optional minus switches to hexadecimal, so "-0x10" gives -16.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A bare "-" or "0x" has no digits and fails.
    if (i >= text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // The check below runs after every digit. The value before a step is therefore at most
        // 0xFFFFFFFF, and times 16 plus 15 it cannot wrap a uint64.
        v = v * uint64_t(base) + uint64_t(d);
        if (v > 0xFFFFFFFFull) return false;
    }
    if (negative) {
        // The range is -2147483648 to 4294967295: "-0x80000000" passes and "-0x80000001" fails.
        if (v > 0x80000000ull) return false;
        *value = -int64_t(v);
    } else {
        *value = int64_t(v);
    }
    return true;
}

bool ParseScriptReal(const std::string& text, double* value) {
    // A leading blank is refused here because strtod would skip it.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // Trailing characters fail the end check. isfinite refuses "inf", "nan" and values that
    // overflow to infinity.
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

namespace {
// "x,y" or "x,y,z".
bool ParseScriptPoint(const std::string& word) {
    // Splitting on every comma keeps empty pieces, so "1,,2" and "1,2," fail on an empty number.
    std::vector<std::string> parts(1);
    for (const char c : word) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    double v = 0.0;
    for (const std::string& p : parts)
        if (!ParseScriptReal(p, &v)) return false;
    return parts.size() == 2 || parts.size() == 3;
}

// Edits that turn one word into the other (letters added, removed or replaced).
size_t EditDistance(const std::string& a, const std::string& b) {
    // Only one row of the table is kept, and `diagonal` holds the previous row's value at j-1
    // before it is overwritten. "cat" to "cut" gives 1, and "ab" to "ba" gives 2.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Whether at most `limit` edits turn one word into the other. Only the band of `limit` letters either side of the
// diagonal can stay within it, and a row past it ends the walk: a suggestion looks at every command word for every
// unknown one, so the full table of two long words is not made.
bool WithinEdits(const std::string& a, const std::string& b, size_t limit) {
    const size_t n = a.size(), m = b.size();
    // When the lengths alone differ by more than the limit, more edits are already needed.
    if ((n > m ? n - m : m - n) > limit) return false;
    const size_t far = limit + 1;  // any cost past the limit
    std::vector<size_t> row(m + 1, far);
    // Row 0 is filled only up to the limit, and cells past it stay at `far`.
    for (size_t j = 0; j <= std::min(m, limit); ++j) row[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        // Only columns within `limit` of the diagonal are computed: for limit 2 and i = 5, columns
        // 3 to 7.
        const size_t from = i > limit ? i - limit : 1, to = std::min(m, i + limit);
        size_t diagonal = row[from - 1];
        // The left edge of the band holds the true column-0 cost while the band touches column 0.
        // Otherwise it holds `far`, so no path enters from outside the band.
        row[from - 1] = from == 1 && i <= limit ? i : far;
        size_t best = row[from - 1];
        for (size_t j = from; j <= to; ++j) {
            const size_t above = row[j];
            size_t cost = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            if (above + 1 < cost) cost = above + 1;
            if (row[j - 1] + 1 < cost) cost = row[j - 1] + 1;
            // Costs are capped at `far`, so values outside the band never grow.
            row[j] = cost < far ? cost : far;
            diagonal = above;
            if (row[j] < best) best = row[j];
        }
        // The next row's band reaches one column further right, and this makes it read `far` as
        // the value above that column.
        if (to < m) row[to + 1] = far;
        // When every cell of this row is past the limit, no later row can come back within it.
        if (best > limit) return false;
    }
    return row[m] <= limit;
}
}  // namespace

bool ParseScriptDialogRef(const std::string& text, int16_t* dialog, int16_t* tabItem, int16_t* page) {
    std::vector<int16_t> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        int64_t v = 0;
        // substr with npos takes the rest of the text. Each part must be 1 to 32767, so "0", ""
        // and "5//2" fail.
        if (!ParseScriptInt(text.substr(start, slash - start), &v) || v < 1 || v > 32767) return false;
        parts.push_back(int16_t(v));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Two parts such as "5/3" are refused. "100/2/1" gives dialog 100, tab item 2 and page 1.
    if (parts.size() != 1 && parts.size() != 3) return false;
    *dialog = parts[0];
    *tabItem = parts.size() == 3 ? parts[1] : 0;
    *page = parts.size() == 3 ? parts[2] : 0;
    return true;
}

const std::string& ScriptArgs::Text(const std::string& name) const {
    // A missing name returns a reference to a function-local static empty string, which outlives
    // every caller.
    static const std::string empty;
    const auto it = values_.find(name);
    return it != values_.end() ? it->second : empty;
}

int32_t ScriptArgs::Int(const std::string& name) const {
    const auto it = numbers_.find(name);
    // The value is truncated to 32 bits, so an argument written 0xFFFFFFFF reads as -1 here, while
    // Number keeps 4294967295.
    return it != numbers_.end() ? int32_t(uint32_t(uint64_t(it->second))) : 0;
}

int64_t ScriptArgs::Number(const std::string& name) const {
    const auto it = numbers_.find(name);
    return it != numbers_.end() ? it->second : 0;
}

// --- patterns ------------------------------------------------------------------------------------------------

void ScriptLanguage::AddWords(const std::string& kind, const std::string& what, std::vector<std::string> shown,
                              std::function<bool(const std::string&)> accepts) {
    // A later list of the same kind replaces the earlier one. CheckNames reads the list stored at
    // check time.
    words_[kind] = WordList{what, std::move(shown), std::move(accepts)};
}

void ScriptLanguage::Add(const std::string& pattern, bool isCheck, ScriptHandler handler, const std::string& help) {
    Form form;
    form.pattern = pattern;
    form.isCheck = isCheck;
    form.handler = std::move(handler);
    form.help = help;
    std::istringstream in(pattern);
    std::string word;
    while (in >> word) {
        Slot slot;
        // '[...]' marks an optional slot. The brackets are stripped before the '<...>' test, so
        // "[<x:int>]" is an optional int slot.
        if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
            slot.optional = true;
            word = word.substr(1, word.size() - 2);
        }
        if (word.size() > 2 && word.front() == '<' && word.back() == '>') {
            slot.literal = false;
            const std::string inner = word.substr(1, word.size() - 2);
            const size_t colon = inner.find(':');
            slot.text = inner.substr(0, colon);
            // With no ':' the kind is text, so "<name>" is a text slot called name.
            const std::string kind = colon == std::string::npos ? "text" : inner.substr(colon + 1);
            static const std::map<std::string, Slot::Kind> kNamedKinds = {{"int", Slot::Int},
                                                                          {"number", Slot::Number},
                                                                          {"point", Slot::Point},
                                                                          {"points", Slot::Points},
                                                                          {"text", Slot::Text},
                                                                          {"dialog", Slot::Dialog},
                                                                          {"element", Slot::Element},
                                                                          {"new-element", Slot::NewElement},
                                                                          {"element-text", Slot::ElementText}};
            const auto named = kNamedKinds.find(kind);
            if (named != kNamedKinds.end()) {
                slot.kind = named->second;
            } else if (words_.count(kind) != 0) {
                slot.kind = Slot::Words;
                slot.choices = {kind};
            } else {
                // Anything else is a '|'-separated set of literal choices, split with getline.
                slot.kind = Slot::Choice;
                std::string choice;
                std::istringstream cs(kind);
                while (std::getline(cs, choice, '|')) slot.choices.push_back(choice);
            }
        } else {
            slot.text = word;
        }
        form.slots.push_back(slot);
    }
    const size_t index = forms_.size();
    // Forms that open with a literal are indexed under that word. commandWords_ records each such
    // word once, in first-added order, for suggestions.
    if (!form.slots.empty() && form.slots[0].literal) {
        const std::string& command = form.slots[0].text;
        std::vector<size_t>& forms = byCommand_[command];
        if (forms.empty()) commandWords_.push_back(command);
        forms.push_back(index);
    } else {
        // Forms that open with a slot go to open_, and they are candidates for every line.
        open_.push_back(index);
    }
    forms_.push_back(std::move(form));
}

std::vector<size_t> ScriptLanguage::FormsFor(const ScriptToken& first) const {
    // A quoted first token never selects forms by command word.
    const auto it = first.quoted ? byCommand_.end() : byCommand_.find(first.text);
    if (it == byCommand_.end()) return open_;
    std::vector<size_t> forms;
    forms.reserve(it->second.size() + open_.size());
    // Both lists hold ascending form indices, so the merge keeps registration order, and that
    // order decides which form wins when several fit.
    std::merge(it->second.begin(), it->second.end(), open_.begin(), open_.end(), std::back_inserter(forms));
    return forms;
}

namespace {
// Matches tokens against a form; `matched` counts the leading tokens that fit, and `why` (when given) says why
// the form does not fit: its texts cost more than the match, so they are made only when asked for; so are the
// arguments (`args` may be null), which most forms tried do not fit.
bool MatchForm(const ScriptLanguage::Form& form, const std::vector<ScriptToken>& tokens, ScriptArgs* args,
               size_t* matched, std::string* why) {
    using Slot = ScriptLanguage::Slot;
    *matched = 0;
    for (size_t i = 0; i < form.slots.size(); ++i) {
        const Slot& slot = form.slots[i];
        // Running out of tokens is allowed at an optional slot. The break then also ends the check
        // of every slot after it.
        if (i >= tokens.size()) {
            if (slot.optional) break;
            if (why != nullptr) *why = slot.literal ? "missing '" + slot.text + "'" : "missing <" + slot.text + ">";
            return false;
        }
        const ScriptToken& tok = tokens[i];
        if (slot.literal) {
            // A quoted token never matches a literal, so a quoted command word is not the command.
            if (tok.quoted || tok.text != slot.text) {
                if (why != nullptr) *why = "expected '" + slot.text + "' instead of '" + tok.text + "'";
                return false;
            }
        } else if (slot.kind == Slot::Int) {
            int64_t v = 0;
            if (!ParseScriptInt(tok.text, &v)) {
                if (why != nullptr)
                    *why = "'" + tok.text + "' is not a number (<" + slot.text + ">: decimal or 0x hexadecimal, " +
                        "-2147483648 to 0xFFFFFFFF)";
                return false;
            }
            // Int slots store both the written text and the parsed value. The other kinds store 0
            // as the number.
            if (args != nullptr) args->Set(slot.text, tok.text, v);
        } else if (slot.kind == Slot::Number) {
            double v = 0.0;
            if (!ParseScriptReal(tok.text, &v)) {
                if (why != nullptr)
                    *why = "'" + tok.text + "' is not a number (<" + slot.text +
                        ">: a decimal number such as 2.5 or -300)";
                return false;
            }
            if (args != nullptr) args->Set(slot.text, tok.text, 0);
        } else if (slot.kind == Slot::Point || slot.kind == Slot::Points) {
            std::istringstream words(tok.text);
            std::string word;
            size_t count = 0;
            // A Points token is one quoted text holding points separated by blanks. A Point token
            // must hold exactly one.
            while (words >> word) {
                ++count;
                if (slot.kind == Slot::Point && count > 1) {
                    if (why != nullptr)
                        *why = "'" + tok.text + "' holds more than one point (<" + slot.text + ">: one x,y or x,y,z)";
                    return false;
                }
                if (!ParseScriptPoint(word)) {
                    if (why != nullptr)
                        *why = "'" + word + "' is not a point (<" + slot.text +
                            ">: x,y or x,y,z, numbers without blanks" +
                            (slot.kind == Slot::Points ? ", points separated by blanks in one quoted text)" : ")");
                    return false;
                }
            }
            if (count == 0) {
                if (why != nullptr) *why = "<" + slot.text + "> holds no point";
                return false;
            }
            if (args != nullptr) args->Set(slot.text, tok.text, 0);
        } else if (slot.kind == Slot::Dialog) {
            int16_t dialog = 0, tab = 0, page = 0;
            int64_t number = 0;
            // A whole number outside the dialogs' range is a dialog the names check refuses, with the nearest.
            if (!tok.quoted && !ParseScriptDialogRef(tok.text, &dialog, &tab, &page) &&
                ParseScriptInt(tok.text, &number)) {
                // The parsed number becomes the slot's value, so for 40000 or 0 the later check
                // sees the number itself.
                if (args != nullptr) args->Set(slot.text, tok.text, number);
                *matched = i + 1;
                // continue skips the `matched` update at the end of the loop, which is why
                // `matched` is set just above.
                continue;
            }
            if (tok.quoted || !ParseScriptDialogRef(tok.text, &dialog, &tab, &page)) {
                if (why != nullptr)
                    *why = "'" + tok.text + "' is not a number or a tab page (<" + slot.text +
                        ">: a dialog id, or dialog/tab control/page, each 1 to 32767)";
                return false;
            }
            // For a tab page only the dialog id is stored as the number, and the text keeps the
            // tab and page.
            if (args != nullptr) args->Set(slot.text, tok.text, dialog);
        } else if (slot.kind == Slot::Choice) {
            bool ok = false;
            // Quoted tokens never match a choice.
            for (const std::string& c : slot.choices) ok = ok || (!tok.quoted && c == tok.text);
            if (!ok) {
                std::string list;
                for (const std::string& c : slot.choices) list += (list.empty() ? "" : "|") + c;
                if (why != nullptr) *why = "'" + tok.text + "' is not one of " + list;
                return false;
            }
            if (args != nullptr) args->Set(slot.text, tok.text, 0);
        } else {
            // Text, word-list and element slots take any token here. Word lists and element names
            // are checked afterwards in CheckNames.
            if (args != nullptr) args->Set(slot.text, tok.text, 0);
        }
        *matched = i + 1;
    }
    // Tokens left over after all slots fail the match, and `matched` then counts every slot.
    if (tokens.size() > form.slots.size()) {
        if (why != nullptr) *why = "unexpected '" + tokens[form.slots.size()].text + "'";
        return false;
    }
    return true;
}
}  // namespace

std::string ScriptLanguage::ClosestForms(const std::vector<ScriptToken>& tokens, size_t matched) const {
    // The forms that go as far as the line did before it went wrong; when there are many, those whose next word
    // is a letter or two from the line's.
    std::vector<const Form*> reach, near;
    // Only the forms of the line's first word (and those starting with a slot) match a word or more of it.
    for (const size_t s : FormsFor(tokens[0])) {
        const Form& fm = forms_[s];
        size_t m = 0;
        // Each form is matched again without arguments or reasons, only to find those that stop at
        // the same token.
        MatchForm(fm, tokens, nullptr, &m, nullptr);
        if (m != matched) continue;
        reach.push_back(&fm);
        // A form is near when its next literal is within two edits of the line's token, such as
        // "chnge" for "change".
        if (matched < fm.slots.size() && matched < tokens.size() && fm.slots[matched].literal &&
            WithinEdits(fm.slots[matched].text, tokens[matched].text, 2))
            near.push_back(&fm);
    }
    const size_t kMany = 6;
    // Up to six reaching forms are all shown. Beyond that the near ones replace them, unless none
    // is near.
    const std::vector<const Form*>& shown = reach.size() <= kMany || near.empty() ? reach : near;
    // Parse calls this only with `matched` above 0, so tokens[matched - 1] exists when the next
    // words are listed.
    if (shown.size() > kMany) {
        std::vector<std::string> next;
        for (const Form* f : shown)
            if (matched < f->slots.size() && f->slots[matched].literal &&
                std::find(next.begin(), next.end(), f->slots[matched].text) == next.end())
                next.push_back(f->slots[matched].text);
        std::string words;
        for (const std::string& w : next) words += (words.empty() ? "" : ", ") + w;
        // When no shown form has a literal next word, the full patterns are listed below instead.
        if (!words.empty()) return "; the word after '" + tokens[matched - 1].text + "' is one of: " + words;
    }
    std::string forms;
    for (const Form* f : shown) forms += "\n    " + f->pattern;
    return std::string("; the closest form") + (shown.size() > 1 ? "s are:" : " is:") + forms;
}

// The names of `known` nearest to `word` (fewest edits, at most three, none much further than the nearest):
// "is 'a'" or "are 'a', 'b'".
std::string NearestNames(const std::string& word, const std::vector<std::string>& known) {
    std::vector<std::pair<size_t, std::string>> ranked;
    ranked.reserve(known.size());
    for (const std::string& k : known) ranked.emplace_back(EditDistance(word, k), k);
    // stable_sort keeps the given order among names at equal distance.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    size_t shown = 0;
    // At most three names are shown, each at most one edit further than the nearest. Distances 1,
    // 2, 2, 4 show three names, and 1, 3 shows one.
    for (; shown < ranked.size() && shown < 3 && ranked[shown].first <= ranked[0].first + 1; ++shown)
        out += (shown == 0 ? "'" : ", '") + ranked[shown].second + "'";
    return (shown > 1 ? "are " : "is ") + out;
}

namespace {

// The dialog numbers of `known` nearest to `id`, in ascending order: "are 32570, 32571, 32575".
std::string NearestDialogs(int64_t id, const std::set<int32_t>& known) {
    std::vector<int32_t> ranked(known.begin(), known.end());
    // The numbers are ranked by distance to `id`, and the three nearest are put back in ascending
    // order. For 32572 among 32570, 32571, 32575 and 32580, the result is 32570, 32571, 32575.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [id](int32_t a, int32_t b) { return std::llabs(a - id) < std::llabs(b - id); });
    ranked.resize(std::min<size_t>(ranked.size(), 3));
    std::sort(ranked.begin(), ranked.end());
    std::string out;
    for (int32_t n : ranked) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return (ranked.size() > 1 ? "are " : "is ") + out;
}

// A dialog slot's number: one of `known` (any from 1 to 32767 while none is known); false with why.
bool CheckDialogNumber(int64_t id, const std::string& where, const std::set<int32_t>& known, std::string* why) {
    // 0 and 40000 fail as out of range. 500 fails only when dialogs are known and 500 is not one
    // of them.
    if (id >= 1 && id <= 32767 && (known.empty() || known.count(int32_t(id)) != 0)) return true;
    *why = (id >= 1 && id <= 32767 ? "the module has no dialog " + std::to_string(id)
                                   : std::to_string(id) + " is no dialog number (1 to 32767)") +
        " (" + where + ")" + (known.empty() ? "" : "; the nearest of its dialogs " + NearestDialogs(id, known));
    return false;
}

// The names in "{X}" of an element-text.
std::vector<std::string> BracedNames(const std::string& text) {
    std::vector<std::string> names;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        // An unclosed '{' ends the scan. Braces are not balanced, so "{a{b}" yields "a{b".
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        names.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return names;
}
}  // namespace

bool ScriptLanguage::CheckNames(const Form& form, const ScriptArgs& args, const Known& known, std::string* why) const {
    const std::set<std::string>& named = known.names;
    for (const Slot& slot : form.slots) {
        // Only slots that received a value are checked, so optional slots left out are skipped.
        if (slot.literal || !args.Has(slot.text)) continue;
        const std::string& word = args.Text(slot.text);
        const std::string where = "<" + slot.text + "> of '" + form.pattern + "'";
        // Only a slot named "dialog" of dialog or int kind is checked against the dialogs. Number
        // gives the full value, so a large int is not wrapped before the range test.
        if (slot.text == "dialog" && (slot.kind == Slot::Dialog || slot.kind == Slot::Int)) {
            if (!CheckDialogNumber(args.Number(slot.text), where, known.dialogs, why)) return false;
            continue;
        }
        if (slot.kind == Slot::Words) {
            // at() relies on the kind having been registered when the form was added, since only
            // then was the slot made a Words slot.
            const WordList& list = words_.at(slot.choices[0]);
            if (std::find(list.shown.begin(), list.shown.end(), word) != list.shown.end() ||
                (list.accepts && list.accepts(word)))
                continue;
            *why =
                "'" + word + "' is no " + list.what + " (" + where + "); the closest " + NearestNames(word, list.shown);
            return false;
        }
        std::vector<std::string> names;
        // An element slot must be one known name, and an element-text must have every braced name
        // known. New-element slots are not checked here.
        if (slot.kind == Slot::Element) names = {word};
        if (slot.kind == Slot::ElementText) names = BracedNames(word);
        for (const std::string& name : names) {
            if (named.count(name) != 0) continue;
            *why = "no line before names an element '" + name + "' (" + where + ")" +
                (named.empty()
                     ? "; none names any element"
                     : "; the closest " + NearestNames(name, std::vector<std::string>(named.begin(), named.end())));
            return false;
        }
    }
    return true;
}

bool ScriptLanguage::Parse(const std::string& text, std::vector<ScriptCommand>* commands,
                           std::vector<std::string>* errors, const std::set<std::string>& namedBefore,
                           const std::set<int32_t>& dialogs) const {
    commands->clear();
    // The names start with those known before this text and grow as lines with new-element slots
    // are accepted, so a name is usable only on later lines.
    Known known{namedBefore, dialogs};
    std::set<std::string>& named = known.names;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // lineNo counts every text line, blank and comment lines included, so it matches the script's
    // own lines.
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<ScriptToken> tokens;
        std::string why;
        // A tokenizing error skips only this line, and parsing goes on so that all errors are
        // collected.
        if (!TokenizeScriptLine(line, &tokens, &why)) {
            errors->push_back("line " + std::to_string(lineNo) + ": " + why);
            continue;
        }
        if (tokens.empty()) continue;
        size_t bestMatched = 0;
        std::string bestWhy, nameWhy;
        bool bestLiteral = false;
        bool done = false;
        // A form whose first word is another fails at it and tells nothing (it matched nothing): not tried.
        const std::vector<size_t> candidates = FormsFor(tokens[0]);
        for (size_t c = 0; c < candidates.size() && !done; ++c) {
            const size_t s = candidates[c];
            ScriptArgs args;
            size_t matched = 0;
            std::string w;
            // The texts of why a form fails are made only for the one that goes farthest, asked again below.
            if (MatchForm(forms_[s], tokens, nullptr, &matched, nullptr)) {
                MatchForm(forms_[s], tokens, &args, &matched, nullptr);
                // A line that fits a form but names what is not there may still fit a later form.
                if (!CheckNames(forms_[s], args, known, &w)) {
                    // Only the first name error is kept, and it is reported only when no later
                    // form fits.
                    if (nameWhy.empty()) nameWhy = w;
                    continue;
                }
                // New names are recorded only once the whole line is accepted.
                for (const Slot& slot : forms_[s].slots)
                    if (!slot.literal && slot.kind == Slot::NewElement && args.Has(slot.text))
                        named.insert(args.Text(slot.text));
                ScriptCommand cmd;
                cmd.line = lineNo;
                cmd.source = line;
                // Trailing blanks and '\r' are trimmed from the source kept for messages.
                while (!cmd.source.empty() && (cmd.source.back() == '\r' || cmd.source.back() == ' '))
                    cmd.source.pop_back();
                cmd.form = s;
                cmd.args = std::move(args);
                commands->push_back(std::move(cmd));
                done = true;
            } else {
                // A bad argument tells more than a word that belongs to another form.
                const bool literal = matched < forms_[s].slots.size() && forms_[s].slots[matched].literal;
                // On a tie, a form that failed at an argument replaces one that failed at a
                // literal, because a bad argument tells more.
                if (matched > bestMatched || (matched == bestMatched && bestLiteral && !literal)) {
                    // The reason is built only for a new best, which saves making texts for every
                    // failed form.
                    MatchForm(forms_[s], tokens, nullptr, &matched, &w);
                    bestMatched = matched;
                    bestWhy = w;
                    bestLiteral = literal;
                }
            }
        }
        if (done) continue;
        // A name error comes first, because some form did fit the words.
        if (!nameWhy.empty()) {
            errors->push_back("line " + std::to_string(lineNo) + ": " + nameWhy);
            continue;
        }
        // When the best form stopped at a literal and tokens remain, the reason names the token
        // that does not follow the words before it.
        if (bestMatched > 0 && bestLiteral && bestMatched < tokens.size()) {
            std::string before;
            for (size_t i = 0; i < bestMatched; ++i) before += (i == 0 ? "" : " ") + tokens[i].text;
            bestWhy = "'" + tokens[bestMatched].text + "' does not follow '" + before + "'";
        }
        if (bestMatched == 0) {
            // A mistyped command word: the words a letter or two away.
            std::string near;
            // The edit allowance grows with the command word: words of up to 5 letters allow one
            // edit, and words of 6 or more allow two.
            for (const std::string& word : commandWords_)
                if (!tokens[0].quoted &&
                    WithinEdits(word, tokens[0].text, std::max<size_t>(1, std::min<size_t>(2, word.size() / 3))))
                    near += (near.empty() ? "" : ", ") + ("'" + word + "'");
            errors->push_back("line " + std::to_string(lineNo) + ": unknown command '" + tokens[0].text + "'" +
                              (near.empty() ? "" : "; did you mean " + near + "?"));
        } else {
            errors->push_back("line " + std::to_string(lineNo) + ": " + bestWhy + ClosestForms(tokens, bestMatched));
        }
    }
    // `errors` is not cleared, so entries already in it before the call also make this false.
    return errors->empty();
}

std::string ScriptLanguage::Usage() const {
    std::string out;
    // Forms appear in registration order, with any help indented under its pattern.
    for (const Form& s : forms_) out += "  " + s.pattern + (s.help.empty() ? "" : "\n      " + s.help) + "\n";
    return out;
}

std::string ScriptLanguage::WordsUsage() const {
    std::string out;
    for (const auto& [kind, list] : words_) {
        std::string line = "<...:" + kind + ">: one of the " + list.what + " words";
        for (size_t i = 0; i < list.shown.size(); ++i) {
            // Each word is written as a quoted token through WrittenScriptToken, with a comma
            // after all but the last.
            const std::string word =
                " " + WrittenScriptToken({list.shown[i], true}) + (i + 1 < list.shown.size() ? "," : "");
            // A line is wrapped before it passes 110 characters, and the wrapped line starts with
            // the word's leading blank.
            if (line.size() + word.size() > 110) {
                out += line + "\n";
                line.clear();
            }
            line += word;
        }
        out += line + "\n";
    }
    return out;
}

std::string WrittenScriptToken(const ScriptToken& token) {
    // Unquoted tokens are written as they are, and quoted ones go through QuotedText.
    if (!token.quoted) return token.text;
    return QuotedText(token.text);
}
