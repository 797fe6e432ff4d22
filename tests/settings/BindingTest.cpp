/*
 * Checks that the dialog's controls and the settings document agree in both directions. The tests
 * show an image in the window, act on controls as a user would, and compare the bytes of the
 * working image with what was expected. Showing an image must not change it, and an edit must
 * change only its own setting. Values the controls cannot represent are kept and marked until the
 * user replaces them. The last tests cover going back to factory settings and the state of a newly
 * started window.
 */
#include <QRadioButton>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include "app/DialogFixture.h"
#include "protocol/Sbus.h"

namespace {

using Binding = DialogFixture;

TEST(ServoRawToDisplay, MagnitudeOfThePercentScale) {
    // The middle is raw 4864, and 672 raw steps make 50: 6208 lies 1344 above it and shows 100.
    // The sign is dropped, so 3520, the same distance below, shows 100 too. Nothing is clamped at
    // 150, as 7000 shows 159.
    const std::pair<int, int> cases[] = {{2848, 150}, {3520, 100}, {4192, 50}, {4864, 0}, {4870, 0},
                                         {4880, 1},   {5536, 50},  {6208, 100}, {6880, 150}, {7000, 159},
                                         {0, 361}};
    for (const auto& [raw, shown] : cases) EXPECT_EQ(CorvanDlg::ServoRawToDisplay(raw), shown) << raw;
}

TEST_F(Binding, ServoSliderShowsItsPositionAndDrivesTheThrottleChannel) {
    // The slider's middle is 1024 and its ends lie 1008 away at 150, so 6.72 positions make one:
    // 1030 is 6 above the middle and shows 1. The channel gets the position itself, not the number
    // displayed.
    const std::pair<int, const char*> cases[] = {{16, "150"}, {1024, "0"}, {1030, "1"}, {2032, "150"}};
    for (const auto& [position, shown] : cases) {
        Move(IDC_SERVO_SLIDER, position);
        EXPECT_EQ(Text(IDC_SERVO_POSITION_DISPLAY), shown) << position;
        EXPECT_EQ(g_sbusChannels[2].load(), position);
    }
}

TEST_F(Binding, GearRatioRoundTripsForEveryValue) {
    SettingsImage image = Defaults();
    // Covers each step from 1.00 to 50.00, because a conversion through floating point can go
    // wrong for single values only.
    for (int hundredths = 100; hundredths <= 5000; ++hundredths) {
        image.SetGearRatio(static_cast<std::uint16_t>(hundredths));
        Show(image);
        ASSERT_EQ(Slider(IDC_GEAR_RATIO_SLIDER)->value(), hundredths);
        ASSERT_EQ(Text(IDC_GEAR_RATIO_EDIT), QString::asprintf("%.2f", hundredths / 100.0));
        // What the box shows, typed again, is the same setting.
        QLineEdit* box = dlg().Item<QLineEdit>(IDC_GEAR_RATIO_EDIT);
        box->setText(box->text());
        // QLineEdit::setText clears the modified flag, so it is set by hand to make the text count
        // as typed by the user.
        box->setModified(true);
        ASSERT_TRUE(dlg().CommitValueBox(box, false));
        // The way back has to round: 1.13 times 100 in double arithmetic is slightly below 113,
        // and cutting off the fraction would store 112.
        ASSERT_EQ(work().gearRatio(), hundredths);
    }
    image.SetGearRatio(113);
    Show(image);
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "1.13");
}

TEST_F(Binding, DeviceIdShowsAsOneNumber) {
    SettingsImage image = Defaults();
    // The ID is stored high byte first: 1 * 256 + 2 = 258.
    image[2] = 0x01;
    image[3] = 0x02;
    Show(image);
    EXPECT_EQ(Text(IDC_DEVICE_ID), "258");
}

// Every edit is the document's at once, and changes only its own setting.
TEST_F(Binding, EachEditReachesTheDocumentAtOnceAndOnlyItsSetting) {
    const SettingsImage start = Defaults();
    // The offset is the first byte the edit changes, and stored is the value expected there. For a
    // two-byte setting that is the low byte.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::size_t offset;
        std::uint8_t stored;
    } cases[] = {
        {"gain drag", [this] { Move(IDC_GOVERNOR_GAIN_SLIDER, 70); }, 60, 70},
        {"rpm drag", [this] { Move(IDC_RPM1_SLIDER, 2500); }, 32, 2500 & 0xFF},
        {"pole key", [this] { Slider(IDC_POLE_NUMBER_SLIDER)->setFocus();
                                      QTest::keyClick(Slider(IDC_POLE_NUMBER_SLIDER), Qt::Key_Right); }, 50, 3},
        {"SV1 choice", [this] { Combo(IDC_SV1_CHANNEL)->setCurrentIndex(16);
                                        // setCurrentIndex does not emit activated, which Qt
                                        // reserves for a choice made by the user, so the signal is
                                        // sent by hand to complete the imitation.
                                        emit Combo(IDC_SV1_CHANNEL)->activated(16); }, 6, 16},
        {"SV4 key", [this] { Combo(IDC_SV4_CHANNEL)->setFocus();
                                     QTest::keyClick(Combo(IDC_SV4_CHANNEL), Qt::Key_Down); }, 9, 4},
        {"slot choice", [this] { Combo(IDC_SBUS2_RPM_SLOT)->setCurrentIndex(30);
                                         // Slots count from 1 while the list counts from 0, so
                                         // index 30 is stored as 31. The channel lists have no
                                         // such shift.
                                         emit Combo(IDC_SBUS2_RPM_SLOT)->activated(30); }, 49, 31},
        {"kill switch", [this] { Combo(IDC_KILL_SWITCH_CHANNEL)->setCurrentIndex(9);
                                         emit Combo(IDC_KILL_SWITCH_CHANNEL)->activated(9); }, 10, 9},
        {"radio", [this] { Click(IDC_GOVERNOR_ENABLED); }, 78, 0x80},
        {"preset", [this] { Click(IDC_RESPONSE_QUICK); }, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row from the same image, so changes do not add up.
        Show(start);
        c.edit();
        EXPECT_EQ(work()[c.offset], c.stored);
        for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
            // The next byte is left out because an rpm takes two: 2500 is 0x09C4, with C4 at byte
            // 32 and the high byte after it. The preset writes the gain at byte 60 and also the
            // response at byte 80.
            if (i == c.offset || i == c.offset + 1 || (std::string(c.what) == "preset" && i == 80)) continue;
            EXPECT_EQ(work()[i], start[i]) << "byte " << i;
        }
    }
}

TEST_F(Binding, PresetsSetResponseAndGainAndKeepTheOtherBits) {
    SettingsImage allBits = Defaults();
    // The response occupies the two lowest bits. Quick stores 2 there, so 0xFC becomes 0xFE;
    // writing the whole byte would lose the other six.
    allBits[80] = 0xFC;  // every other bit of byte 80 set
    Show(allBits);
    Click(IDC_RESPONSE_QUICK);
    EXPECT_EQ(work().controlResponse(), 2);
    EXPECT_EQ(work().governorGain(), 60);
    EXPECT_EQ(work()[80], 0xFE) << "the other bits are kept";
    EXPECT_EQ(Slider(IDC_GOVERNOR_GAIN_SLIDER)->value(), 60);
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "60");
    // Each entry is a button with its response and gain. The gain does not rise with the response
    // number: 3 goes with 10, the lowest.
    const std::pair<int, std::pair<int, int>> presets[] = {
        {IDC_RESPONSE_MODERATE, {0, 30}}, {IDC_RESPONSE_MIDDLE, {1, 40}}, {IDC_RESPONSE_SILENT, {3, 10}}};
    for (const auto& [id, preset] : presets) {
        Click(id);
        EXPECT_EQ(work().controlResponse(), preset.first) << id;
        EXPECT_EQ(work().governorGain(), preset.second) << id;
    }
}

// A press and release of the left button, delivered to the track bar itself.
void ClickAt(QSlider* slider, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On the release the left button is the one that changed but is no longer held, so the set
        // of held buttons is empty.
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    }
}

// Asks the style where a part of the slider is drawn, so that clicks hit it whatever the style or
// size. The option is filled in by hand because QSlider's own initStyleOption is protected; range
// and position have to be right, since the handle's place is computed from them.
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

// A value beyond the track bar's range stays as it is until the user moves
// that track bar to another position: an action that leaves the thumb where
// it is changes nothing.
TEST_F(Binding, ValueBeyondTheRangeStaysUntilTheUserMovesThatTrackBar) {
    QSlider* rpm1 = Slider(IDC_RPM1_SLIDER);
    const struct {
        const char* what;
        std::function<void()> action;
        // Zero is used where the result depends on the style: a click in the channel may move by a
        // page or jump to the spot.
        int rpm1;  // 0: the position taken
    } cases[] = {
        {"Right", [&] { QTest::keyClick(rpm1, Qt::Key_Right); }, 5000},
        {"End", [&] { QTest::keyClick(rpm1, Qt::Key_End); }, 5000},
        {"page up", [&] { rpm1->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 5000},
        {"thumb", [&] { ClickAt(rpm1, SubControl(rpm1, QStyle::SC_SliderHandle).center()); }, 5000},
        {"channel", [&] {
             const QRect groove = SubControl(rpm1, QStyle::SC_SliderGroove);
             ClickAt(rpm1, QPoint(groove.left() + groove.width() / 4, groove.center().y()));
         }, 0},
        {"Left", [&] { QTest::keyClick(rpm1, Qt::Key_Left); }, 3999},
        {"other setting", [&] { Move(IDC_RPM2_SLIDER, 1200); }, 5000},
        {"limit input", [&] { Click(IDC_GOVERNOR_DISABLED); Click(IDC_GOVERNOR_ENABLED); }, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsImage image = Defaults();
        image.SetRpm1(5000);
        Show(image);
        // The track bar stops at its maximum of 4000 while the document holds 5000. This gap is
        // what the test is about: Right and End find the thumb already at the end, so no new value
        // may be written, whereas Left moves it to 3999 and that replaces 5000.
        ASSERT_EQ(rpm1->value(), 4000);
        rpm1->setFocus();
        c.action();
        // Read after the action, so in the channel row it is the position the slider ended at.
        const int expected = c.rpm1 != 0 ? c.rpm1 : rpm1->value();
        EXPECT_EQ(work().rpm1(), expected);
        EXPECT_EQ(Text(IDC_RPM1_EDIT), QString::number(expected));
        // The mark has to go exactly when the stored value is back within reach of the track bar.
        EXPECT_EQ(dlg().Item<QLineEdit>(IDC_RPM1_EDIT)->property("unshowable").toBool(), expected > 4000);
    }
}

TEST_F(Binding, PageStepIsAFifthOfTheRangeAndALineIsOne) {
    // A fifth is taken in whole numbers: rpm runs from 700 to 4000, 3300 / 5 = 660, and the servo
    // slider from 16 to 2032, 2016 / 5 = 403.2, which becomes 403.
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

TEST_F(Binding, ValuesOutsideTheControlsShowMarkedAndStay) {
    SettingsImage image = Defaults();
    image.SetSv2Channel(18);
    // Slots begin at 1, so 0 has no entry in the list and nothing is selected.
    image.SetSbus2RpmSlot(0);
    image.SetThrottleDataMode(3);
    image.SetRpm1(5000);
    Show(image);
    EXPECT_EQ(Combo(IDC_SV2_CHANNEL)->currentIndex(), -1);
    EXPECT_TRUE(Combo(IDC_SV2_CHANNEL)->property("unshowable").toBool());
    EXPECT_EQ(Combo(IDC_SBUS2_RPM_SLOT)->currentIndex(), -1);
    // Mode 3 belongs to none of the three buttons. Since no single one can stand for it, they are
    // all unchecked and all marked.
    for (int id : {IDC_THROTTLE_OPTIMIZE, IDC_THROTTLE_FIXED, IDC_THROTTLE_TXCURVE}) {
        EXPECT_FALSE(Button(id)->isChecked()) << id;
        EXPECT_TRUE(Button(id)->property("unshowable").toBool()) << id;
    }
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "5000");
    EXPECT_EQ(Slider(IDC_RPM1_SLIDER)->value(), 4000);
    EXPECT_FALSE(Combo(IDC_SV1_CHANNEL)->property("unshowable").toBool());
    // Not by colour alone: the mark says why, with the range, to a screen reader too.
    QLineEdit* rpm1 = dlg().Item<QLineEdit>(IDC_RPM1_EDIT);
    const QString rpmRange = LoadString(IDS_UNSHOWABLE_MARK).arg("700", "4000");
    const struct {
        QWidget* control;
        QString said;
    } marked[] = {
        {rpm1, rpmRange},
        {Combo(IDC_SV2_CHANNEL), LoadString(IDS_UNSHOWABLE_MARK).arg("1", "DG2")},
        {Button(IDC_THROTTLE_FIXED), LoadString(IDS_UNSHOWABLE_MARK).arg("Optimize", "Tx.Curve")},
    };
    for (const auto& m : marked) {
        EXPECT_EQ(m.control->accessibleDescription(), m.said) << m.control->objectName().toStdString();
        EXPECT_EQ(m.control->toolTip(), m.said) << m.control->objectName().toStdString();
    }
    EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->accessibleDescription(), QString());
    EXPECT_EQ(dlg().Item(IDC_RPM2_EDIT)->accessibleDescription(), "rpm");

    // Other edits leave them exactly as they are.
    Move(IDC_RPM2_SLIDER, 1200);
    Combo(IDC_SV1_CHANNEL)->setCurrentIndex(3);
    emit Combo(IDC_SV1_CHANNEL)->activated(3);
    Click(IDC_RESPONSE_QUICK);
    // Built from the shown image with just the four edited settings replaced. Comparing whole
    // images proves that the values outside the controls survived edits elsewhere.
    SettingsImage expected = image;
    expected.SetRpm2(1200);
    expected.SetSv1Channel(3);
    expected.SetControlResponse(2);
    expected.SetGovernorGain(60);
    EXPECT_EQ(work(), expected);

    // The user's own choice replaces one, and its mark goes, with what it said.
    Click(IDC_THROTTLE_FIXED);
    EXPECT_EQ(work().throttleDataMode(), 1);
    EXPECT_FALSE(Button(IDC_THROTTLE_FIXED)->property("unshowable").toBool());
    EXPECT_EQ(Button(IDC_THROTTLE_FIXED)->accessibleDescription(), QString());
    EXPECT_EQ(Button(IDC_THROTTLE_FIXED)->toolTip(), QString());
    // Both rpm boxes have the same range, so the unmarked second box supplies the tip the first
    // must get back once its mark is gone.
    const QString plainTip = dlg().Item(IDC_RPM2_EDIT)->toolTip();
    Move(IDC_RPM1_SLIDER, 3000);
    EXPECT_FALSE(rpm1->property("unshowable").toBool());
    EXPECT_EQ(rpm1->accessibleDescription(), "rpm");
    EXPECT_EQ(rpm1->toolTip(), plainTip) << "the value range again";
}

TEST_F(Binding, InvertedChoicesAndHiddenBitsRoundTrip) {
    SettingsImage image = Defaults();
    // No control shows byte 13, and the bytes below have bits set beside those the buttons use. A
    // window that rebuilt the image from its controls would lose them.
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
    EXPECT_EQ(work(), image) << "showing an image changes nothing";

    Click(IDC_GOVERNOR_DISABLED);
    // Only bit 7 is cleared, FF becoming 7F: governor enabled is the set bit. Likewise the next
    // click clears 0x20 alone, so 0x38 becomes 0x18.
    EXPECT_EQ(work()[78], 0x7F);
    Click(IDC_SBUS2_RPM_INH);
    EXPECT_EQ(work()[80], 0x18);
}

TEST_F(Binding, InitializeAsksAndKeepsTheId) {
    // Fresh settings: only whether to initialize is asked.
    Move(IDC_RPM1_SLIDER, 3333);
    // With the edit counted as saved, replacing it loses nothing, so the plain yes-or-no question
    // is enough. Answering No must still leave 3333 in place.
    dlg().m_doc.SavedFile("x.edt");  // as if saved: kept
    prompter_.answers = {Prompter::Answer::No};
    dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_INITIALIZE_QUESTION));
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(work().rpm1(), 3333);

    // Settings kept nowhere: Save, Discard or Cancel; Cancel keeps them.
    SettingsImage image;
    image.SetDeviceId(0x1234);
    image.SetRpm1(3333);
    // Byte 84 and the ID are given recognizable values because initializing must carry both over,
    // unlike the rpm, which goes back to its factory value.
    image.SetSpare84(0x42);
    Show(image);
    // The record of prompts grows with each one, so it is emptied to let the next count start at
    // zero.
    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Cancel};
    dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::KeepSave);
    EXPECT_TRUE(prompter_.shown[0].text.contains(LoadString(IDS_UNKEPT_REPLACE)));
    EXPECT_EQ(work(), image);

    prompter_.answers = {Prompter::Answer::Discard};
    dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
    EXPECT_EQ(work().deviceId(), 0x1234);
    EXPECT_EQ(work().spare84(), 0x42);
    // SameSettings does not compare byte 84, so this line alone would not notice its loss; hence
    // the separate check before it.
    EXPECT_TRUE(work().SameSettings(Defaults()));
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "2000");
    EXPECT_EQ(Text(IDC_RPM2_EDIT), "1500");
    EXPECT_EQ(Text(IDC_RPM3_EDIT), "1000");
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "8.00");
    EXPECT_EQ(Text(IDC_POLE_NUMBER_EDIT), "2");
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "40");
    // The ID 0x1234 in decimal, still shown after the reset.
    EXPECT_EQ(Text(IDC_DEVICE_ID), "4660");
    for (int id : {IDC_RESPONSE_MIDDLE, IDC_THROTTLE_FIXED, IDC_ANALOG_SERVO, IDC_RPM_DISPLAY_ENGINE,
                   IDC_GOVERNOR_MODE}) {
        EXPECT_TRUE(Button(id)->isChecked()) << id;
    }
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_DISPLAY), "100");
    EXPECT_EQ(Text(IDC_LIMIT_LOW_DISPLAY), "100");
}

// Without an adapter or a file the window holds the factory settings, new:
// typing one value changes nothing else.
TEST_F(Binding, TheWindowStartsFromTheFactorySettingsAsNew) {
    EXPECT_TRUE(work().SameSettings(Defaults()));
    EXPECT_TRUE(dlg().m_doc.IsNew());
    EXPECT_TRUE(dlg().windowTitle().contains(LoadString(IDS_TITLE_NEW)));
    EXPECT_FALSE(dlg().isWindowModified());
    QLineEdit* box = dlg().Item<QLineEdit>(IDC_RPM2_EDIT);
    box->setText("1777");
    // Needed after setText, which leaves the box unmodified, so that the commit sees an edit.
    box->setModified(true);
    ASSERT_TRUE(dlg().CommitValueBox(box, false));
    SettingsImage expected = Defaults();
    expected.SetRpm2(1777);
    // Compares the whole image, so a control that wrote back its own idea of another setting
    // during the commit would show here.
    EXPECT_EQ(work(), expected);
    EXPECT_TRUE(dlg().isWindowModified());
    // Passes only when the list is empty: each factory value that the controls could not show adds
    // a failure naming its setting.
    for (const model::Unshowable& u : model::UnshowableValues(Defaults())) {
        ADD_FAILURE() << "factory value outside the window: setting " << static_cast<int>(u.setting);
    }
}

}  // namespace
