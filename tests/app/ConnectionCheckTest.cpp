// The connection check: each cause of a connection failure the system can
// show, read from a tree of the test's own (sysfs, /proc, /dev, /etc/group,
// a sandbox's marks), named with its fix in both languages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/DialogFixture.h"
#include "app/Language.h"
#include "govsim.h"
#include "link/ConnectionCheck.h"
#include "ops/LinkDiagnosis.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

namespace fs = std::filesystem;
using What = Finding::What;

const Finding* Find(const std::vector<Finding>& findings, What what) {
    const auto it = std::find_if(findings.begin(), findings.end(), [what](const Finding& f) { return f.what == what; });
    return it == findings.end() ? nullptr : &*it;
}

// Each finding in words, in both languages: the found text translated, the
// fix's command the same.
void ExpectWords(const Finding& finding, const std::string& fixHolds) {
    QString japanese;
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        const FindingText text = DescribeFinding(finding);
        EXPECT_FALSE(text.checked.isEmpty());
        EXPECT_FALSE(text.found.isEmpty());
        EXPECT_FALSE(text.found.contains(QLatin1String("%1"))) << text.found.toStdString();
        EXPECT_TRUE(text.fix.contains(QString::fromStdString(fixHolds))) << text.fix.toStdString();
        if (language == Language::Japanese) {
            japanese = text.found;
        } else {
            EXPECT_NE(text.found, japanese) << "said in English too";
        }
    }
}

#if !defined(_WIN32)

// A system of the test's own below `root`.
class SystemTree {
public:
    SystemTree() : root_(fs::temp_directory_path() / ("tavrin-system-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "proc/self");
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "etc");
        std::ofstream(root_ / "etc/group") << "dialout:x:" << ::getgid() << ":\n";
        User(false);
    }
    ~SystemTree() { fs::remove_all(root_); }

    // The process's user: one of the port's group, or not.
    void User(bool inPortGroup) {
        std::ofstream(root_ / "proc/self/status")
            << "Name:\tTavrin\nUid:\t4321\t4321\t4321\t4321\nGid:\t4321\t4321\t4321\t4321\nGroups:\t4321 "
            << (inPortGroup ? std::to_string(::getgid()) : std::string()) << "\n";
    }
    // An FTDI USB device 1-2 with one interface, served by `driver` (none
    // when empty), with ttyUSB0 when `tty`.
    void Ftdi(const std::string& driver, bool tty) {
        const fs::path devices = root_ / "sys/bus/usb/devices";
        fs::create_directories(devices / "1-2");
        std::ofstream(devices / "1-2/idVendor") << "0403\n";
        std::ofstream(devices / "1-2/product") << "ZDA-4\n";
        std::ofstream(devices / "1-2/serial") << "A1B2C3\n";
        fs::create_directories(devices / "1-2:1.0");
        if (!driver.empty()) fs::create_symlink("../../../../bus/usb/drivers/" + driver, devices / "1-2:1.0/driver");
        if (tty) fs::create_directories(devices / "1-2:1.0/ttyUSB0");
    }
    void DriverLoaded() { fs::create_directories(root_ / "sys/bus/usb/drivers/ftdi_sio"); }
    // /dev/ttyUSB0: a file of the port's group, rw for owner and group only.
    void Node() {
        std::ofstream(root_ / "dev/ttyUSB0").put('\0');
        fs::permissions(root_ / "dev/ttyUSB0", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::group_write);
    }
    // /dev/ttyUSB0 as a character device (the system's null device), held by `program`.
    void HeldNode(const std::string& program) {
        fs::create_symlink("/dev/null", root_ / "dev/ttyUSB0");
        Process("777", program, {(root_ / "dev/ttyUSB0").string()});
    }
    void Process(const std::string& pid, const std::string& comm, const std::vector<std::string>& files = {}) {
        fs::create_directories(root_ / "proc" / pid / "fd");
        std::ofstream(root_ / "proc" / pid / "comm") << comm << "\n";
        int n = 0;
        for (const std::string& file : files) fs::create_symlink(file, root_ / "proc" / pid / "fd" / std::to_string(n++));
    }
    void File(const std::string& path, const std::string& content) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << content;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Each cause the system shows, its finding, and the fix's command.
TEST(ConnectionCheck, EachCauseIsFoundWithItsFix) {
    const struct {
        const char* name;
        std::function<void(SystemTree&)> make;
        What what;
        std::string fix;  // held by the fix in both languages
        bool addsToDetails;
    } cases[] = {
        {"no FTDI device", [](SystemTree&) {}, What::NoFtdiDevice, "ZDA-4", false},
        {"ftdi_sio not loaded", [](SystemTree& t) { t.Ftdi("", false); }, What::DriverNotLoaded,
         "sudo modprobe ftdi_sio", true},
        {"brltty running, holding the chip through usbfs",
         [](SystemTree& t) {
             t.Ftdi("usbfs", false);
             t.DriverLoaded();
             t.Process("55", "brltty");
         },
         What::BrlttyRunning, "brltty-udev.service", true},
        {"brltty installed", [](SystemTree& t) {
             t.Ftdi("", false);
             t.DriverLoaded();
             t.File("usr/bin/brltty", "");
         },
         What::BrlttyInstalled, "sudo systemctl mask --now brltty-udev.service", true},
        {"another driver", [](SystemTree& t) {
             t.Ftdi("usbfs", false);
             t.DriverLoaded();
         },
         What::OtherDriver, "echo -n 1-2:1.0 | sudo tee /sys/bus/usb/drivers/usbfs/unbind", true},
        {"no driver", [](SystemTree& t) {
             t.Ftdi("", false);
             t.DriverLoaded();
         },
         What::Unbound, "echo -n 1-2:1.0 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind", true},
        {"ModemManager", [](SystemTree& t) {
             t.Ftdi("ftdi_sio", true);
             t.DriverLoaded();
             t.HeldNode("ModemManager");
         },
         What::PortHeldByModemManager, "sudo systemctl stop ModemManager", true},
        {"a serial console", [](SystemTree& t) {
             t.Ftdi("ftdi_sio", true);
             t.DriverLoaded();
             t.HeldNode("agetty");
         },
         What::PortHeldByGetty, "sudo systemctl stop serial-getty@ttyUSB0.service", true},
        {"another program", [](SystemTree& t) {
             t.Ftdi("ftdi_sio", true);
             t.DriverLoaded();
             t.HeldNode("cura");
         },
         What::PortHeld, "cura (pid 777)", false},
        {"permission", [](SystemTree& t) {
             t.Ftdi("ftdi_sio", true);
             t.DriverLoaded();
             t.Node();
         },
         What::PortDenied, "sudo usermod -aG dialout $USER", false},
        {"no device node", [](SystemTree& t) {
             t.Ftdi("ftdi_sio", true);
             t.DriverLoaded();
         },
         What::PortMissingNode, "udevadm trigger", true},
        {"Flatpak without devices", [](SystemTree& t) { t.File(".flatpak-info", "[Application]\nname=org.example.Tavrin\n"); },
         What::FlatpakSandbox, "flatpak override --user --device=all org.example.Tavrin", true},
        {"Snap without devices", [](SystemTree& t) { t.File("proc/self/environ", std::string("HOME=/root\0SNAP_NAME=tavrin\0", 28)); },
         What::SnapSandbox, "sudo snap connect tavrin:raw-usb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemTree tree;
        c.make(tree);
        const std::vector<Finding> findings = CheckConnection(tree.root());
        const Finding* finding = Find(findings, c.what);
        ASSERT_NE(finding, nullptr);
        EXPECT_TRUE(finding->problem);
        ExpectWords(*finding, c.fix);
        // A failed connection's details carry what they do not already say.
        const QString fix = DescribeFinding(*finding).fix;
        EXPECT_EQ(ConnectionCheckDetails(findings).contains(fix), c.addsToDetails);
        EXPECT_FALSE(Find(findings, What::PortReady));
    }
}

// Nothing in the way: the port is there, free, and the user's group may open it.
TEST(ConnectionCheck, ReadyPortIsNoProblem) {
    SystemTree tree;
    tree.Ftdi("ftdi_sio", true);
    tree.DriverLoaded();
    tree.Node();
    tree.User(true);
    const std::vector<Finding> findings = CheckConnection(tree.root());
    ASSERT_NE(Find(findings, What::PortReady), nullptr);
    ASSERT_NE(Find(findings, What::FtdiDevices), nullptr);
    EXPECT_TRUE(QString::fromStdString(Find(findings, What::FtdiDevices)->args[0]).contains(QLatin1String("1-2 (ZDA-4, A1B2C3)")));
    EXPECT_TRUE(std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.problem; }));
    EXPECT_TRUE(ConnectionCheckDetails(findings).isEmpty());
}

#endif

// The D2XX library's view: its devices and version; none plugged in is a
// problem only where the library is the only way (Windows).
TEST(ConnectionCheck, D2xxDevicesAreListed) {
    govsim_reset();
    std::vector<Finding> findings = CheckConnection("/nonexistent-tavrin-root");
    const Finding* devices = Find(findings, What::D2xxDevices);
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->args[0], "1");
    EXPECT_NE(devices->args[1].find("ZDA-4 (GS000001)"), std::string::npos);
    ExpectWords(*devices, "");

    govsim_set_present(0);
    findings = CheckConnection("/nonexistent-tavrin-root");
    const Finding* none = Find(findings, What::D2xxNoDevice);
    ASSERT_NE(none, nullptr);
#if defined(_WIN32)
    EXPECT_TRUE(none->problem);
    ExpectWords(*none, "D2XX");
#else
    EXPECT_FALSE(none->problem) << "the kernel's driver is the other way";
#endif
    govsim_reset();
}

// Windows' COM ports of FTDI chips in words: a chip with a COM port only
// names the driver to install; none at all is a problem only when D2XX sees
// nothing either. (The list is the test's own: the words are the same everywhere.)
TEST(ConnectionCheck, ComPortFindingsInWords) {
    const ComPort ftdi{"COM3", "USB Serial Port (COM3)", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
                       "2.12.36.4"};
    const struct {
        std::vector<ComPort> ports;
        bool d2xxSeesDevice;
        What what;
        std::string fix;  // held by the fix in both languages
    } cases[] = {
        {{ftdi}, false, What::ComPortOnly, "CDM"},
        {{ftdi}, true, What::FtdiComPorts, ""},
        {{}, false, What::NoFtdiComPort, "ZDA-4"},
        {{}, true, What::NoFtdiComPort, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        const std::vector<Finding> findings = ComPortFindings(c.ports, c.d2xxSeesDevice);
        ASSERT_EQ(findings.size(), 1u);
        ExpectWords(findings[0], c.fix);
        ApplyLanguage(Language::English);
        const FindingText text = DescribeFinding(findings[0]);
        EXPECT_EQ(text.fix.isEmpty(), !findings[0].problem);
        if (!c.ports.empty()) {
            EXPECT_TRUE(
                text.found.contains(QLatin1String("COM3: USB Serial Port (COM3) (2.12.36.4)")));
        }
        EXPECT_EQ(ConnectionCheckDetails(findings).contains(text.fix) && !text.fix.isEmpty(),
                  c.what == What::ComPortOnly);
    }
    ApplyLanguage(Language::Japanese);
}

// A lone FTDI device that does not say ZDA-4 is still taken (a re-flashed
// adapter may carry another name): the check says so, and how to tell.
TEST(ConnectionCheck, LoneDeviceOfAnotherNameIsSaid) {
    govsim_reset();
    govsim_set_devices(0);
    govsim_set_foreign_devices(1);
    std::vector<Finding> findings = CheckConnection("/nonexistent-tavrin-root");
    const Finding* lone = Find(findings, What::D2xxLoneDevice);
    ASSERT_NE(lone, nullptr);
    EXPECT_FALSE(lone->problem);
    ASSERT_EQ(lone->args.size(), 1u);
    EXPECT_NE(lone->args[0].find("FT232R"), std::string::npos);
    ExpectWords(*lone, "ZDA-4");
    EXPECT_TRUE(DescribeFinding(*lone).found.contains(QString::fromStdString(lone->args[0])));

    // Beside the adapter, another device is not taken: nothing to say.
    govsim_set_devices(1);
    findings = CheckConnection("/nonexistent-tavrin-root");
    EXPECT_NE(Find(findings, What::D2xxDevices), nullptr);
    EXPECT_EQ(Find(findings, What::D2xxLoneDevice), nullptr);
    govsim_reset();
}

// Connection > Adapter > Connection check: the findings as a list, one row
// each; Copy puts them on the clipboard as text for a forum post.
TEST(ConnectionCheck, MenuShowsTheListAndCopiesIt) {
    RecordedSleeps sleeps;
    ScriptedPrompter prompter;
    govsim_reset();
    ApplyLanguage(Language::English);
    auto dlg = std::make_unique<CorvanDlg>();
    dlg->OnInitDialog();
    QMenu* menu = dlg->MenuCommand(ID_CONNECT_ADAPTER)->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QAction* check = menu->findChild<QAction*>(QStringLiteral("connectionCheck"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), LoadString(IDS_CHECK_ITEM));
    QApplication::clipboard()->clear();
    int rows = 0;
    QString firstChecked;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("findings"));
        if (list != nullptr) {
            rows = list->topLevelItemCount();
            firstChecked = list->topLevelItem(0)->text(0);
        }
        if (auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("copy"))) copy->click();
        dialog->close();
    });
    check->trigger();
    const std::vector<Finding> findings = CheckConnection();
    EXPECT_GE(rows, static_cast<int>(findings.size()));
    EXPECT_EQ(firstChecked, DescribeFinding(findings.front()).checked);
    EXPECT_EQ(QApplication::clipboard()->text(), FindingsText(findings));
    dlg.reset();
    g_adapter.Close();
    ApplyLanguage(Language::Japanese);
}

}  // namespace
