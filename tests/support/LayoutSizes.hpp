#pragma once
// A dialog's size has one home, its layout file: every dialog the dialog manager logged ended at the size its
// layout file gives it (an earlier copy typed in the code could drift from the file).
#include "DGDriver.hpp"
#include "Resources.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace TestSupport {
// Checks the modal and modeless dialogs of the log against the layouts of `module`; the ids checked.
inline std::set<int32_t> ExpectLayoutFileSizes(GSResModule module = ModuleResources()) {
    std::set<int32_t> checked;
    for (const DGDriver::LogRecord& r : DGDriver::Log()) {
        if (r.kind != "modal" && r.kind != "modeless") continue;
        RSDialogLayout file;
        if (!RSGetDialogLayout(r.id, module, &file)) continue;
        EXPECT_EQ(r.clientWidth, file.clientWidth) << "dialog " << r.id;
        EXPECT_EQ(r.clientHeight, file.clientHeight) << "dialog " << r.id;
        checked.insert(r.id);
    }
    return checked;
}
}  // namespace TestSupport
