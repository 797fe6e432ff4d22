// Capturing the throttle servo's two limit points while the window sends
// S.BUS frames that move the servo with the slider.
#include <QApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "app/CorvanDlg.h"
#include "link/CTX8.h"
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
constexpr std::uint16_t kEntryPoint1 = 6208;
constexpr std::uint16_t kEntryPoint2 = 3520;

std::uint16_t RawOf(int sliderPosition) { return static_cast<std::uint16_t>(sliderPosition * 2 + 2816); }

}  // namespace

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
    m_limitPoint1Raw = kEntryPoint1;
    m_limitPoint2Raw = kEntryPoint2;
    m_servoSlider->setEnabled(true);
    m_setButton->setEnabled(true);
    m_limitStep = 0;
    try {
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
    if (m_limitStep == 0) {
        m_limitPoint1Raw = RawOf(m_servoSlider->value());
        if (!CheckLimitRange()) {
            StopRefusedLimitInput();
            return;
        }
        QApplication::beep();
        m_limitStep = 1;
        SetStatus(IDS_SET_LIMIT_POINT2);
        ShowDocument();
        return;
    }

    SetSbusChannel(2, kServoCentre);
    platform::Sleep(kSettleMs);  // the frames meanwhile carry the centre
    m_limitPoint2Raw = RawOf(m_servoSlider->value());
    if (!CheckLimitRange()) {
        StopRefusedLimitInput();
        return;
    }
    const bool opposite = (m_limitPoint1Raw > kBandHigh && m_limitPoint2Raw < kBandLow) ||
                          (m_limitPoint2Raw > kBandHigh && m_limitPoint1Raw < kBandLow);
    if (!opposite) {
        ShowMessage(IDS_SAME_DIRECTION, Prompter::Icon::Error);
        StopRefusedLimitInput();
        return;
    }

    // Both points taken. The governor's limit mode is left as it is. A frame
    // that failed and whose check has not run yet is a failure like any other.
    StopSbusOutput();
    if (g_sbusWriteFailed.load(std::memory_order_acquire)) {
        AbandonLimitInput(SbusFailureCause());
        return;
    }
    QApplication::beep();
    m_doc.SetLimitPoints(m_limitPoint1Raw, m_limitPoint2Raw);
    ReleaseServoSlider();
    SetStatus(IDS_PRESS_WRITE);
    ShowDocument();
}

bool CorvanDlg::CheckLimitRange() {
    const bool point1 = m_limitPoint1Raw < kBandLow || m_limitPoint1Raw > kBandHigh;
    const bool point2 = static_cast<std::uint16_t>(m_limitPoint2Raw - kBandLow) > kBandHigh - kBandLow;
    if (point1 && point2) return true;
    ShowMessage(IDS_OUT_OF_RANGE, Prompter::Icon::Error);
    return false;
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
