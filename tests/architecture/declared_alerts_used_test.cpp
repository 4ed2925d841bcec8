// Every alert the table declares is shown by the module: a line of src/foundation/AlertTable.hpp that no code of
// src/ names (`alerts::<Name>`, outside comments) is words no user can meet, and a test of them checks nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace declared_alerts_used_test {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `code` with its comments and the insides of its string and character literals blanked (a "//" in a string stays
// a string).
std::string CodeOnly(const std::string& code) {
    std::string out;
    out.reserve(code.size());
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // A quote after a digit separates digits (1'000), it opens no literal.
        const bool separator = c == '\'' && i > 0 && std::isdigit(static_cast<unsigned char>(code[i - 1])) != 0;
        if ((c == '"' || c == '\'') && !separator) {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == '\\') ++i;
            out += c;
            out += c;
            continue;
        }
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            const size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? code.size() : end + 1;
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}

// The names the table declares, in its order.
std::vector<std::string> DeclaredNames(const std::string& table) {
    const std::regex line(R"re((?:^|\n)\s*(?:CODE|RESULT|TEXT)_ALERT\(\s*(\w+)\s*,)re");
    std::vector<std::string> names;
    const std::string code = CodeOnly(table);
    for (std::sregex_iterator m(code.begin(), code.end(), line), end; m != end; ++m) names.push_back((*m)[1]);
    return names;
}

// The alerts the code names (`alerts::<Name>`), the table and the makers of its values left out.
std::set<std::string> NamedAlerts(const std::string& code) {
    const std::regex use(R"re(\balerts::(\w+))re");
    std::set<std::string> names;
    const std::string bare = CodeOnly(code);
    for (std::sregex_iterator m(bare.begin(), bare.end(), use), end; m != end; ++m) names.insert((*m)[1]);
    return names;
}

TEST(DeclaredAlertsUsed, EveryDeclaredAlertIsShownByTheModule) {
    const fs::path src = fs::path(LODRAVIX_SOURCE_DIR) / "src";
    const std::vector<std::string> declared = DeclaredNames(ReadFile(src / "foundation" / "AlertTable.hpp"));
    ASSERT_GT(declared.size(), 30u);
    std::set<std::string> named;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        const std::string stem = e.path().stem().string();
        if ((ext != ".cpp" && ext != ".hpp") || stem == "AlertTable" || stem == "DeclaredAlert") continue;
        const std::set<std::string> here = NamedAlerts(ReadFile(e.path()));
        named.insert(here.begin(), here.end());
    }
    std::string unused;
    for (const std::string& name : declared)
        if (named.count(name) == 0) unused += " " + name;
    EXPECT_EQ(unused, "") << "declared in src/foundation/AlertTable.hpp and shown nowhere in src/";
}

// The scan itself: a name in a comment, or in a string, is no use; one in code is, however it is spaced.
TEST(DeclaredAlertsUsed, OnlyCodeNamesAnAlert) {
    const std::string code = "// ShowAlert(alerts::InComment());\n"
                             "/* alerts::InBlock() */ const char* s = \"alerts::InString // not a comment\";\n"
                             "ShowAlert(alerts::Shown(name)); int n = 1'000; return alerts::Returned;\n";
    EXPECT_EQ(NamedAlerts(code), (std::set<std::string>{"Returned", "Shown"}));
    const std::string table = "// CODE_ALERT(Commented, Error, 1, NoText, ())\n"
                              "CODE_ALERT(First, Error, ErrModifying, NoText, ())\n"
                              "  TEXT_ALERT(Second, Warning, NoText, NoText, NoText, (Name))\n"
                              "RESULT_ALERT(Third, Error, NoText, (Code))  // alerts::Fourth\n";
    EXPECT_EQ(DeclaredNames(table), (std::vector<std::string>{"First", "Second", "Third"}));
}

}  // namespace declared_alerts_used_test
