#include "link/LinkChoice.h"

#include "link/Link.h"
#include "link/SerialPort.h"

namespace {

// Opens `path` as the serial link; false with the cause noted when it does not open.
bool TryPort(LinkChoice& choice, const std::string& path, const AdapterInfo* info = nullptr) {
    g_serialPort.SetPath(path);
    try {
        g_serialPort.Open();
    } catch (const CTX8::ConnectionError& e) {
        choice.ports.push_back(e.cause());
        return false;
    }
    choice.link = &g_serialPort;
    if (info != nullptr) choice.connected = *info;
    choice.connected.way = AdapterInfo::Way::SerialPort;
    choice.connected.path = path;
    UseLink(g_serialPort);
    NoteLinkChange();
    return true;
}

// Opens the D2XX device of `serialNumber` (empty: device 0); false with the
// cause noted when it does not.
bool TryD2xx(LinkChoice& choice, const std::string& serialNumber) {
    choice.d2xxTried = true;
    try {
        g_adapter.Bind();
        g_adapter.SetSerialNumber(serialNumber);
        g_adapter.Open();
    } catch (const CTX8::InitializeError& e) {
        choice.libraryMissing = true;
        choice.d2xx = e.cause();
        return false;
    } catch (const CTX8::ConnectionError& e) {
        choice.d2xx = e.cause();
        g_adapter.Close();  // a device half set up is let go for the serial driver
        g_adapter.SetSerialNumber(std::string());
        return false;
    }
    choice.link = &g_adapter;
    choice.connected.way = AdapterInfo::Way::D2xx;
    g_adapter.PinSerialNumber();
    choice.connected.serialNumber = g_adapter.SerialNumber();
    // The device as listed, for its description on the status line.
    for (const AdapterInfo& listed : ListD2xxAdapters()) {
        if (listed.serialNumber == choice.connected.serialNumber) choice.connected = listed;
    }
    UseLink(g_adapter);
    NoteLinkChange();
    return true;
}

}  // namespace

LinkChoice OpenLink(const LinkRequest& request) {
    // Called again (another adapter chosen, a retry): the link held now is
    // let go first, so that the same device can be opened anew.
    if (g_adapter.IsOpen() || g_serialPort.IsOpen()) NoteLinkChange();
    if (g_adapter.IsOpen()) g_adapter.Close();
    if (g_serialPort.IsOpen()) g_serialPort.Close();
    LinkChoice choice;
    if (!request.port.empty()) {
        TryPort(choice, request.port);
        return choice;
    }
    if (!request.adapter.empty()) {
        // The adapter chosen, or the one an unplug took: that one only. It
        // is reported absent or busy, never replaced by another.
        choice.chosen = request.adapter;
        // The same chip may be listed twice (by the D2XX library and as the
        // kernel's serial port): each of its ways is tried, in the list's order.
        for (const AdapterInfo& adapter : ListAdapters(request.root)) {
            if (adapter.Key() != request.adapter) continue;
            if (adapter.way == AdapterInfo::Way::D2xx) {
                if (TryD2xx(choice, adapter.serialNumber)) {
                    choice.connected = adapter;
                    return choice;
                }
            } else if (SerialPortsSupported() && TryPort(choice, adapter.path, &adapter)) {
                return choice;
            }
        }
        return choice;
    }
    if (TryD2xx(choice, std::string())) return choice;
    if (!SerialPortsSupported()) return choice;
    choice.portsSearched = true;
    for (const AdapterInfo& port : ListSerialAdapters(request.root)) {
        if (TryPort(choice, port.path, &port)) break;
    }
    return choice;
}
