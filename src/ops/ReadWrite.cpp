// Reading the governor's settings into the window and writing them back.
#include <QStringList>
#include <algorithm>
#include <array>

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
    if (!ConnectAdapter()) return;  // the window and its values stay as they are
    const WaitCursor wait;
    RunLinkOperation(IDS_READ_ERROR, [this] {
        if (m_limitInput != 0) StopLimitInput();
        std::array<unsigned char, kPreambleSize> preamble;
        preamble.fill(kPreambleByte);
        TheLink().Write(preamble.data(), preamble.size());
        platform::Sleep(kAfterPreambleMs);
        m_governor.ReadOut(true);

        m_governor.m_workImage = m_governor.m_deviceImage;
        SetStatus(0);
        m_readDone = true;
        EnableWriteControls(true);
        ImageToControls();
        UpdateSliders();
        UpdateLimitLabels();
        ShowMessage(IDS_READ_DONE, Prompter::Icon::Information);
    });
}

bool CorvanDlg::OnWrite() {
    ControlsToImage();
    UpdateData(true);
    SettingsImage& work = m_governor.m_workImage;
    work.SetControlResponse(static_cast<std::uint8_t>(std::clamp(m_controlResponse, 0, 3)));
    work.SetGovernorGain(static_cast<std::uint8_t>(std::clamp(m_governorGain, 0, 255)));

    // The copy comes before anything goes on the line; without it, only if the user says so.
    if (!ConnectAdapter()) return false;  // nothing is backed up or sent then
    if (!BackUpGovernor()) return false;

    // The governor as last read, which the copy above keeps: what the
    // write's details name as changed from.
    const SettingsImage before = m_governor.m_deviceImage;
    const WaitCursor wait;
    bool written = false;
    RunLinkOperation(IDS_WRITE_ERROR, [this, &written, &before] {
        if (m_limitInput != 0) StopLimitInput();
        m_governor.WriteIn(false);
        platform::Sleep(kBeforeVerifyMs);
        m_governor.ReadOut(true);
        if (!m_governor.m_deviceImage.SameSettings(m_governor.m_workImage)) {
            throw VerificationFailed(SettingDifferences(m_governor.m_workImage, m_governor.m_deviceImage));
        }
        SetStatus(0);
        ImageToControls();
        UpdateSliders();
        UpdateLimitLabels();
        written = true;
        ShowMessage(IDS_WRITE_DONE, Prompter::Icon::Information, Prompter::Buttons::Ok,
                    m_readDone ? WrittenChanges(before, m_governor.m_workImage) : QString());
    });
    return written;
}
