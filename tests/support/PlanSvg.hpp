#pragma once
// What a plan picture (model3d/PlanPicture.hpp) drew, read back from its SVG text for the tests.
#include <regex>
#include <string>
#include <utility>
#include <vector>

// The points of each drawn shape of a class, in pixels, in drawing order.
inline std::vector<std::vector<std::pair<double, double>>> PlanSvgShapes(const std::string& svg,
                                                                         const std::string& cls) {
    std::vector<std::vector<std::pair<double, double>>> shapes;
    const std::regex shape("<poly(?:line|gon) class=\"" + cls + "\" points=\"([^\"]*)\"");
    const std::regex pair("([-0-9.e+]+),([-0-9.e+]+)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), shape); it != std::sregex_iterator(); ++it) {
        shapes.emplace_back();
        const std::string points = (*it)[1];
        for (auto p = std::sregex_iterator(points.begin(), points.end(), pair); p != std::sregex_iterator(); ++p)
            shapes.back().push_back({std::stod((*p)[1]), std::stod((*p)[2])});
    }
    return shapes;
}
