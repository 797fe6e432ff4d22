/*
 * Turns a settings image into rows of translated text, and from those builds change lists and a
 * plain-text settings sheet. A fixed table names the control, group, label, unit and setting of
 * each row, and Describe combines one entry with the image to give both the shown text and the raw
 * bits. SettingRows runs this over the whole table, so two images give rows that match index by
 * index, and SettingChanges depends on that. Differences are judged on raw bits, because different
 * raw values can show the same text. Nothing here writes to an image.
 */
#include "settings/SettingRows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <array>
#include <cstdlib>

#include "res/Strings.h"
#include "res/resource.h"
#include "model/SettingsDocument.h"

namespace {

using model::Setting;

// Texts the window takes from its dialog template, translated as it does.
// Those the window never translates (channel names, "rpm", "ACT") are given
// without the marker.
constexpr const char* kContext = "CorvanDlg";

// Looks up the text at the moment of the call, and Qt hands back the source itself when it has no
// translation, which is how unmarked texts such as "SV1" pass through. The context must equal the
// one in the QT_TRANSLATE_NOOP markers, or their translations are not found.
QString WindowText(const char* source) { return QCoreApplication::translate(kContext, source); }

// Selects how Describe turns the stored number into text. A new kind needs its own case in that
// switch, since there is no default and the value would be left unset.
enum class Kind { Id, Channel, Slot, Choice, Number, Gear, Limit };

// One table entry, holding untranslated source texts only; Describe translates them each time it
// builds a row.
struct RowText {
    // For a radio group this is the first button, and RadioTitle finds the title by it.
    int control;
    const char* group;
    const char* label;  // null: the group's title is the label (a radio group)
    const char* unit;   // null: none
    Kind kind;
    // The default is only a filler for the ID entry, so code must test for Kind::Id before using
    // this field, as BitsOf and Describe do.
    Setting setting = Setting::Sv1Channel;  // none for the ID
    // The stored number is the index into this list, so the order carries meaning: 0 shows 有効 for
    // GovernorOperation but 無効 for OnOffSwitch, whose list runs the other way round.
    std::vector<const char*> choices = {};  // a radio group's buttons in the order of their index
};

const char* const kIdGroup = "ID";
const char* const kSbusGroup = QT_TRANSLATE_NOOP("CorvanDlg", "S.BUSベーシック設定");
const char* const kBasicGroup = QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーベーシック設定");
const char* const kExpertGroup = QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーエクスパート設定");
const char* const kLimitGroup = QT_TRANSLATE_NOOP("CorvanDlg", "サーボリミットポイント設定");
const char* const kEnabled = QT_TRANSLATE_NOOP("CorvanDlg", "有効");
const char* const kDisabled = QT_TRANSLATE_NOOP("CorvanDlg", "無効");

// In the window's order: section by section, as the template lists the controls.
const std::vector<RowText>& Rows() {
    // Built once, on the first call, and shared by all later ones. Entries of one group must stay
    // next to each other, because SheetText starts a new heading whenever the group changes from
    // one row to the next.
    static const std::vector<RowText> rows = {
        {IDC_DEVICE_ID, kIdGroup, kIdGroup, nullptr, Kind::Id},
        {IDC_SV1_CHANNEL, kSbusGroup, "SV1", nullptr, Kind::Channel, Setting::Sv1Channel},
        {IDC_SV2_CHANNEL, kSbusGroup, "SV2", nullptr, Kind::Channel, Setting::Sv2Channel},
        {IDC_SV3_CHANNEL, kSbusGroup, "SV3", nullptr, Kind::Channel, Setting::Sv3Channel},
        {IDC_SV4_CHANNEL, kSbusGroup, "SV4", nullptr, Kind::Channel, Setting::Sv4Channel},
        {IDC_KILL_SWITCH_CHANNEL, kSbusGroup, QT_TRANSLATE_NOOP("CorvanDlg", "キルスイッチ"), nullptr, Kind::Channel,
         Setting::KillSwitchChannel},
        {IDC_GOVERNOR_RPM_CHANNEL, kSbusGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ガバナrpm"), nullptr, Kind::Channel,
         Setting::GovernorRpmChannel},
        {IDC_GOVERNOR_ONOFF_CHANNEL, kSbusGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ガバナON/OFF"), nullptr,
         Kind::Channel, Setting::GovernorOnOffChannel},
        // The window says no unit for a box's choice.
        {IDC_SBUS2_RPM_SLOT, kSbusGroup, QT_TRANSLATE_NOOP("CorvanDlg", "SBUS2 rpm スロット"), nullptr, Kind::Slot, Setting::Sbus2RpmSlot},
        {IDC_SBUS2_RPM_ACT, QT_TRANSLATE_NOOP("CorvanDlg", "SBUS2 rpm アウト"), nullptr, nullptr, Kind::Choice,
         Setting::Sbus2RpmOut, {"ACT", "INH"}},
        {IDC_RPM1_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "回転数設定1"), "rpm", Kind::Number,
         Setting::Rpm1},
        {IDC_RPM2_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "回転数設定2"), "rpm", Kind::Number,
         Setting::Rpm2},
        {IDC_RPM3_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "回転数設定3"), "rpm", Kind::Number,
         Setting::Rpm3},
        {IDC_GEAR_RATIO_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ギヤ比設定"),
         QT_TRANSLATE_NOOP("CorvanDlg", "t"), Kind::Gear, Setting::GearRatio},
        {IDC_POLE_NUMBER_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ポールナンバー"),
         QT_TRANSLATE_NOOP("CorvanDlg", "p"), Kind::Number, Setting::PoleNumber},
        {IDC_GOVERNOR_ON_RPM_EDIT, kBasicGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーオン回転数設定"),
         QT_TRANSLATE_NOOP("CorvanDlg", "%"), Kind::Number, Setting::GovernorOnRpm},
        {IDC_GOVERNOR_ENABLED, kBasicGroup, nullptr, nullptr, Kind::Choice, Setting::GovernorOperation,
         {kEnabled, kDisabled}},
        {IDC_ONOFF_SWITCH_DISABLED, kBasicGroup, nullptr, nullptr, Kind::Choice, Setting::OnOffSwitch,
         {kDisabled, kEnabled}},
        {IDC_DIGITAL_SERVO, kBasicGroup, nullptr, nullptr, Kind::Choice, Setting::ServoType,
         {QT_TRANSLATE_NOOP("CorvanDlg", "デジタルサーボ"), QT_TRANSLATE_NOOP("CorvanDlg", "アナログサーボ")}},
        {IDC_RPM_DISPLAY_ROTOR, kBasicGroup, nullptr, nullptr, Kind::Choice, Setting::RpmDisplayMode,
         {QT_TRANSLATE_NOOP("CorvanDlg", "メインローター"), QT_TRANSLATE_NOOP("CorvanDlg", "エンジン")}},
        {IDC_REV_LIMIT_MODE, kBasicGroup, nullptr, nullptr, Kind::Choice, Setting::WorkingMode,
         {QT_TRANSLATE_NOOP("CorvanDlg", "レブリミットモード"), QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーモード")}},
        {IDC_GOVERNOR_GAIN_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーゲイン"), "%", Kind::Number,
         Setting::GovernorGain},
        {IDC_LOW_LIMIT_HOVER_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ローリミットホバリング"), "%",
         Kind::Number, Setting::LowLimitHover},
        {IDC_LOW_LIMIT_IDLEUP_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "ローリミットアイドルアップ"), "%",
         Kind::Number, Setting::LowLimitIdleUp},
        {IDC_STICK_SWITCH_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "スティックスイッチ"), "%",
         Kind::Number, Setting::StickSwitch},
        {IDC_FEED_FORWARD_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "フィードフォワードサイクリック"), "%",
         Kind::Number, Setting::FeedForwardCyclic},
        {IDC_RPM_UP_DELAY_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "回転数アップディレー"),
         QT_TRANSLATE_NOOP("CorvanDlg", "Frm"), Kind::Number, Setting::RpmUpDelay},
        {IDC_RPM_DOWN_DELAY_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "回転数ダウンディレー"),
         QT_TRANSLATE_NOOP("CorvanDlg", "Frm"), Kind::Number, Setting::RpmDownDelay},
        {IDC_START_DELAY_EDIT, kExpertGroup, QT_TRANSLATE_NOOP("CorvanDlg", "スタートディレー"),
         QT_TRANSLATE_NOOP("CorvanDlg", "Frm"), Kind::Number, Setting::StartDelay},
        {IDC_RESPONSE_MODERATE, kExpertGroup, nullptr, nullptr, Kind::Choice, Setting::ControlResponse,
         {QT_TRANSLATE_NOOP("CorvanDlg", "Moderate"), QT_TRANSLATE_NOOP("CorvanDlg", "Middle"),
          QT_TRANSLATE_NOOP("CorvanDlg", "Quick"), QT_TRANSLATE_NOOP("CorvanDlg", "Silent")}},
        {IDC_THROTTLE_OPTIMIZE, kExpertGroup, nullptr, nullptr, Kind::Choice, Setting::ThrottleDataMode,
         {QT_TRANSLATE_NOOP("CorvanDlg", "Optimize"), QT_TRANSLATE_NOOP("CorvanDlg", "Fixed"),
          QT_TRANSLATE_NOOP("CorvanDlg", "Tx.Curve")}},
        {IDC_LIMIT_HIGH_DISPLAY, kLimitGroup, nullptr, nullptr, Kind::Limit, Setting::LimitHigh},
        {IDC_LIMIT_LOW_DISPLAY, kLimitGroup, nullptr, nullptr, Kind::Limit, Setting::LimitLow},
    };
    return rows;
}

// A radio group's title: the group box the buttons sit in.
const char* RadioTitle(int firstButton) {
    // Keyed by the control of the table entry. A radio group added to the table without a label
    // needs a case here too, otherwise its label comes out empty.
    switch (firstButton) {
        case IDC_SBUS2_RPM_ACT: return QT_TRANSLATE_NOOP("CorvanDlg", "SBUS2 rpm アウト");
        case IDC_GOVERNOR_ENABLED: return QT_TRANSLATE_NOOP("CorvanDlg", "ガバナー動作");
        case IDC_ONOFF_SWITCH_DISABLED: return QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーON/OFFスイッチ");
        case IDC_DIGITAL_SERVO: return QT_TRANSLATE_NOOP("CorvanDlg", "サーボ選択");
        case IDC_RPM_DISPLAY_ROTOR: return QT_TRANSLATE_NOOP("CorvanDlg", "回転数表示モード");
        case IDC_REV_LIMIT_MODE: return QT_TRANSLATE_NOOP("CorvanDlg", "ガバナーワーキングモード");
        case IDC_RESPONSE_MODERATE: return QT_TRANSLATE_NOOP("CorvanDlg", "制御レスポンス");
        case IDC_THROTTLE_OPTIMIZE: return QT_TRANSLATE_NOOP("CorvanDlg", "スロットルデータモード");
        default: return "";
    }
}

// Gives the bits a row is read from. The ID has no Setting of its own, so it takes kIdBits instead
// of the filler in its entry.
model::SettingBits BitsOf(const RowText& text) {
    return text.kind == Kind::Id ? model::kIdBits : model::BitsOf(text.setting);
}

// A channel's name in the channel boxes: 1..16, then DG1 and DG2.
QString ChannelName(int index) {
    // The stored index is zero-based: 0 gives "1", 15 gives "16", 16 gives "DG1" and 17 gives
    // "DG2". Any other number gets the "none" text.
    if (index >= 0 && index < 16) return QString::number(index + 1);
    if (index == 16 || index == 17) return QStringLiteral("DG%1").arg(index - 15);
    return LoadString(IDS_VERIFY_NONE);
}

// Builds the finished row for one table entry: texts first, then the raw bits, then the value
// formatted according to the kind.
SettingRow Describe(const RowText& text, const SettingsImage& image) {
    SettingRow row;
    row.control = text.control;
    row.group = WindowText(text.group);
    // Both limit rows share one group and have no label, so the group name is extended with the
    // high or low text to tell them apart. This has to come before the RadioTitle fallback, which
    // knows neither control.
    if (text.kind == Kind::Limit) {
        row.label = row.group + QLatin1Char(' ') +
                    LoadString(text.control == IDC_LIMIT_HIGH_DISPLAY ? IDS_LIMIT_HIGH : IDS_LIMIT_LOW);
    } else {
        row.label = WindowText(text.label != nullptr ? text.label : RadioTitle(text.control));
    }
    if (text.unit != nullptr) row.unit = WindowText(text.unit);
    const model::SettingBits bits = BitsOf(text);
    // Kept beside the text because SettingChanges and ShownApart compare these bits, not the
    // formatted value.
    row.raw = model::RawOf(image, bits);
    // The width follows the mask, not the value, so a setting is always written with the same
    // number of digits: a mask of 0x0F gives two, 0x1FFF gives four.
    row.rawDigits = bits.mask > 0xFF ? 4 : 2;
    // For the ID the number stays 0 and is not used; its case below reads deviceId() directly.
    const int number = text.kind == Kind::Id ? 0 : model::ValueOf(image, text.setting);
    switch (text.kind) {
        case Kind::Id:
            row.value = QString::number(image.deviceId());
            break;
        case Kind::Channel:
            row.value = ChannelName(number);
            break;
        case Kind::Slot:
            // Slots are stored from zero: 0 shows "1" and 30 shows "31", while 31 and above show
            // the "none" text.
            row.value = number >= 0 && number < 31 ? QString::number(number + 1) : LoadString(IDS_VERIFY_NONE);
            break;
        case Kind::Choice:
            // A value that names no button leaves them all unchecked.
            row.value = number >= 0 && number < static_cast<int>(text.choices.size())
                            ? WindowText(text.choices[static_cast<std::size_t>(number)])
                            : LoadString(IDS_VERIFY_NONE);
            break;
        case Kind::Number:
            row.value = QString::number(number);
            break;
        case Kind::Limit:
            row.value = QString::number(ServoRawToDisplay(number));
            break;
        case Kind::Gear:
            // The ratio is stored in hundredths, so 850 becomes 8.5 and is shown as "8.50".
            // Dividing by 100.0 and not by 100 keeps the decimals.
            row.value = GearText(number / 100.0);
            break;
    }
    return row;
}

// Pads with zeros up to the given digits but does not cut longer values: 5 with two digits gives
// "0x05". Upper-casing covers the digits only, so the prefix keeps its small x.
QString Hex(unsigned value, int digits) {
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// "100 (raw 0x1840)": the value with the bits that tell it apart.
QString WithRaw(const SettingRow& row) {
    // Both texts go into one arg() call, so a percent sign in the shown value cannot be mistaken
    // for the second placeholder.
    return LoadString(IDS_RAW_VALUE).arg(row.Shown(), Hex(row.raw, row.rawDigits));
}

}  // namespace

QString GearText(double ratio) { return QString::asprintf("%.2f", ratio); }

// Maps 2848..6880 onto -150..150 in whole numbers and returns the size without the sign. So 2848
// and 6880 both give 150, and the middle, 4864, gives 0.
int ServoRawToDisplay(int raw) {
    constexpr int kRawMin = 2848, kRawMax = 6880, kPercentMin = -150, kPercentMax = 150;
    // The extra factor of 10 keeps one decimal place for the rounding below. For 5000: 2152 * 3000
    // = 6456000, divided by 4032 is 1601, then (1601 + 5) / 10 = 160, and 160 - 150 shows 10.
    const int a = (raw - kRawMin) * (kPercentMax - kPercentMin) * 10;
    const int b = a / (kRawMax - kRawMin);
    const int c = (b + 5) / 10;
    return std::abs(c + kPercentMin);
}

QString ShownWithRaw(const SettingRow& row) { return WithRaw(row); }

// Gives one row for each table entry in table order, whatever the image holds.
std::vector<SettingRow> SettingRows(const SettingsImage& image) {
    std::vector<SettingRow> rows;
    rows.reserve(Rows().size());
    for (const RowText& text : Rows()) rows.push_back(Describe(text, image));
    return rows;
}

// Stands in for a byte that has no table entry, so only the label and value are filled in. The
// offset is used unchecked and must lie within the image.
SettingRow ByteRow(const SettingsImage& image, std::size_t offset) {
    SettingRow row;
    row.label = LoadString(IDS_VERIFY_BYTE).arg(offset);
    row.value = Hex(image[offset], 2);
    return row;
}

std::vector<std::size_t> UnshownDifferences(const SettingsImage& a, const SettingsImage& b) {
    return model::UnownedDifferences(a, b);
}

// Gives the texts in the order of the rows passed in. If any two rows differ in raw bits yet read
// the same, such as limits of 4864 and 4865 that both show 0, all of the texts get their raw value
// added, so that they stay comparable. With fewer than two rows there is nothing to compare and
// the plain text is returned.
QStringList ShownApart(const std::vector<SettingRow>& across) {
    bool alike = false;
    for (std::size_t i = 0; i < across.size() && !alike; ++i) {
        for (std::size_t j = i + 1; j < across.size() && !alike; ++j) {
            alike = across[i].raw != across[j].raw && across[i].Shown() == across[j].Shown();
        }
    }
    QStringList shown;
    for (const SettingRow& row : across) shown << (alike ? WithRaw(row) : row.Shown());
    return shown;
}

// Lists each changed setting as its row in the first image together with the text of its new
// value. Changed bytes reported by UnshownDifferences follow after the settings.
std::vector<SettingChange> SettingChanges(const SettingsImage& from, const SettingsImage& to) {
    std::vector<SettingChange> changes;
    const std::vector<SettingRow> before = SettingRows(from);
    const std::vector<SettingRow> after = SettingRows(to);
    // One index serves both lists, since both come from the same table.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The ID names the governor; it is no setting.
        if (before[i].control == IDC_DEVICE_ID || before[i].raw == after[i].raw) continue;
        const QStringList shown = ShownApart({before[i], after[i]});
        SettingRow row = before[i];
        // The texts differ only when ShownApart added the raw value. That text was made from
        // Shown(), so it replaces the value and the unit is cleared to keep it from appearing
        // again.
        if (shown[0] != row.Shown()) {
            row.value = shown[0];
            row.unit.clear();
        }
        changes.push_back({row, shown[1]});
    }
    for (std::size_t offset : UnshownDifferences(from, to)) {
        changes.push_back({ByteRow(from, offset), ByteRow(to, offset).Shown()});
    }
    return changes;
}

// Gives four lines: title, date, file and device ID. The unsaved mark is applied only when there
// is a file name; without one, the "no file" text stands alone.
QStringList SheetHeading(const SettingsImage& image, const QString& fileName, const QDateTime& when,
                         bool unsaved) {
    QString file = fileName.isEmpty() ? LoadString(IDS_SHEET_NO_FILE) : fileName;
    if (!fileName.isEmpty() && unsaved) file = LoadString(IDS_SHEET_NOT_SAVED).arg(file);
    return {LoadString(IDS_SHEET_TITLE),
            LoadString(IDS_SHEET_DATE).arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
            LoadString(IDS_SHEET_FILE).arg(file), LoadString(IDS_SHEET_ID).arg(image.deviceId())};
}

// Puts the heading first, then the settings under their groups, one per line, and ends with a
// newline.
QString SheetText(const SettingsImage& image, const QString& fileName, const QDateTime& when,
                  bool unsaved) {
    const std::vector<SettingRow> rows = SettingRows(image);
    QStringList lines = SheetHeading(image, fileName, when, unsaved);
    QString group;
    for (const SettingRow& row : rows) {
        if (row.control == IDC_DEVICE_ID) continue;  // in the heading
        // The group starts empty, so the first setting also opens a section, with a blank line
        // between it and the heading.
        if (row.group != group) {
            group = row.group;
            lines << QString() << LoadString(IDS_SHEET_GROUP).arg(group);
        }
        lines << LoadString(IDS_SHEET_LINE).arg(row.label, row.Shown());
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
