#include <QRadioButton>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include "app/DialogFixture.h"
#include "protocol/Sbus.h"

namespace {

using Binding = DialogFixture;

TEST(ServoRawToDisplay, MagnitudeOfThePercentScale) {
    const std::pair<int, int> cases[] = {{2848, 150}, {3520, 100}, {4192, 50}, {4864, 0}, {4870, 0},
                                         {4880, 1},   {5536, 50},  {6208, 100}, {6880, 150}, {7000, 159},
                                         {0, 361}};
    for (const auto& [raw, shown] : cases) EXPECT_EQ(CorvanDlg::ServoRawToDisplay(raw), shown) << raw;
}

TEST_F(Binding, ServoSliderShowsItsPositionAndDrivesTheThrottleChannel) {
    const std::pair<int, const char*> cases[] = {{16, "150"}, {1024, "0"}, {1030, "1"}, {2032, "150"}};
    for (const auto& [position, shown] : cases) {
        Move(IDC_SERVO_SLIDER, position);
        EXPECT_EQ(Text(IDC_SERVO_POSITION_DISPLAY), shown) << position;
        EXPECT_EQ(g_sbusChannels[2].load(), position);
    }
}

TEST_F(Binding, GearRatioRoundTripsForEveryValue) {
    SettingsImage image = Defaults();
    for (int hundredths = 100; hundredths <= 5000; ++hundredths) {
        image.SetGearRatio(static_cast<std::uint16_t>(hundredths));
        Show(image);
        ASSERT_EQ(Slider(IDC_GEAR_RATIO_SLIDER)->value(), hundredths);
        ASSERT_EQ(Text(IDC_GEAR_RATIO_EDIT), QString::asprintf("%.2f", hundredths / 100.0));
        dlg().ReadSliders();
        dlg().ControlsToImage();
        ASSERT_EQ(work().gearRatio(), hundredths);
    }
    image.SetGearRatio(113);
    Show(image);
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "1.13");
}

TEST_F(Binding, DeviceIdShowsAsOneNumber) {
    SettingsImage image = Defaults();
    image[2] = 0x01;
    image[3] = 0x02;
    Show(image);
    EXPECT_EQ(Text(IDC_DEVICE_ID), "258");
}

TEST_F(Binding, GainReachesTheImageOnlyByAPresetOrAWrite) {
    Show(Defaults());
    Move(IDC_GOVERNOR_GAIN_SLIDER, 70);
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "70");
    EXPECT_EQ(work().governorGain(), 40) << "moving 1031 does not reach the image";

    Click(IDC_RPM_DISPLAY_ENGINE);
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "40") << "a radio click puts the image's gain back";
    EXPECT_EQ(Slider(IDC_GOVERNOR_GAIN_SLIDER)->value(), 40);

    SettingsImage allBits = Defaults();
    allBits[80] = 0xFC;  // every other bit of byte 80 set
    Show(allBits);
    Click(IDC_RESPONSE_QUICK);
    EXPECT_EQ(work().controlResponse(), 2);
    EXPECT_EQ(work().governorGain(), 60);
    EXPECT_EQ(work()[80], 0xFE) << "the other bits are kept";
    EXPECT_EQ(Slider(IDC_GOVERNOR_GAIN_SLIDER)->value(), 60);
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "60");

    const std::pair<int, std::pair<int, int>> presets[] = {
        {IDC_RESPONSE_MODERATE, {0, 30}}, {IDC_RESPONSE_MIDDLE, {1, 40}}, {IDC_RESPONSE_SILENT, {3, 10}}};
    for (const auto& [id, preset] : presets) {
        Click(id);
        EXPECT_EQ(work().controlResponse(), preset.first) << id;
        EXPECT_EQ(work().governorGain(), preset.second) << id;
    }
}

TEST_F(Binding, ChannelCombosWaitForTheNextPack) {
    Show(Defaults());
    QComboBox* sv1 = Combo(IDC_SV1_CHANNEL);
    sv1->setCurrentIndex(16);  // "DG1", as the user picks it
    emit sv1->activated(16);
    EXPECT_EQ(work().sv1Channel(), 0) << "no handler: not yet in the image";

    QComboBox* kill = Combo(IDC_KILL_SWITCH_CHANNEL);
    kill->setCurrentIndex(9);
    emit kill->activated(9);
    EXPECT_EQ(work().killSwitchChannel(), 9) << "1003 packs at once";
    EXPECT_EQ(work().sv1Channel(), 16) << "and takes the waiting choice with it";
}

// A choice waiting in a channel combo is stored by the next track-bar
// action, whichever combo and whichever action, and the combo keeps showing it.
TEST_F(Binding, TrackBarActionStoresTheWaitingComboChoice) {
    const struct {
        int combo;
        int index;
        std::size_t offset;
        std::uint8_t stored;
    } combos[] = {
        {IDC_SV1_CHANNEL, 16, 6, 16},  {IDC_SV2_CHANNEL, 17, 7, 17}, {IDC_SV3_CHANNEL, 5, 8, 5},
        {IDC_SV4_CHANNEL, 15, 9, 15},  {IDC_SBUS2_RPM_SLOT, 30, 49, 31},
    };
    const std::function<void()> actions[] = {
        [&] { Move(IDC_RPM1_SLIDER, 2500); },                 // a drag
        [&] { Slider(IDC_POLE_NUMBER_SLIDER)->setFocus();  // a key at the end of the range (2)
              QTest::keyClick(Slider(IDC_POLE_NUMBER_SLIDER), Qt::Key_Left); },
    };
    for (const auto& c : combos) {
        for (std::size_t a = 0; a < std::size(actions); ++a) {
            SCOPED_TRACE(testing::Message() << "combo " << c.combo << ", action " << a);
            Show(Defaults());
            ASSERT_NE(work()[c.offset], c.stored);
            QComboBox* combo = Combo(c.combo);
            combo->setCurrentIndex(c.index);  // as the user picks it
            emit combo->activated(c.index);
            actions[a]();
            EXPECT_EQ(work()[c.offset], c.stored);
            EXPECT_EQ(combo->currentIndex(), c.index) << "the combo keeps the choice";
        }
    }
}

// A press and release of the left button, delivered to the track bar itself.
void ClickAt(QSlider* slider, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    }
}

QRect SubControl(QSlider* slider, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = part;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Every track-bar action runs the handling, also when the position stays:
// a value outside the range is brought to the range's end.
TEST_F(Binding, ActionThatLeavesThePositionStillNotifies) {
    QSlider* rpm1 = Slider(IDC_RPM1_SLIDER);
    const std::function<void()> actions[] = {
        [&] { QTest::keyClick(rpm1, Qt::Key_Right); },
        [&] { QTest::keyClick(rpm1, Qt::Key_End); },
        [&] { rpm1->triggerAction(QAbstractSlider::SliderPageStepAdd); },
        [&] {  // in the channel, left of the thumb
            const QRect groove = SubControl(rpm1, QStyle::SC_SliderGroove);
            ClickAt(rpm1, QPoint(groove.left() + groove.width() / 4, groove.center().y()));
        },
        [&] { ClickAt(rpm1, SubControl(rpm1, QStyle::SC_SliderHandle).center()); },  // the thumb
    };
    for (std::size_t a = 0; a < std::size(actions); ++a) {
        SCOPED_TRACE(a);
        SettingsImage image = Defaults();
        image.SetRpm1(5000);
        Show(image);
        ASSERT_EQ(rpm1->value(), 4000);
        rpm1->setFocus();
        actions[a]();
        EXPECT_EQ(work().rpm1(), rpm1->value()) << "the position, stored";
        EXPECT_LE(work().rpm1(), 4000);
        EXPECT_EQ(Text(IDC_RPM1_EDIT), QString::number(rpm1->value()));
    }
}

TEST_F(Binding, PageStepIsAFifthOfTheRangeAndALineIsOne) {
    const std::pair<int, int> cases[] = {
        {IDC_RPM1_SLIDER, 660},        {IDC_GEAR_RATIO_SLIDER, 980}, {IDC_POLE_NUMBER_SLIDER, 4},
        {IDC_STICK_SWITCH_SLIDER, 20}, {IDC_GOVERNOR_GAIN_SLIDER, 18}, {IDC_RPM_UP_DELAY_SLIDER, 3},
        {IDC_GOVERNOR_ON_RPM_SLIDER, 8}, {IDC_SERVO_SLIDER, 403},
    };
    for (const auto& [id, page] : cases) {
        EXPECT_EQ(Slider(id)->pageStep(), page) << id;
        EXPECT_EQ(Slider(id)->singleStep(), 1) << id;
    }
}

TEST_F(Binding, ValuesOutsideTheControlsShowAndPackBack) {
    SettingsImage image = Defaults();
    image.SetSv2Channel(18);
    image.SetSbus2RpmSlot(0);
    image.SetThrottleDataMode(3);
    image.SetRpm1(5000);
    Show(image);
    EXPECT_EQ(Combo(IDC_SV2_CHANNEL)->currentIndex(), -1);
    EXPECT_EQ(Combo(IDC_SBUS2_RPM_SLOT)->currentIndex(), -1);
    for (int id : {IDC_THROTTLE_OPTIMIZE, IDC_THROTTLE_FIXED, IDC_THROTTLE_TXCURVE}) {
        EXPECT_FALSE(Button(id)->isChecked()) << id;
    }
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "5000");
    EXPECT_EQ(Slider(IDC_RPM1_SLIDER)->value(), 4000);

    dlg().ControlsToImage();
    EXPECT_EQ(work().sv2Channel(), 0);
    EXPECT_EQ(work().sbus2RpmSlot(), 1);
    EXPECT_EQ(work().throttleDataMode(), 3);
    EXPECT_EQ(work().rpm1(), 5000) << "the member keeps its value until a slider is read";

    image.SetSbus2RpmSlot(32);
    Show(image);
    EXPECT_EQ(Combo(IDC_SBUS2_RPM_SLOT)->currentIndex(), -1);
    Move(IDC_RPM2_SLIDER, 1200);
    EXPECT_EQ(work().rpm1(), 4000) << "the next slider move takes the end of the range";
    EXPECT_EQ(work().sbus2RpmSlot(), 1);
}

TEST_F(Binding, InvertedChoicesAndHiddenBitsRoundTrip) {
    SettingsImage image = Defaults();
    image[13] = 0xAB;
    image[78] = 0xFF;
    image[79] = 0x01 | 0x3E;
    image[80] = 0x18 | 0x20;
    Show(image);
    EXPECT_TRUE(Button(IDC_GOVERNOR_DISABLED)->isChecked() == false);
    EXPECT_TRUE(Button(IDC_GOVERNOR_ENABLED)->isChecked());
    EXPECT_TRUE(Button(IDC_ONOFF_SWITCH_DISABLED)->isChecked());
    EXPECT_TRUE(Button(IDC_DIGITAL_SERVO)->isChecked());
    EXPECT_TRUE(Button(IDC_REV_LIMIT_MODE)->isChecked());
    EXPECT_TRUE(Button(IDC_RPM_DISPLAY_ROTOR)->isChecked());
    EXPECT_TRUE(Button(IDC_SBUS2_RPM_ACT)->isChecked());
    dlg().ControlsToImage();
    EXPECT_EQ(work(), image) << "showing and packing an image changes nothing";

    Click(IDC_GOVERNOR_DISABLED);
    EXPECT_EQ(work()[78], 0x7F);
    Click(IDC_SBUS2_RPM_INH);
    EXPECT_EQ(work()[80], 0x18);
}

TEST_F(Binding, InitializeAsksAndKeepsTheId) {
    SettingsImage image;
    image.SetDeviceId(0x1234);
    image.SetRpm1(3333);
    image.SetSpare84(0x42);
    Show(image);

    prompter_.answers = {Prompter::Answer::No};
    dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_INITIALIZE_QUESTION));
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(work(), image);

    prompter_.answers = {Prompter::Answer::Yes};
    dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
    EXPECT_EQ(work().deviceId(), 0x1234);
    EXPECT_EQ(work().spare84(), 0x42);
    EXPECT_TRUE(work().SameSettings(Defaults()));
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "2000");
    EXPECT_EQ(Text(IDC_RPM2_EDIT), "1500");
    EXPECT_EQ(Text(IDC_RPM3_EDIT), "1000");
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "8.00");
    EXPECT_EQ(Text(IDC_POLE_NUMBER_EDIT), "2");
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "40");
    EXPECT_EQ(Text(IDC_DEVICE_ID), "4660");
    for (int id : {IDC_RESPONSE_MIDDLE, IDC_THROTTLE_FIXED, IDC_ANALOG_SERVO, IDC_RPM_DISPLAY_ENGINE,
                   IDC_GOVERNOR_MODE}) {
        EXPECT_TRUE(Button(id)->isChecked()) << id;
    }
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_DISPLAY), "100");
    EXPECT_EQ(Text(IDC_LIMIT_LOW_DISPLAY), "100");
}

TEST_F(Binding, FirstSliderMoveAfterStartPacksTheLowerEnds) {
    Move(IDC_RPM1_SLIDER, 1500);
    EXPECT_EQ(work().rpm1(), 1500);
    EXPECT_EQ(work().rpm2(), 700);
    EXPECT_EQ(work().rpm3(), 700);
    EXPECT_EQ(work().gearRatio(), 100);
    EXPECT_EQ(work().poleNumber(), 2);
    EXPECT_EQ(work().lowLimitIdleUp(), 10);
    EXPECT_EQ(work().governorOnRpm(), 50);
    EXPECT_EQ(work().rpmUpDelay(), 2);
    EXPECT_EQ(work().sv1Channel(), 0);
    EXPECT_EQ(work().sbus2RpmSlot(), 1);
    // Index 0 of every radio group: the inverted bits set.
    EXPECT_EQ(work()[78], 0x80 | 0x40 | 0x08 | 0x01);
    EXPECT_EQ(work()[79], 0x01);
    EXPECT_EQ(work()[80], 0x20 | 0x10 | 0x08);
    EXPECT_EQ(work().governorGain(), 0) << "not packed";
    EXPECT_EQ(work().deviceId(), 0);
}

}  // namespace
