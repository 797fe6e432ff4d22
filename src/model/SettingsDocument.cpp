#include "model/SettingsDocument.h"

#include <algorithm>
#include <stdexcept>

namespace model {

namespace {

enum class Coding { Byte, Word, InvertedBit, Slot, Bits };

struct Field {
    Setting setting;
    Coding coding;
    std::size_t offset;
    int bit;   // InvertedBit: the bit; Bits: the lowest bit
    int mask;  // Bits: the field's mask, shifted down
    int minimum;
    int maximum;
};

// Where each setting lies in the image and what the window can set it to.
const Field kFields[] = {
    {Setting::Sv1Channel, Coding::Byte, 6, 0, 0, 0, 17},
    {Setting::Sv2Channel, Coding::Byte, 7, 0, 0, 0, 17},
    {Setting::Sv3Channel, Coding::Byte, 8, 0, 0, 0, 17},
    {Setting::Sv4Channel, Coding::Byte, 9, 0, 0, 0, 17},
    {Setting::KillSwitchChannel, Coding::Byte, 10, 0, 0, 0, 17},
    {Setting::GovernorRpmChannel, Coding::Byte, 11, 0, 0, 0, 17},
    {Setting::GovernorOnOffChannel, Coding::Byte, 12, 0, 0, 0, 17},
    {Setting::Sbus2RpmSlot, Coding::Slot, 49, 0, 0, 0, 30},
    {Setting::Sbus2RpmOut, Coding::InvertedBit, 80, 5, 0, 0, 1},
    {Setting::Rpm1, Coding::Word, 32, 0, 0, 700, 4000},
    {Setting::Rpm2, Coding::Word, 34, 0, 0, 700, 4000},
    {Setting::Rpm3, Coding::Word, 36, 0, 0, 700, 4000},
    {Setting::GearRatio, Coding::Word, 46, 0, 0, 100, 5000},
    {Setting::PoleNumber, Coding::Byte, 50, 0, 0, 2, 24},
    {Setting::GovernorOnRpm, Coding::Byte, 69, 0, 0, 50, 90},
    {Setting::GovernorOperation, Coding::InvertedBit, 78, 7, 0, 0, 1},
    {Setting::OnOffSwitch, Coding::InvertedBit, 78, 3, 0, 0, 1},
    {Setting::ServoType, Coding::InvertedBit, 79, 0, 0, 0, 1},
    {Setting::RpmDisplayMode, Coding::InvertedBit, 78, 0, 0, 0, 1},
    {Setting::WorkingMode, Coding::InvertedBit, 78, 6, 0, 0, 1},
    {Setting::GovernorGain, Coding::Byte, 60, 0, 0, 10, 100},
    {Setting::LowLimitHover, Coding::Byte, 77, 0, 0, 0, 80},
    {Setting::LowLimitIdleUp, Coding::Byte, 71, 0, 0, 10, 80},
    {Setting::StickSwitch, Coding::Byte, 82, 0, 0, 0, 100},
    {Setting::FeedForwardCyclic, Coding::Byte, 51, 0, 0, 0, 100},
    {Setting::RpmUpDelay, Coding::Byte, 73, 0, 0, 2, 20},
    {Setting::RpmDownDelay, Coding::Byte, 74, 0, 0, 2, 20},
    {Setting::StartDelay, Coding::Byte, 76, 0, 0, 2, 20},
    {Setting::ControlResponse, Coding::Bits, 80, 0, 0x03, 0, 3},
    {Setting::ThrottleDataMode, Coding::Bits, 79, 6, 0x03, 0, 2},
    // Raw servo units: where the capture's slider reaches.
    {Setting::LimitHigh, Coding::Word, 28, 0, 0, 2848, 6880},
    {Setting::LimitLow, Coding::Word, 26, 0, 0, 2848, 6880},
};

const Field& FieldOf(Setting setting) {
    for (const Field& f : kFields) {
        if (f.setting == setting)
            return f;
    }
    throw std::logic_error("a setting without a field");
}

}  // namespace

const std::vector<SettingRange>& SettingRanges() {
    static const std::vector<SettingRange> ranges = [] {
        std::vector<SettingRange> out;
        for (const Field& f : kFields)
            out.push_back({f.setting, f.minimum, f.maximum});
        return out;
    }();
    return ranges;
}

const SettingRange& RangeOf(Setting setting) {
    for (const SettingRange& r : SettingRanges()) {
        if (r.setting == setting)
            return r;
    }
    throw std::logic_error("a setting without a range");
}

int ValueOf(const SettingsImage& image, Setting setting) {
    const Field& f = FieldOf(setting);
    switch (f.coding) {
        case Coding::Byte:
            return image[f.offset];
        case Coding::Word:
            return image[f.offset] | (image[f.offset + 1] << 8);
        case Coding::InvertedBit:
            return 1 - ((image[f.offset] >> f.bit) & 1);
        case Coding::Slot:
            return image[f.offset] - 1;
        case Coding::Bits:
            return (image[f.offset] >> f.bit) & f.mask;
    }
    return 0;
}

void SetValue(SettingsImage& image, Setting setting, int value) {
    const Field& f = FieldOf(setting);
    switch (f.coding) {
        case Coding::Byte:
            image[f.offset] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            break;
        case Coding::Word: {
            const int word = std::clamp(value, 0, 65535);
            image[f.offset] = static_cast<std::uint8_t>(word & 0xFF);
            image[f.offset + 1] = static_cast<std::uint8_t>(word >> 8);
            break;
        }
        case Coding::InvertedBit: {
            const auto mask = static_cast<std::uint8_t>(1u << f.bit);
            image[f.offset] = static_cast<std::uint8_t>(value == 0 ? (image[f.offset] | mask)
                                                                   : (image[f.offset] & ~mask));
            break;
        }
        case Coding::Slot:
            image[f.offset] = static_cast<std::uint8_t>(std::clamp(value + 1, 0, 255));
            break;
        case Coding::Bits: {
            const int mask = f.mask << f.bit;
            image[f.offset] =
                static_cast<std::uint8_t>((image[f.offset] & ~mask) | ((value & f.mask) << f.bit));
            break;
        }
    }
}

std::vector<Unshowable> UnshowableValues(const SettingsImage& image) {
    std::vector<Unshowable> out;
    for (const Field& f : kFields) {
        const int value = ValueOf(image, f.setting);
        if (value < f.minimum || value > f.maximum)
            out.push_back({f.setting, value, f.minimum, f.maximum});
    }
    return out;
}

SettingsImage FactoryImage() {
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    return image;
}

SettingsDocument::SettingsDocument() : m_image(FactoryImage()), m_newImage(m_image) {}

Edit SettingsDocument::Apply(Edit::Kind kind, const SettingsImage& after, Setting setting) {
    Edit edit{kind, setting, m_image, after};
    m_image = after;
    m_history.Record(edit);
    return edit;
}

Edit SettingsDocument::Set(Setting setting, int value) {
    SettingsImage after = m_image;
    SetValue(after, setting, value);
    return Apply(Edit::Kind::Set, after, setting);
}

Edit SettingsDocument::SetPreset(int response, int gain) {
    SettingsImage after = m_image;
    SetValue(after, Setting::ControlResponse, response);
    SetValue(after, Setting::GovernorGain, gain);
    return Apply(Edit::Kind::Preset, after, Setting::ControlResponse);
}

Edit SettingsDocument::Initialize() {
    SettingsImage after = m_image;
    after.ReplaceBlock(kFactoryDefaults);
    return Apply(Edit::Kind::Initialize, after);
}

Edit SettingsDocument::SetLimitPoints(std::uint16_t first, std::uint16_t second) {
    SettingsImage after = m_image;
    after.SetServoLimitHigh(std::max(first, second));
    after.SetServoLimitLow(std::min(first, second));
    return Apply(Edit::Kind::Capture, after, Setting::LimitHigh);
}

Edit SettingsDocument::Replace(const SettingsImage& image) {
    return Apply(Edit::Kind::Replace, image);
}

Edit SettingsDocument::Take(const SettingsImage& source, const std::vector<Setting>& settings) {
    SettingsImage after = m_image;
    for (Setting chosen : settings) {
        for (Setting s : TakenWith(chosen)) SetValue(after, s, ValueOf(source, s));
    }
    return Apply(Edit::Kind::Take, after, settings.empty() ? Setting::Rpm1 : settings.front());
}

Edit SettingsDocument::TakeAll(const SettingsImage& source) {
    SettingsImage after = m_image;
    for (std::size_t i = SettingsImage::kSettingsFirst; i <= SettingsImage::kSettingsLast; ++i)
        after[i] = source[i];
    return Apply(Edit::Kind::Take, after);
}

std::optional<Edit> SettingsDocument::Undo() {
    std::optional<Edit> step = m_history.TakeUndo();
    if (step) m_image = step->before;
    return step;
}

std::optional<Edit> SettingsDocument::Redo() {
    std::optional<Edit> step = m_history.TakeRedo();
    if (step) m_image = step->after;
    return step;
}

std::vector<Setting> TakenWith(Setting setting) {
    static const std::vector<std::vector<Setting>> groups = {
        {Setting::Sv1Channel, Setting::Sv2Channel, Setting::Sv3Channel, Setting::Sv4Channel},
        {Setting::ControlResponse, Setting::GovernorGain},
        {Setting::LimitHigh, Setting::LimitLow},
    };
    for (const auto& group : groups) {
        if (std::find(group.begin(), group.end(), setting) != group.end()) return group;
    }
    return {setting};
}

void SettingsDocument::TookFromGovernor(const std::string& adapter, const SettingsImage& image) {
    m_history.Record(Edit{Edit::Kind::Read, Setting::Rpm1, m_image, image});
    m_image = image;
    m_governor = GovernorOrigin{adapter, image.deviceId(), image, false};
}

void SettingsDocument::WroteToGovernor(const std::string& adapter, const SettingsImage& image) {
    m_governor = GovernorOrigin{adapter, image.deviceId(), image, false};
}

void SettingsDocument::GovernorConfirmed(const SettingsImage& image) {
    if (!m_governor)
        return;
    m_governor->image = image;
    m_governor->linkChanged = false;
}

void SettingsDocument::LinkChanged() {
    if (m_governor)
        m_governor->linkChanged = true;
}

void SettingsDocument::OpenedFile(const std::filesystem::path& path, const SettingsImage& loaded,
                                  bool backup) {
    m_history.Record(Edit{Edit::Kind::Open, Setting::Rpm1, m_image, loaded});
    m_image = loaded;
    m_file = FileOrigin{backup ? std::filesystem::path() : path, path.filename(), loaded, backup};
}

void SettingsDocument::SavedFile(const std::filesystem::path& path) {
    m_file = FileOrigin{path, path.filename(), m_image, false};
}

void SettingsDocument::ChoseFile(const std::filesystem::path& path) {
    m_file = FileOrigin{path, path.filename(), m_image, false, false};
}

bool SettingsDocument::BehindFile() const {
    return m_file && (!m_file->saved || !m_image.SameSettings(m_file->bytes));
}

bool SettingsDocument::BehindGovernor() const {
    return m_governor && !m_image.SameSettings(m_governor->image);
}

bool SettingsDocument::Modified() const {
    if (m_file)
        return BehindFile();
    if (m_governor)
        return BehindGovernor();
    return !m_image.SameSettings(m_newImage);
}

bool SettingsDocument::Unkept() const {
    if (IsNew())
        return !m_image.SameSettings(m_newImage);
    return (!m_file || BehindFile()) && (!m_governor || BehindGovernor());
}

std::vector<Unshowable> SettingsDocument::UnshowablesToWrite() const {
    std::vector<Unshowable> out;
    for (const Unshowable& u : Unshowables()) {
        // What the governor holds itself goes back as it was.
        if (m_governor && ValueOf(m_governor->image, u.setting) == u.value)
            continue;
        out.push_back(u);
    }
    return out;
}

}  // namespace model
