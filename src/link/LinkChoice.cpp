#include "link/LinkChoice.h"

#include "link/Link.h"
#include "link/SerialPort.h"

namespace {

// Opens `path` as the serial link; false with the cause noted when it does not open.
bool TryPort(LinkChoice& choice, const std::string& path) {
    g_serialPort.SetPath(path);
    try {
        g_serialPort.Open();
    } catch (const CTX8::ConnectionError& e) {
        choice.ports.push_back(e.cause());
        return false;
    }
    choice.link = &g_serialPort;
    UseLink(g_serialPort);
    return true;
}

}  // namespace

LinkChoice OpenLink(const std::string& port, const std::filesystem::path& root) {
    LinkChoice choice;
    if (!port.empty()) {
        TryPort(choice, port);
        return choice;
    }
    choice.d2xxTried = true;
    try {
        g_adapter.Bind();
        g_adapter.Open();
        choice.link = &g_adapter;
        UseLink(g_adapter);
        return choice;
    } catch (const CTX8::InitializeError& e) {
        choice.libraryMissing = true;
        choice.d2xx = e.cause();
    } catch (const CTX8::ConnectionError& e) {
        choice.d2xx = e.cause();
        g_adapter.Close();  // a device half set up is let go for the serial driver
    }
    if (!SerialPortsSupported()) return choice;
    choice.portsSearched = true;
    for (const std::string& path : FindFtdiSerialPorts(root)) {
        if (TryPort(choice, path)) break;
    }
    return choice;
}
