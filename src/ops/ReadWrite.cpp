// Reading the governor's settings into the document and writing them back.
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

#include "app/CorvanDlg.h"
#include "link/CTX8.h"
#include "link/CompatibilityError.h"
#include "link/Link.h"
#include "ops/LinkDiagnosis.h"
#include "ops/Operations.h"
#include "ops/OperationsWindow.h"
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

ops::Message Error(int stringId, const QString& details = QString()) {
    return {LoadString(stringId), Prompter::Icon::Error, details};
}

ops::Outcome Failed(std::optional<ops::Message> message) {
    return {ops::Outcome::Result::Failed, std::move(message)};
}

}  // namespace

namespace ops {

std::optional<Message> OnLine(Line& line, int ioError, const std::function<void()>& operation) {
    // A hang-up closes the link before the message shows, so that the status
    // says so and the next operation opens the link again.
    const auto lost = [&line](const LinkCause& cause) {
        if (cause.kind == LinkCause::Kind::Unplugged)
            line.Lost();
    };
    try {
        operation();
    } catch (const CompatibilityError&) {
        return Error(IDS_INCOMPATIBLE);
    } catch (const CTX8::OpenError& e) {
        lost(e.cause());
        return Error(IDS_NO_ADAPTER, LinkCauseDetails(e.cause()));
    } catch (const CTX8::ReadError& e) {
        lost(e.cause());
        return Error(ioError, LinkCauseDetails(e.cause()));
    } catch (const VerificationFailed& e) {
        return Error(ioError, e.details);
    } catch (const CTX8::WriteError& e) {
        lost(e.cause());
        return Error(ioError, LinkCauseDetails(e.cause()));
    } catch (const CTX8::ConnectionError& e) {
        lost(e.cause());
        return Error(IDS_ADAPTER_FAULT, LinkCauseDetails(e.cause()));
    }
    return std::nullopt;
}

Outcome Read(const Session& s) {
    if (!s.line.Connect())
        return {};  // the window and its values stay as they are
    const WaitCursor wait;
    VT355& governor = s.line.Frames();
    if (auto failure = OnLine(s.line, IDS_READ_ERROR, [&] {
            s.line.Claim();
            std::array<unsigned char, kPreambleSize> preamble;
            preamble.fill(kPreambleByte);
            s.line.Device().Write(preamble.data(), preamble.size());
            platform::Sleep(kAfterPreambleMs);
            governor.ReadOut(true);
        })) {
        return Failed(std::move(failure));
    }
    governor.m_workImage = governor.m_deviceImage;  // later frames carry the ID read
    s.doc.TookFromGovernor(s.line.AdapterKey(), governor.m_deviceImage);
    s.governorLink = LinkGeneration();
    return {Outcome::Result::Done,
            Message{LoadString(IDS_READ_DONE), Prompter::Icon::Information, {}}};
}

Outcome ConfirmGovernor(const Session& s) {
    // A link opened again since the governor was last known, however quietly
    // (a reconnect inside the link), may lead to another governor.
    if (s.doc.Governor() && LinkGeneration() != s.governorLink)
        s.doc.LinkChanged();
    if (!s.doc.Governor() || !s.doc.Governor()->linkChanged)
        return {Outcome::Result::Done, std::nullopt};
    const std::uint16_t readId = s.doc.Governor()->id;
    VT355& governor = s.line.Frames();
    // As a read asks: the governor that answers says its ID.
    const std::optional<Message> failure =
        OnLine(s.line, IDS_READ_ERROR, [&] { governor.ReadOut(true); });
    if (!failure && governor.m_deviceImage.deviceId() == readId) {
        s.doc.GovernorConfirmed(governor.m_deviceImage);
        s.governorLink = LinkGeneration();
        return {Outcome::Result::Done, std::nullopt};
    }
    // Write stays off until a read says which governor is there.
    s.doc.ForgetGovernor();
    if (!failure) {
        return Failed(Message{
            LoadString(IDS_GOVERNOR_REPLACED).arg(governor.m_deviceImage.deviceId()).arg(readId),
            Prompter::Icon::Error,
            {}});
    }
    // One box for both: why nothing answered, and that nothing was written.
    return Failed(Message{
        failure->text + QLatin1Char('\n') + LoadString(IDS_GOVERNOR_UNCONFIRMED).arg(readId),
        Prompter::Icon::Error, failure->details});
}

bool ConfirmUnshowables(const Session& s) {
    const std::vector<model::Unshowable> values = s.doc.UnshowablesToWrite();
    const std::vector<std::size_t> bytes = s.doc.UnownedToWrite();
    if (values.empty() && bytes.empty()) return true;
    QStringList lines{LoadString(IDS_UNSHOWABLE_WRITE)};
    if (!values.empty()) lines << s.texts.UnshowableLines(values);
    if (!bytes.empty()) lines << s.texts.UnownedLines(bytes);
    // Cancel is the default: nothing goes out that the user did not choose.
    return s.asker.Ask(lines.join(QLatin1Char('\n')), Prompter::Icon::Warning,
                       Prompter::Buttons::CancelYesNo) == Prompter::Answer::Yes;
}

QString ChangeLines(const SettingsImage& from, const SettingsImage& to) {
    QStringList lines;
    for (const SettingChange& change : SettingChanges(from, to)) {
        lines << LoadString(IDS_WRITE_CHANGE_LINE)
                     .arg(change.from.label, change.from.Shown(), change.to);
    }
    return lines.join(QLatin1Char('\n'));
}

bool ConfirmChanges(const Session& s) {
    if (!s.listWrites || !s.doc.Governor())
        return true;
    const SettingsImage& governor = s.doc.Governor()->image;
    const QString lines = ChangeLines(governor, s.doc.Image());
    if (lines.isEmpty())
        return true;  // nothing changes: nothing to surprise
    bool skip = false;
    const Prompter::Answer answer = s.asker.AskWithCheck(
        LoadString(IDS_WRITE_CHANGES).arg(governor.deviceId()) + QLatin1Char('\n') + lines,
        Prompter::Icon::Question, Prompter::Buttons::WriteCancel,
        LoadString(IDS_WRITE_CHANGES_SKIP), skip);
    if (answer != Prompter::Answer::Write)
        return false;
    // Only a write the user let go on stops the list: a cancelled one leaves it.
    if (skip)
        s.listWrites = false;
    return true;
}

Outcome Write(const Session& s, bool chosenAtQuestion) {
    // The copy comes before anything goes on the line; without it, only if the user says so.
    if (!s.line.Connect())
        return {};  // nothing is backed up or sent then
    if (Outcome confirmed = ConfirmGovernor(s); !confirmed.Done())
        return confirmed;
    // Asked against the governor as confirmed just now: a value it held when
    // read but holds no longer is the user's to send.
    if (!ConfirmUnshowables(s))
        return {};
    if (!chosenAtQuestion && !ConfirmChanges(s))
        return {};
    if (!BackUpGovernor(s.doc, BackupFolder(), s.asker))
        return {};

    // The governor as it is now, which the copy above keeps: what the
    // write's details name as changed from.
    const std::optional<SettingsImage> before =
        s.doc.Governor() ? std::optional<SettingsImage>(s.doc.Governor()->image) : std::nullopt;
    const SettingsImage sent = s.doc.Image();
    const WaitCursor wait;
    VT355& governor = s.line.Frames();
    if (auto failure = OnLine(s.line, IDS_WRITE_ERROR, [&] {
            s.line.Claim();
            governor.m_workImage = sent;
            governor.WriteIn(false);
            platform::Sleep(kBeforeVerifyMs);
            governor.ReadOut(true);
            if (!governor.m_deviceImage.SameSettings(sent)) {
                throw VerificationFailed(s.texts.Differences(sent, governor.m_deviceImage));
            }
        })) {
        return Failed(std::move(failure));
    }
    s.doc.WroteToGovernor(s.line.AdapterKey(), governor.m_deviceImage);
    s.governorLink = LinkGeneration();
    return {Outcome::Result::Done, Message{LoadString(IDS_WRITE_DONE), Prompter::Icon::Information,
                                           before ? ChangeLines(*before, sent) : QString()}};
}

}  // namespace ops

void CorvanDlg::ShowOutcome(const ops::Outcome& outcome) {
    if (outcome.message) {
        ShowText(outcome.message->text, outcome.message->icon, Prompter::Buttons::Ok,
                 outcome.message->details);
    }
}

void CorvanDlg::OnRead() {
    // A read replaces the settings: edits kept nowhere are asked about first.
    if (m_doc.Unkept() && !AskBeforeReplacing())
        return;
    WindowSide side(*this);
    const ops::Outcome outcome = ops::Read(side.Session());
    if (outcome.Done()) {
        SetStatus(0);
        EnableWriteControls(true);
        ShowDocument();
    }
    ShowOutcome(outcome);
}

bool CorvanDlg::ConfirmGovernor() {
    WindowSide side(*this);
    const ops::Outcome outcome = ops::ConfirmGovernor(side.Session());
    if (!outcome.Done()) {
        EnableWriteControls(false);
        ShowDocument();
    }
    ShowOutcome(outcome);
    return outcome.Done();
}

bool CorvanDlg::OnWrite(bool chosenAtQuestion) {
    WindowSide side(*this);
    const bool governorKnown = GovernorKnown();
    const ops::Outcome outcome = ops::Write(side.Session(), chosenAtQuestion);
    if (outcome.Done()) {
        SetStatus(0);
        ShowDocument();
    } else if (governorKnown && !GovernorKnown()) {
        // Another governor, or none: Write waits for a read.
        EnableWriteControls(false);
        ShowDocument();
    }
    ShowOutcome(outcome);
    return outcome.Done();
}
