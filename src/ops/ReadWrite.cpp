// Reading the governor's settings into the window and writing them back.
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

#include "app/CorvanDlg.h"
#include "link/CTX8.h"
#include "link/CompatibilityError.h"
#include "link/Link.h"
#include "ops/LinkDiagnosis.h"
#include "ops/WaitCursor.h"
#include "platform/Sleep.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

constexpr std::size_t kPreambleSize = 1000;
constexpr std::uint8_t kPreambleByte = 0x55;
constexpr unsigned long kAfterPreambleMs = 1500;
constexpr unsigned long kBeforeVerifyMs = 500;

// The governor did not keep what was sent: a write error, with what differs.
class VerificationFailed : public CTX8::WriteError {
public:
    explicit VerificationFailed(QString d) : details(std::move(d)) {}
    QString details;
};

// One line per setting the write changed: "ガバナーゲイン 40 % → 45 %".
QString WrittenChanges(const SettingsImage& before, const SettingsImage& written) {
    QStringList lines;
    for (const SettingChange& change : SettingChanges(before, written)) {
        lines << LoadString(IDS_WRITE_CHANGE_LINE).arg(change.from.label, change.from.Shown(), change.to);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void CorvanDlg::RunLinkOperation(int ioError, const std::function<void()>& operation) {
    // A hang-up closes the link before the message shows, so that the status
    // says so and the next operation opens the link again.
    const auto lost = [this](const LinkCause& cause) {
        if (cause.kind == LinkCause::Kind::Unplugged) LoseAdapter();
    };
    try {
        operation();
    } catch (const CompatibilityError&) {
        ShowMessage(IDS_INCOMPATIBLE, Prompter::Icon::Error);
    } catch (const CTX8::OpenError& e) {
        lost(e.cause());
        ShowMessage(IDS_NO_ADAPTER, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
    } catch (const CTX8::ReadError& e) {
        lost(e.cause());
        ShowMessage(ioError, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
    } catch (const VerificationFailed& e) {
        ShowMessage(ioError, Prompter::Icon::Error, Prompter::Buttons::Ok, e.details);
    } catch (const CTX8::WriteError& e) {
        lost(e.cause());
        ShowMessage(ioError, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
    } catch (const CTX8::ConnectionError& e) {
        lost(e.cause());
        ShowMessage(IDS_ADAPTER_FAULT, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
    }
}

void CorvanDlg::OnRead() {
    // A read replaces the settings: edits kept nowhere are asked about first.
    if (m_doc.Unkept() && !AskBeforeReplacing()) return;
    if (!ConnectAdapter()) return;  // the window and its values stay as they are
    const WaitCursor wait;
    RunLinkOperation(IDS_READ_ERROR, [this] {
        if (m_limitInput != 0) StopLimitInput();
        std::array<unsigned char, kPreambleSize> preamble;
        preamble.fill(kPreambleByte);
        TheLink().Write(preamble.data(), preamble.size());
        platform::Sleep(kAfterPreambleMs);
        m_governor.ReadOut(true);

        m_governor.m_workImage = m_governor.m_deviceImage;  // later frames carry the ID read
        m_doc.TookFromGovernor(m_connected.Key(), m_governor.m_deviceImage);
        m_governorLink = LinkGeneration();
        SetStatus(0);
        EnableWriteControls(true);
        ShowDocument();
        ShowMessage(IDS_READ_DONE, Prompter::Icon::Information);
    });
}

bool CorvanDlg::ConfirmGovernor() {
    // A link opened again since the governor was last known, however quietly
    // (a reconnect inside the link), may lead to another governor.
    if (m_doc.Governor() && LinkGeneration() != m_governorLink) m_doc.LinkChanged();
    if (!m_doc.Governor() || !m_doc.Governor()->linkChanged) return true;
    const std::uint16_t readId = m_doc.Governor()->id;
    bool confirmed = false;
    bool answered = false;
    RunLinkOperation(IDS_READ_ERROR, [this, &answered] {
        // As a read asks: the governor that answers says its ID.
        m_governor.ReadOut(true);
        answered = true;
    });
    if (answered && m_governor.m_deviceImage.deviceId() == readId) {
        m_doc.GovernorConfirmed(m_governor.m_deviceImage);
        m_governorLink = LinkGeneration();
        confirmed = true;
    } else if (answered) {
        ShowText(LoadString(IDS_GOVERNOR_REPLACED).arg(m_governor.m_deviceImage.deviceId()).arg(readId),
                 Prompter::Icon::Error);
    } else {
        ShowText(LoadString(IDS_GOVERNOR_UNCONFIRMED).arg(readId), Prompter::Icon::Error);
    }
    if (!confirmed) {
        // Write stays off until a read says which governor is there.
        m_doc.ForgetGovernor();
        EnableWriteControls(false);
        ShowDocument();
    }
    return confirmed;
}

bool CorvanDlg::ConfirmUnshowables() {
    const std::vector<model::Unshowable> values = m_doc.UnshowablesToWrite();
    const std::vector<std::size_t> bytes = m_doc.UnownedToWrite();
    if (values.empty() && bytes.empty()) return true;
    QStringList lines{LoadString(IDS_UNSHOWABLE_WRITE)};
    if (!values.empty()) lines << UnshowableLines(values);
    if (!bytes.empty()) lines << UnownedLines(bytes);
    // Cancel is the default: nothing goes out that the user did not choose.
    return ShowText(lines.join(QLatin1Char('\n')), Prompter::Icon::Warning, Prompter::Buttons::CancelYesNo) ==
           Prompter::Answer::Yes;
}

bool CorvanDlg::OnWrite() {
    // The copy comes before anything goes on the line; without it, only if the user says so.
    if (!ConnectAdapter()) return false;  // nothing is backed up or sent then
    if (!ConfirmGovernor()) return false;
    // Asked against the governor as confirmed just now: a value it held when
    // read but holds no longer is the user's to send.
    if (!ConfirmUnshowables()) return false;
    if (!BackUpGovernor()) return false;

    // The governor as it is now, which the copy above keeps: what the
    // write's details name as changed from.
    const std::optional<SettingsImage> before =
        m_doc.Governor() ? std::optional<SettingsImage>(m_doc.Governor()->image) : std::nullopt;
    const SettingsImage sent = m_doc.Image();
    const WaitCursor wait;
    bool written = false;
    RunLinkOperation(IDS_WRITE_ERROR, [this, &written, &before, &sent] {
        if (m_limitInput != 0) StopLimitInput();
        m_governor.m_workImage = sent;
        m_governor.WriteIn(false);
        platform::Sleep(kBeforeVerifyMs);
        m_governor.ReadOut(true);
        if (!m_governor.m_deviceImage.SameSettings(sent)) {
            throw VerificationFailed(SettingDifferences(sent, m_governor.m_deviceImage));
        }
        m_doc.WroteToGovernor(m_connected.Key(), m_governor.m_deviceImage);
        m_governorLink = LinkGeneration();
        SetStatus(0);
        ShowDocument();
        written = true;
        ShowMessage(IDS_WRITE_DONE, Prompter::Icon::Information, Prompter::Buttons::Ok,
                    before ? WrittenChanges(*before, sent) : QString());
    });
    return written;
}
