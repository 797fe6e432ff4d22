#pragma once

#include "settings/SettingsImage.h"

// The settings as the window's controls hold them: channel indexes, radio
// indexes, numbers in their units. The window keeps its own in these members;
// a sheet or a comparison decodes an image into a set of its own.
struct SettingValues {
    unsigned m_deviceId = 0;
    int m_sv1Channel = 0;
    int m_sv2Channel = 0;
    int m_sv3Channel = 0;
    int m_sv4Channel = 0;
    int m_killSwitchChannel = 0;
    int m_sbus2RpmSlot = 0;
    int m_governorRpmChannel = 0;
    int m_governorOnOffChannel = 0;
    int m_governorOperation = 0;
    int m_onOffSwitch = 0;
    int m_servoType = 0;
    int m_controlResponse = 0;
    int m_rpm1 = 0;
    int m_rpm2 = 0;
    int m_rpm3 = 0;
    double m_gearRatio = 0.0;
    int m_poleNumber = 0;
    int m_stickSwitch = 0;
    int m_governorGain = 0;
    int m_lowLimitHover = 0;
    int m_lowLimitIdleUp = 0;
    int m_workingMode = 0;
    int m_rpmDisplayMode = 0;
    int m_throttleDataMode = 0;
    int m_feedForwardCyclic = 0;
    int m_rpmUpDelay = 0;
    int m_rpmDownDelay = 0;
    int m_startDelay = 0;
    int m_governorOnRpm = 0;
    int m_sbus2RpmOut = 0;
    int m_limitHighDisplay = 0;
    int m_limitLowDisplay = 0;
    // Carried through the conversions without a control.
    int m_passByte13 = 0;
    int m_passByte14 = 0;
    int m_passByte15 = 0;
    int m_passByte16 = 0;
    int m_hiddenFlag3 = 0;
    int m_hiddenFlag4 = 0;
    int m_throttleChannel = 2;
};

// Every value from the image.
void ImageToValues(const SettingsImage& image, SettingValues& values);
// The values into the image. The governor gain and control response are left
// as they are: they reach the image only by a preset or a write. Limit points
// are the image's own (the capture sets them).
void ValuesToImage(const SettingValues& values, SettingsImage& image);
// A raw servo position as the window shows it: the magnitude of its percent.
int ServoRawToDisplay(int raw);
// The gear ratio in hundredths, rounded to the nearest, within the field's width.
int GearHundredths(double ratio);
