/*
 * Splits one SOSI line into tokens, each kept as a start and length over the line's narrow or wide
 * units, so the comparisons, At and Text read back through the stored SOSILine. Number and
 * SOSINumber share one parser that copies the sign, digits, separator and exponent into an ASCII
 * buffer for strtod. The free functions classify id, coordinate and unit lines.
 */
#include "sosi/SOSITokens.hpp"

#include <cstdlib>
#include <cstring>

SOSITokens::SOSITokens(const QV_String& text)
    : SOSITokens(SOSILine{nullptr, text.GetBuffer(), text.GetBuffer() != nullptr ? text.GetLength() : 0}) {}

SOSITokens::SOSITokens(const SOSILine& text) : line(text) {
    // n is 0 when the line has neither buffer, so such a line gives no tokens.
    const uint32_t n = line.narrow != nullptr || line.wide != nullptr ? line.length : 0;
    // The units read directly, not through GetAt: its bounds and kind tests per unit were most of a line's split.
    if (line.narrow != nullptr)
        Split(line.narrow, n);
    else if (line.wide != nullptr)
        Split(line.wide, n);
}

template <typename Unit>
void SOSITokens::Split(const Unit* units, uint32_t n) {
    uint32_t i = 0;
    while (i < n) {
        while (i < n && units[i] == Unit(' ')) ++i;
        const uint32_t start = i;
        while (i < n && units[i] != Unit(' ')) ++i;
        // Trailing spaces leave i == start, a piece with nothing in it, which is dropped: "A  B "
        // gives the ranges {0,1} and {3,1}.
        if (i == start) continue;
        if (count < InlineCount)
            inlineRanges[count] = Range{start, i - start};
        else
            more.push_back(Range{start, i - start});
        ++count;
    }
}

bool SOSITokens::Is(int32_t i, const char* ascii) const {
    // Comparing the length first makes the match exact, so "...ENHET" does not match a
    // "...ENHET-H" token.
    return Length(i) == std::strlen(ascii) && StartsWith(i, ascii);
}

bool SOSITokens::StartsWith(int32_t i, const char* ascii) const {
    const uint32_t n = uint32_t(std::strlen(ascii));
    if (Length(i) < n) return false;
    for (uint32_t k = 0; k < n; ++k)
        if (At(i, k) != GS::UniChar(uint8_t(ascii[k]))) return false;
    return true;
}

bool SOSITokens::EndsWith(int32_t i, const char* ascii) const {
    const uint32_t n = uint32_t(std::strlen(ascii));
    const uint32_t len = Length(i);
    if (len < n) return false;
    for (uint32_t k = 0; k < n; ++k)
        if (At(i, len - n + k) != GS::UniChar(uint8_t(ascii[k]))) return false;
    return true;
}

QV_String SOSITokens::Text(int32_t i, uint32_t from) const {
    if (from >= Length(i)) return QV_String();
    return line.Part(Get(i).start + from, Length(i) - from);
}

namespace {

// Parses units [p, end) as a number when `strict`: the whole range must be one.
template <typename Unit>
bool ParseUnits(const Unit* p, const Unit* end, bool strict, double& value) {
    // Digits past the 63rd unit are not copied; in strict mode the unread rest then makes the
    // parse fail.
    char buffer[64];
    size_t n = 0;
    while (!strict && p < end && *p == u' ') ++p;
    if (p < end && (*p == u'-' || *p == u'+')) buffer[n++] = char(*p++);
    bool digits = false, separator = false;
    while (p < end && n < sizeof(buffer) - 1) {
        const GS::UniChar c = GS::UniChar(*p);
        if (c >= u'0' && c <= u'9') {
            buffer[n++] = char(c);
            digits = true;
        } else if ((c == u'.' || c == u',') && !separator && p + 1 < end && p[1] >= u'0' && p[1] <= u'9') {
            buffer[n++] = '.';
            separator = true;
        } else {
            break;
        }
        ++p;
    }
    // An exponent (1e308, 2.5E-3) after the digits; without its digits the 'e' is not part of the number.
    if (digits && p < end && (*p == u'e' || *p == u'E')) {
        const Unit* q = p + 1;
        if (q < end && (*q == u'-' || *q == u'+')) ++q;
        // The exponent is copied only when everything left would still fit in the buffer with its
        // terminator.
        if (q < end && *q >= u'0' && *q <= u'9' && n + size_t(end - p) < sizeof(buffer)) {
            buffer[n++] = 'e';
            for (++p; p < end && (*p == u'-' || *p == u'+' || (*p >= u'0' && *p <= u'9')); ++p) {
                // A sign is accepted only right after the 'e', so "2e-3-1" stops before the second
                // minus.
                if ((*p == u'-' || *p == u'+') && buffer[n - 1] != 'e') break;
                buffer[n++] = char(*p);
            }
        }
    }
    buffer[n] = '\0';
    // Strict mode needs every unit read: "12a" fails, where the non-strict SOSINumber reads 12.
    if (!digits || (strict && p != end)) {
        value = 0.0;
        return false;
    }
    value = std::strtod(buffer, nullptr);
    return true;
}

}  // namespace

bool SOSITokens::Number(int32_t i, double& value) const {
    const uint32_t start = Get(i).start;
    if (line.narrow != nullptr) return ParseUnits(line.narrow + start, line.narrow + start + Length(i), true, value);
    return ParseUnits(line.wide + start, line.wide + start + Length(i), true, value);
}

double SOSINumber(const QV_String& text) {
    double value = 0.0;
    SOSINumber(text, value);
    return value;
}

bool SOSINumber(const QV_String& text, double& value) {
    value = 0.0;
    return text.GetBuffer() != nullptr &&
        ParseUnits(text.GetBuffer(), text.GetBuffer() + text.GetLength(), false, value);
}

long SOSIIdValue(const QV_String& id) {
    const GS::UniChar* p = id.GetBuffer();
    const uint32_t n = p != nullptr ? id.GetLength() : 0;
    uint32_t i = 0;
    while (i < n && p[i] == u' ') ++i;
    if (i < n && (p[i] == u'-' || p[i] == u'+')) ++i;
    long value = 0;
    for (; i < n && p[i] >= u'0' && p[i] <= u'9'; ++i) {
        // The sign was skipped above, so "-42" gives 42; digits stop being read once the value
        // passes 10^14.
        if (value > 100000000000000L) break;  // ids are far shorter; no overflow
        value = value * 10 + long(p[i] - u'0');
    }
    return value;
}

bool SOSIStartsWith(const SOSILine& text, const char* prefix) {
    const uint32_t n = uint32_t(std::strlen(prefix));
    if (text.length < n) return false;
    for (uint32_t k = 0; k < n; ++k)
        if (text.GetAt(k) != GS::UniChar(uint8_t(prefix[k]))) return false;
    return true;
}

int32_t SOSICoordinateLayout(const SOSILine& line) {
    if (line.GetLength() < 3 || !SOSIStartsWith(line, "..N")) return 0;
    // The keyword's last letter: H a height, D a depth, else plan only.
    auto layout = [](GS::UniChar last) { return last == u'H' ? 3 : last == u'D' ? 4 : 1; };
    // A line under 7 characters is a bare keyword whose layout comes from its last letter: "..NH"
    // gives 3, "..N" gives 1.
    if (line.GetLength() < 7) return layout(line.GetAt(line.GetLength() - 1));
    SOSITokens t(line);
    double v = 0.0;
    // A longer line counts only when its first token is shorter than 7 characters and two numbers
    // follow it: "..NH 100 200" gives 3, "..NH x 200" gives 0.
    if (t.Length(0) >= 7 || t.Count() < 3 || !t.Number(1, v) || !t.Number(2, v)) return 0;
    return layout(t.At(0, t.Length(0) - 1));
}

int32_t SOSIUnitKind(const SOSITokens& t) {
    if (t.Count() < 1) return -1;
    if (t.Is(0, "...ENHET")) return 0;
    if (t.Is(0, "...ENHET-H")) return 1;
    if (t.Is(0, "...ENHET-D")) return 2;
    return -1;
}
