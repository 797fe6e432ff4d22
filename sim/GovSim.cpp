// The simulated governor: a stand-in for the D2XX library with the ZDA-4
// adapter and a TMV-35 behind it. One wire: every byte written comes back
// (echo), followed by whatever the governor answers.

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "govsim.h"
#include "link/D2xxApi.h"
#include "protocol/Frames.h"
#include "settings/SettingsImage.h"

namespace {

// Start bit, 8 data bits, parity and 2 stop bits make 12 bits, and 12 / 100000 s is 120 us. At
// this rate a 25-byte S.BUS frame holds the line for 3000 us.
constexpr long long kByteTimeUs = 120;        // 12 bits at 100000 baud
constexpr long long kResponseDelayUs = 2000;  // governor's think time before answering
constexpr std::size_t kRxCapacity = 65536;    // the adapter's buffer; overflow is lost
constexpr std::size_t kLogBytes = 32u << 20;  // the log's bound; oldest entries go first
// AddUs compares a with this limit minus b, before adding, so the sum itself cannot overflow for
// the non-negative times used here. A time that reaches the limit stays there.
constexpr long long kTimeLimitUs = 1LL << 60;   // simulated time stops here rather than wrap
constexpr long long kMaxTrickleUs = 60'000'000;  // at most a minute between answer bytes
constexpr std::size_t kAnswerSize = ReadoutAnswer::kSize - CommandFrame::kSize;  // after the echo
constexpr std::uint16_t kSimulatedId = 0x1234;
constexpr int kThrottleChannel = 2;           // S.BUS channel 3 drives the throttle servo

// Times in microseconds, added without ever overflowing on long runs.
long long AddUs(long long a, long long b) { return a >= kTimeLimitUs - b ? kTimeLimitUs : a + b; }

// One byte on its way to the host. Transmit appends these with arrival times that never decrease,
// and ArrivedBy relies on that order.
struct RxByte {
    long long arrival_us;
    std::uint8_t value;
};

// A log entry with its own copy of the bytes, so it stays valid after the caller's buffer is gone.
struct LogItem {
    govsim_record entry;
    std::vector<std::uint8_t> data;
};

// The whole state of adapter, wire and governor. Its methods take no lock: the exported functions
// hold `mutex` around them, and as that mutex is not recursive, a method here must not call back
// into an export.
struct Sim {
    std::mutex mutex;
    // Signalled by Transmit, so that a real-time FT_Read waiting on one thread notices bytes that
    // a write on another has just queued.
    std::condition_variable arrived;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();

    int mode = GOVSIM_INSTANT;
    // The clock of instant mode. It stands still between calls and moves forward when HostWrote
    // puts bytes on the wire or FT_Read waits for them; real time has no effect on it.
    long long virtual_us = 0;
    // Indexed by the GOVSIM_FAULT_ numbers. Zero means off; what another value means depends on
    // the fault: a plain switch, the number of the first failing call, an opening step, a byte
    // offset or a replacement byte.
    std::array<int, GOVSIM_FAULT_COUNT> faults{};
    unsigned reads = 0;   // FT_Read calls since the read fault was set
    unsigned writes = 0;  // FT_Write calls since the write fault was set

    bool open = false;
    bool present = true;  // the adapter plugged in
    bool dead = false;    // the open handle's device went away: I/O errors until closed
    int devices = 1;      // how many adapters are listed, all reaching this governor
    int foreign = 0;      // other programs' FTDI devices, listed before the adapters
    int opened = 0;       // the number of the device opened
    std::string controlSeen;  // its content when last applied
    std::uint32_t baud = 0;
    int wordLength = 0, stopBits = 0, parity = 0;
    std::uint32_t readTimeoutMs = 0;
    // When the last byte queued so far has left the wire. Echoes and answers share this one line,
    // so Transmit starts nothing earlier than this.
    long long lineFree_us = 0;
    std::deque<RxByte> rx;
    std::uint32_t noise = 0x2545F491u;

    // The governor's stored image: model code at 1, id at 2 and 3 (high byte first), checksum word
    // at 4 and 5, settings from 6. Page p of a write lands at 4 + 9 * p, so page 8 begins at 76.
    std::array<std::uint8_t, GOVSIM_IMAGE_SIZE> memory{};
    // Pages received but not yet stored. They reach `memory` when the store frame comes, and an
    // entry counts only while its flag in pendingSet is true.
    std::array<std::array<std::uint8_t, CommandFrame::kPayloadSize>, 9> pending{};
    std::array<bool, 9> pendingSet{};
    bool limitMode = false;
    // The last throttle value taken from S.BUS in limit mode; -1 until there has been one. Leaving
    // limit mode keeps it.
    int servo = -1;

    std::deque<LogItem> log;
    std::size_t logBytes = 0;  // what `log` holds: entries and their bytes
    FILE* logFile = nullptr;

    Sim() {
        // Reset has to come first, because it sets the mode and clears the faults that the
        // environment then overrides. The environment is applied only here, so a later
        // govsim_reset drops the time mode and the faults it gave.
        Reset();
        ApplyEnvironment();
    }

    // Returns to a plugged-in, closed adapter and a governor with factory settings. The log file
    // stays open and the noise generator carries on with its sequence; old page contents may
    // remain in `pending`, which the cleared flags make harmless.
    void Reset() {
        mode = GOVSIM_INSTANT;
        virtual_us = 0;
        epoch = std::chrono::steady_clock::now();
        faults.fill(0);
        reads = writes = 0;
        open = false;
        present = true;
        dead = false;
        devices = 1;
        foreign = 0;
        // Forgetting the content makes the next call apply the control file again, on top of the
        // fresh state.
        controlSeen.clear();
        baud = 0;
        wordLength = stopBits = parity = 0;
        readTimeoutMs = 0;
        lineFree_us = 0;
        rx.clear();
        memory.fill(0);
        memory[1] = kModelCode;
        memory[2] = static_cast<std::uint8_t>(kSimulatedId >> 8);
        memory[3] = static_cast<std::uint8_t>(kSimulatedId & 0xFF);
        std::copy(kFactoryDefaults.begin(), kFactoryDefaults.end(), memory.begin() + 4);
        // Must follow the copy of the defaults: the checksum at 4 and 5 is computed from the
        // settings just placed behind it, replacing what the copy put there.
        FixChecksum();
        pendingSet.fill(false);
        limitMode = false;
        servo = -1;
        ClearLog();
    }

    // GOVSIM_TIME=realtime, GOVSIM_FAULTS="absent,model=142,write-fails=4", GOVSIM_LOG=path
    void ApplyEnvironment() {
        if (const char* t = std::getenv("GOVSIM_TIME"); t != nullptr && std::strcmp(t, "realtime") == 0) {
            mode = GOVSIM_REALTIME;
        }
        if (const char* path = std::getenv("GOVSIM_LOG"); path != nullptr && *path != '\0') {
            logFile = std::fopen(path, "a");
        }
        const char* list = std::getenv("GOVSIM_FAULTS");
        if (list == nullptr) return;
        static const struct {
            const char* name;
            int fault;
        } names[] = {
            {"no-device", GOVSIM_FAULT_NO_DEVICE},       {"open-step", GOVSIM_FAULT_OPEN_STEP},
            {"read-fails", GOVSIM_FAULT_READ_FAILS},     {"write-fails", GOVSIM_FAULT_WRITE_FAILS},
            {"purge-fails", GOVSIM_FAULT_PURGE_FAILS},   {"absent", GOVSIM_FAULT_GOVERNOR_ABSENT},
            {"model", GOVSIM_FAULT_MODEL_CODE},          {"broken-checksum", GOVSIM_FAULT_BROKEN_CHECKSUM},
            {"marker", GOVSIM_FAULT_WRONG_MARKER},       {"garbage-echo", GOVSIM_FAULT_GARBAGE_ECHO},
            {"partial", GOVSIM_FAULT_PARTIAL_ANSWER},    {"trickle", GOVSIM_FAULT_TRICKLE},
            {"ignore-pages", GOVSIM_FAULT_IGNORE_PAGES}, {"alter-byte", GOVSIM_FAULT_ALTER_BYTE},
        };
        std::string all(list);
        std::size_t start = 0;
        // Splits at commas. With "absent,model=142" the first item ends at 6 and the next starts
        // at 7; no comma follows, so that one ends at 16, the length, and start becomes 17, which
        // ends the loop. An empty item matches no name.
        while (start <= all.size()) {
            const std::size_t end = std::min(all.find(',', start), all.size());
            const std::string item = all.substr(start, end - start);
            const std::size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            // A name without "=" counts as 1, so "write-fails" alone makes the first write fail.
            // Base 0 lets strtol accept hexadecimal as well: "model=0x8E" equals "model=142".
            const int arg = eq == std::string::npos
                                ? 1
                                : static_cast<int>(std::strtol(item.c_str() + eq + 1, nullptr, 0));
            for (const auto& n : names) {
                if (key == n.name) faults[static_cast<std::size_t>(n.fault)] = arg;
            }
            start = end + 1;
        }
    }

    // Microseconds since `epoch` in real-time mode, otherwise the virtual clock. Log entries,
    // arrival times and read deadlines all use this clock, so they can be compared with one
    // another.
    long long Now() {
        if (mode == GOVSIM_REALTIME) {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - epoch)
                .count();
        }
        return virtual_us;
    }

    int Fault(int f) const { return faults[static_cast<std::size_t>(f)]; }

    void SetPresent(bool on) {
        // Only the step from plugged in to unplugged kills an open handle. Plugging in again does
        // not revive it: the host has to close it and open anew, since FT_Close clears `dead` and
        // so does a reset.
        if (present && !on && open) dead = true;  // as a real handle dies on unplug
        present = on;
        Log(GOVSIM_LOG_GOVERNOR, "adapter", on ? "plugged in" : "unplugged", 0);
    }

    // The control file GOVSIM_CONTROL names ("absent", "present", "devices=N"),
    // read again whenever its content changed: the demo plugs and unplugs the
    // adapter of a program that runs the library.
    void FollowControlFile() {
        // Run at the start of the listing and opening calls and, through HandleStatus, of those
        // that check a handle. When the variable is unset or the file cannot be opened, the
        // present state simply stays.
        const char* controlFile = std::getenv("GOVSIM_CONTROL");
        if (controlFile == nullptr || *controlFile == '\0') return;
        FILE* f = std::fopen(controlFile, "r");
        if (f == nullptr) return;
        char text[128] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        const std::string content(text, n);
        // Compared as a whole text, so writing the same content again does nothing, even if the
        // adapter's state was changed through govsim_set_present meanwhile. Only the first 127
        // bytes are read.
        if (content == controlSeen) return;
        controlSeen = content;
        std::size_t start = 0;
        // Words act in the order written. "absent present" with the device open therefore
        // simulates a quick replug: the adapter is listed again, but the old handle stays dead.
        // Neighbouring separators give empty words, which match nothing.
        while (start < content.size()) {
            const std::size_t end = std::min(content.find_first_of(" \t\r\n,", start), content.size());
            const std::string word = content.substr(start, end - start);
            if (word == "absent" || word == "unplugged") SetPresent(false);
            if (word == "present" || word == "plugged") SetPresent(true);
            if (word.rfind("devices=", 0) == 0) devices = std::max(0, std::atoi(word.c_str() + 8));
            start = end + 1;
        }
    }

    // Listed devices: none while unplugged.
    int DeviceCount() const { return present && !Fault(GOVSIM_FAULT_NO_DEVICE) ? foreign + devices : 0; }

    // Adds the 39 big-endian words at 6 to 83 and stores the two's complement, so that words and
    // checksum together give 0 modulo 65536. A sum of 0x12345 leaves 0x2345 and stores 0xDCBB. To
    // be called after a change to those bytes that should leave the image consistent.
    void FixChecksum() {
        std::uint32_t sum = 0;
        for (std::size_t i = 6; i < 84; i += 2) sum += static_cast<std::uint32_t>((memory[i] << 8) | memory[i + 1]);
        const auto word = static_cast<std::uint16_t>(0x10000u - (sum & 0xFFFF));
        memory[4] = static_cast<std::uint8_t>(word >> 8);
        memory[5] = static_cast<std::uint8_t>(word & 0xFF);
    }

    void Log(int kind, const char* name, const std::string& detail, unsigned status,
             const std::uint8_t* data = nullptr, std::size_t length = 0) {
        LogItem item{};
        item.entry.time_us = Now();
        item.entry.kind = kind;
        // snprintf cuts a name or detail that is too long for the record's fixed field and still
        // terminates it.
        std::snprintf(item.entry.name, sizeof item.entry.name, "%s", name);
        std::snprintf(item.entry.detail, sizeof item.entry.detail, "%s", detail.c_str());
        item.entry.status = status;
        item.entry.length = length;
        if (data != nullptr) item.data.assign(data, data + length);
        if (logFile != nullptr) WriteLogLine(item);
        // Counted before the move below empties item.data, and with the same formula that
        // DropOldestLogEntry subtracts, so that the total stays exact. Dropping stops at one
        // entry, so the newest is kept even if it alone exceeds the bound.
        logBytes += sizeof(LogItem) + item.data.size();
        log.push_back(std::move(item));
        while (logBytes > kLogBytes && log.size() > 1) DropOldestLogEntry();
    }

    void DropOldestLogEntry() {
        logBytes -= sizeof(LogItem) + log.front().data.size();
        log.pop_front();
    }

    void ClearLog() {
        log.clear();
        logBytes = 0;
    }

    void WriteLogLine(const LogItem& item) {
        // Indexed by the entry's kind, so the order must follow the values of the GOVSIM_LOG_
        // constants.
        static const char* kinds[] = {"call", "tx", "rx", "gov"};
        std::fprintf(logFile, "%12.3f ms %-4s %-26s %-20s", static_cast<double>(item.entry.time_us) / 1000.0,
                     kinds[item.entry.kind], item.entry.name, item.entry.detail);
        if (item.entry.kind == GOVSIM_LOG_CALL) std::fprintf(logFile, " -> %u", item.entry.status);
        const std::size_t shown = std::min<std::size_t>(item.data.size(), 40);
        for (std::size_t i = 0; i < shown; ++i) std::fprintf(logFile, " %02X", item.data[i]);
        if (shown < item.data.size()) std::fprintf(logFile, " ... (%zu bytes)", item.data.size());
        std::fputc('\n', logFile);
        // Flushed line by line: the simulator is never destroyed and the file never closed here,
        // so lines left in the buffer could be lost if the host ends abruptly.
        std::fflush(logFile);
    }

    // The governor understands nothing unless the host has set 100000 baud, 8 data bits, even
    // parity and 2 stop bits. FT_Close zeroes these values, so they must be set again after each
    // open.
    bool LineConfigured() const {
        return baud == 100000 && wordLength == FT_BITS_8 && stopBits == FT_STOP_BITS_2 &&
               parity == FT_PARITY_EVEN;
    }

    // Puts bytes on the wire from `at`; they reach the receive queue one by one.
    long long Transmit(const std::uint8_t* data, std::size_t n, long long at, long long gap_us = 0) {
        // Returns the time at which the last byte is through. Three bytes at time 0 on a free line
        // arrive at 120, 240 and 360 us; with a gap of 1000 us they arrive at 120, 1240 and 2360,
        // as no gap precedes the first.
        long long t = std::max(at, lineFree_us);
        for (std::size_t i = 0; i < n; ++i) {
            t = AddUs(t, kByteTimeUs + (i > 0 ? gap_us : 0));
            // A byte that finds the buffer full is lost, but it has still used its time on the
            // line.
            if (rx.size() < kRxCapacity) rx.push_back({t, data[i]});
        }
        lineFree_us = t;
        arrived.notify_all();
        return t;
    }

    // A xorshift generator with a fixed seed, so the garbage is the same in each process that
    // makes the same calls. The state must not be zero, or it would remain zero.
    std::uint8_t Noise() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<std::uint8_t>(noise);
    }

    // One burst written by the host. A gap on the line separates frames, so
    // each write call is parsed from its start.
    void HostWrote(const std::uint8_t* data, std::size_t n) {
        const long long now = Now();
        // The whole burst is logged as one entry before it is taken apart. The S.BUS benchmark
        // finds its frames as sent entries of 25 bytes that start with 0x0F, so splitting this
        // entry would hide them.
        Log(GOVSIM_LOG_TX, "line", std::to_string(n) + " bytes", 0, data, n);
        std::size_t pos = 0;
        long long sent = now;  // when the host's last byte has left
        while (pos < n) {
            // A frame counts only if all of its bytes are in this write. A cut-off one falls
            // through to the last branch and is echoed byte by byte without effect.
            if (data[pos] == CommandFrame::kHeaderValue && n - pos >= CommandFrame::kSize) {
                // This is the end of the echo, not of a following answer. The virtual clock thus
                // stops before the answer, and the host still has to wait for it in a read.
                sent = EchoAndHandleCommand(data + pos, now);
                pos += CommandFrame::kSize;
            } else if (data[pos] == 0x0F && n - pos >= 25) {
                sent = Transmit(data + pos, 25, now);
                HandleSbus(data + pos);
                pos += 25;
            } else {
                sent = Transmit(data + pos, 1, now);  // preamble or noise
                ++pos;
            }
        }
        // In instant mode a write takes its line time, so that the host can
        // never run ahead of the wire.
        if (mode == GOVSIM_INSTANT) virtual_us = std::max(virtual_us, sent);
    }

    // Decodes one command frame, puts its echo on the wire and carries it out. The header travels
    // as it is, the other bytes with their bits reversed; once turned back, they must add up to 0
    // modulo 256, check byte included. Returns when the echo ends.
    long long EchoAndHandleCommand(const std::uint8_t* line, long long now) {
        std::array<std::uint8_t, CommandFrame::kSize> f{};
        f[0] = line[0];
        unsigned sum = 0;
        for (std::size_t i = 1; i < CommandFrame::kSize; ++i) {
            f[i] = ReverseBits(line[i]);
            sum += f[i];
        }
        // An absent governor or wrong line settings do not stop the echo: it comes from the wire,
        // not from the governor. The host then sees its own bytes and no answer.
        const bool understood = !Fault(GOVSIM_FAULT_GOVERNOR_ABSENT) && LineConfigured();
        const bool answer = understood && (sum & 0xFF) == 0 &&
                            (f[CommandFrame::kFlags] & 0x05) == 0x05;  // request + readOut
        // Garbage replaces only the echo of a readout that will be answered; other commands keep a
        // true echo while this fault is set. The length is the same, so the answer's timing does
        // not change.
        if (answer && Fault(GOVSIM_FAULT_GARBAGE_ECHO)) {
            std::array<std::uint8_t, CommandFrame::kSize> garbage{};
            for (auto& b : garbage) b = Noise();
            Transmit(garbage.data(), garbage.size(), now);
        } else {
            Transmit(line, CommandFrame::kSize, now);
        }
        // Taken before SendAnswer, which moves lineFree_us on to the end of the answer.
        const long long frameEnd = lineFree_us;
        if (!understood) {
            Log(GOVSIM_LOG_GOVERNOR, "ignored", LineConfigured() ? "absent" : "line not configured", 0);
            return frameEnd;
        }
        if ((sum & 0xFF) != 0) {
            Log(GOVSIM_LOG_GOVERNOR, "ignored", "check byte", 0);
            return frameEnd;
        }
        const std::uint8_t flags = f[CommandFrame::kFlags];
        const bool request = flags & 0x01, readOut = flags & 0x04, writePage = flags & 0x08,
                   limit = flags & 0x10;
        const unsigned page = f[CommandFrame::kPage];
        // A frame with none of its five low flag bits set is the store command: it moves the
        // pending pages into memory.
        if (!request && (flags & 0x1F) == 0) {
            std::size_t stored = 0;
            for (std::size_t p = 0; p < pending.size(); ++p) {
                // With pages ignored, the flags stay set. The pages remain pending, and a store
                // after the fault is cleared still writes them.
                if (!pendingSet[p] || Fault(GOVSIM_FAULT_IGNORE_PAGES)) continue;
                for (std::size_t i = 0; i < CommandFrame::kPayloadSize; ++i) {
                    memory[4 + 9 * p + i] = pending[p][i];
                }
                pendingSet[p] = false;
                ++stored;
            }
            // A governor that keeps one byte wrong: its lowest bit flipped.
            if (const int at = Fault(GOVSIM_FAULT_ALTER_BYTE); at >= 6 && at <= 84) {
                // The range starts at 6 because a flip in the checksum at 4 and 5 would be
                // overwritten at once by FixChecksum.
                memory[static_cast<std::size_t>(at)] ^= 0x01;
            }
            // Comes after the altered byte, so the checksum agrees with what is really stored. The
            // host cannot notice the wrong byte by the checksum, only by comparing the settings it
            // reads back.
            FixChecksum();
            Log(GOVSIM_LOG_GOVERNOR, "store", std::to_string(stored) + " pages", 0);
        } else if (request && readOut) {
            SendAnswer(frameEnd);
        } else if (request && limit) {
            limitMode = true;
            Log(GOVSIM_LOG_GOVERNOR, "limit mode", "on", 0);
        } else if (request && limitMode) {
            // This test must stand before the page branch, or the frame that ends limit mode would
            // be kept as page 0 and written by the next store. So in limit mode, a request with
            // neither the readout nor the limit bit ends the mode.
            limitMode = false;  // the off frame looks like a page frame of page 0
            Log(GOVSIM_LOG_GOVERNOR, "limit mode", "off", 0);
        } else if (request && writePage && page < pending.size()) {
            // Only kept for now; memory changes with the store frame. A page sent twice before
            // that replaces its earlier content.
            std::copy_n(f.begin() + CommandFrame::kPayload, CommandFrame::kPayloadSize,
                        pending[page].begin());
            pendingSet[page] = true;
            Log(GOVSIM_LOG_GOVERNOR, "page", std::to_string(page), 0);
        } else {
            Log(GOVSIM_LOG_GOVERNOR, "ignored", "flags", flags);
        }
        return frameEnd;
    }

    void SendAnswer(long long frameEnd) {
        std::array<std::uint8_t, kAnswerSize> a{};
        a[0] = ReadoutAnswer::kMarkerValue;
        // Offsets in the answer equal those in memory, so a[1] is the model code and a[4] the
        // checksum's high byte. The faults below change this copy and leave the stored image
        // alone.
        std::copy(memory.begin() + 1, memory.begin() + 84, a.begin() + 1);
        if (Fault(GOVSIM_FAULT_MODEL_CODE)) a[1] = static_cast<std::uint8_t>(Fault(GOVSIM_FAULT_MODEL_CODE));
        if (Fault(GOVSIM_FAULT_WRONG_MARKER)) a[0] = static_cast<std::uint8_t>(Fault(GOVSIM_FAULT_WRONG_MARKER));
        if (Fault(GOVSIM_FAULT_BROKEN_CHECKSUM)) a[4] = static_cast<std::uint8_t>(a[4] ^ 0x01);
        std::size_t n = a.size();
        if (Fault(GOVSIM_FAULT_PARTIAL_ANSWER)) {
            // An argument of 10 sends the first 10 bytes and then falls silent; one beyond the
            // answer's size sends it whole, and a negative one sends nothing.
            n = std::min<std::size_t>(n, static_cast<std::size_t>(std::max(0, Fault(GOVSIM_FAULT_PARTIAL_ANSWER))));
        }
        // The argument is in milliseconds: 5 adds 5000 us before each byte after the first, which
        // then arrive 5120 us apart. From 60000 on, the cap holds.
        const long long gap = std::min(1000LL * std::max(0, Fault(GOVSIM_FAULT_TRICKLE)), kMaxTrickleUs);
        Log(GOVSIM_LOG_GOVERNOR, "answer", std::to_string(n) + " bytes", 0, a.data(), n);
        // Counted from the end of the command's echo: on a line otherwise free, the first answer
        // byte arrives 2000 + 120 us after it.
        Transmit(a.data(), n, AddUs(frameEnd, kResponseDelayUs), gap);
    }

    void HandleSbus(const std::uint8_t* frame) {
        // A frame whose last byte is not 0x00 is dropped, as is every frame while the governor is
        // absent or the line is set wrongly. The echo has already gone out by then.
        if (!LineConfigured() || Fault(GOVSIM_FAULT_GOVERNOR_ABSENT) || frame[24] != 0x00) return;
        unsigned value = 0;
        for (unsigned k = 0; k < 11; ++k) {
            // Channels are 11 bits each, lowest bit first, packed without gaps from byte 1.
            // Channel index 2 covers bits 22 to 32: the top two bits of byte 3, all of byte 4 and
            // the lowest bit of byte 5.
            const unsigned n = 11 * kThrottleChannel + k;
            value |= ((frame[1 + n / 8] >> (n % 8)) & 1u) << k;
        }
        // Outside limit mode the S.BUS value is decoded but leaves the servo where it is.
        if (limitMode) {
            servo = static_cast<int>(value);
            Log(GOVSIM_LOG_GOVERNOR, "servo", std::to_string(value), 0);
        }
    }

    // Bytes that have arrived by `t`.
    std::size_t ArrivedBy(long long t) const {
        // Stops at the first byte that is still on its way, which is enough because the queue is
        // in order of arrival.
        std::size_t n = 0;
        while (n < rx.size() && rx[n].arrival_us <= t) ++n;
        return n;
    }
};

// Never destroyed: the host may close the device from its own static
// destructors, after this library's would have run.
Sim& S() {
    // Built by the first call that needs it, so the environment variables must be set before then.
    // Initialising a local static is thread-safe, so two threads calling at once still get one
    // simulator.
    static Sim* const sim = new Sim;
    return *sim;
}

// The handle the simulated adapter hands out; anything else is invalid.
int g_handleObject;
// Only the address matters, as a value no other object shares; nothing is read through it.
FT_HANDLE const kHandle = &g_handleObject;

std::string Str(std::initializer_list<long long> values) {
    std::string s;
    for (long long v : values) {
        if (!s.empty()) s += ' ';
        s += std::to_string(v);
    }
    return s;
}

// The status of a call on `handle`: the open one works until its device goes away.
FT_STATUS HandleStatus(Sim& s, FT_HANDLE handle) {
    // Read first, so that an unplugging written to the control file already affects the call being
    // checked. The caller must hold the lock.
    s.FollowControlFile();
    if (!s.open || handle != kHandle) return FT_INVALID_HANDLE;
    return s.dead ? FT_IO_ERROR : FT_OK;
}

// Device `index` of the list: the foreign devices first, then the adapters.
std::string SerialNumberOf(std::size_t index) {
    // With two foreign devices, index 0 gives FX000001 and index 2 gives GS000001: each group
    // counts from 1. No lock is taken here, because FT_ListDevices and FT_OpenEx call this with
    // the mutex already held.
    const auto foreign = static_cast<std::size_t>(S().foreign);
    char text[32];
    if (index < foreign) {
        std::snprintf(text, sizeof text, "FX%06zu", index + 1);
    } else {
        std::snprintf(text, sizeof text, "GS%06zu", index - foreign + 1);
    }
    return text;
}

const char* DescriptionOf(std::size_t index) {
    return index < static_cast<std::size_t>(S().foreign) ? "FT232R USB UART" : "ZDA-4";
}

// Common shape of the calls that need an open device and do nothing else here.
FT_STATUS Simple(const char* name, FT_HANDLE handle, const std::string& detail = std::string()) {
    // Failed calls are logged too, with their status, so the log shows what the host tried.
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    const FT_STATUS st = HandleStatus(s, handle);
    s.Log(GOVSIM_LOG_CALL, name, detail, st);
    return st;
}

// For calls that return one value. T is deduced from both the pointer and the value, so callers
// must pass a value of exactly the output's type, as in FT_UCHAR{16}. The handle is checked before
// the pointer, and on failure `out` is left untouched.
template <typename T>
FT_STATUS Output(const char* name, FT_HANDLE handle, T* out, T value) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && out == nullptr) st = FT_INVALID_PARAMETER;
    if (st == FT_OK) *out = value;
    s.Log(GOVSIM_LOG_CALL, name, std::string(), st);
    return st;
}

// The steps are numbered 1 for listing by index, 2 for opening, 3 for the baud rate, 4 for
// timeouts and 5 for data characteristics. Only the one chosen fails, while the no-device fault
// fails each of them. No step is 0, so an unset fault matches none.
bool StepFails(Sim& s, int step) {
    return s.Fault(GOVSIM_FAULT_NO_DEVICE) || s.Fault(GOVSIM_FAULT_OPEN_STEP) == step;
}

}  // namespace

#define GOVSIM_API extern "C" GOVSIM_EXPORT

GOVSIM_API FT_STATUS D2XX_API FT_ListDevices(void* arg1, void* arg2, FT_DWORD flags) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = FT_OK;
    constexpr FT_DWORD kNumberOnly = 0x80000000u;
    s.FollowControlFile();
    if (flags & kNumberOnly) {
        if (arg1 == nullptr) st = FT_INVALID_PARAMETER;
        else *static_cast<FT_DWORD*>(arg1) = static_cast<FT_DWORD>(s.DeviceCount());
    } else if (flags & FT_LIST_BY_INDEX) {
        // Here arg1 is the index itself, carried in a pointer, and not an address. The buffer
        // behind arg2 must have room for 64 characters.
        const auto index = reinterpret_cast<std::uintptr_t>(arg1);
        if (arg2 == nullptr) st = FT_INVALID_PARAMETER;
        else if (index >= static_cast<std::uintptr_t>(s.DeviceCount()) || StepFails(s, 1)) st = FT_DEVICE_NOT_FOUND;
        else std::snprintf(static_cast<char*>(arg2), 64, "%s", (flags & FT_OPEN_BY_DESCRIPTION) ? DescriptionOf(index) : SerialNumberOf(index).c_str());
    } else {
        st = FT_INVALID_PARAMETER;
    }
    s.Log(GOVSIM_LOG_CALL, "FT_ListDevices", Str({static_cast<long long>(reinterpret_cast<std::uintptr_t>(arg1)), flags}), st);
    return st;
}

namespace {

// Opens simulated device `number` (all reach the one governor; it opens once).
FT_STATUS OpenDevice(Sim& s, int number, FT_HANDLE* handle) {
    // Shared by FT_Open and FT_OpenEx, which hold the lock. A number outside the list is reported
    // as not found; a foreign or already opened device is there but refused, hence the different
    // status. The caller's handle is written only on success.
    if (handle == nullptr) return FT_INVALID_PARAMETER;
    if (number < 0 || number >= s.DeviceCount() || StepFails(s, 2)) return FT_DEVICE_NOT_FOUND;
    if (number < s.foreign) return FT_DEVICE_NOT_OPENED;  // another program's device is not ours to open
    if (s.open) return FT_DEVICE_NOT_OPENED;  // a device opens once
    s.open = true;
    s.opened = number;
    *handle = kHandle;
    return FT_OK;
}

}  // namespace

GOVSIM_API FT_STATUS D2XX_API FT_Open(int deviceNumber, FT_HANDLE* handle) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    s.FollowControlFile();
    const FT_STATUS st = OpenDevice(s, deviceNumber, handle);
    s.Log(GOVSIM_LOG_CALL, "FT_Open", Str({deviceNumber}), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_OpenEx(void* arg1, FT_DWORD flags, FT_HANDLE* handle) {
    // By serial number or description: the device it names, else not found.
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    s.FollowControlFile();
    const char* wanted = static_cast<const char*>(arg1);
    int number = -1;
    // The first match wins. With one foreign device and two adapters, "ZDA-4" finds number 1,
    // while the foreign description finds number 0, which OpenDevice then refuses. A null name
    // skips the loop and is not found.
    for (int i = 0; wanted != nullptr && i < s.DeviceCount(); ++i) {
        const std::string name = (flags & FT_OPEN_BY_DESCRIPTION) ? std::string(DescriptionOf(static_cast<std::size_t>(i)))
                                                                  : SerialNumberOf(static_cast<std::size_t>(i));
        if (name == wanted) {
            number = i;
            break;
        }
    }
    const FT_STATUS st = number < 0 ? (handle == nullptr ? FT_INVALID_PARAMETER : FT_DEVICE_NOT_FOUND)
                                    : OpenDevice(s, number, handle);
    s.Log(GOVSIM_LOG_CALL, "FT_OpenEx", wanted != nullptr ? wanted : "", st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_Close(FT_HANDLE handle) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    // A handle whose device went away is still closed: that is how it is let go.
    const FT_STATUS st = (s.open && handle == kHandle) ? FT_OK : FT_INVALID_HANDLE;
    // Unread bytes and line settings go with the handle. The governor's memory, pending pages,
    // limit mode and faults stay, as they do not belong to the connection.
    if (st == FT_OK) {
        s.open = false;
        s.dead = false;
        s.rx.clear();
        s.baud = 0;
        s.wordLength = s.stopBits = s.parity = 0;
    }
    s.Log(GOVSIM_LOG_CALL, "FT_Close", std::string(), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_Read(FT_HANDLE handle, void* buffer, FT_DWORD toRead, FT_DWORD* returned) {
    Sim& s = S();
    // A unique_lock, because the wait below must release the mutex; otherwise no other thread
    // could write or unplug while a read is waiting.
    std::unique_lock lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && (buffer == nullptr || returned == nullptr)) st = FT_INVALID_PARAMETER;
    // The argument is the number of the first call to fail: with 4, three reads pass, and the
    // fourth and later ones fail. Calls already refused for their handle or parameters are not
    // counted.
    if (st == FT_OK && s.Fault(GOVSIM_FAULT_READ_FAILS) && ++s.reads >= static_cast<unsigned>(s.Fault(GOVSIM_FAULT_READ_FAILS))) {
        st = FT_IO_ERROR;
    }
    if (st != FT_OK) {
        s.Log(GOVSIM_LOG_CALL, "FT_Read", Str({toRead}), st);
        return st;
    }
    const long long deadline = AddUs(s.Now(), 1000LL * s.readTimeoutMs);
    std::size_t n = 0;
    if (s.mode == GOVSIM_REALTIME) {
        for (;;) {
            // Counted afresh after every wake-up, since the queue may have changed while the mutex
            // was released and a wake-up may come without cause.
            n = std::min<std::size_t>(s.ArrivedBy(s.Now()), toRead);
            const long long now = s.Now();
            if (n >= toRead || now >= deadline) break;
            long long wake = deadline;
            // rx[n] is the first byte not yet here. Sleeping until it arrives, or until the
            // deadline if that is earlier, avoids polling.
            if (s.rx.size() > n) wake = std::min(wake, s.rx[n].arrival_us);
            s.arrived.wait_until(lock, s.epoch + std::chrono::microseconds(wake));
        }
    } else {
        n = std::min<std::size_t>(s.ArrivedBy(deadline), toRead);
        // A full read moves the clock to the arrival of its last byte, a short one to the
        // deadline. If 4 of 10 bytes come within a 100 ms timeout from 3000 us, the clock ends at
        // 103000. The maximum keeps it from running back when the bytes had arrived earlier.
        s.virtual_us = std::max(s.virtual_us, n == toRead && n > 0 ? s.rx[n - 1].arrival_us : deadline);
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < n; ++i) out[i] = s.rx[i].value;
    s.rx.erase(s.rx.begin(), s.rx.begin() + static_cast<std::ptrdiff_t>(n));
    *returned = static_cast<FT_DWORD>(n);
    // A timeout is not an error: the status stays FT_OK, and the host must compare the returned
    // count with what it asked for.
    s.Log(GOVSIM_LOG_CALL, "FT_Read", Str({toRead}), st);
    s.Log(GOVSIM_LOG_RX, "line", std::to_string(n) + " bytes", 0, out, n);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_Write(FT_HANDLE handle, void* buffer, FT_DWORD toWrite, FT_DWORD* written) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && (written == nullptr || (buffer == nullptr && toWrite > 0))) st = FT_INVALID_PARAMETER;
    if (st == FT_OK && s.Fault(GOVSIM_FAULT_WRITE_FAILS) && ++s.writes >= static_cast<unsigned>(s.Fault(GOVSIM_FAULT_WRITE_FAILS))) {
        st = FT_IO_ERROR;
    }
    // Logged before HostWrote, so that the log reads in order of cause: the call, the bytes on the
    // line, then what the governor did. A failed write puts nothing on the wire.
    s.Log(GOVSIM_LOG_CALL, "FT_Write", Str({toWrite}), st);
    if (st != FT_OK) return st;
    s.HostWrote(static_cast<const std::uint8_t*>(buffer), toWrite);
    *written = toWrite;
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_ResetDevice(FT_HANDLE handle) { return Simple("FT_ResetDevice", handle); }

GOVSIM_API FT_STATUS D2XX_API FT_Purge(FT_HANDLE handle, FT_ULONG mask) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && s.Fault(GOVSIM_FAULT_PURGE_FAILS)) st = FT_IO_ERROR;
    if (st == FT_OK && (mask & FT_PURGE_RX)) {
        // In instant mode the waits before a purge have passed: all is there.
        const std::size_t n = s.mode == GOVSIM_REALTIME ? s.ArrivedBy(s.Now()) : s.rx.size();
        // In real-time mode, bytes still on their way survive the purge and arrive afterwards, as
        // with a real line.
        s.rx.erase(s.rx.begin(), s.rx.begin() + static_cast<std::ptrdiff_t>(n));
    }
    s.Log(GOVSIM_LOG_CALL, "FT_Purge", Str({mask}), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_SetTimeouts(FT_HANDLE handle, FT_ULONG readTimeout, FT_ULONG writeTimeout) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && StepFails(s, 4)) st = FT_IO_ERROR;
    // FT_Read adds this to the current time for its deadline, so 0 returns at once with what is
    // there. The write timeout is only logged, since writes here do not wait.
    if (st == FT_OK) s.readTimeoutMs = readTimeout;
    s.Log(GOVSIM_LOG_CALL, "FT_SetTimeouts", Str({readTimeout, writeTimeout}), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_GetQueueStatus(FT_HANDLE handle, FT_DWORD* rxBytes) {
    // The count is taken in a block of its own, so that the lock is released before Output takes
    // it again; holding it across that call would deadlock. In instant mode, bytes with a later
    // arrival time count as well.
    FT_DWORD n = 0;
    {
        Sim& s = S();
        std::lock_guard lock(s.mutex);
        n = static_cast<FT_DWORD>(s.mode == GOVSIM_REALTIME ? s.ArrivedBy(s.Now()) : s.rx.size());
    }
    return Output("FT_GetQueueStatus", handle, rxBytes, n);
}

GOVSIM_API FT_STATUS D2XX_API FT_SetDtr(FT_HANDLE handle) { return Simple("FT_SetDtr", handle); }
GOVSIM_API FT_STATUS D2XX_API FT_ClrDtr(FT_HANDLE handle) { return Simple("FT_ClrDtr", handle); }
GOVSIM_API FT_STATUS D2XX_API FT_SetRts(FT_HANDLE handle) { return Simple("FT_SetRts", handle); }
GOVSIM_API FT_STATUS D2XX_API FT_ClrRts(FT_HANDLE handle) { return Simple("FT_ClrRts", handle); }

GOVSIM_API FT_STATUS D2XX_API FT_GetModemStatus(FT_HANDLE handle, FT_ULONG* modemStatus) {
    return Output("FT_GetModemStatus", handle, modemStatus, FT_ULONG{0});
}

#ifndef GOVSIM_WITHOUT_FT_SETCHARS
GOVSIM_API FT_STATUS D2XX_API FT_SetChars(FT_HANDLE handle, FT_UCHAR eventChar, FT_UCHAR eventCharEnabled,
                                 FT_UCHAR errorChar, FT_UCHAR errorCharEnabled) {
    return Simple("FT_SetChars", handle, Str({eventChar, eventCharEnabled, errorChar, errorCharEnabled}));
}
#endif

GOVSIM_API FT_STATUS D2XX_API FT_SetLatencyTimer(FT_HANDLE handle, FT_UCHAR timer) {
    return Simple("FT_SetLatencyTimer", handle, Str({timer}));
}

GOVSIM_API FT_STATUS D2XX_API FT_GetLatencyTimer(FT_HANDLE handle, FT_UCHAR* timer) {
    return Output("FT_GetLatencyTimer", handle, timer, FT_UCHAR{16});
}

GOVSIM_API FT_STATUS D2XX_API FT_SetDataCharacteristics(FT_HANDLE handle, FT_UCHAR wordLength,
                                               FT_UCHAR stopBits, FT_UCHAR parity) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && StepFails(s, 5)) st = FT_IO_ERROR;
    if (st == FT_OK) {
        s.wordLength = wordLength;
        s.stopBits = stopBits;
        s.parity = parity;
    }
    s.Log(GOVSIM_LOG_CALL, "FT_SetDataCharacteristics", Str({wordLength, stopBits, parity}), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_SetFlowControl(FT_HANDLE handle, FT_USHORT flowControl, FT_UCHAR xon, FT_UCHAR xoff) {
    return Simple("FT_SetFlowControl", handle, Str({flowControl, xon, xoff}));
}

GOVSIM_API FT_STATUS D2XX_API FT_SetBreakOn(FT_HANDLE handle) { return Simple("FT_SetBreakOn", handle); }
GOVSIM_API FT_STATUS D2XX_API FT_SetBreakOff(FT_HANDLE handle) { return Simple("FT_SetBreakOff", handle); }
GOVSIM_API FT_STATUS D2XX_API FT_ResetPort(FT_HANDLE handle) { return Simple("FT_ResetPort", handle); }

GOVSIM_API FT_STATUS D2XX_API FT_GetDeviceInfo(FT_HANDLE handle, FT_DEVICE* device, FT_DWORD* id,
                                      char* serialNumber, char* description, void* dummy) {
    static_cast<void>(dummy);
    const FT_STATUS st = Simple("FT_GetDeviceInfo", handle);
    if (st != FT_OK) return st;
    // Each output is optional and skipped when null. The serial number needs room for 16
    // characters, the description for 64.
    if (device != nullptr) *device = 5;  // an FT232R
    if (id != nullptr) *id = 0x04036001;
    if (serialNumber != nullptr) std::snprintf(serialNumber, 16, "%s", SerialNumberOf(static_cast<std::size_t>(S().opened)).c_str());
    if (description != nullptr) std::snprintf(description, 64, "ZDA-4");
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_EE_UASize(FT_HANDLE handle, FT_DWORD* size) {
    return Output("FT_EE_UASize", handle, size, FT_DWORD{0});
}

GOVSIM_API FT_STATUS D2XX_API FT_EE_UARead(FT_HANDLE handle, FT_UCHAR* data, FT_DWORD length, FT_DWORD* bytesRead) {
    static_cast<void>(data);
    static_cast<void>(length);
    return Output("FT_EE_UARead", handle, bytesRead, FT_DWORD{0});  // the user area is empty
}

GOVSIM_API FT_STATUS D2XX_API FT_EE_UAWrite(FT_HANDLE handle, FT_UCHAR* data, FT_DWORD length) {
    static_cast<void>(data);
    return Simple("FT_EE_UAWrite", handle, Str({length}));
}

GOVSIM_API FT_STATUS D2XX_API FT_SetBitMode(FT_HANDLE handle, FT_UCHAR mask, FT_UCHAR enable) {
    return Simple("FT_SetBitMode", handle, Str({mask, enable}));
}

GOVSIM_API FT_STATUS D2XX_API FT_GetBitMode(FT_HANDLE handle, FT_UCHAR* mode) {
    return Output("FT_GetBitMode", handle, mode, FT_UCHAR{0});
}

GOVSIM_API FT_STATUS D2XX_API FT_SetEventNotification(FT_HANDLE handle, FT_DWORD mask, void* param) {
    static_cast<void>(param);
    return Simple("FT_SetEventNotification", handle, Str({mask}));
}

GOVSIM_API FT_STATUS D2XX_API FT_GetStatus(FT_HANDLE handle, FT_DWORD* rxBytes, FT_DWORD* txBytes, FT_DWORD* eventWord) {
    FT_DWORD rxCount = 0;
    // Goes through the exported call, which locks for itself and leaves its own FT_GetQueueStatus
    // entry in the log. An invalid or dead handle is therefore reported before a null pointer.
    const FT_STATUS st = FT_GetQueueStatus(handle, &rxCount);
    if (st != FT_OK) return st;
    if (rxBytes == nullptr || txBytes == nullptr || eventWord == nullptr) return FT_INVALID_PARAMETER;
    *rxBytes = rxCount;
    *txBytes = 0;
    *eventWord = 0;
    return FT_OK;
}

GOVSIM_API FT_STATUS D2XX_API FT_GetEventStatus(FT_HANDLE handle, FT_DWORD* eventWord) {
    return Output("FT_GetEventStatus", handle, eventWord, FT_DWORD{0});
}

GOVSIM_API FT_STATUS D2XX_API FT_SetBaudRate(FT_HANDLE handle, FT_ULONG baudRate) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    FT_STATUS st = HandleStatus(s, handle);
    if (st == FT_OK && StepFails(s, 3)) st = FT_IO_ERROR;
    if (st == FT_OK) s.baud = baudRate;
    s.Log(GOVSIM_LOG_CALL, "FT_SetBaudRate", Str({baudRate}), st);
    return st;
}

GOVSIM_API FT_STATUS D2XX_API FT_GetDriverVersion(FT_HANDLE handle, FT_DWORD* version) {
    return Output("FT_GetDriverVersion", handle, version, FT_DWORD{0x00021200});
}

GOVSIM_API FT_STATUS D2XX_API FT_GetLibraryVersion(FT_DWORD* version) {
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    // Needs no handle, so it works before a device is opened and after it was unplugged.
    const FT_STATUS st = version == nullptr ? FT_INVALID_PARAMETER : FT_OK;
    if (version != nullptr) *version = 0x00030200;
    s.Log(GOVSIM_LOG_CALL, "FT_GetLibraryVersion", std::string(), st);
    return st;
}

// Every export keeps the signature the program's declarations expect.
#ifndef GOVSIM_WITHOUT_FT_SETCHARS
#define GOVSIM_CHECK_SIGNATURE(name, params) \
    static_assert(std::is_same_v<decltype(&::name), name##_Fn>, #name);
// Names exported with C linkage carry no types, so a differing parameter list would not show when
// the library is looked up by name. This turns such a difference into a compile error that names
// the function.
D2XX_ENTRY_POINTS(GOVSIM_CHECK_SIGNATURE)
#undef GOVSIM_CHECK_SIGNATURE
#endif

// ---- control interface ----

namespace {

// Runs `f` on the simulator's state under its lock.
template <typename F>
auto Locked(F f) {
    // The result is returned by value, so it stays usable after the lock is gone. `f` must not
    // call an exported function, which would lock the same mutex again.
    Sim& s = S();
    std::lock_guard lock(s.mutex);
    return f(s);
}

}  // namespace

GOVSIM_API void govsim_reset(void) {
    Locked([](Sim& s) { s.Reset(); });
}

GOVSIM_API void govsim_set_present(int present) {
    // Goes through SetPresent and not straight to the field, so that unplugging also kills an open
    // handle and is logged.
    Locked([present](Sim& s) { s.SetPresent(present != 0); });
}

GOVSIM_API void govsim_set_devices(int count) {
    Locked([count](Sim& s) { s.devices = std::max(0, count); });
}

GOVSIM_API void govsim_set_foreign_devices(int count) {
    Locked([count](Sim& s) { s.foreign = std::max(0, count); });
}

GOVSIM_API void govsim_set_time_mode(int mode) {
    Locked([mode](Sim& s) {
        // Another value than GOVSIM_REALTIME selects instant mode. Clock, line and receive queue
        // start over together, because arrival times from the old clock would mean nothing on the
        // new one.
        s.mode = mode == GOVSIM_REALTIME ? GOVSIM_REALTIME : GOVSIM_INSTANT;
        s.epoch = std::chrono::steady_clock::now();
        s.virtual_us = 0;
        s.lineFree_us = 0;
        s.rx.clear();
    });
}

GOVSIM_API void govsim_set_fault(int fault, int arg) {
    if (fault < 0 || fault >= GOVSIM_FAULT_COUNT) return;
    Locked([fault, arg](Sim& s) {
        s.faults[static_cast<std::size_t>(fault)] = arg;
        // Counting starts again each time the fault is set, even to the same value, so the
        // argument refers to calls from this moment on.
        if (fault == GOVSIM_FAULT_READ_FAILS) s.reads = 0;
        if (fault == GOVSIM_FAULT_WRITE_FAILS) s.writes = 0;
    });
}

GOVSIM_API void govsim_get_memory(unsigned char* out85) {
    if (out85 == nullptr) return;
    // Copies the whole image, so the caller's buffer must hold GOVSIM_IMAGE_SIZE bytes.
    Locked([out85](Sim& s) { std::copy(s.memory.begin(), s.memory.end(), out85); });
}

GOVSIM_API void govsim_set_memory(const unsigned char* in85) {
    if (in85 == nullptr) return;
    // Taken as given, without FixChecksum, so that an image with a wrong checksum can be planted.
    // The next store frame computes it anew.
    Locked([in85](Sim& s) { std::copy_n(in85, s.memory.size(), s.memory.begin()); });
}

GOVSIM_API int govsim_limit_mode(void) {
    return Locked([](Sim& s) { return s.limitMode ? 1 : 0; });
}

GOVSIM_API int govsim_servo_position(void) {
    return Locked([](Sim& s) { return s.servo; });
}

GOVSIM_API int govsim_is_open(void) {
    return Locked([](Sim& s) { return s.open ? 1 : 0; });
}

GOVSIM_API size_t govsim_log_count(void) {
    return Locked([](Sim& s) { return s.log.size(); });
}

GOVSIM_API int govsim_log_entry(size_t index, struct govsim_record* out, unsigned char* data,
                                size_t capacity) {
    return Locked([&](Sim& s) {
        // Index 0 is the oldest entry still held, so indexes shift once the log reaches its bound
        // and drops entries. Returns 0 past the end, which lets a caller loop until then.
        if (index >= s.log.size()) return 0;
        const LogItem& item = s.log[index];
        if (out != nullptr) *out = item.entry;
        // Copies at most `capacity` bytes; the entry's length field still tells how many there
        // were.
        if (data != nullptr) std::copy_n(item.data.begin(), std::min(capacity, item.data.size()), data);
        return 1;
    });
}

GOVSIM_API size_t govsim_log_bytes(void) {
    return Locked([](Sim& s) { return s.logBytes; });
}

GOVSIM_API void govsim_clear_log(void) {
    Locked([](Sim& s) { s.ClearLog(); });
}

// For the pseudo-terminal's server, which asks every millisecond: what a
// queue-status call would say, without a log entry for each asking.
std::size_t GovSimArrived() {
    // Counts by the same rule as FT_GetQueueStatus, but checks no handle and does not look at the
    // control file.
    return Locked([](Sim& s) { return s.mode == GOVSIM_REALTIME ? s.ArrivedBy(s.Now()) : s.rx.size(); });
}
