// Every alert the table declares is shown by the module: a line of src/foundation/AlertTable.hpp that no code of
// src/ names (`alerts::<Name>`, outside comments) is words no user can meet, and a test of them checks nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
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

// The alerts of "Error while finding data." whose small text is the entry of a finding code (ErrorCode.hpp): a step
// shows one by handing its code back. Name -> the code's name.
std::map<std::string, std::string> FindingAlerts(const std::string& table) {
    const std::regex line(R"re(CODE_ALERT\(\s*(\w+)\s*,\s*\w+\s*,\s*ErrFindingData\s*,\s*ErrorEntry\(\s*(Err\w+))re");
    std::map<std::string, std::string> found;
    const std::string code = CodeOnly(table);
    for (std::sregex_iterator m(code.begin(), code.end(), line), end; m != end; ++m) found[(*m)[1]] = (*m)[2];
    return found;
}

// The names `code` uses that `pattern` matches, outside comments and literals.
std::set<std::string> NamesUsed(const std::string& code, const std::regex& pattern) {
    std::set<std::string> names;
    const std::string bare = CodeOnly(code);
    for (std::sregex_iterator m(bare.begin(), bare.end(), pattern), end; m != end; ++m) names.insert((*m)[1]);
    return names;
}

// The module's sources, the alerts' own table and makers left out: path -> text.
std::map<std::string, std::string> ModuleSources(const fs::path& src) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        const std::string stem = e.path().stem().string();
        if ((ext != ".cpp" && ext != ".hpp") || stem == "AlertTable" || stem == "DeclaredAlert" || stem == "ErrorCode")
            continue;
        files[fs::relative(e.path(), src).generic_string()] = ReadFile(e.path());
    }
    return files;
}

TEST(DeclaredAlertsUsed, EveryDeclaredAlertIsShownByTheModule) {
    const fs::path src = fs::path(LODRAVIX_SOURCE_DIR) / "src";
    const std::string table = ReadFile(src / "foundation" / "AlertTable.hpp");
    const std::vector<std::string> declared = DeclaredNames(table);
    ASSERT_GT(declared.size(), 30u);
    const std::map<std::string, std::string> byCode = FindingAlerts(table);
    ASSERT_GE(byCode.size(), 3u);
    std::set<std::string> named, codes;
    for (const auto& [path, text] : ModuleSources(src)) {
        const std::set<std::string> here = NamedAlerts(text);
        named.insert(here.begin(), here.end());
        const std::set<std::string> used = NamesUsed(text, std::regex(R"re(\b(Err\w+))re"));
        codes.insert(used.begin(), used.end());
    }
    std::string unused;
    for (const std::string& name : declared) {
        const auto code = byCode.find(name);
        if (named.count(name) == 0 && (code == byCode.end() || codes.count(code->second) == 0)) unused += " " + name;
    }
    EXPECT_EQ(unused, "") << "declared in src/foundation/AlertTable.hpp and shown nowhere in src/";
}

// "Error while finding data." never comes alone: a step hands back the finding code of what it could not find, so
// no code of src/ names ErrFindingData itself. The files below belong to work in progress elsewhere and still do.
TEST(DeclaredAlertsUsed, NoStepHandsBackFindingDataAlone) {
    const std::set<std::string> pending = {"earthworks/DiggingObjects.cpp", "earthworks/Obstacle.cpp",
                                           "fileio/TextExport.cpp"};
    std::string bare;
    for (const auto& [path, text] : ModuleSources(fs::path(LODRAVIX_SOURCE_DIR) / "src"))
        if (pending.count(path) == 0 && NamesUsed(text, std::regex(R"re(\b(ErrFindingData)\b)re")).size() > 0)
            bare += " " + path;
    EXPECT_EQ(bare, "") << "these hand back ErrFindingData without saying what could not be found";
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
