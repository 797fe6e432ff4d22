// Capturing the throttle servo's two limit points while the window sends
// S.BUS frames that move the servo with the slider.
#include <QApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "app/CorvanDlg.h"
#include "link/CTX8.h"
#include "ops/LimitCapture.h"
#include "ops/LinkDiagnosis.h"
#include "platform/PeriodicTimer.h"
#include "platform/Sleep.h"
#include "protocol/Sbus.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

constexpr unsigned kFramePeriodMs = 50;
constexpr unsigned long kSettleMs = 100;  // two frame periods
constexpr int kServoCentre = 1024;
constexpr std::uint16_t kBandLow = 4192;   // raw values 4192..5536 are the neutral band
constexpr std::uint16_t kBandHigh = 5536;

bool OutsideBand(std::uint16_t raw) {
    return raw < kBandLow || raw > kBandHigh;
}

}  // namespace

ops::LimitSetDecision ops::DecideLimitSet(int step, std::uint16_t point1, std::uint16_t point2) {
    using Kind = LimitSetDecision::Kind;
    if (!OutsideBand(point1) || !OutsideBand(point2))
        return {Kind::Refused, IDS_OUT_OF_RANGE, 0, std::nullopt};
    if (step == 0)
        return {Kind::NextPoint, 0, IDS_SET_LIMIT_POINT2, std::nullopt};
    const bool opposite =
        (point1 > kBandHigh && point2 < kBandLow) || (point2 > kBandHigh && point1 < kBandLow);
    if (!opposite)
        return {Kind::Refused, IDS_SAME_DIRECTION, 0, std::nullopt};
    return {Kind::Taken, 0, IDS_PRESS_WRITE, std::pair{point1, point2}};
}

void CorvanDlg::OnLimitInput() {
    m_limitInput = m_limitInputCheck->isChecked() ? 1 : 0;
    if (m_limitInput == 0) {
        if (StopLimitInputReporting()) {
            ShowMessage(IDS_LIMIT_CANCELLED, Prompter::Icon::Warning);
        }
        return;
    }
    // The capture moves the throttle servo: only of the governor read, as a
    // write goes only to it.
    if (!ConnectAdapter() || !ConfirmGovernor()) {
        m_limitInput = 0;
        ShowDocument();  // the check box shows off again
        return;
    }
    m_limitPoint1Raw = ops::kLimitEntryPoint1;
    m_limitPoint2Raw = ops::kLimitEntryPoint2;
    m_servoSlider->setEnabled(true);
    m_setButton->setEnabled(true);
    m_limitStep = 0;
    try {
        m_limitModeOn = true;  // until a frame that ends it has gone out
        m_governor.SendLimitMode(true);
    } catch (const CTX8::ConnectionError& e) {
        AbandonLimitInput(e.cause());
        return;
    }
    platform::Sleep(kSettleMs);
    SetSbusChannel(m_throttleChannel, m_servoSlider->value());
    g_sbusWriteFailed.store(false, std::memory_order_release);
    SetSbusFailureHandler(&CorvanDlg::PostSbusCheck, this);
    m_sbusTimerId = platform::ThePeriodicTimer().Start(kFramePeriodMs, m_timerPeriod, &SbusTimerProc, 0);
    if (m_sbusTimerId == 0) {
        AbandonLimitInput(LinkCause{});  // without the timer the servo cannot follow
        return;
    }
    SetStatus(IDS_SET_LIMIT_POINT1);
    ShowDocument();
}

void CorvanDlg::OnLimitSet() {
    using Kind = ops::LimitSetDecision::Kind;
    if (m_limitStep == 0) {
        m_limitPoint1Raw = ops::LimitRawOf(m_servoSlider->value());
    } else {
        SetSbusChannel(2, kServoCentre);
        platform::Sleep(kSettleMs);  // the frames meanwhile carry the centre
        m_limitPoint2Raw = ops::LimitRawOf(m_servoSlider->value());
    }
    const ops::LimitSetDecision decision =
        ops::DecideLimitSet(m_limitStep, m_limitPoint1Raw, m_limitPoint2Raw);
    if (decision.kind == Kind::Refused) {
        ShowMessage(decision.message, Prompter::Icon::Error);
        StopRefusedLimitInput();
        return;
    }
    if (decision.kind == Kind::NextPoint) {
        QApplication::beep();
        m_limitStep = 1;
        SetStatus(decision.status);
        ShowDocument();
        return;
    }

    // Both points taken. A frame that failed and whose check has not run yet
    // is a failure like any other.
    StopSbusOutput();
    if (g_sbusWriteFailed.load(std::memory_order_acquire)) {
        AbandonLimitInput(SbusFailureCause());
        return;
    }
    QApplication::beep();
    m_doc.SetLimitPoints(decision.store->first, decision.store->second);
    // The governor leaves limit mode now: left in it, it would take the next
    // write's first page for the frame that ends limit mode (the two look
    // alike) and keep the rest, half written.
    platform::Sleep(kSettleMs);
    ReleaseServoSlider();
    try {
        m_governor.SendLimitMode(false);
        m_limitModeOn = false;
    } catch (const CTX8::ConnectionError& e) {
        // The points stay in the window; the link's failure is said once.
        if (e.cause().kind == LinkCause::Kind::Unplugged) LoseAdapter();
        SetStatus(0);
        ShowDocument();
        ShowMessage(IDS_ADAPTER_FAULT, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
        return;
    }
    SetStatus(decision.status);
    ShowDocument();
}

void CorvanDlg::StopSbusOutput() {
    platform::ThePeriodicTimer().Kill(m_sbusTimerId);  // no frame goes out after this
    m_sbusTimerId = 0;
    SetSbusFailureHandler(nullptr, nullptr);
}

void CorvanDlg::ReleaseServoSlider() {
    m_servoSlider->setEnabled(false);
    m_setButton->setEnabled(false);
    m_limitInput = 0;
    {
        const QSignalBlocker quiet(m_servoSlider);  // a position set here is no move of the user's
        m_servoSlider->setValue(kServoCentre);
    }
    OnSliderMoved(m_servoSlider);  // puts the centre into the throttle channel too
}

void CorvanDlg::StopLimitInput() {
    StopSbusOutput();
    platform::Sleep(kSettleMs);
    ReleaseServoSlider();
    try {
        m_governor.SendLimitMode(false);
        m_limitModeOn = false;
    } catch (const CTX8::ConnectionError&) {
        SetStatus(0);
        ShowDocument();
        throw;  // limit input is off all the same
    }
    SetStatus(0);
    ShowDocument();
}

bool CorvanDlg::StopLimitInputReporting() {
    try {
        StopLimitInput();
        return true;
    } catch (const CTX8::ConnectionError& e) {
        if (e.cause().kind == LinkCause::Kind::Unplugged) LoseAdapter();
        ShowMessage(IDS_ADAPTER_FAULT, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(e.cause()));
        return false;
    }
}

void CorvanDlg::StopRefusedLimitInput() {
    // A failed frame is checked for while the refusal is shown: a failing
    // adapter may have ended limit input and said so already.
    if (m_limitInput != 0) StopLimitInputReporting();
}

void CorvanDlg::AbandonLimitInput(const LinkCause& cause) {
    if (cause.kind == LinkCause::Kind::Unplugged) {
        // Nothing more goes to an adapter that is gone: no limit-mode frame.
        StopSbusOutput();
        ReleaseServoSlider();
        LoseAdapter();
        SetStatus(0);
        ShowDocument();
    } else {
        try {
            StopLimitInput();
        } catch (const CTX8::ConnectionError& e) {
            // The same failure as the one reported below; a hang-up now closes the link.
            if (e.cause().kind == LinkCause::Kind::Unplugged) LoseAdapter();
        }
    }
    ShowMessage(IDS_ADAPTER_FAULT, Prompter::Icon::Error, Prompter::Buttons::Ok, LinkCauseDetails(cause));
}

void CorvanDlg::PostSbusCheck(void* dialog) {
    // On the timer's thread: a queued signal, so the check runs later on the
    // window's own. The timer is killed before the window goes.
    emit static_cast<CorvanDlg*>(dialog)->SbusWriteFailed();
}

void CorvanDlg::CheckSbusOutput() {
    // The adapter stopped taking frames: end limit input and say so once.
    if (m_limitInput != 0 && g_sbusWriteFailed.load(std::memory_order_acquire)) {
        AbandonLimitInput(SbusFailureCause());
    }
}
