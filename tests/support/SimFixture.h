#pragma once

#include <gtest/gtest.h>

#include "govsim.h"
#include "link/CTX8.h"
#include "support/SimLine.h"

// A fresh simulated governor and a real CTX8 loaded from it through the
// ordinary library search, waits recorded rather than spent.
class SimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        govsim_reset();
        ASSERT_TRUE(link_.m_driver.Load()) << "libftd2xx.so (govsim) not on the library path";
    }

    void OpenLink() {
        ASSERT_NO_THROW(link_.Open());
        govsim_clear_log();
    }

    CTX8 link_;
    RecordedSleeps sleeps_;
};
