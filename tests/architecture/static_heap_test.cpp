// The module is loaded and unloaded many times in one host process: a static that holds a pointer to memory made
// with `new` on first use is never freed, and each load leaves one more behind (the sanitizer build's leak check
// sees it only once the module is gone). Statics own their memory (a container, a literal table) instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace static_heap_test {

namespace fs = std::filesystem;

TEST(StaticHeap, NoStaticOfTheModuleKeepsAPointerToMemoryItNeverFrees) {
    // "static const auto* names =\n    new std::vector<...>" and the like, over line breaks.
    const std::regex leaked(
        R"(\bstatic\s+(?:(?:const|constexpr|thread_local)\s+)*[\w:<>, ]+\*\s*(?:const\s+)?\w+\s*=\s*new\b)");
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(LODRAVIX_SOURCE_DIR) / "src")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        ++files;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), leaked), end; m != end; ++m)
            ADD_FAILURE() << e.path().generic_string() << ": " << m->str();
    }
    EXPECT_GT(files, 100u);
}

}  // namespace static_heap_test
