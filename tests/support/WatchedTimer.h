#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/PeriodicTimer.h"

// The timer in force, watched while this lives: the timers started and not
// yet killed. Kill returns only when no callback runs any more, so none left
// running means no frame can follow, without waiting to see none come.
class WatchedTimer : public platform::PeriodicTimer {
public:
    WatchedTimer() : real_(&platform::ThePeriodicTimer()) {
        previous_ = platform::SetPeriodicTimer(this);
    }
    ~WatchedTimer() override { platform::SetPeriodicTimer(previous_); }
    WatchedTimer(const WatchedTimer&) = delete;
    WatchedTimer& operator=(const WatchedTimer&) = delete;

    std::uint32_t Start(unsigned periodMs, unsigned resolutionMs, platform::TimerCallback callback,
                        std::uintptr_t user) override {
        const std::uint32_t id = real_->Start(periodMs, resolutionMs, callback, user);
        if (id != 0) {
            std::lock_guard lock(mutex_);
            running_.insert(id);
        }
        return id;
    }
    void Kill(std::uint32_t id) override {
        real_->Kill(id);
        std::lock_guard lock(mutex_);
        running_.erase(id);
    }

    std::size_t Running() const {
        std::lock_guard lock(mutex_);
        return running_.size();
    }

private:
    platform::PeriodicTimer* real_;
    platform::PeriodicTimer* previous_ = nullptr;
    mutable std::mutex mutex_;
    std::set<std::uint32_t> running_;
};
