#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "link/Adapters.h"
#include "link/CTX8.h"

// What the start-up reached the governor through, or what it tried.
struct LinkChoice {
    ComDevice* link = nullptr;  // null: nothing could be opened
    bool d2xxTried = false;
    bool libraryMissing = false;   // the D2XX library, or an entry point of it, is missing
    LinkCause d2xx;                // why the D2XX device did not open
    bool portsSearched = false;    // the FTDI serial ports were looked for
    std::vector<LinkCause> ports;  // each serial port tried, with why it did not open
    AdapterInfo connected;         // what was opened, when something was
    std::string chosen;            // the adapter asked for by its key; only it was looked for
};

// What to open.
struct LinkRequest {
    std::string port;     // a serial port named by the user: only that
    std::string adapter;  // an AdapterInfo::Key() chosen by the user, or the one lost: only that
    std::filesystem::path root = "/";  // where sysfs and /dev are looked for
};

// Opens the link of the process and makes it TheLink(): the serial port
// `port` when one is named; else the adapter chosen by its key and no other
// (when it is not found, nothing is opened); else the D2XX device that says
// it is the adapter, when the library loads and the device opens; else, where the system has its own serial driver, the first
// FTDI serial port found below `root` that opens and that no other program
// holds. A link opened before is closed first.
LinkChoice OpenLink(const LinkRequest& request);
inline LinkChoice OpenLink(const std::string& port, const std::filesystem::path& root = "/") {
    return OpenLink(LinkRequest{port, std::string(), root});
}
