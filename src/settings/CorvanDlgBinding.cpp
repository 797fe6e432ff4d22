// The main window's settings binding: members <-> controls (the data
// exchange), members <-> working image (the conversions), and the track bars.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CorvanDlg.h"
#include "protocol/Sbus.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

enum class Exchange { UnsignedText, IntText, StringText, Combo, Radio, Check };

struct ExchangeRow {
    Exchange kind;
    int id;  // the control; for a radio group its first button
    int CorvanDlg::*number = nullptr;
    QString CorvanDlg::*text = nullptr;
};

// In the order of the exchange.
const ExchangeRow kExchange[] = {
    {Exchange::UnsignedText, IDC_DEVICE_ID},
    {Exchange::Combo, IDC_SV1_CHANNEL, &CorvanDlg::m_sv1Channel},
    {Exchange::Combo, IDC_SV2_CHANNEL, &CorvanDlg::m_sv2Channel},
    {Exchange::Combo, IDC_SV3_CHANNEL, &CorvanDlg::m_sv3Channel},
    {Exchange::Combo, IDC_SV4_CHANNEL, &CorvanDlg::m_sv4Channel},
    {Exchange::Combo, IDC_KILL_SWITCH_CHANNEL, &CorvanDlg::m_killSwitchChannel},
    {Exchange::Combo, IDC_SBUS2_RPM_SLOT, &CorvanDlg::m_sbus2RpmSlot},
    {Exchange::Combo, IDC_GOVERNOR_RPM_CHANNEL, &CorvanDlg::m_governorRpmChannel},
    {Exchange::Combo, IDC_GOVERNOR_ONOFF_CHANNEL, &CorvanDlg::m_governorOnOffChannel},
    {Exchange::Radio, IDC_GOVERNOR_ENABLED, &CorvanDlg::m_governorOperation},
    {Exchange::Radio, IDC_ONOFF_SWITCH_DISABLED, &CorvanDlg::m_onOffSwitch},
    {Exchange::Radio, IDC_DIGITAL_SERVO, &CorvanDlg::m_servoType},
    {Exchange::Radio, IDC_RESPONSE_MODERATE, &CorvanDlg::m_controlResponse},
    {Exchange::IntText, IDC_RPM1_EDIT, &CorvanDlg::m_rpm1},
    {Exchange::IntText, IDC_RPM2_EDIT, &CorvanDlg::m_rpm2},
    {Exchange::IntText, IDC_RPM3_EDIT, &CorvanDlg::m_rpm3},
    {Exchange::StringText, IDC_GEAR_RATIO_EDIT, nullptr, &CorvanDlg::m_gearRatioText},
    {Exchange::IntText, IDC_POLE_NUMBER_EDIT, &CorvanDlg::m_poleNumber},
    {Exchange::IntText, IDC_STICK_SWITCH_EDIT, &CorvanDlg::m_stickSwitch},
    {Exchange::IntText, IDC_GOVERNOR_GAIN_EDIT, &CorvanDlg::m_governorGain},
    {Exchange::IntText, IDC_LOW_LIMIT_HOVER_EDIT, &CorvanDlg::m_lowLimitHover},
    {Exchange::IntText, IDC_LOW_LIMIT_IDLEUP_EDIT, &CorvanDlg::m_lowLimitIdleUp},
    {Exchange::Radio, IDC_REV_LIMIT_MODE, &CorvanDlg::m_workingMode},
    {Exchange::Radio, IDC_RPM_DISPLAY_ROTOR, &CorvanDlg::m_rpmDisplayMode},
    {Exchange::Radio, IDC_THROTTLE_OPTIMIZE, &CorvanDlg::m_throttleDataMode},
    {Exchange::IntText, IDC_FEED_FORWARD_EDIT, &CorvanDlg::m_feedForwardCyclic},
    {Exchange::IntText, IDC_RPM_UP_DELAY_EDIT, &CorvanDlg::m_rpmUpDelay},
    {Exchange::IntText, IDC_RPM_DOWN_DELAY_EDIT, &CorvanDlg::m_rpmDownDelay},
    {Exchange::IntText, IDC_START_DELAY_EDIT, &CorvanDlg::m_startDelay},
    {Exchange::IntText, IDC_GOVERNOR_ON_RPM_EDIT, &CorvanDlg::m_governorOnRpm},
    {Exchange::Radio, IDC_SBUS2_RPM_ACT, &CorvanDlg::m_sbus2RpmOut},
    {Exchange::IntText, IDC_LIMIT_HIGH_DISPLAY, &CorvanDlg::m_limitHighDisplay},
    {Exchange::IntText, IDC_LIMIT_LOW_DISPLAY, &CorvanDlg::m_limitLowDisplay},
    {Exchange::StringText, IDC_LIMIT_HIGH_LABEL, nullptr, &CorvanDlg::m_limitHighLabel},
    {Exchange::StringText, IDC_LIMIT_LOW_LABEL, nullptr, &CorvanDlg::m_limitLowLabel},
    {Exchange::IntText, IDC_SERVO_POSITION_DISPLAY, &CorvanDlg::m_servoPositionDisplay},
    {Exchange::StringText, IDC_STATUS, nullptr, &CorvanDlg::m_statusText},
    {Exchange::Check, IDC_LIMIT_INPUT, &CorvanDlg::m_limitInput},
};

// Radio groups by their first button: the buttons in template order.
const std::vector<int>& RadioGroup(int first) {
    static const std::vector<std::vector<int>> groups = {
        {IDC_GOVERNOR_ENABLED, IDC_GOVERNOR_DISABLED},
        {IDC_ONOFF_SWITCH_DISABLED, IDC_ONOFF_SWITCH_ENABLED},
        {IDC_DIGITAL_SERVO, IDC_ANALOG_SERVO},
        {IDC_RPM_DISPLAY_ROTOR, IDC_RPM_DISPLAY_ENGINE},
        {IDC_REV_LIMIT_MODE, IDC_GOVERNOR_MODE},
        {IDC_THROTTLE_OPTIMIZE, IDC_THROTTLE_FIXED, IDC_THROTTLE_TXCURVE},
        {IDC_SBUS2_RPM_ACT, IDC_SBUS2_RPM_INH},
        {IDC_RESPONSE_MODERATE, IDC_RESPONSE_MIDDLE, IDC_RESPONSE_QUICK, IDC_RESPONSE_SILENT},
    };
    for (const auto& group : groups) {
        if (group.front() == first) return group;
    }
    static const std::vector<int> none;
    return none;
}

// The track bars with their value boxes and members (null: the gear ratio,
// in hundredths).
struct SliderRow {
    int id;
    int edit;
    int CorvanDlg::*member;
    int minimum;
    int maximum;
    int tick;
};

const SliderRow kSliders[] = {
    {IDC_RPM1_SLIDER, IDC_RPM1_EDIT, &CorvanDlg::m_rpm1, 700, 4000, 1000},
    {IDC_RPM2_SLIDER, IDC_RPM2_EDIT, &CorvanDlg::m_rpm2, 700, 4000, 1000},
    {IDC_RPM3_SLIDER, IDC_RPM3_EDIT, &CorvanDlg::m_rpm3, 700, 4000, 1000},
    {IDC_GEAR_RATIO_SLIDER, IDC_GEAR_RATIO_EDIT, nullptr, 100, 5000, 1000},
    {IDC_POLE_NUMBER_SLIDER, IDC_POLE_NUMBER_EDIT, &CorvanDlg::m_poleNumber, 2, 24, 1},
    {IDC_STICK_SWITCH_SLIDER, IDC_STICK_SWITCH_EDIT, &CorvanDlg::m_stickSwitch, 0, 100, 10},
    {IDC_GOVERNOR_GAIN_SLIDER, IDC_GOVERNOR_GAIN_EDIT, &CorvanDlg::m_governorGain, 10, 100, 10},
    {IDC_LOW_LIMIT_HOVER_SLIDER, IDC_LOW_LIMIT_HOVER_EDIT, &CorvanDlg::m_lowLimitHover, 0, 80, 10},
    {IDC_LOW_LIMIT_IDLEUP_SLIDER, IDC_LOW_LIMIT_IDLEUP_EDIT, &CorvanDlg::m_lowLimitIdleUp, 10, 80, 10},
    {IDC_FEED_FORWARD_SLIDER, IDC_FEED_FORWARD_EDIT, &CorvanDlg::m_feedForwardCyclic, 0, 100, 10},
    {IDC_RPM_UP_DELAY_SLIDER, IDC_RPM_UP_DELAY_EDIT, &CorvanDlg::m_rpmUpDelay, 2, 20, 10},
    {IDC_RPM_DOWN_DELAY_SLIDER, IDC_RPM_DOWN_DELAY_EDIT, &CorvanDlg::m_rpmDownDelay, 2, 20, 10},
    {IDC_START_DELAY_SLIDER, IDC_START_DELAY_EDIT, &CorvanDlg::m_startDelay, 2, 20, 10},
    {IDC_GOVERNOR_ON_RPM_SLIDER, IDC_GOVERNOR_ON_RPM_EDIT, &CorvanDlg::m_governorOnRpm, 50, 90, 10},
};

const SliderRow* RowOfBox(int edit) {
    for (const SliderRow& row : kSliders) {
        if (row.edit == edit) return &row;
    }
    return nullptr;
}

constexpr int kServoMinimum = 16;
constexpr int kServoMaximum = 2032;
constexpr int kServoCentre = 1024;
constexpr int kServoTick = 224;

// A track bar's own steps: one for a line, a fifth of the range for a page.
void SetDefaultSteps(QSlider* slider) {
    slider->setSingleStep(1);
    slider->setPageStep((slider->maximum() - slider->minimum()) / 5);
}

}  // namespace

bool CorvanDlg::UpdateData(bool save) {
    for (const ExchangeRow& row : kExchange) {
        if (row.id == IDC_GEAR_RATIO_EDIT) {
            m_gearRatioText = GearText(m_gearRatio);
        }
        switch (row.kind) {
            case Exchange::UnsignedText: {
                auto* edit = Item<QLineEdit>(row.id);
                if (!save) {
                    edit->setText(QString::number(m_deviceId));
                    break;
                }
                bool ok = false;
                const unsigned value = edit->text().trimmed().toUInt(&ok);
                if (!ok || value > 65535) {
                    ShowMessage(IDS_ID_RANGE, Prompter::Icon::Warning);
                    edit->setFocus();
                    return false;
                }
                m_deviceId = value;
                break;
            }
            case Exchange::IntText: {
                auto* edit = Item<QLineEdit>(row.id);
                // A value box beside a track bar reaches its member only
                // through CommitValueBox, and what is being typed stays.
                const bool valueBox = RowOfBox(row.id) != nullptr;
                if (!save) {
                    if (!(valueBox && edit->isModified())) edit->setText(QString::number(this->*row.number));
                    break;
                }
                if (valueBox) break;
                bool ok = false;
                const int value = edit->text().trimmed().toInt(&ok);
                if (!ok) {
                    ShowMessage(IDS_INTEGER, Prompter::Icon::Warning);
                    edit->setFocus();
                    return false;
                }
                this->*row.number = value;
                break;
            }
            case Exchange::StringText: {
                auto* edit = Item<QLineEdit>(row.id);
                if (save) this->*row.text = edit->text();
                else if (!(RowOfBox(row.id) != nullptr && edit->isModified())) {
                    edit->setText(this->*row.text);
                    if (edit->isReadOnly()) edit->setCursorPosition(0);  // a long status from its start
                }
                break;
            }
            case Exchange::Combo: {
                auto* combo = Item<QComboBox>(row.id);
                if (save) {
                    this->*row.number = combo->currentIndex();
                } else {
                    const int index = this->*row.number;
                    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
                }
                break;
            }
            case Exchange::Radio: {
                const auto& buttons = RadioGroup(row.id);
                if (save) {
                    int checked = -1;
                    for (std::size_t i = 0; i < buttons.size(); ++i) {
                        if (Item<QAbstractButton>(buttons[i])->isChecked()) checked = static_cast<int>(i);
                    }
                    this->*row.number = checked;
                } else {
                    // A value that names no button leaves them all unchecked.
                    QButtonGroup* group = Item<QAbstractButton>(row.id)->group();
                    const bool exclusive = group != nullptr && group->exclusive();
                    if (group != nullptr) group->setExclusive(false);
                    for (std::size_t i = 0; i < buttons.size(); ++i) {
                        Item<QAbstractButton>(buttons[i])->setChecked(static_cast<int>(i) == this->*row.number);
                    }
                    if (group != nullptr) group->setExclusive(exclusive);
                }
                break;
            }
            case Exchange::Check: {
                auto* button = Item<QAbstractButton>(row.id);
                if (save) this->*row.number = button->isChecked() ? 1 : 0;
                else button->setChecked(this->*row.number != 0);
                break;
            }
        }
    }
    if (!save) UpdateTitle();
    return true;
}

void CorvanDlg::ImageToControls() {
    ImageToMembers(m_governor.m_workImage);
    UpdateData(false);
}

void CorvanDlg::ImageToMembers(const SettingsImage& image) { ImageToValues(image, *this); }

void CorvanDlg::ControlsToImage() {
    UpdateData(true);  // packed even when a field failed its check
    ValuesToImage(*this, m_governor.m_workImage);
    UpdateLimitLabels();
}

SettingsImage CorvanDlg::ShownImage() const {
    // Only what the waiting choices change: packing every member would also
    // change what no control can show (a channel no combo names).
    SettingValues before;
    ImageToValues(m_governor.m_workImage, before);
    SettingValues after = before;
    for (const ExchangeRow& row : kExchange) {
        if (row.kind != Exchange::Combo) continue;
        const auto* combo = Item<QComboBox>(row.id);
        const int index = combo != nullptr ? combo->currentIndex() : -1;
        if (index >= 0) after.*static_cast<int SettingValues::*>(row.number) = index;
    }
    SettingsImage packedBefore = m_governor.m_workImage;
    SettingsImage packedAfter = m_governor.m_workImage;
    ValuesToImage(before, packedBefore);
    ValuesToImage(after, packedAfter);
    SettingsImage shown = m_governor.m_workImage;
    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
        if (packedBefore[i] != packedAfter[i]) shown[i] = packedAfter[i];
    }
    // The governor gain's track bar and the response buttons reach the
    // working image only when it is written.
    if (m_governorGain != shown.governorGain()) {
        shown.SetGovernorGain(static_cast<std::uint8_t>(std::clamp(m_governorGain, 0, 255)));
    }
    if (m_controlResponse >= 0 && m_controlResponse <= 3 && m_controlResponse != shown.controlResponse()) {
        shown.SetControlResponse(static_cast<std::uint8_t>(m_controlResponse));
    }
    return shown;
}

void CorvanDlg::SetupSliders() {
    for (const SliderRow& row : kSliders) {
        auto* slider = Item<QSlider>(row.id);
        const QSignalBlocker quiet(slider);
        slider->setRange(row.minimum, row.maximum);
        SetDefaultSteps(slider);
        slider->setTickInterval(row.tick);
        slider->setTickPosition(QSlider::TicksAbove);
    }
    const QSignalBlocker quiet(m_servoSlider);
    m_servoSlider->setRange(kServoMinimum, kServoMaximum);
    SetDefaultSteps(m_servoSlider);
    m_servoSlider->setTickInterval(kServoTick);
    m_servoSlider->setTickPosition(QSlider::TicksAbove);
    m_servoSlider->setValue(kServoCentre);
    SetupEditing();
}

void CorvanDlg::UpdateSliders() {
    for (const SliderRow& row : kSliders) {
        auto* slider = Item<QSlider>(row.id);
        const QSignalBlocker quiet(slider);
        // A value outside the range shows at its nearest end; the member keeps it.
        slider->setValue(row.member != nullptr ? this->*row.member : GearHundredths(m_gearRatio));
    }
    UpdateData(false);
}

void CorvanDlg::ReadSliders() {
    for (const SliderRow& row : kSliders) {
        const int position = Item<QSlider>(row.id)->value();
        if (row.member != nullptr) this->*row.member = position;
        else m_gearRatio = position / 100.0;
    }
    const int servo = m_servoSlider->value();
    m_servoPositionDisplay = ServoRawToDisplay(2 * servo + 2816);
    SetSbusChannel(m_throttleChannel, servo);
    UpdateData(false);
}

void CorvanDlg::UpdateLimitLabels() {
    m_limitHighLabel = LoadString(IDS_LIMIT_HIGH);
    m_limitLowLabel = LoadString(IDS_LIMIT_LOW);
    UpdateData(false);
}

int CorvanDlg::ServoRawToDisplay(int raw) { return ::ServoRawToDisplay(raw); }

void CorvanDlg::OnHScroll() {
    // A choice pending in a channel combo is taken first, so that the transfer
    // to the controls in ReadSliders shows it instead of the old value.
    UpdateData(true);
    ReadSliders();
    ControlsToImage();
}

void CorvanDlg::OnSettingChanged() { ControlsToImage(); }

void CorvanDlg::OnSettingClicked() {
    ControlsToImage();
    ImageToControls();
    UpdateSliders();
}

void CorvanDlg::OnResponsePreset(int response, int gain) {
    m_governor.m_workImage.SetControlResponse(static_cast<std::uint8_t>(response));
    m_governor.m_workImage.SetGovernorGain(static_cast<std::uint8_t>(gain));
    ControlsToImage();
    ImageToControls();
    UpdateSliders();
}

void CorvanDlg::OnNotUsingId() {
    UpdateData(true);
    ControlsToImage();
}

void CorvanDlg::OnInitialize() {
    if (ShowMessage(IDS_INITIALIZE_QUESTION, Prompter::Icon::Question, Prompter::Buttons::YesNo) !=
        Prompter::Answer::Yes) {
        return;
    }
    m_governor.m_workImage.ReplaceBlock(kFactoryDefaults);
    ImageToControls();
    UpdateSliders();
    UpdateLimitLabels();
}

QString CorvanDlg::ControlLabel(int id) const {
    // As in the dialog template, a control's label comes before it: the
    // nearest static text or group box, and a read-only label box ("上")
    // right before a value box.
    const QWidget* target = Item(id);
    QString label;
    const QWidget* previous = nullptr;
    for (const QWidget* child : Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == target) {
            const auto* box = qobject_cast<const QLineEdit*>(previous);
            bool number = false;
            if (box != nullptr && !box->text().isEmpty() && (box->text().toInt(&number), !number)) {
                return label + QLatin1Char(' ') + box->text();
            }
            return label;
        }
        if (const auto* text = qobject_cast<const QLabel*>(child)) label = text->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(child)) label = group->title();
        previous = child;
    }
    return label;
}

namespace {

// The window's own child right after `control` in the template's order.
const QWidget* After(const CorvanDlg& dlg, const QWidget* control) {
    const auto children = dlg.Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const auto at = std::find(children.begin(), children.end(), control);
    return at == children.end() || at + 1 == children.end() ? nullptr : *(at + 1);
}

// The unit a control shows beside it ("rpm", "%", "Frm"): the static text
// right after it in the template, on its row; empty for none.
QString UnitAfter(const CorvanDlg& dlg, const QWidget* control) {
    const auto* unit = qobject_cast<const QLabel*>(After(dlg, control));
    if (unit == nullptr) return QString();
    const QRect c = control->geometry();
    const QRect u = unit->geometry();
    return u.left() >= c.right() && u.top() <= c.bottom() && u.bottom() >= c.top() ? unit->text() : QString();
}

}  // namespace

QString CorvanDlg::SettingDifferences(const SettingsImage& sent, const SettingsImage& back) {
    QStringList lines{LoadString(IDS_VERIFY_HEADER)};
    for (const SettingChange& change : SettingChanges(sent, back)) {
        lines << LoadString(IDS_VERIFY_LINE).arg(change.from.label, change.from.Shown(), change.to);
    }
    return lines.join(QLatin1Char('\n'));
}

void CorvanDlg::NameControls() {
    // Controls without a text of their own are named by their label, as the
    // verification details name them, with the unit beside a value box as
    // description; buttons keep their own text as name.
    for (const ExchangeRow& row : kExchange) {
        QWidget* control = Item(row.id);
        if (qobject_cast<QAbstractButton*>(control) != nullptr) continue;
        control->setAccessibleName(ControlLabel(row.id));
        control->setAccessibleDescription(UnitAfter(*this, control));
    }
    // The Hi and Lo boxes label the value boxes beside them (which carry
    // them in their names): named for what they are.
    for (int id : {IDC_LIMIT_HIGH_LABEL, IDC_LIMIT_LOW_LABEL}) {
        Item(id)->setAccessibleName(Item<QLineEdit>(id)->text());
    }
    Item(IDC_STATUS)->setAccessibleName(LoadString(IDS_STATUS_NAME));
    Item(IDC_LOGO)->setAccessibleName(LoadString(IDS_LOGO_NAME));
    // A track bar: its setting's label, and the unit of the value box after it.
    for (const SliderRow& row : kSliders) {
        QWidget* slider = Item(row.id);
        slider->setAccessibleName(ControlLabel(row.id));
        slider->setAccessibleDescription(SliderUnit(static_cast<QSlider*>(slider)));
    }
    m_servoSlider->setAccessibleName(ControlLabel(IDC_SERVO_SLIDER));
}

QString CorvanDlg::SliderText(const QSlider* slider, int position) const {
    if (slider == m_servoSlider) return QString::number(ServoRawToDisplay(2 * position + 2816));
    if (slider == Item<QSlider>(IDC_GEAR_RATIO_SLIDER)) return GearText(position / 100.0);
    return QString::number(position);
}

QString CorvanDlg::SliderUnit(const QSlider* slider) const { return UnitAfter(*this, After(*this, slider)); }

// --- typed values and the wheel ---

namespace {

// Track bar positions in the unit the value box shows: hundredths for the
// gear ratio.
int Scale(const SliderRow& row) { return row.member == nullptr ? 100 : 1; }

QString Formatted(const SliderRow& row, int position) {
    return Scale(row) == 1 ? QString::number(position) : GearText(position / 100.0);
}

// Keys and focus of the value boxes; the wheel over track bars and combo boxes.
class EditingEvents : public QObject {
public:
    explicit EditingEvents(CorvanDlg* dlg) : QObject(dlg), dlg_(dlg) {
        // The window removes it first when it goes: the boxes, deleted after
        // it, must not commit into a window half destroyed.
        setObjectName(QStringLiteral("editingEvents"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) return Wheel(static_cast<QWidget*>(watched), event);
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr) return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter in a value box takes the value; it never ends the window.
                dlg_->CommitValueBox(box, false);
                return true;
            }
            if (key->key() == Qt::Key_Escape && box->isModified()) {
                dlg_->RestoreValueBox(box);
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // A menu or another window taking the focus for a moment leaves
            // the typing as it is (a language switch keeps it too).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
                reason != Qt::ActiveWindowFocusReason) {
                // Towards a command button a refused value stays as typed, so
                // that the command stops on it as it does from the keyboard.
                const bool toCommand = qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
                dlg_->CommitValueBox(box, !toCommand);
            }
        }
        return false;
    }

private:
    // Without the focus a track bar or combo box leaves the wheel to the page.
    static bool Wheel(QWidget* control, QEvent* event) {
        if (control->hasFocus()) return false;
        for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                break;
            }
        }
        return true;
    }

    CorvanDlg* dlg_;
};

}  // namespace

void CorvanDlg::SetupEditing() {
    auto* events = new EditingEvents(this);
    for (const SliderRow& row : kSliders) {
        auto* box = Item<QLineEdit>(row.edit);
        box->setReadOnly(false);
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(events);
    }
    for (QSlider* slider : Page()->findChildren<QSlider*>()) slider->installEventFilter(events);
    for (QComboBox* combo : Page()->findChildren<QComboBox*>()) combo->installEventFilter(events);
    // No control takes the focus from the wheel (a combo box would, and then
    // change with the same notch): a click or Tab gives it.
    for (QWidget* control : Page()->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
    }
    RetranslateValueBoxes();
}

void CorvanDlg::RetranslateValueBoxes() {
    for (const SliderRow& row : kSliders) {
        auto* box = Item<QLineEdit>(row.edit);
        QString unit = UnitAfter(*this, box);
        if (!unit.isEmpty()) unit.prepend(QLatin1Char(' '));
        box->setToolTip(LoadString(IDS_VALUE_RANGE).arg(Formatted(row, row.minimum) + unit,
                                                        Formatted(row, row.maximum) + unit));
    }
}

bool CorvanDlg::CommitValueBox(QLineEdit* box, bool restoreRefused) {
    const SliderRow* row = RowOfBox(box->objectName().mid(1).toInt());
    if (row == nullptr || !box->isModified()) return true;
    // Full-width digits from a Japanese input method count as digits; either
    // decimal sign is taken, whatever the locale.
    QString text = box->text().normalized(QString::NormalizationForm_KC).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool number = false;
    const double scaled = text.toDouble(&number) * Scale(*row);
    // The track bar's own step: a value between two positions takes the nearest.
    const long long position = number && std::isfinite(scaled) && std::fabs(scaled) < 1e9 ? std::llround(scaled) : -1;
    if (!number || position < row->minimum || position > row->maximum) {
        if (restoreRefused) RestoreValueBox(box);
        else box->selectAll();
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), box->toolTip(), box);
        return false;
    }
    auto* slider = Item<QSlider>(row->id);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(position));
    }
    box->setModified(false);
    QToolTip::hideText();
    OnHScroll();  // as a move of the track bar
    return true;
}

void CorvanDlg::RestoreValueBox(QLineEdit* box) {
    const SliderRow* row = RowOfBox(box->objectName().mid(1).toInt());
    if (row == nullptr) return;
    box->setText(row->member != nullptr ? QString::number(this->*row->member)
                                        : GearText(m_gearRatio));
    box->setModified(false);
}

bool CorvanDlg::CommitPendingValue(bool restoreRefused) {
    for (const SliderRow& row : kSliders) {
        auto* box = Item<QLineEdit>(row.edit);
        if (box->isModified()) return CommitValueBox(box, restoreRefused);
    }
    return true;
}
