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
#include "model/SettingsDocument.h"
#include "settings/SettingRows.h"

namespace {

using model::Setting;

// The controls that show a setting of the document, by kind.
enum class Shows { Combo, Radio, Slider, Limit };

struct BindingRow {
    Shows kind;
    int id;  // the control; for a radio group its first button; for a track bar its value box
    Setting setting;
};

// In the window's order.
const BindingRow kBinding[] = {
    {Shows::Combo, IDC_SV1_CHANNEL, Setting::Sv1Channel},
    {Shows::Combo, IDC_SV2_CHANNEL, Setting::Sv2Channel},
    {Shows::Combo, IDC_SV3_CHANNEL, Setting::Sv3Channel},
    {Shows::Combo, IDC_SV4_CHANNEL, Setting::Sv4Channel},
    {Shows::Combo, IDC_KILL_SWITCH_CHANNEL, Setting::KillSwitchChannel},
    {Shows::Combo, IDC_SBUS2_RPM_SLOT, Setting::Sbus2RpmSlot},
    {Shows::Combo, IDC_GOVERNOR_RPM_CHANNEL, Setting::GovernorRpmChannel},
    {Shows::Combo, IDC_GOVERNOR_ONOFF_CHANNEL, Setting::GovernorOnOffChannel},
    {Shows::Radio, IDC_GOVERNOR_ENABLED, Setting::GovernorOperation},
    {Shows::Radio, IDC_ONOFF_SWITCH_DISABLED, Setting::OnOffSwitch},
    {Shows::Radio, IDC_DIGITAL_SERVO, Setting::ServoType},
    {Shows::Radio, IDC_RESPONSE_MODERATE, Setting::ControlResponse},
    {Shows::Slider, IDC_RPM1_EDIT, Setting::Rpm1},
    {Shows::Slider, IDC_RPM2_EDIT, Setting::Rpm2},
    {Shows::Slider, IDC_RPM3_EDIT, Setting::Rpm3},
    {Shows::Slider, IDC_GEAR_RATIO_EDIT, Setting::GearRatio},
    {Shows::Slider, IDC_POLE_NUMBER_EDIT, Setting::PoleNumber},
    {Shows::Slider, IDC_STICK_SWITCH_EDIT, Setting::StickSwitch},
    {Shows::Slider, IDC_GOVERNOR_GAIN_EDIT, Setting::GovernorGain},
    {Shows::Slider, IDC_LOW_LIMIT_HOVER_EDIT, Setting::LowLimitHover},
    {Shows::Slider, IDC_LOW_LIMIT_IDLEUP_EDIT, Setting::LowLimitIdleUp},
    {Shows::Radio, IDC_REV_LIMIT_MODE, Setting::WorkingMode},
    {Shows::Radio, IDC_RPM_DISPLAY_ROTOR, Setting::RpmDisplayMode},
    {Shows::Radio, IDC_THROTTLE_OPTIMIZE, Setting::ThrottleDataMode},
    {Shows::Slider, IDC_FEED_FORWARD_EDIT, Setting::FeedForwardCyclic},
    {Shows::Slider, IDC_RPM_UP_DELAY_EDIT, Setting::RpmUpDelay},
    {Shows::Slider, IDC_RPM_DOWN_DELAY_EDIT, Setting::RpmDownDelay},
    {Shows::Slider, IDC_START_DELAY_EDIT, Setting::StartDelay},
    {Shows::Slider, IDC_GOVERNOR_ON_RPM_EDIT, Setting::GovernorOnRpm},
    {Shows::Radio, IDC_SBUS2_RPM_ACT, Setting::Sbus2RpmOut},
    {Shows::Limit, IDC_LIMIT_HIGH_DISPLAY, Setting::LimitHigh},
    {Shows::Limit, IDC_LIMIT_LOW_DISPLAY, Setting::LimitLow},
};

// A radio group by its first button.
const std::vector<int>& RadioGroup(int first) {
    for (const auto& group : CorvanDlg::RadioGroups()) {
        if (group.front() == first) return group;
    }
    static const std::vector<int> none;
    return none;
}

// The track bars with their value boxes and settings (the gear ratio in
// hundredths). Their ranges are the document's.
struct SliderRow {
    int id;
    int edit;
    Setting setting;
    int tick;
    int minimum() const { return model::RangeOf(setting).minimum; }
    int maximum() const { return model::RangeOf(setting).maximum; }
};

const SliderRow kSliders[] = {
    {IDC_RPM1_SLIDER, IDC_RPM1_EDIT, Setting::Rpm1, 1000},
    {IDC_RPM2_SLIDER, IDC_RPM2_EDIT, Setting::Rpm2, 1000},
    {IDC_RPM3_SLIDER, IDC_RPM3_EDIT, Setting::Rpm3, 1000},
    {IDC_GEAR_RATIO_SLIDER, IDC_GEAR_RATIO_EDIT, Setting::GearRatio, 1000},
    {IDC_POLE_NUMBER_SLIDER, IDC_POLE_NUMBER_EDIT, Setting::PoleNumber, 1},
    {IDC_STICK_SWITCH_SLIDER, IDC_STICK_SWITCH_EDIT, Setting::StickSwitch, 10},
    {IDC_GOVERNOR_GAIN_SLIDER, IDC_GOVERNOR_GAIN_EDIT, Setting::GovernorGain, 10},
    {IDC_LOW_LIMIT_HOVER_SLIDER, IDC_LOW_LIMIT_HOVER_EDIT, Setting::LowLimitHover, 10},
    {IDC_LOW_LIMIT_IDLEUP_SLIDER, IDC_LOW_LIMIT_IDLEUP_EDIT, Setting::LowLimitIdleUp, 10},
    {IDC_FEED_FORWARD_SLIDER, IDC_FEED_FORWARD_EDIT, Setting::FeedForwardCyclic, 10},
    {IDC_RPM_UP_DELAY_SLIDER, IDC_RPM_UP_DELAY_EDIT, Setting::RpmUpDelay, 10},
    {IDC_RPM_DOWN_DELAY_SLIDER, IDC_RPM_DOWN_DELAY_EDIT, Setting::RpmDownDelay, 10},
    {IDC_START_DELAY_SLIDER, IDC_START_DELAY_EDIT, Setting::StartDelay, 10},
    {IDC_GOVERNOR_ON_RPM_SLIDER, IDC_GOVERNOR_ON_RPM_EDIT, Setting::GovernorOnRpm, 10},
};

const SliderRow* RowOfBox(int edit) {
    for (const SliderRow& row : kSliders) {
        if (row.edit == edit) return &row;
    }
    return nullptr;
}

const SliderRow* RowOfSlider(int id) {
    for (const SliderRow& row : kSliders) {
        if (row.id == id) return &row;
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

// Track bar positions in the unit the value box shows: hundredths for the
// gear ratio.
int Scale(const SliderRow& row) { return row.setting == Setting::GearRatio ? 100 : 1; }

QString Formatted(const SliderRow& row, int position) {
    return Scale(row) == 1 ? QString::number(position) : GearText(position / 100.0);
}

int ControlId(const QObject* control) { return control->objectName().mid(1).toInt(); }

// A control's own tooltip and description, kept aside while a mark says
// more: set through these, a mark in place stays until the value is back.
void SetPlainToolTip(QWidget* control, const QString& text) {
    control->setProperty("plainToolTip", text);
    if (!control->property("unshowable").toBool()) control->setToolTip(text);
}

void SetPlainDescription(QWidget* control, const QString& text) {
    control->setProperty("plainDescription", text);
    if (!control->property("unshowable").toBool()) control->setAccessibleDescription(text);
}

// A control showing a value it cannot set: marked, until the user sets one.
// The colour is not the only sign: its tooltip and description say why.
void MarkUnshowable(QWidget* control, bool unshowable, const QString& why) {
    const bool marked = control->property("unshowable").toBool();
    if (unshowable && !marked) {
        control->setProperty("plainToolTip", control->toolTip());
        control->setProperty("plainDescription", control->accessibleDescription());
    }
    if (unshowable) {
        // Again each time: the window's language may have changed.
        control->setToolTip(why);
        control->setAccessibleDescription(why);
    }
    if (marked == unshowable) return;
    if (!unshowable) {
        control->setToolTip(control->property("plainToolTip").toString());
        control->setAccessibleDescription(control->property("plainDescription").toString());
    }
    control->setProperty("unshowable", unshowable);
    QPalette palette = control->palette();
    const QPalette standard = QApplication::palette(control);
    const QColor warning(255, 214, 214);
    palette.setColor(QPalette::Base, unshowable ? warning : standard.color(QPalette::Base));
    palette.setColor(QPalette::Button, unshowable ? warning : standard.color(QPalette::Button));
    palette.setColor(QPalette::WindowText, unshowable ? QColor(176, 0, 0) : standard.color(QPalette::WindowText));
    control->setPalette(palette);
}

}  // namespace

const std::vector<std::vector<int>>& CorvanDlg::RadioGroups() {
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
    return groups;
}

int CorvanDlg::ControlOf(model::Setting setting) {
    for (const BindingRow& row : kBinding) {
        if (row.setting == setting) return row.id;
    }
    return 0;
}

QString CorvanDlg::ValueText(model::Setting setting, int value) const {
    for (const SliderRow& row : kSliders) {
        if (row.setting == setting) return Formatted(row, value);
    }
    if (setting == Setting::LimitHigh || setting == Setting::LimitLow) return QString::number(value);
    for (const BindingRow& row : kBinding) {
        if (row.setting != setting) continue;
        if (row.kind == Shows::Combo) {
            const auto* combo = Item<QComboBox>(row.id);
            if (value >= 0 && value < combo->count()) return combo->itemText(value);
            return LoadString(IDS_VERIFY_NONE);  // as the sheet and the comparisons say it
        } else if (row.kind == Shows::Radio) {
            const auto& buttons = RadioGroup(row.id);
            if (value >= 0 && value < static_cast<int>(buttons.size())) {
                return Item<QAbstractButton>(buttons[static_cast<std::size_t>(value)])->text().remove(QLatin1Char('&'));
            }
            return LoadString(IDS_VERIFY_NONE);
        }
    }
    return QString::number(value);
}

QString CorvanDlg::UnshowableLines(const std::vector<model::Unshowable>& values) const {
    const std::vector<SettingRow> rows = SettingRows(m_doc.Image());
    QStringList lines;
    for (const model::Unshowable& u : values) {
        const int control = ControlOf(u.setting);
        QString label;
        for (const SettingRow& row : rows) {
            if (row.control == control) label = row.label;
        }
        QString value = ValueText(u.setting, u.value);
        if (value == LoadString(IDS_VERIFY_NONE)) {
            // Names no item: the bits tell what it is.
            const model::SettingBits bits = model::BitsOf(u.setting);
            SettingRow raw;
            raw.value = value;
            raw.raw = model::RawOf(m_doc.Image(), bits);
            raw.rawDigits = bits.mask > 0xFF ? 4 : 2;
            value = ShownWithRaw(raw);
        }
        lines << LoadString(IDS_UNSHOWABLE_LINE)
                     .arg(label, value, ValueText(u.setting, u.minimum), ValueText(u.setting, u.maximum));
    }
    return lines.join(QLatin1Char('\n'));
}

QString CorvanDlg::UnownedLines(const std::vector<std::size_t>& offsets) const {
    QStringList lines;
    for (std::size_t offset : offsets) {
        const SettingRow row = ByteRow(m_doc.Image(), offset);
        lines << LoadString(IDS_UNOWNED_LINE).arg(row.label, row.value);
    }
    return lines.join(QLatin1Char('\n'));
}

void CorvanDlg::ShowDocument() {
    const SettingsImage& image = m_doc.Image();
    Item<QLineEdit>(IDC_DEVICE_ID)->setText(QString::number(image.deviceId()));
    for (const BindingRow& row : kBinding) {
        const model::SettingRange& range = model::RangeOf(row.setting);
        const int value = m_doc.Value(row.setting);
        const bool unshowable = value < range.minimum || value > range.maximum;
        const QString why = unshowable ? LoadString(IDS_UNSHOWABLE_MARK).arg(ValueText(row.setting, range.minimum),
                                                                          ValueText(row.setting, range.maximum))
                                       : QString();
        switch (row.kind) {
            case Shows::Combo: {
                auto* combo = Item<QComboBox>(row.id);
                const QSignalBlocker quiet(combo);
                combo->setCurrentIndex(unshowable || value >= combo->count() ? -1 : value);
                MarkUnshowable(combo, unshowable, why);
                break;
            }
            case Shows::Radio: {
                // A value that names no button leaves them all unchecked.
                const auto& buttons = RadioGroup(row.id);
                QButtonGroup* group = Item<QAbstractButton>(row.id)->group();
                const bool exclusive = group != nullptr && group->exclusive();
                if (group != nullptr) group->setExclusive(false);
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    auto* button = Item<QAbstractButton>(buttons[i]);
                    const QSignalBlocker quiet(button);
                    button->setChecked(static_cast<int>(i) == value);
                    MarkUnshowable(button, unshowable, why);
                }
                if (group != nullptr) group->setExclusive(exclusive);
                break;
            }
            case Shows::Slider: {
                const SliderRow& slider = *RowOfBox(row.id);
                auto* bar = Item<QSlider>(slider.id);
                {
                    // A value outside the range shows at the nearest end; the document keeps it.
                    const QSignalBlocker quiet(bar);
                    bar->setValue(value);
                }
                auto* box = Item<QLineEdit>(row.id);
                // What is being typed stays.
                if (!box->isModified()) box->setText(Formatted(slider, value));
                MarkUnshowable(box, unshowable, why);
                break;
            }
            case Shows::Limit: {
                auto* box = Item<QLineEdit>(row.id);
                box->setText(QString::number(ServoRawToDisplay(value)));
                MarkUnshowable(box, unshowable, why);
                break;
            }
        }
    }
    Item<QLineEdit>(IDC_LIMIT_HIGH_LABEL)->setText(LoadString(IDS_LIMIT_HIGH));
    Item<QLineEdit>(IDC_LIMIT_LOW_LABEL)->setText(LoadString(IDS_LIMIT_LOW));
    Item<QLineEdit>(IDC_SERVO_POSITION_DISPLAY)->setText(QString::number(m_servoPositionDisplay));
    {
        const QSignalBlocker quiet(m_limitInputCheck);
        m_limitInputCheck->setChecked(m_limitInput != 0);
    }
    UpdateUndoCommands();
    UpdateTitle();
}

void CorvanDlg::ApplyEdit(const model::Edit& edit) {
    (void)edit;  // each kind of edit is shown the same way: the whole document again
    ShowDocument();
}

void CorvanDlg::SetupSliders() {
    for (const SliderRow& row : kSliders) {
        auto* slider = Item<QSlider>(row.id);
        const QSignalBlocker quiet(slider);
        slider->setRange(row.minimum(), row.maximum());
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

void CorvanDlg::UpdateLimitLabels() { ShowDocument(); }

int CorvanDlg::ServoRawToDisplay(int raw) { return ::ServoRawToDisplay(raw); }

void CorvanDlg::OnSliderMoved(QSlider* slider) {
    if (slider == m_servoSlider) {
        const int servo = m_servoSlider->value();
        m_servoPositionDisplay = ServoRawToDisplay(2 * servo + 2816);
        SetSbusChannel(m_throttleChannel, servo);
        Item<QLineEdit>(IDC_SERVO_POSITION_DISPLAY)->setText(QString::number(m_servoPositionDisplay));
        return;
    }
    const SliderRow* row = RowOfSlider(ControlId(slider));
    if (row == nullptr) return;
    // Only this setting, and only when the position is a new one: a press on
    // a thumb shown at the end for a value beyond it changes nothing.
    if (slider->value() == m_doc.Value(row->setting)) return;
    Item<QLineEdit>(row->edit)->setModified(false);  // a drag replaces what was typed
    ApplyEdit(m_doc.Set(row->setting, slider->value()));
}

void CorvanDlg::OnComboChosen(QComboBox* combo) {
    const int id = ControlId(combo);
    for (const BindingRow& row : kBinding) {
        if (row.id != id || row.kind != Shows::Combo) continue;
        if (combo->currentIndex() < 0 || combo->currentIndex() == m_doc.Value(row.setting)) return;
        ApplyEdit(m_doc.Set(row.setting, combo->currentIndex()));
    }
}

void CorvanDlg::OnRadioClicked(int first, int index) {
    for (const BindingRow& row : kBinding) {
        if (row.id != first || row.kind != Shows::Radio) continue;
        if (index == m_doc.Value(row.setting)) return;
        ApplyEdit(m_doc.Set(row.setting, index));
    }
}

void CorvanDlg::OnResponsePreset(int response, int gain) {
    const int oldGain = m_doc.Value(Setting::GovernorGain);
    // A gain the user set (neither the current response's own nor the one
    // the settings came with) and kept nowhere is lost to a preset: asked first.
    constexpr int kPresetGains[] = {30, 40, 60, 10};
    const int current = m_doc.Value(Setting::ControlResponse);
    const SettingsImage origin = m_doc.File()       ? m_doc.File()->bytes
                                 : m_doc.Governor() ? m_doc.Governor()->image
                                                    : model::FactoryImage();
    const bool gainEdited = oldGain != gain && !(current >= 0 && current < 4 && kPresetGains[current] == oldGain) &&
                            model::ValueOf(origin, Setting::GovernorGain) != oldGain;
    if (gainEdited && m_doc.Unkept() && !AskBeforeReplacing()) {
        ShowDocument();  // the buttons show the response that stays
        return;
    }
    ApplyEdit(m_doc.SetPreset(response, gain));
}

void CorvanDlg::OnInitialize() {
    if (m_doc.Unkept()) {
        if (!AskBeforeReplacing()) return;
    } else if (ShowMessage(IDS_INITIALIZE_QUESTION, Prompter::Icon::Question, Prompter::Buttons::YesNo) !=
               Prompter::Answer::Yes) {
        return;
    }
    ApplyEdit(m_doc.Initialize());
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
    std::vector<int> named{IDC_DEVICE_ID, IDC_LIMIT_HIGH_LABEL, IDC_LIMIT_LOW_LABEL, IDC_SERVO_POSITION_DISPLAY, IDC_STATUS};
    for (const BindingRow& row : kBinding) named.push_back(row.id);
    for (const SliderRow& row : kSliders) named.push_back(row.edit);
    for (int id : named) {
        QWidget* control = Item(id);
        if (qobject_cast<QAbstractButton*>(control) != nullptr) continue;
        control->setAccessibleName(ControlLabel(id));
        SetPlainDescription(control, UnitAfter(*this, control));
    }
    // The Hi and Lo boxes label the value boxes beside them (which carry
    // them in their names): named for what they are.
    for (int id : {IDC_LIMIT_HIGH_LABEL, IDC_LIMIT_LOW_LABEL}) {
        Item(id)->setAccessibleName(Item<QLineEdit>(id)->text());
    }
    Item(IDC_STATUS)->setAccessibleName(LoadString(IDS_STATUS_NAME));
    Item(IDC_STATUS)->setAccessibleDescription(m_statusText);  // what it says, beside its name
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
        SetPlainToolTip(box, LoadString(IDS_VALUE_RANGE).arg(Formatted(row, row.minimum()) + unit,
                                                             Formatted(row, row.maximum()) + unit));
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
    if (!number || position < row->minimum() || position > row->maximum()) {
        if (restoreRefused) RestoreValueBox(box);
        else box->selectAll();
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), box->property("plainToolTip").toString(), box);
        return false;
    }
    auto* slider = Item<QSlider>(row->id);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(position));
    }
    box->setModified(false);
    QToolTip::hideText();
    ApplyEdit(m_doc.Set(row->setting, static_cast<int>(position)));  // as a move of the track bar
    return true;
}

void CorvanDlg::RestoreValueBox(QLineEdit* box) {
    const SliderRow* row = RowOfBox(box->objectName().mid(1).toInt());
    if (row == nullptr) return;
    box->setText(Formatted(*row, m_doc.Value(row->setting)));
    box->setModified(false);
}

bool CorvanDlg::CommitPendingValue(bool restoreRefused) {
    for (const SliderRow& row : kSliders) {
        auto* box = Item<QLineEdit>(row.edit);
        if (box->isModified()) return CommitValueBox(box, restoreRefused);
    }
    return true;
}
