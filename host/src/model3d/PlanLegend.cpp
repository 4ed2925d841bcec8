/*
 * Builds the legend band's SVG and holds the styles the picture shares with it: each kind's line
 * style, the cut and fill colours, the height ramp, and how volumes, heights and lengths are
 * written. PlanLegendSvg lays the band out from left to right: the height ramp, then the cut and
 * fill swatches, then the keys wrapping into rows. The scale bar is pinned to the band's right
 * end. The band's lowest edge comes back through `bottom`, so the caller can size the picture.
 */
#include "model3d/PlanLegend.hpp"

#include "library/LibraryPlan.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
// A length of 1, 2 or 5 times a power of ten, at most `most`.
double RoundLength(double most) {
    // A zero, negative, NaN or infinite span falls back to a 1 m bar.
    if (!(most > 0.0) || !std::isfinite(most)) return 1.0;
    // ten is the largest power of ten not above most. For most = 340, ten is 100; 500 is too long,
    // so 200 is chosen.
    const double ten = std::pow(10.0, std::floor(std::log10(most)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * ten <= most) return f * ten;
    return ten;
}

std::string HeightText(double z) {
    std::ostringstream s;
    // Six significant digits at 1000 or more, four below: 1234.56 prints as "1234.56 m", 12.3456
    // as "12.35 m".
    s.precision(std::abs(z) >= 1000.0 ? 6 : 4);
    s << z << " m";
    return s.str();
}

// A legend entry: its key text and the style the picture draws that kind with.
struct Key {
    const char* text;
    PlanKeyStyle style;
};
// In the order of PlanKey. Each line kind apart at a glance: the corridors black and dark grey, the railway's
// dash-dot, the walls brown, the terrain's break lines dash-dotted dark blue and its outline long-dashed green; a
// fill element gold, apart from the blue of earth fill.
constexpr Key kKeys[int(PlanKey::Count)] = {{"point", {"black", "", 1.0}},
                                            {"road", {"black", "", 2.5}},
                                            {"railway", {"rgb(60,60,60)", "10 3 2 3", 2.5}},
                                            {"sidewalk", {"slategray", "", 1.5}},
                                            {"bridge", {"navy", "", 2.5}},
                                            {"wall", {"rgb(120,60,20)", "", 2.0}},
                                            {"retaining wall", {"rgb(120,60,20)", "6 2", 2.0}},
                                            {"GIS object", {"teal", "", 1.2}},
                                            {"edge", {"black", "3 2", 2.0}},
                                            {"slope foot", {"darkorange", "4 3", 1.0}},
                                            {"daylight", {"orangered", "", 1.5}},
                                            {"outline", {"darkorchid", "", 2.0}},
                                            {"contour", {"sienna", "", 0.7}},
                                            {"polyline", {"dimgray", "", 1.5}},
                                            {"break line", {"midnightblue", "8 2 2 2", 1.5}},
                                            {"terrain outline", {"darkgreen", "12 4", 2.0}},
                                            {"fill element", {"goldenrod", "", 2.0}},
                                            {"line", {"crimson", "", 1.5}},
                                            {"object", {"darkorchid", "2 2", 1.0}}};
}  // namespace

// Indexes the table by the enum's number, so kKeys must stay in PlanKey's order.
PlanKeyStyle KeyStyle(PlanKey key) { return kKeys[int(key)].style; }

// The word's position in PlanWhatWords counts on from Road, so the second word maps to Railway;
// those words must follow Road to GisObject in the enum's order. A word not in the list gives
// Outline for an outline or Edge for a line.
PlanKey KeyOfWhat(const std::string& what, bool outline) {
    const std::vector<std::string>& words = PlanWhatWords();
    const auto at = std::find(words.begin(), words.end(), what);
    if (at == words.end()) return outline ? PlanKey::Outline : PlanKey::Edge;
    return PlanKey(int(PlanKey::Road) + int(at - words.begin()));
}

// Warm for ground taken, cool for ground added: neither is a height colour.
const char* CutColour() { return "rgb(214,69,46)"; }
const char* FillColour() { return "rgb(52,101,214)"; }

std::string VolumeText(double cubicMetres) {
    // NaN and infinity print as 0. The sign is dropped here and restored only if something is left
    // after rounding, so -0.4 prints as "0 m3".
    const double rounded = std::round(std::isfinite(cubicMetres) ? std::abs(cubicMetres) : 0.0);
    std::ostringstream digits;
    digits.setf(std::ios::fixed);
    digits.precision(0);
    digits << rounded;
    const std::string whole = digits.str();
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit followed by a multiple of three digits: in "1687455" that
        // is before positions 1 and 4, giving "1,687,455".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (cubicMetres < 0.0 && rounded > 0.0 ? "-" : "") + grouped + " m3";
}

std::string HeightColour(double t) {
    t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
    // Each channel runs linearly from (40,110,60) at 0 to (230,215,160) at 1; t = 0.5 gives
    // rgb(135,163,110).
    const int r = int(std::lround(40 + t * (230 - 40))), g = int(std::lround(110 + t * (215 - 110))),
              b = int(std::lround(60 + t * (160 - 60)));
    std::ostringstream s;
    s << "rgb(" << r << ',' << g << ',' << b << ')';
    return s.str();
}

std::string LengthText(double metres) {
    std::ostringstream s;
    // Six significant digits in the chosen unit: 1500 prints as "1.5 km", 0.05 as "5 cm".
    s.precision(6);
    if (metres >= 1000.0)
        s << metres / 1000.0 << " km";
    else if (metres >= 1.0)
        s << metres << " m";
    else
        s << metres * 100.0 << " cm";
    return s.str();
}

std::string PlanLegendSvg(const PlanLegend& legend, double left, double right, double top, double pixelsPerMetre,
                          double planMetres, double* bottom) {
    std::ostringstream svg;
    svg.precision(10);
    double x = left;
    svg << "<g class=\"legend\" font-family=\"sans-serif\" font-size=\"11\">\n";
    if (legend.heights) {
        // Eight 14-pixel swatches, each coloured at the middle of its eighth of the range, (i +
        // 0.5) / 8.
        const int steps = 8;
        for (int i = 0; i < steps; ++i)
            svg << "<rect x=\"" << x + i * 14.0 << "\" y=\"" << top << "\" width=\"14\" height=\"12\" fill=\""
                << HeightColour((i + 0.5) / steps) << "\"/>\n";
        svg << "<text x=\"" << x << "\" y=\"" << top + 26 << "\">" << HeightText(legend.zMin) << "</text>\n";
        svg << "<text x=\"" << x + steps * 14.0 << "\" y=\"" << top + 26 << "\" text-anchor=\"end\">"
            << HeightText(legend.zMax) << "</text>\n";
        // The ramp's 112 pixels plus a 16-pixel gap before what follows.
        x += steps * 14.0 + 16.0;
    }
    // The earthworks' shading with what they move, the final ground against the original.
    if (legend.earthworks) {
        for (const auto& [colour, text] : {std::make_pair(CutColour(), "cut " + VolumeText(legend.cutVolume)),
                                           std::make_pair(FillColour(), "fill " + VolumeText(legend.fillVolume))}) {
            svg << "<rect x=\"" << x << "\" y=\"" << top << "\" width=\"14\" height=\"12\" fill=\"" << colour
                << "\" fill-opacity=\"" << kEarthworkOpacity << "\"/>\n<text class=\"volume\" x=\"" << x + 18
                << "\" y=\"" << top + 10 << "\">" << text << "</text>\n";
            // The advance is the swatch, a 4-pixel gap, a text width estimated at 6.5 pixels per
            // character, and 8 pixels of space.
            x += 26.0 + 6.5 * double(text.size());
        }
    }
    // The scale bar takes the band's right end; the keys wrap into rows left of it.
    const double barLength = RoundLength(planMetres / 4.0);
    // The bar ends at `right` and sits 36 pixels below the band's top, so the keys must stop 16
    // pixels short of where it starts.
    const double barPx = barLength * pixelsPerMetre, barX = right - barPx, barY = top + 36;
    const double keysFrom = x, keysTo = barX - 16.0;
    double row = top;
    for (int k = 0; k < int(PlanKey::Count); ++k) {
        if (!legend.shown[k]) continue;
        std::string text = kKeys[k].text;
        if (PlanKey(k) == PlanKey::Contour && legend.contourInterval > 0.0)
            text += " every " + LengthText(legend.contourInterval);
        const double room = 30.0 + 6.5 * double(text.size());
        // A key that would pass keysTo starts a new row, unless it already starts one. A key wider
        // than the room is then still placed once instead of wrapping forever.
        if (x + room > keysTo && x > keysFrom) x = keysFrom, row += 18.0;
        // A point key is a dot; every other key is an 18-pixel stroke in its kind's colour and
        // dashes, always 2 pixels wide whatever the style's width.
        if (PlanKey(k) == PlanKey::Point)
            svg << "<circle cx=\"" << x + 9 << "\" cy=\"" << row + 6 << "\" r=\"2.5\" fill=\"black\"/>\n";
        else
            svg << "<line x1=\"" << x << "\" y1=\"" << row + 6 << "\" x2=\"" << x + 18 << "\" y2=\"" << row + 6
                << "\" stroke=\"" << kKeys[k].style.stroke << "\" stroke-width=\"2\""
                << (*kKeys[k].style.dash ? std::string(" stroke-dasharray=\"") + kKeys[k].style.dash + "\"" : "")
                << "/>\n";
        svg << "<text x=\"" << x + 22 << "\" y=\"" << row + 10 << "\">" << text << "</text>\n";
        x += room;
    }
    svg << "</g>\n";
    *bottom = std::max(row + 18.0, barY + 14.0);
    // The bar is drawn as a black half and a white half, labelled 0 at its left end and with its
    // length at its right end.
    svg << "<g class=\"scalebar\" font-family=\"sans-serif\" font-size=\"11\">\n<rect x=\"" << barX << "\" y=\"" << barY
        << "\" width=\"" << barPx / 2 << "\" height=\"5\" fill=\"black\"/>\n<rect x=\"" << barX + barPx / 2 << "\" y=\""
        << barY << "\" width=\"" << barPx / 2
        << "\" height=\"5\" fill=\"white\" stroke=\"black\" stroke-width=\"1\"/>\n<text x=\"" << barX << "\" y=\""
        << barY - 4 << "\">0</text>\n<text x=\"" << barX + barPx << "\" y=\"" << barY - 4 << "\" text-anchor=\"end\">"
        << LengthText(barLength) << "</text>\n</g>\n";
    return svg.str();
}
