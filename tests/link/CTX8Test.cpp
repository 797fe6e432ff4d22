#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "link/Adapters.h"
#include "link/Link.h"
#include "link/LinkChoice.h"
#include "support/Hex.h"
#include "support/SimFixture.h"

namespace {

using CTX8Link = SimFixture;

// The calls after the device list was read (the listing's own arguments hold
// an address).
std::vector<std::string> CallsAfterListing() {
    std::vector<std::string> calls;
    for (const std::string& call : SimCalls()) {
        if (call.rfind("FT_ListDevices", 0) != 0) calls.push_back(call);
    }
    return calls;
}

TEST_F(CTX8Link, OpenConfiguresTheAdapterForTheGovernorsLine) {
    link_.Open();
    EXPECT_NE(link_.m_handle, nullptr);
    const std::vector<std::string> expected = {
        "FT_Open 0",
        "FT_SetBaudRate 100000",
        "FT_SetTimeouts 5000 5000",
        "FT_SetDataCharacteristics 8 2 2",
    };
    EXPECT_EQ(CallsAfterListing(), expected);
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
        std::size_t calls;  // how many steps after the listing were tried
        bool handleKept;
    };
    const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, 2, true}, {4, 3, true}, {5, 4, true}};
    for (const Case& c : cases) {
        govsim_reset();
        CTX8 link;
        ASSERT_TRUE(link.m_driver.Load());
        govsim_set_fault(GOVSIM_FAULT_OPEN_STEP, c.step);
        EXPECT_THROW(link.Open(), CTX8::OpenError) << "step " << c.step;
        EXPECT_EQ(CallsAfterListing().size(), c.calls) << "step " << c.step;
        EXPECT_EQ(link.m_handle != nullptr, c.handleKept) << "step " << c.step;
        EXPECT_EQ(govsim_is_open() != 0, c.handleKept) << "nothing undone, step " << c.step;
    }
}

// Other programs' FTDI chips in the list (a printer's, another tool's): the
// search opens only a device that says it is the adapter, wherever it is
// listed, and never opens, let alone configures, another. A lone device is
// taken whatever it says; several, none of them the adapter, are none.
TEST_F(CTX8Link, SearchOpensOnlyTheAdapterWhereverItIsListed) {
    using Kind = LinkCause::Kind;
    const struct {
        int foreign;
        int adapters;
        std::vector<std::string> opens;  // the FT_Open calls made
        Kind failure;                    // Unknown: opened
        const char* serial;
    } cases[] = {
        {1, 1, {"FT_Open 1"}, Kind::Unknown, "GS000001"},
        {2, 2, {"FT_Open 2"}, Kind::Unknown, "GS000001"},
        {2, 0, {}, Kind::NotTheAdapter, ""},
        {1, 0, {"FT_Open 0"}, Kind::OpenRefused, ""},  // held by its own program
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.foreign << " foreign, " << c.adapters << " adapters");
        govsim_reset();
        govsim_set_foreign_devices(c.foreign);
        govsim_set_devices(c.adapters);
        CTX8 link;
        ASSERT_TRUE(link.m_driver.Load());
        Kind failure = Kind::Unknown;
        try {
            link.Open();
        } catch (const CTX8::OpenError& e) {
            failure = e.cause().kind;
        }
        EXPECT_EQ(failure, c.failure);
        std::vector<std::string> opens;
        for (const std::string& call : SimCalls()) {
            if (call.rfind("FT_Open", 0) == 0) opens.push_back(call);
        }
        EXPECT_EQ(opens, c.opens);
        link.PinSerialNumber();
        EXPECT_STREQ(link.SerialNumber(), c.serial) << "the device opened, by its place in the list";
        if (failure != Kind::Unknown) {
            EXPECT_FALSE(SimCalled("FT_SetBaudRate"));
        }
    }
}

// A write the driver takes only in part within its time-out: a write error of
// its own, naming how much went, as the serial link's.
TEST_F(CTX8Link, ShortWriteIsAFailure) {
    OpenLink();
    link_.m_driver.FT_Write = [](FT_HANDLE, void*, FT_DWORD count, FT_DWORD* written) -> FT_STATUS {
        *written = count - 1;
        return FT_OK;
    };
    const std::array<unsigned char, 4> frame = {1, 2, 3, 4};
    try {
        link_.Write(frame.data(), frame.size());
        ADD_FAILURE() << "a short write passed";
    } catch (const CTX8::WriteError& e) {
        EXPECT_EQ(e.cause().kind, LinkCause::Kind::WriteTimedOut);
        EXPECT_EQ(e.cause().written, 3u);
        EXPECT_EQ(e.cause().requested, 4u);
    }
    EXPECT_TRUE(link_.IsOpen()) << "the adapter is still there";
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

// An adapter unplugged under an open handle: the call in progress fails as
// Unplugged and closes the handle; while the adapter is away the next call
// says it is not found; plugged in again, the next call opens it anew.
TEST_F(CTX8Link, UnplugClosesTheHandleAndTheNextCallReconnects) {
    enum class Op { Read, Write, Purge };
    struct Case {
        const char* name;
        Op op;
        const char* call;
    };
    const Case cases[] = {{"read", Op::Read, "FT_Read"}, {"write", Op::Write, "FT_Write"}, {"purge", Op::Purge, "FT_Purge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        govsim_reset();
        link_.Close();
        OpenLink();
        unsigned char byte = 0x55;
        const auto run = [&] {
            if (c.op == Op::Read) link_.Read(&byte, 1);
            if (c.op == Op::Write) link_.Write(&byte, 1);
            if (c.op == Op::Purge) link_.Purge();
        };
        govsim_set_present(0);
        try {
            run();
            ADD_FAILURE() << "no failure";
        } catch (const CTX8::ConnectionError& e) {
            EXPECT_EQ(e.cause().kind, LinkCause::Kind::Unplugged);
            EXPECT_STREQ(e.cause().call, c.call);
            EXPECT_EQ(e.cause().status, FT_IO_ERROR);
            EXPECT_EQ(c.op == Op::Read, dynamic_cast<const CTX8::ReadError*>(&e) != nullptr);
            EXPECT_EQ(c.op == Op::Write, dynamic_cast<const CTX8::WriteError*>(&e) != nullptr);
        }
        EXPECT_FALSE(link_.IsOpen());
        EXPECT_EQ(govsim_is_open(), 0) << "the dead handle was let go";

        try {
            run();
            ADD_FAILURE() << "opened while unplugged";
        } catch (const CTX8::OpenError& e) {
            EXPECT_EQ(e.cause().kind, LinkCause::Kind::NoDevice);
        }

        govsim_set_present(1);
        EXPECT_NO_THROW(run());
        EXPECT_TRUE(link_.IsOpen());
        EXPECT_EQ(govsim_is_open(), 1);
    }
}

// A status that does not mean the device went away keeps the handle, and a
// closed link is not opened behind the caller's back.
TEST_F(CTX8Link, OtherFailuresAndCloseDoNotReconnect) {
    OpenLink();
    unsigned char byte = 0;
    govsim_set_fault(GOVSIM_FAULT_READ_FAILS, 1);
    try {
        link_.Read(&byte, 1);
        ADD_FAILURE() << "no failure";
    } catch (const CTX8::ReadError& e) {
        EXPECT_EQ(e.cause().kind, LinkCause::Kind::Unplugged) << "FT_IO_ERROR after an open";
    }
    govsim_set_fault(GOVSIM_FAULT_READ_FAILS, 0);
    EXPECT_NO_THROW(link_.Read(&byte, 1)) << "reconnected";
    link_.Close();
    govsim_clear_log();
    EXPECT_THROW(link_.Read(&byte, 1), CTX8::ReadError);
    EXPECT_FALSE(SimCalled("FT_Open"));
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

// (After the tests of the unbound process link: this binds it.)
// Every D2XX device is listed with its description and serial number; one
// chosen by its serial number is opened by it.
TEST(Adapters, D2xxDevicesAreListedAndOpenedBySerialNumber) {
    const std::filesystem::path noSysfs = "/nonexistent-tavrin-root";
    govsim_reset();
    govsim_set_devices(2);
    const std::vector<AdapterInfo> adapters = ListAdapters(noSysfs);
    ASSERT_EQ(adapters.size(), 2u);
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        EXPECT_EQ(adapters[i].way, AdapterInfo::Way::D2xx);
        EXPECT_EQ(adapters[i].description, "ZDA-4");
        EXPECT_EQ(adapters[i].path, "");
    }
    EXPECT_EQ(adapters[0].serialNumber, "GS000001");
    EXPECT_EQ(adapters[1].serialNumber, "GS000002");
    EXPECT_EQ(adapters[1].Key(), "GS000002");
    EXPECT_TRUE(AdapterPresent(noSysfs));

    govsim_clear_log();
    const LinkChoice choice = OpenLink(LinkRequest{std::string(), "GS000002", noSysfs});
    EXPECT_EQ(choice.link, &g_adapter);
    EXPECT_EQ(choice.connected.serialNumber, "GS000002");
    EXPECT_TRUE(SimCalled("FT_OpenEx"));
    EXPECT_FALSE(SimCalled("FT_Open"));
    // Another choice while the first is open: it is let go for the second.
    const LinkChoice other = OpenLink(LinkRequest{std::string(), "GS000001", noSysfs});
    EXPECT_EQ(other.link, &g_adapter);
    EXPECT_EQ(other.connected.serialNumber, "GS000001");
    EXPECT_STREQ(g_adapter.SerialNumber(), "GS000001");
    g_adapter.Close();
    g_adapter.SetSerialNumber(std::string());
    UseLink(g_adapter);

    govsim_set_present(0);
    EXPECT_FALSE(AdapterPresent(noSysfs));
    EXPECT_TRUE(ListAdapters(noSysfs).empty());
    govsim_reset();
}

// The adapter asked for (chosen, or the one an unplug took) and no other:
// absent, nothing is opened in its place. Every open and every loss moves
// the link's generation on.
TEST(Adapters, ChosenAdapterIsNeverReplaced) {
    const std::filesystem::path noSysfs = "/nonexistent-tavrin-root";
    govsim_reset();
    g_adapter.Close();
    g_adapter.SetSerialNumber(std::string());
    govsim_clear_log();
    const unsigned long start = LinkGeneration();
    const LinkChoice absent = OpenLink(LinkRequest{std::string(), "GS000009", noSysfs});
    EXPECT_EQ(absent.link, nullptr);
    EXPECT_EQ(absent.chosen, "GS000009");
    EXPECT_FALSE(SimCalled("FT_Open"));
    EXPECT_FALSE(SimCalled("FT_OpenEx"));
    EXPECT_EQ(LinkGeneration(), start) << "nothing was open, nothing opened";

    const LinkChoice found = OpenLink(LinkRequest{std::string(), "GS000001", noSysfs});
    ASSERT_EQ(found.link, &g_adapter);
    const unsigned long opened = LinkGeneration();
    EXPECT_GT(opened, start);
    govsim_set_present(0);
    unsigned char byte = 0;
    EXPECT_THROW(g_adapter.Read(&byte, 1), CTX8::ReadError);
    EXPECT_GT(LinkGeneration(), opened) << "lost";
    const unsigned long lost = LinkGeneration();
    govsim_set_present(1);
    EXPECT_NO_THROW(g_adapter.Read(&byte, 1));
    EXPECT_GT(LinkGeneration(), lost) << "opened again";
    g_adapter.Close();
    g_adapter.SetSerialNumber(std::string());
    UseLink(g_adapter);
    govsim_reset();
}

}  // namespace
