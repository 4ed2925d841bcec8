#pragma once
// A test that runs scripts of the stand-in host in-process, the one runner fixture of the script tests: Run answers
// whether every line and check of the script passed and keeps what the runner printed in `output` (with the host's
// log after it when `withHostLog`), the failed checks in `failures`.
#include "InProcessHost.hpp"
#include "script/ScriptRunner.hpp"

#include <sstream>
#include <string>

class ScriptRunFixture : public InProcessHostTest {
protected:
    bool Run(const std::string& text) {
        std::ostringstream out;
        ScriptRunner runner(*host, out);
        const bool ok = runner.RunText(text, "test");
        output = out.str() + (withHostLog ? log.str() : std::string());
        failures = runner.Failures();
        return ok;
    }
    bool RunFile(const std::string& path) {
        std::ostringstream out;
        ScriptRunner runner(*host, out);
        const bool ok = runner.RunFile(path);
        output = out.str();
        failures = runner.Failures();
        return ok;
    }
    bool Holds(const std::string& text) const { return output.find(text) != std::string::npos; }

    bool withHostLog = false;
    std::string output;
    int failures = 0;
};

// A script run whose library parts (the contour-line objects a volume calculation makes) stay out of the shipped
// library.
class EmbeddedLibraryScriptFixture : public ScriptRunFixture {
protected:
    void SetUp() override {
        ScriptRunFixture::SetUp();
        host->Settings().embeddedLibrary = true;
    }
};
