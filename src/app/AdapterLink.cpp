// The adapter link as the window holds it: opened at start-up or on demand,
// closed on a hang-up, opened again by the same order, watched while absent.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/CorvanDlg.h"
#include "app/UserSettings.h"
#include "link/Link.h"
#include "link/ConnectionCheck.h"
#include "link/LinkChoice.h"
#include "link/SerialPort.h"
#include "ops/LinkDiagnosis.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// Often enough to notice an adapter within 2 s; each look is a directory
// listing or a D2XX device count.
constexpr int kWatchPeriodMs = 1000;
// How long a tick waits for its walk of the serial ports: a frame.
constexpr std::chrono::milliseconds kWalkWaitMs{16};

// The Adapter menu's walk of the serial ports, on a thread of its own that
// nothing waits to end (a walk held up elsewhere holds up nothing here).
const QString kMenuWalk = QStringLiteral("adapterMenuWalk");
struct PortWalk {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::vector<AdapterInfo> ports;  // once done

    void Finish(std::vector<AdapterInfo> found) {
        std::lock_guard lock(mutex);
        ports = std::move(found);
        done = true;
        ended.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex);
        return ended.wait_for(lock, wait, [this] { return done; });
    }
};

// The driver missing is the headline only where nothing else could reach the
// adapter; where the serial ports were searched too, the adapter is simply
// not there.
int Headline(const LinkChoice& choice) {
    return choice.libraryMissing && !choice.portsSearched ? IDS_NO_DRIVER : IDS_NO_ADAPTER;
}

QString Local(const std::string& text) { return QString::fromStdString(text); }

// "ZDA-4, serial number GS000001 (D2XX)", "/dev/ttyUSB0 (FT232R USB UART, serial number A123)".
QString AdapterName(const AdapterInfo& info) {
    if (info.way == AdapterInfo::Way::D2xx) {
        if (info.description.empty() && info.serialNumber.empty()) return QStringLiteral("D2XX");
        return info.serialNumber.empty() ? Local(info.description)
                                         : LoadString(IDS_ADAPTER_D2XX).arg(Local(info.description), Local(info.serialNumber));
    }
    const QString path = QFile::decodeName(info.path.c_str());
    if (info.description.empty() && info.serialNumber.empty()) return path;
    if (info.serialNumber.empty()) return QStringLiteral("%1 (%2)").arg(path, Local(info.description));
    return LoadString(IDS_ADAPTER_PORT).arg(path, Local(info.description), Local(info.serialNumber));
}

// What a failed connection's message says: what was tried, then what the
// connection check finds in the way, with the fix.
QString FailureDetails(const LinkChoice& choice, const std::filesystem::path& root) {
    QString details = LinkChoiceDetails(choice);
    if (const QString found = ConnectionCheckDetails(CheckConnection(root)); !found.isEmpty()) {
        details += (details.isEmpty() ? QString() : QStringLiteral("\n\n")) + found;
    }
    return details;
}

// A device node or a link to one (/dev/serial/by-id/...): there while the
// adapter is plugged in.
bool NodePresent(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

void CorvanDlg::OpenAdapter() {
    for (;;) {
        if (ConnectAdapterQuietly()) return;
        const LinkChoice& choice = m_lastChoice;
        const Prompter::Answer answer =
            ShowMessage(Headline(choice), Prompter::Icon::Error, Prompter::Buttons::RetryContinueExit,
                        FailureDetails(choice, m_root));
        if (answer == Prompter::Answer::Retry) continue;
        if (answer == Prompter::Answer::Continue) {
            SetLinkState(LinkState::NotConnected);
            return;
        }
        OnCancel();  // Exit, Esc and the close box
        return;
    }
}

bool CorvanDlg::ConnectAdapterQuietly() {
    if (m_linkState == LinkState::Connected && TheLink().IsOpen()) return true;
    TheLink().Close();  // what is left of a link that was lost
    LinkRequest request;
    request.port = QFile::encodeName(m_port).toStdString();
    request.root = m_root;
    // After an unplug, the adapter that was lost and no other: the window's
    // settings were read from the governor behind it.
    request.adapter = m_connected.Key().empty() ? StoredAdapter().toStdString() : m_connected.Key();
    m_lastChoice = OpenLink(request);
    if (m_lastChoice.link == nullptr) {
        if (m_linkState == LinkState::Connected) SetLinkState(LinkState::Unplugged);  // not "connected" any more
        return false;
    }
    m_governor.m_device = m_lastChoice.link;
    m_connected = m_lastChoice.connected;
    SetLinkState(LinkState::Connected);
    return true;
}

bool CorvanDlg::ConnectAdapter() {
    if (ConnectAdapterQuietly()) return true;
    ShowMessage(Headline(m_lastChoice), Prompter::Icon::Error, Prompter::Buttons::Ok, FailureDetails(m_lastChoice, m_root));
    return false;
}

void CorvanDlg::LoseAdapter() {
    TheLink().Close();
    SetLinkState(LinkState::Unplugged);
}

void CorvanDlg::EndBySignal() {
    if (m_limitInput != 0) {
        try {
            StopLimitInput();
        } catch (const CTX8::ConnectionError&) {
            StopSbusOutput();  // ending all the same: nothing more goes out
        }
    }
    TheLink().Close();
    m_ended = true;
    // Questions open over the window end first, innermost first, each with
    // its Esc answer; the operation that asked meets a closed link.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == this) break;
        modal->close();
        if (QApplication::activeModalWidget() == modal) break;  // one that will not close
    }
    QDialog::done(QDialog::Rejected);
}

void CorvanDlg::SetLinkState(LinkState state) {
    if (state != LinkState::Connected) m_doc.LinkChanged();  // the next write checks the governor first
    m_linkState = state;
    if (m_adapterWatch == nullptr) {
        m_adapterWatch = new QTimer(this);
        m_adapterWatch->setObjectName(QStringLiteral("adapterWatch"));
        connect(m_adapterWatch, &QTimer::timeout, this, &CorvanDlg::WatchAdapter);
    }
    if (!m_adapterWatch->isActive()) m_adapterWatch->start(kWatchPeriodMs);
    ShowStatus();
}

void CorvanDlg::WatchAdapter() {
    if (m_limitInput != 0) return;  // the S.BUS output reports a lost adapter itself
    // Not under a question of an operation in progress (a write asking about
    // its copy): the operation itself meets a lost link.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) return;
    if (m_linkState == LinkState::Connected) {
        // A serial port's node goes with its adapter; a D2XX device is
        // noticed at the next operation.
        if (m_connected.way == AdapterInfo::Way::SerialPort) {
            const std::string path = m_port.isEmpty() ? m_connected.path : QFile::encodeName(m_port).toStdString();
            if (!NodePresent(path)) LoseAdapter();
        }
        return;
    }
    const bool present = m_port.isEmpty() ? AdapterPluggedIn() : NodePresent(QFile::encodeName(m_port).toStdString());
    if (present && m_linkState != LinkState::Found) {
        m_absentState = m_linkState;
        SetLinkState(LinkState::Found);
    } else if (!present && m_linkState == LinkState::Found) {
        SetLinkState(m_absentState);
    }
}

bool CorvanDlg::AdapterPluggedIn() {
    if (!ListD2xxAdapters().empty()) return true;  // the library's device count
    // Serial ports only come and go with a node in /dev: the walk through
    // sysfs, the costly part of a look, is made again only when /dev changed
    // (and once more after, for a node made before its sysfs entries settle).
    // Where /dev cannot be watched, every look walks.
    if (m_devWatch == nullptr) {
        m_devWatch = new QFileSystemWatcher(this);
        if (SerialPortsSupported()) m_devWatch->addPath(QStringLiteral("/dev"));
        connect(m_devWatch, &QFileSystemWatcher::directoryChanged, this, [this] { m_serialRescans = 2; });
    }
    // A walk started at an earlier tick, taken once done.
    const auto take = [this] {
        const std::vector<AdapterInfo> ports = m_serialScan.get();
        // A port another program holds is no adapter for Tavrin.
        m_serialPresent = std::any_of(ports.begin(), ports.end(), [](const AdapterInfo& p) { return p.busyBy.empty(); });
        m_serialHeld = std::any_of(ports.begin(), ports.end(), [](const AdapterInfo& p) { return !p.busyBy.empty(); });
    };
    if (m_serialScan.valid() && m_serialScan.wait_for(std::chrono::seconds(0)) == std::future_status::ready) take();
    if (!m_serialScan.valid() && (m_serialRescans > 0 || m_serialHeld || m_devWatch->directories().isEmpty())) {
        m_serialRescans = std::max(0, m_serialRescans - 1);
        m_serialScan = std::async(std::launch::async, [root = m_root] { return ListSerialAdapters(root); });
        // Most walks end within a frame: their answer is this tick's.
        if (m_serialScan.wait_for(kWalkWaitMs) == std::future_status::ready) take();
    }
    return m_serialPresent;
}

QString CorvanDlg::AdapterStateText() const {
    switch (m_linkState) {
        case LinkState::Connected: return LoadString(IDS_STATUS_CONNECTED).arg(AdapterName(m_connected));
        case LinkState::Unplugged: return LoadString(IDS_STATUS_UNPLUGGED);
        case LinkState::Found: return LoadString(IDS_STATUS_FOUND);
        case LinkState::NotConnected: break;
    }
    return LoadString(IDS_STATUS_NOT_CONNECTED);
}

void CorvanDlg::ShowStatus() {
    const QString state = AdapterStateText();
    m_statusText = m_statusId != 0 ? LoadString(m_statusId) : state;
    // Shown at once, without an exchange that would touch the other controls.
    // The line wraps: the whole text shows; the adapter's state behind a
    // prompt of the capture is on the pointer. A screen reader hears the
    // text beside the line's name.
    if (auto* line = Item<QLabel>(IDC_STATUS)) {
        line->setText(m_statusText);
        line->setToolTip(state);
        line->setAccessibleDescription(m_statusText);
    }
}

void CorvanDlg::FillAdapterMenu() {
    // A walk for the menu shown before is not waited for: its answer is let go.
    for (QTimer* old : m_adapterMenu->findChildren<QTimer*>(kMenuWalk, Qt::FindDirectChildrenOnly))
        delete old;
    const std::vector<AdapterInfo> d2xx = ListD2xxAdapters();
    // The serial ports' walk looks for each port's holders, which may take
    // longer than a frame: beside the window, its answer filled in once done.
    auto walk = std::make_shared<PortWalk>();
    if (SerialPortsSupported()) {
        std::thread([walk, root = m_root] { walk->Finish(ListSerialAdapters(root)); }).detach();
    } else {
        walk->Finish({});
    }
    const auto fill = [this, d2xx](const std::vector<AdapterInfo>* ports) {
        m_adapterMenu->clear();
        qDeleteAll(
            m_adapterMenu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
        std::vector<AdapterInfo> adapters = d2xx;
        if (ports != nullptr)
            adapters.insert(adapters.end(), ports->begin(), ports->end());
        auto* group = new QActionGroup(m_adapterMenu);
        for (const AdapterInfo& info : adapters) {
            const bool inUse =
                m_linkState == LinkState::Connected && info.Key() == m_connected.Key();
            QString text = AdapterName(info);
            if (!inUse && !info.busyBy.empty())
                text = LoadString(IDS_ADAPTER_BUSY).arg(text, Local(info.busyBy));
            QAction* action = m_adapterMenu->addAction(text);
            action->setCheckable(true);
            action->setChecked(inUse);
            group->addAction(action);
            const QString key = Local(info.Key());
            connect(action, &QAction::triggered, this, [this, key] { OnAdapterChosen(key); });
        }
        if (ports == nullptr) {
            QAction* searching = m_adapterMenu->addAction(LoadString(IDS_ADAPTER_SEARCHING));
            searching->setObjectName(QStringLiteral("adapterSearching"));
            searching->setEnabled(false);
        } else if (adapters.empty()) {
            m_adapterMenu->addAction(LoadString(IDS_ADAPTER_NONE))->setEnabled(false);
        }
        // Last in the menu, whatever is found above it.
        m_adapterMenu->addSeparator();
        QAction* check = m_adapterMenu->addAction(LoadString(IDS_CHECK_ITEM));
        check->setObjectName(QStringLiteral("connectionCheck"));
        connect(check, &QAction::triggered, this, &CorvanDlg::OnConnectionCheck);
    };
    // Most walks end within a frame: the menu opens with their answer.
    if (walk->WaitFor(kWalkWaitMs)) {
        fill(&walk->ports);
        return;
    }
    fill(nullptr);
    auto* poll = new QTimer(m_adapterMenu);
    poll->setObjectName(kMenuWalk);
    connect(poll, &QTimer::timeout, this, [walk, poll, fill] {
        if (!walk->WaitFor(std::chrono::milliseconds(0)))
            return;
        poll->deleteLater();
        fill(&walk->ports);
    });
    poll->start(kWalkWaitMs);
}

void CorvanDlg::OnConnectionCheck() {
    const std::vector<Finding> findings = CheckConnection(m_root);
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("connectionCheckDialog"));
    dialog.setWindowTitle(LoadString(IDS_CHECK_TITLE));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("findings"));
    list->setRootIsDecorated(false);
    list->setWordWrap(true);
    list->setHeaderLabels({LoadString(IDS_CHECK_COLUMN_CHECKED), LoadString(IDS_CHECK_COLUMN_FOUND),
                           LoadString(IDS_CHECK_COLUMN_FIX)});
    bool anyProblem = false;
    for (const Finding& finding : findings) {
        const FindingText text = DescribeFinding(finding);
        auto* row = new QTreeWidgetItem(list, {text.checked, text.found, text.fix});
        anyProblem = anyProblem || text.problem;
        if (text.problem) {
            QFont bold = row->font(0);
            bold.setBold(true);
            for (int column = 0; column < 3; ++column) row->setFont(column, bold);
            row->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            row->setData(0, Qt::AccessibleDescriptionRole, LoadString(IDS_CHECK_PROBLEM));
        }
    }
    if (!anyProblem) new QTreeWidgetItem(list, {QString(), LoadString(IDS_CHECK_NOTHING_WRONG), QString()});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(LoadString(IDS_CHECK_COPY), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copy"));
    buttons->addButton(LoadString(IDS_CHECK_CLOSE), QDialogButtonBox::RejectRole);
    connect(copy, &QPushButton::clicked, &dialog, [&findings] {
        QApplication::clipboard()->setText(FindingsText(findings));
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(QSize(900, 400).boundedTo(screen()->availableGeometry().size()));
    dialog.exec();
}

void CorvanDlg::OnAdapterChosen(const QString& key) {
    StoreAdapter(key);
    if (m_linkState == LinkState::Connected && Local(m_connected.Key()) == key) return;
    // Nothing may be on its way to the adapter being let go.
    if (m_limitInput != 0 && !StopLimitInputReporting()) return;
    m_port.clear();  // the choice replaces a --port of this run
    m_connected = AdapterInfo();  // the one chosen is looked for now
    TheLink().Close();
    SetLinkState(LinkState::NotConnected);
    ConnectAdapter();
}
