// The adapter coming and going: start-up without it, connecting on demand,
// a hang-up in the middle of an operation, the watch and the adapter menu.
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/DialogFixture.h"
#include "app/UserSettings.h"
#include "link/CTX8.h"
#include "ops/LinkDiagnosis.h"
#include "protocol/Sbus.h"
#include "support/FakeSysfs.h"
#include "support/Hex.h"
#include "support/WatchedTimer.h"

namespace {

// The simulator's port, served behind a link as udev's are (Linux only; on
// Windows the suite runs over D2XX alone).
#if defined(_WIN32)
int PtyOpen(char*, std::size_t) { return -1; }
void PtySetLink(const char*) {}
void PtyClose() {}
void PtyUnplug() {}
int PtyReplug(char*, std::size_t) { return -1; }
#else
int PtyOpen(char* path, std::size_t capacity) { return govsim_pty_open(path, capacity); }
void PtySetLink(const char* link) { govsim_pty_set_link(link); }
void PtyClose() { govsim_pty_close(); }
void PtyUnplug() { govsim_pty_unplug(); }
int PtyReplug(char* path, std::size_t capacity) { return govsim_pty_replug(path, capacity); }
#endif

// Run at the first wait of an operation, once (the sleep seam takes a plain function).
std::function<void()>& AtFirstWait() {
    static std::function<void()> action;
    return action;
}

// The real window over either link. The serial port is given as a link in a
// folder of the test's (as udev's /dev/serial/by-id/...), which follows the
// simulator's pseudo-terminal through an unplug and a replug.
class Adapter : public ::testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override {
        SimLineIsSerial() = Serial();
        RecordedSleeps::settle() = Serial();
        govsim_reset();
        StoreAdapter(QString());
        if (Serial()) {
            char path[128] = {};
            ASSERT_EQ(PtyOpen(path, sizeof path), 0);
            link_ = folder_.filePath(QStringLiteral("usb-Zeta_ZDA-4_GS000001-if00-port0"));
            PtySetLink(QFile::encodeName(link_).constData());
        }
    }
    void TearDown() override {
        dlg_.reset();
        if (Serial()) {
            g_serialPort.Close();
            PtySetLink(nullptr);  // its folder goes with the test
            PtyClose();
        }
        UseLink(g_adapter);
        g_adapter.Close();
        SimLineIsSerial() = false;
        RecordedSleeps::settle() = false;
    }

    bool Serial() const { return GetParam() == LinkKind::Serial; }

    // The adapter pulled out: no D2XX device, or the port hung up and its link gone.
    void Unplug() {
        if (Serial()) {
            PtyUnplug();
        } else {
            govsim_set_present(0);
        }
    }
    // Plugged in again: under a new name, behind the same link.
    void Plug() {
        if (Serial()) {
            char path[128] = {};
            ASSERT_EQ(PtyReplug(path, sizeof path), 0);
        } else {
            govsim_set_present(1);
        }
    }

    CorvanDlg& NewWindow() {
        dlg_ = std::make_unique<CorvanDlg>();
        if (Serial()) dlg_->m_port = link_;
        // The list of changes before a write has tests of its own.
        dlg_->m_listWrites = false;
        return *dlg_;
    }

    // A window started with the adapter there; nothing shown.
    CorvanDlg& Connected() {
        NewWindow().OnInitDialog();
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_EQ(dlg_->m_linkState, CorvanDlg::LinkState::Connected);
        dlg_->show();
        prompter_.shown.clear();
        return *dlg_;
    }

    // A window started without the adapter, the user going on without it.
    CorvanDlg& WithoutAdapter() {
        Unplug();
        prompter_.answers = {Prompter::Answer::Continue};
        NewWindow().OnInitDialog();
        EXPECT_EQ(prompter_.shown.size(), 1u);
        dlg_->show();
        prompter_.shown.clear();
        return *dlg_;
    }

    void Read() { dlg_->OnCommand(IDC_READ); }
    QString Shown(std::size_t i) const { return i < prompter_.shown.size() ? prompter_.shown[i].text : QString(); }
    QString Status() const { return dlg_->Item<QLabel>(IDC_STATUS)->text(); }
    bool LinkOpen() const { return TheLink().IsOpen(); }

    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QTest::qWait(5);
        return done();
    }

    QTemporaryDir folder_;
    QString link_;
    RecordedSleeps sleeps_;
    ScriptedPrompter prompter_;
    std::unique_ptr<CorvanDlg> dlg_;
};

// The start-up message: Retry tries the whole order again, Continue opens the
// window without an adapter, Exit (and Esc, the close box) ends the program.
TEST_P(Adapter, StartupChoices) {
    const struct {
        const char* name;
        Prompter::Answer answer;
        bool plugDuringMessage;
        bool windowRuns;
        CorvanDlg::LinkState state;
    } cases[] = {
        {"retry, found", Prompter::Answer::Retry, true, true, CorvanDlg::LinkState::Connected},
        {"continue", Prompter::Answer::Continue, false, true, CorvanDlg::LinkState::NotConnected},
        {"exit", Prompter::Answer::Exit, false, false, CorvanDlg::LinkState::NotConnected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.shown.clear();
        Unplug();
        prompter_.answers = {c.answer};
        prompter_.onMessage = [&](const QString&) {
            if (c.plugDuringMessage) Plug();
        };
        CorvanDlg& dlg = NewWindow();
        bool looped = false;
        QTimer closer;  // ends the loop once it runs
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, &dlg, [&] {
            looped = true;
            dlg.done(QDialog::Accepted);
        });
        closer.start(50);
        dlg.DoModal();
        prompter_.onMessage = nullptr;

        ASSERT_EQ(prompter_.shown.size(), 1u) << "one message, then the choice";
        EXPECT_EQ(Shown(0), LoadString(IDS_NO_ADAPTER));
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::RetryContinueExit);
        EXPECT_FALSE(prompter_.shown[0].details.isEmpty());
        EXPECT_EQ(looped, c.windowRuns);
        EXPECT_EQ(dlg.m_linkState, c.state);
        EXPECT_EQ(LinkOpen(), c.state == CorvanDlg::LinkState::Connected);
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        dlg_.reset();
        Plug();
        g_adapter.Close();
        g_serialPort.Close();
    }
}

// Esc on the real message box is Exit: the program ends as it did.
TEST_P(Adapter, EscapeOnTheStartupMessageEnds) {
    Unplug();
    Prompter* scripted = SetPrompter(nullptr);
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    escape.start(20);
    CorvanDlg& dlg = NewWindow();
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    SetPrompter(scripted);
}

// Continue: the window works without an adapter, the file given on the
// command line is loaded, and the status says how to connect.
TEST_P(Adapter, ContinueOpensTheWindowAndTheStartFile) {
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    image.SetRpm1(2500);
    const QString file = folder_.filePath(QStringLiteral("heli.edt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(image.bytes().data()), static_cast<qint64>(image.bytes().size()));
    }
    Unplug();
    prompter_.answers = {Prompter::Answer::Continue};
    CorvanDlg& dlg = NewWindow();
    dlg.m_startFile = file;
    QTimer closer;
    closer.setSingleShot(true);
    QString rpm1;
    QString status;
    QObject::connect(&closer, &QTimer::timeout, &dlg, [&] {
        rpm1 = dlg.Item<QLineEdit>(IDC_RPM1_EDIT)->text();
        status = Status();
        dlg.done(QDialog::Accepted);
    });
    closer.start(100);
    dlg.DoModal();
    EXPECT_EQ(rpm1, "2500");
    EXPECT_EQ(status, LoadString(IDS_STATUS_NOT_CONNECTED));
    EXPECT_FALSE(dlg.m_writeButton->isEnabled()) << "nothing read yet";
}

// Read after Continue connects first; without an adapter it says so and
// changes nothing.
TEST_P(Adapter, ReadConnectsOnDemand) {
    CorvanDlg& dlg = WithoutAdapter();
    const SettingsImage before = dlg.m_doc.Image();
    Read();
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(Shown(0), LoadString(IDS_NO_ADAPTER));
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::Ok);
    EXPECT_FALSE(prompter_.shown[0].details.isEmpty());
    EXPECT_EQ(dlg.m_doc.Image(), before);
    EXPECT_FALSE(dlg.GovernorKnown());

    prompter_.shown.clear();
    Plug();
    Read();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
    EXPECT_EQ(dlg.m_linkState, CorvanDlg::LinkState::Connected);
    EXPECT_EQ(dlg.Item<QLineEdit>(IDC_DEVICE_ID)->text(), "4660");
    EXPECT_EQ(Status(), dlg.AdapterStateText());
    EXPECT_TRUE(Status().contains(Serial() ? QFile::decodeName(dlg.m_connected.path.c_str()) : QStringLiteral("GS000001")))
        << Status().toStdString();
}

// A hang-up in the middle of a read or a write: the command's error with
// the link layer's details, the link closed, and the next read reconnects
// through the same path.
TEST_P(Adapter, UnplugDuringAnOperationThenReconnect) {
    // The read notices it at the purge before its read-out (120 over D2XX),
    // the write at its next page.
    const struct {
        const char* name;
        bool write;
        std::vector<int> messages;
    } cases[] = {{"read", false, {IDS_READ_ERROR, IDS_ADAPTER_FAULT}}, {"write", true, {IDS_WRITE_ERROR}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanDlg& dlg = Connected();
        Read();
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
        // An edit kept nowhere (a read would ask first).
        if (c.write) dlg.ApplyEdit(dlg.m_doc.Set(model::Setting::Rpm1, 2600));
        const SettingsImage edited = dlg.m_doc.Image();

        // Pulled out at the first wait of the operation.
        AtFirstWait() = [this] { Unplug(); };
        const auto previous = platform::SetSleepFunction([](unsigned long) {
            if (AtFirstWait()) std::exchange(AtFirstWait(), nullptr)();
        });
        dlg.OnCommand(c.write ? IDC_WRITE : IDC_READ);
        platform::SetSleepFunction(previous);

        ASSERT_EQ(prompter_.shown.size(), 1u);
        bool usual = false;
        for (int message : c.messages) usual = usual || Shown(0) == LoadString(message);
        EXPECT_TRUE(usual) << Shown(0).toStdString();
        EXPECT_TRUE(prompter_.shown[0].details.contains(LoadString(IDS_DIAG_RECONNECT_HINT)))
            << "says it was unplugged: " << prompter_.shown[0].details.toStdString();
        EXPECT_EQ(dlg.m_linkState, CorvanDlg::LinkState::Unplugged);
        EXPECT_EQ(Status(), LoadString(IDS_STATUS_UNPLUGGED));
        EXPECT_FALSE(LinkOpen());
        EXPECT_EQ(dlg.m_doc.Image(), edited) << "nothing of the window's is lost";

        prompter_.shown.clear();
        Plug();
        dlg.OnCommand(c.write ? IDC_WRITE : IDC_READ);
        EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(c.write ? IDS_WRITE_DONE : IDS_READ_DONE)});
        EXPECT_EQ(dlg.m_linkState, CorvanDlg::LinkState::Connected);
        if (Serial()) {
            EXPECT_EQ(g_serialPort.Path(), QFile::encodeName(link_).toStdString()) << "the same path again";
        }
        prompter_.shown.clear();
        dlg_.reset();
    }
}

// A hang-up while the limit points are captured: the S.BUS output and the
// capture stop, nothing more goes out, the values stay; the next read reconnects.
TEST_P(Adapter, UnplugDuringCapture) {
    WatchedTimer timers;
    CorvanDlg& dlg = Connected();
    Read();
    prompter_.shown.clear();
    const SettingsImage before = dlg.m_doc.Image();
    dlg.m_limitInputCheck->click();
    ASSERT_TRUE(dlg.m_limitInput);
    ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 2; }));

    Unplug();
    ASSERT_TRUE(WaitUntil([&] { return !prompter_.shown.empty(); }));
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_ADAPTER_FAULT)});
    EXPECT_TRUE(prompter_.shown[0].details.contains(LoadString(IDS_DIAG_RECONNECT_HINT)))
        << prompter_.shown[0].details.toStdString();
    EXPECT_FALSE(dlg.m_limitInput);
    EXPECT_FALSE(dlg.m_servoSlider->isEnabled());
    EXPECT_EQ(dlg.m_linkState, CorvanDlg::LinkState::Unplugged);
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(timers.Running(), 0u)
        << "the S.BUS timer was killed: nothing more goes to the adapter";
    EXPECT_EQ(dlg.m_doc.Image(), before);

    prompter_.shown.clear();
    Plug();
    Read();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
}

// While not connected, an adapter plugged in is noticed (at the watch's next
// look, once a second) and said; nothing is read by itself.
TEST_P(Adapter, WatchNoticesAnAdapterPluggedIn) {
    CorvanDlg& dlg = WithoutAdapter();
    EXPECT_EQ(Status(), LoadString(IDS_STATUS_NOT_CONNECTED));
    Plug();
    govsim_clear_log();
    EXPECT_TRUE(WaitUntil([&] { return dlg.m_linkState == CorvanDlg::LinkState::Found; }));
    EXPECT_EQ(Status(), LoadString(IDS_STATUS_FOUND));
    EXPECT_FALSE(SimCalled("FT_Open"));
    EXPECT_FALSE(SimCalled("FT_Read"));
    EXPECT_TRUE(SimWrites().empty());
    EXPECT_TRUE(prompter_.shown.empty());

    Unplug();
    EXPECT_TRUE(WaitUntil([&] { return dlg.m_linkState == CorvanDlg::LinkState::NotConnected; }));
}

INSTANTIATE_TEST_SUITE_P(Links, Adapter, TAVRIN_EACH_LINK, LinkName);

// Two D2XX adapters: both listed, the one in use checked; choosing the other
// connects to it and is kept for the next start.
TEST(AdapterMenu, TwoAdaptersChoiceIsKept) {
    RecordedSleeps sleeps;
    ScriptedPrompter prompter;
    govsim_reset();
    govsim_set_devices(2);
    StoreAdapter(QString());
    auto dlg = std::make_unique<CorvanDlg>();
    dlg->OnInitDialog();
    ASSERT_TRUE(prompter.shown.empty());
    EXPECT_EQ(dlg->m_connected.serialNumber, "GS000001");

    auto* menu = dlg->MenuCommand(ID_CONNECT_ADAPTER)->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QList<QAction*> items;
    for (QAction* a : menu->actions()) {
        if (a->text().contains(QStringLiteral("GS00000"))) items << a;
    }
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    items[1]->trigger();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(dlg->m_connected.serialNumber, "GS000002");
    EXPECT_EQ(StoredAdapter(), QStringLiteral("GS000002"));
    EXPECT_TRUE(dlg->AdapterStateText().contains(QStringLiteral("GS000002")));
    dlg->OnCommand(IDC_READ);
    EXPECT_EQ(prompter.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});

    // The next start takes the chosen one.
    dlg.reset();
    g_adapter.Close();
    dlg = std::make_unique<CorvanDlg>();
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->m_connected.serialNumber, "GS000002");
    dlg.reset();
    g_adapter.Close();
    StoreAdapter(QString());
}

#if !defined(_WIN32)
// The menu's walk of the serial ports held up (a port's USB product string
// behind a pipe that answers only when the test says): the menu is filled at
// once with the D2XX adapter, saying it is still looking; the port follows
// once the walk ends.
TEST(AdapterMenu, SerialPortWalkHeldUpDoesNotHoldTheMenu) {
    RecordedSleeps sleeps;
    ScriptedPrompter prompter;
    govsim_reset();
    StoreAdapter(QString());
    auto dlg = std::make_unique<CorvanDlg>();
    dlg->OnInitDialog();
    ASSERT_TRUE(prompter.shown.empty());
    FakeSysfs sysfs;
    sysfs.UsbPort("ttyUSB0", "usb1/1-2", "0403", std::string(), "A1B2C3");
    const std::string product = (sysfs.root() / "sys/devices/pci0000:00/usb1/1-2/product").string();
    ASSERT_EQ(::mkfifo(product.c_str(), 0600), 0);
    dlg->m_root = sysfs.root();

    std::promise<void> looked;
    std::thread walkEnd([&product, looked = looked.get_future()] {
        // Opened once the walk opens it to read; answered once the test has
        // looked at the menu (or has waited in vain for the menu to come back).
        const int fd = ::open(product.c_str(), O_WRONLY | O_CLOEXEC);
        looked.wait_for(kPatience);
        if (fd >= 0) {
            static_cast<void>(::write(fd, "ZDA-4\n", 6));
            ::close(fd);
        }
    });
    auto* menu = dlg->MenuCommand(ID_CONNECT_ADAPTER)->menu();
    ASSERT_NE(menu, nullptr);
    const auto texts = [menu] {
        QStringList all;
        for (QAction* a : menu->actions())
            all << a->text();
        return all.join(QLatin1Char('\n'));
    };
    emit menu->aboutToShow();
    EXPECT_TRUE(texts().contains(LoadString(IDS_ADAPTER_SEARCHING))) << texts().toStdString();
    EXPECT_TRUE(texts().contains(QStringLiteral("GS000001"))) << texts().toStdString();
    EXPECT_FALSE(texts().contains(QStringLiteral("ttyUSB0"))) << texts().toStdString();
    looked.set_value();

    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!texts().contains(QStringLiteral("ttyUSB0")) &&
           std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(5);
    }
    const QString port = LoadString(IDS_ADAPTER_PORT)
                             .arg(QString::fromStdString(sysfs.Node("ttyUSB0")),
                                  QStringLiteral("ZDA-4"), QStringLiteral("A1B2C3"));
    EXPECT_TRUE(texts().contains(port)) << texts().toStdString();
    EXPECT_FALSE(texts().contains(LoadString(IDS_ADAPTER_SEARCHING)));
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("connectionCheck")), nullptr);
    // A reader of our own lets the writer go even if the walk never opened the pipe.
    const int reader = ::open(product.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    walkEnd.join();
    if (reader >= 0)
        ::close(reader);
    dlg.reset();
    g_adapter.Close();
}
#endif

#if !defined(_WIN32)
// A port another program holds is no adapter: refused at start, naming the
// holder, and the watch looks at it again at every tick until the holder
// lets go, then says an adapter is plugged in.
TEST(AdapterWatch, HeldPortIsLookedAtAgainUntilItsHolderLetsGo) {
    RecordedSleeps sleeps;
    ScriptedPrompter prompter;
    govsim_reset();
    govsim_set_present(0);  // no D2XX device: the serial port alone
    StoreAdapter(QString());
    char path[128] = {};
    ASSERT_EQ(govsim_pty_open(path, sizeof path), 0);
    FakeSysfs sysfs;
    sysfs.UsbPort("ttyUSB1", "usb1/1-2", "0403", "ZDA-4", "A1B2C3");
    std::filesystem::create_symlink(path, sysfs.Node("ttyUSB1"));
    QProcess holder;  // a program with the port open, as its standard input
    holder.setStandardInputFile(QString::fromLocal8Bit(path));
    holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(holder.waitForStarted());

    prompter.answers = {Prompter::Answer::Continue};
    auto dlg = std::make_unique<CorvanDlg>();
    dlg->m_root = sysfs.root();
    dlg->OnInitDialog();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].details.contains(QStringLiteral("sleep (pid %1)").arg(holder.processId())))
        << prompter.shown[0].details.toStdString();
    dlg->show();
    dlg->WatchAdapter();
    EXPECT_EQ(dlg->m_linkState, CorvanDlg::LinkState::NotConnected);

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    bool found = false;
    for (int i = 0; i < 2000 && !found; ++i) {
        found = dlg->m_linkState == CorvanDlg::LinkState::Found;
        if (!found) QTest::qWait(5);
    }
    EXPECT_TRUE(found) << "the holder let go; the watch did not look again";
    dlg.reset();
    g_serialPort.Close();
    UseLink(g_adapter);
    govsim_pty_close();
    govsim_reset();
}
#endif

}  // namespace
