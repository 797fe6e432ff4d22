// The simulated adapter plugged and unplugged through its control file, as
// the demo does it (Linux: the demo runs there).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/SimFixture.h"

namespace {

using GovSim = SimFixture;

// A program that runs the library (the demo) is unplugged through the control
// file: its handle dies, and it opens again once the file says present.
TEST_F(GovSim, ControlFileUnplugsAndPlugsInTheAdapter) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tavrin-govsim-control-" + std::to_string(::getpid()));
    const auto say = [&](const char* text) { std::ofstream(file, std::ios::trunc) << text << "\n"; };
    say("present devices=2");
    ::setenv("GOVSIM_CONTROL", file.c_str(), 1);
    OpenLink();
    FT_DWORD count = 0;
    EXPECT_EQ(link_.m_driver.FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 2u);
    say("absent");
    unsigned char byte = 0;
    try {
        link_.Read(&byte, 1);
        ADD_FAILURE() << "read while unplugged";
    } catch (const CTX8::ReadError& e) {
        EXPECT_EQ(e.cause().kind, LinkCause::Kind::Unplugged);
    }
    EXPECT_EQ(link_.m_driver.FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 0u);
    say("present");
    EXPECT_NO_THROW(link_.Read(&byte, 1)) << "opened again";
    ::unsetenv("GOVSIM_CONTROL");
    std::filesystem::remove(file);
}

}  // namespace

namespace {

// The pseudo-terminal's settle while the adapter cannot be opened fails at
// once, telling why, instead of waiting out its time-out; with the adapter
// back it settles, and with the terminal closed there is nothing to settle.
TEST(PtySettle, WithoutTheAdapterFailsAtOnce) {
    // Reached only when it waits in vain: then -1, not -2.
    const int kLongerThanAnyTest = static_cast<int>(std::chrono::milliseconds(kPatience).count());
    govsim_reset();
    govsim_set_present(0);
    char path[128] = {};
    ASSERT_EQ(govsim_pty_open(path, sizeof path), 0);
    EXPECT_EQ(govsim_pty_settle(kLongerThanAnyTest), -2);
    govsim_set_present(1);
    EXPECT_EQ(govsim_pty_settle(kLongerThanAnyTest), 0);
    govsim_pty_close();
    EXPECT_EQ(govsim_pty_settle(kLongerThanAnyTest), -1);
    govsim_reset();
}

}  // namespace
