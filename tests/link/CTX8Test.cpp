#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/Hex.h"
#include "support/SimFixture.h"

namespace {

using CTX8Link = SimFixture;

TEST_F(CTX8Link, OpenConfiguresDeviceZeroForTheGovernorsLine) {
    link_.Open();
    EXPECT_NE(link_.m_handle, nullptr);
    const std::vector<std::string> expected = {
        "FT_ListDevices 0 1073741826",  // index 0, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION
        "FT_Open 0",
        "FT_SetBaudRate 100000",
        "FT_SetTimeouts 5000 5000",
        "FT_SetDataCharacteristics 8 2 2",
    };
    EXPECT_EQ(SimCalls(), expected);
}

TEST_F(CTX8Link, NoDeviceFailsBeforeOpening) {
    govsim_set_fault(GOVSIM_FAULT_NO_DEVICE, 1);
    EXPECT_THROW(link_.Open(), CTX8::OpenError);
    EXPECT_FALSE(SimCalled("FT_Open"));
    EXPECT_EQ(link_.m_handle, nullptr);
}

TEST_F(CTX8Link, FailingStepThrowsAndKeepsWhatWasOpened) {
    struct Case {
        int step;
        std::size_t calls;  // how many steps were tried
        bool handleKept;
    };
    const Case cases[] = {{1, 1, false}, {2, 2, false}, {3, 3, true}, {4, 4, true}, {5, 5, true}};
    for (const Case& c : cases) {
        govsim_reset();
        CTX8 link;
        ASSERT_TRUE(link.m_driver.Load());
        govsim_set_fault(GOVSIM_FAULT_OPEN_STEP, c.step);
        EXPECT_THROW(link.Open(), CTX8::OpenError) << "step " << c.step;
        EXPECT_EQ(SimCalls().size(), c.calls) << "step " << c.step;
        EXPECT_EQ(link.m_handle != nullptr, c.handleKept) << "step " << c.step;
        EXPECT_EQ(govsim_is_open() != 0, c.handleKept) << "nothing undone, step " << c.step;
    }
}

TEST_F(CTX8Link, CloseWithoutDeviceCallsTheDriverAndIgnoresItsComplaint) {
    EXPECT_NO_THROW(link_.Close());
    const auto calls = SimCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "FT_Close ");
    EXPECT_EQ(link_.m_handle, nullptr);
}

TEST_F(CTX8Link, DestructorClosesTheDevice) {
    {
        CTX8 link;
        ASSERT_TRUE(link.m_driver.Load());
        link.Open();
        EXPECT_EQ(govsim_is_open(), 1);
    }
    EXPECT_EQ(govsim_is_open(), 0);
}

TEST_F(CTX8Link, ReadThatTimesOutLeavesTheRestOfTheBuffer) {
    OpenLink();
    const std::array<unsigned char, 3> sent = {0x55, 0x55, 0x55};
    link_.Write(sent.data(), sent.size());  // the echo comes back
    std::array<unsigned char, 8> buffer;
    buffer.fill(0xAA);
    EXPECT_NO_THROW(link_.Read(buffer.data(), buffer.size()));
    EXPECT_EQ(ToHex(buffer), "55 55 55 AA AA AA AA AA");
    buffer.fill(0xBB);
    EXPECT_NO_THROW(link_.Read(buffer.data(), buffer.size()));
    EXPECT_EQ(ToHex(buffer), "BB BB BB BB BB BB BB BB");
}

TEST_F(CTX8Link, DriverErrorsBecomeReadAndWriteErrors) {
    OpenLink();
    unsigned char byte = 0;
    govsim_set_fault(GOVSIM_FAULT_READ_FAILS, 1);
    EXPECT_THROW(link_.Read(&byte, 1), CTX8::ReadError);
    govsim_set_fault(GOVSIM_FAULT_WRITE_FAILS, 1);
    EXPECT_THROW(link_.Write(&byte, 1), CTX8::WriteError);
}

TEST(CTX8Unbound, EveryOperationFailsWithItsOwnError) {
    CTX8 link;
    unsigned char byte = 0;
    EXPECT_THROW(link.Open(), CTX8::OpenError);
    EXPECT_THROW(link.Read(&byte, 1), CTX8::ReadError);
    EXPECT_THROW(link.Write(&byte, 1), CTX8::WriteError);
    EXPECT_NO_THROW(link.Close());
}

TEST(CTX8Unbound, ProcessLinkStartsUnbound) {
    EXPECT_EQ(g_adapter.m_handle, nullptr);
    EXPECT_EQ(g_adapter.m_driver.m_module, nullptr);
    EXPECT_EQ(g_adapter.m_driver.FT_Write, nullptr);
    EXPECT_EQ(g_adapter.m_driver.FT_GetLibraryVersion, nullptr);
}

}  // namespace
