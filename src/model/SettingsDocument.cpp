/*
 * Keeps one set of governor settings as a byte image and translates between its bits and the
 * values a window shows. A single field table drives the reading, writing, range checks and the
 * map of owned bits. Edits are built on a copy of the image and recorded with their before and
 * after states, which undo and redo use to put the settings block back. Beside the image stand the
 * last known file and governor contents, and the questions about unsaved changes are answered by
 * comparing against them.
 */
#include "model/SettingsDocument.h"

#include <algorithm>
#include <stdexcept>

namespace model {

namespace {

// How a setting's value is kept in its bits.
enum class Coding {
    // Multi-byte values lie low byte first: 1500 (0x05DC) in Rpm1 is 0xDC at 32 and 0x05 at 33.
    Plain,     // the value as it is
    Inverted,  // one bit, set for value 0 (a two-way choice)
    // Value 0 is kept as 1, so a raw 0 reads back as -1, which lies below the minimum and is
    // reported as unshowable.
    Slot,      // one more than the value
};

struct Field {
    Setting setting;
    std::size_t offset;
    unsigned mask;  // over the byte at `offset` (low) and the next (high)
    Coding coding;
    // These bounds are not enforced by SetValue; they feed SettingRanges and the check in
    // UnshowableValues.
    int minimum;
    int maximum;
};

// The one description of the settings layout: where each setting lies in the
// image and what the window can set it to.
const Field kFields[] = {
    {Setting::Sv1Channel, 6, 0xFF, Coding::Plain, 0, 17},
    {Setting::Sv2Channel, 7, 0xFF, Coding::Plain, 0, 17},
    {Setting::Sv3Channel, 8, 0xFF, Coding::Plain, 0, 17},
    {Setting::Sv4Channel, 9, 0xFF, Coding::Plain, 0, 17},
    {Setting::KillSwitchChannel, 10, 0xFF, Coding::Plain, 0, 17},
    {Setting::GovernorRpmChannel, 11, 0xFF, Coding::Plain, 0, 17},
    {Setting::GovernorOnOffChannel, 12, 0xFF, Coding::Plain, 0, 17},
    {Setting::Sbus2RpmSlot, 49, 0xFF, Coding::Slot, 0, 30},
    {Setting::Sbus2RpmOut, 80, 0x20, Coding::Inverted, 0, 1},
    {Setting::Rpm1, 32, 0xFFFF, Coding::Plain, 700, 4000},
    {Setting::Rpm2, 34, 0xFFFF, Coding::Plain, 700, 4000},
    {Setting::Rpm3, 36, 0xFFFF, Coding::Plain, 700, 4000},
    {Setting::GearRatio, 46, 0xFFFF, Coding::Plain, 100, 5000},  // hundredths
    {Setting::PoleNumber, 50, 0xFF, Coding::Plain, 2, 24},
    {Setting::GovernorOnRpm, 69, 0xFF, Coding::Plain, 50, 90},
    {Setting::GovernorOperation, 78, 0x80, Coding::Inverted, 0, 1},
    {Setting::OnOffSwitch, 78, 0x08, Coding::Inverted, 0, 1},
    {Setting::ServoType, 79, 0x01, Coding::Inverted, 0, 1},
    {Setting::RpmDisplayMode, 78, 0x01, Coding::Inverted, 0, 1},
    {Setting::WorkingMode, 78, 0x40, Coding::Inverted, 0, 1},
    {Setting::GovernorGain, 60, 0xFF, Coding::Plain, 10, 100},
    {Setting::LowLimitHover, 77, 0xFF, Coding::Plain, 0, 80},
    {Setting::LowLimitIdleUp, 71, 0xFF, Coding::Plain, 10, 80},
    {Setting::StickSwitch, 82, 0xFF, Coding::Plain, 0, 100},
    {Setting::FeedForwardCyclic, 51, 0xFF, Coding::Plain, 0, 100},
    {Setting::RpmUpDelay, 73, 0xFF, Coding::Plain, 2, 20},
    {Setting::RpmDownDelay, 74, 0xFF, Coding::Plain, 2, 20},
    {Setting::StartDelay, 76, 0xFF, Coding::Plain, 2, 20},
    {Setting::ControlResponse, 80, 0x03, Coding::Plain, 0, 3},
    {Setting::ThrottleDataMode, 79, 0xC0, Coding::Plain, 0, 2},
    // Raw servo units: where the capture's slider reaches.
    {Setting::LimitHigh, 28, 0xFFFF, Coding::Plain, 2848, 6880},
    {Setting::LimitLow, 26, 0xFFFF, Coding::Plain, 2848, 6880},
};

// Searches the table from the top, so a setting needs exactly one row: a second would be ignored
// here yet still count in OwnedBits and SettingRanges.
const Field& FieldOf(Setting setting) {
    for (const Field& f : kFields) {
        if (f.setting == setting)
            return f;
    }
    throw std::logic_error("a setting without a field");
}

// Gives the shift that brings a field down to bit 0: 0xC0 gives 6, 0x20 gives 5. An empty mask
// stops at 16 instead of looping on.
int LowestBit(unsigned mask) {
    int shift = 0;
    while (shift < 16 && ((mask >> shift) & 1u) == 0)
        ++shift;
    return shift;
}

// Replaces a field's bits and keeps its neighbours in the same byte. For mask 0xC0, raw 2 becomes
// 0x80, and the low six bits stay as they were. Raw bits beyond the mask are cut off, so the
// caller limits the value first.
void SetRaw(SettingsImage& image, SettingBits bits, unsigned raw) {
    const unsigned field = (raw << LowestBit(bits.mask)) & bits.mask;
    image[bits.offset] = static_cast<std::uint8_t>((image[bits.offset] & ~bits.mask) | field);
    // A one-byte field must leave the next byte alone, since that may belong to another setting.
    if (bits.mask > 0xFF) {
        image[bits.offset + 1] =
            static_cast<std::uint8_t>((image[bits.offset + 1] & ~(bits.mask >> 8)) | (field >> 8));
    }
}

}  // namespace

// Built from the table at the first call and kept for the life of the process, so the references
// RangeOf hands out stay valid.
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

SettingBits BitsOf(Setting setting) {
    const Field& f = FieldOf(setting);
    return {f.offset, f.mask};
}

unsigned RawOf(const SettingsImage& image, SettingBits bits) {
    if (bits.mask == 0)
        return 0;
    // The second byte is read just for a wide mask, so a one-byte field at the end of the image
    // does not reach past it.
    const unsigned both =
        image[bits.offset] | (bits.mask > 0xFF ? image[bits.offset + 1] << 8 : 0u);
    return (both & bits.mask) >> LowestBit(bits.mask);
}

int ValueOf(const SettingsImage& image, Setting setting) {
    const Field& f = FieldOf(setting);
    const int raw = static_cast<int>(RawOf(image, {f.offset, f.mask}));
    switch (f.coding) {
        case Coding::Plain:
            return raw;
        case Coding::Inverted:
            return 1 - raw;
        case Coding::Slot:
            return raw - 1;
    }
    return raw;
}

// Stores any value that fits the field's bits, even one outside the window's range, so that Take
// can carry odd values over unchanged. An RPM of 500 is stored as 500, though the window starts at
// 700.
void SetValue(SettingsImage& image, Setting setting, int value) {
    const Field& f = FieldOf(setting);
    const int largest = static_cast<int>(f.mask >> LowestBit(f.mask));
    int raw = value;
    switch (f.coding) {
        case Coding::Plain:
            break;
        case Coding::Inverted:
            raw = value == 0 ? 1 : 0;
            break;
        case Coding::Slot:
            raw = value + 1;
            break;
    }
    // Clamped while still signed: a negative value turned unsigned first would leave stray bits
    // under the mask. 70000 in a 16-bit field becomes 65535, not its low 16 bits.
    SetRaw(image, {f.offset, f.mask}, static_cast<unsigned>(std::clamp(raw, 0, largest)));
}

const std::array<std::uint8_t, SettingsImage::kSize>& OwnedBits() {
    static const std::array<std::uint8_t, SettingsImage::kSize> owned = [] {
        std::array<std::uint8_t, SettingsImage::kSize> bytes{};
        // Several settings share a byte, so their masks are joined: byte 78 gets 0x80, 0x08, 0x01
        // and 0x40, together 0xC9.
        for (const Field& f : kFields) {
            bytes[f.offset] |= static_cast<std::uint8_t>(f.mask & 0xFF);
            if (f.mask > 0xFF)
                bytes[f.offset + 1] |= static_cast<std::uint8_t>(f.mask >> 8);
        }
        return bytes;
    }();
    return owned;
}

// Compares just the bits no setting owns, within the settings block. In byte 78 a change of 0x08
// is passed over, while one of 0x02 lists offset 78.
std::vector<std::size_t> UnownedDifferences(const SettingsImage& a, const SettingsImage& b) {
    std::vector<std::size_t> bytes;
    for (std::size_t offset = SettingsImage::kSettingsFirst; offset <= SettingsImage::kSettingsLast;
         ++offset) {
        if (((a[offset] ^ b[offset]) & ~OwnedBits()[offset] & 0xFFu) != 0)
            bytes.push_back(offset);
    }
    return bytes;
}

// Finds values the bits can hold but the window cannot set, such as 3 in ThrottleDataMode, whose
// two bits reach past its maximum of 2.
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

// m_newImage copies m_image, so m_image must be declared before it in the class; members are
// initialised in that order.
SettingsDocument::SettingsDocument() : m_image(FactoryImage()), m_newImage(m_image) {}

Edit SettingsDocument::Apply(Edit::Kind kind, const SettingsImage& after, Setting setting) {
    // The edit takes its before state from m_image, so it must be made ahead of the assignment
    // below.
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

// Both values go into one step, so a single undo takes the preset back whole.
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

// The two points may come in either order: 3000 and 6000 give a high of 6000 and a low of 3000
// both ways.
Edit SettingsDocument::SetLimitPoints(std::uint16_t first, std::uint16_t second) {
    SettingsImage after = m_image;
    SetValue(after, Setting::LimitHigh, std::max(first, second));
    SetValue(after, Setting::LimitLow, std::min(first, second));
    return Apply(Edit::Kind::Capture, after, Setting::LimitHigh);
}

Edit SettingsDocument::Replace(const SettingsImage& image) {
    return Apply(Edit::Kind::Replace, image);
}

Edit SettingsDocument::Take(const SettingsImage& source, const std::vector<Setting>& settings) {
    SettingsImage after = m_image;
    for (Setting chosen : settings) {
        // Going through the value instead of the raw bytes leaves unowned bits of the document
        // alone, and loses nothing: a raw slot of 0 is read as -1 and written as 0 again.
        for (Setting s : TakenWith(chosen)) SetValue(after, s, ValueOf(source, s));
    }
    return Apply(Edit::Kind::Take, after, settings.empty() ? Setting::Rpm1 : settings.front());
}

// Unlike Take, this copies the block byte by byte, including bits no setting owns. The head
// outside the block stays the document's own.
Edit SettingsDocument::TakeAll(const SettingsImage& source) {
    SettingsImage after = m_image;
    for (std::size_t i = SettingsImage::kSettingsFirst; i <= SettingsImage::kSettingsLast; ++i)
        after[i] = source[i];
    return Apply(Edit::Kind::Take, after);
}

std::optional<Edit> SettingsDocument::Undo() {
    std::optional<Edit> step = m_history.TakeUndo();
    // The head (model code, ID) names the governor now known, whatever it
    // was when the step was made: only the settings block goes back.
    if (step)
        m_image.ReplaceBlockFrom(step->before.bytes());
    return step;
}

std::optional<Edit> SettingsDocument::Redo() {
    std::optional<Edit> step = m_history.TakeRedo();
    if (step)
        m_image.ReplaceBlockFrom(step->after.bytes());
    return step;
}

// Settings that make sense only together: choosing one member of a group brings the whole group,
// and any other setting comes alone.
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
    // A step of the settings only: a read that brings just the governor's
    // ID changes nothing an undo could take back.
    SettingsImage before = image;
    // The old settings are put under the new head, so before and after differ in the block alone.
    // This must happen while m_image still holds the old settings.
    before.ReplaceBlockFrom(m_image.bytes());
    m_history.Record(Edit{Edit::Kind::Read, Setting::Rpm1, before, image});
    m_image = image;
    m_governor = GovernorOrigin{adapter, image.deviceId(), image, false};
    m_unconfirmed.reset();
}

void SettingsDocument::WroteToGovernor(const std::string& adapter, const SettingsImage& image) {
    m_governor = GovernorOrigin{adapter, image.deviceId(), image, false};
    m_unconfirmed.reset();
}

void SettingsDocument::ForgetGovernor() {
    if (!m_governor)
        return;
    // The last known contents stay as the yardstick for Modified, so losing the governor does not
    // by itself make the document look changed.
    m_unconfirmed = m_governor->image;
    m_governor.reset();
}

void SettingsDocument::GovernorConfirmed(const SettingsImage& image) {
    if (!m_governor)
        return;
    // The adapter and device ID stay as noted; a confirmation renews just the contents and clears
    // the link mark.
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
    // A backup keeps its name for display but gets an empty path, so the origin holds no place to
    // save back to.
    m_file = FileOrigin{backup ? std::filesystem::path() : path, path.filename(), loaded, backup};
}

void SettingsDocument::SavedFile(const std::filesystem::path& path) {
    m_file = FileOrigin{path, path.filename(), m_image, false};
}

// Notes the current bytes without touching the history. Comparing those bytes alone would find no
// difference, which is why BehindFile also looks at the saved flag.
void SettingsDocument::ChoseFile(const std::filesystem::path& path) {
    m_file = FileOrigin{path, path.filename(), m_image, false, false};
}

bool SettingsDocument::BehindFile() const {
    return m_file && (!m_file->saved || !m_image.SameSettings(m_file->bytes));
}

bool SettingsDocument::BehindGovernor() const {
    return m_governor && !m_image.SameSettings(m_governor->image);
}

// One yardstick is used, in this order: the file, the governor, the contents of a forgotten
// governor, the new document. With a file known, a matching governor does not count.
bool SettingsDocument::Modified() const {
    if (m_file)
        return BehindFile();
    if (m_governor)
        return BehindGovernor();
    return !m_image.SameSettings(m_unconfirmed ? *m_unconfirmed : m_newImage);
}

bool SettingsDocument::Unkept() const {
    if (IsNew())
        return !m_image.SameSettings(m_newImage);
    // One up-to-date copy is enough: settings that match the governor are kept even when the file
    // is behind, though Modified then says true.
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

std::vector<std::size_t> SettingsDocument::UnownedToWrite() const {
    // What the governor holds itself goes back as it was; without a governor
    // known, a byte unlike the factory's is one the window never chose.
    return UnownedDifferences(m_governor ? m_governor->image : FactoryImage(), m_image);
}

}  // namespace model
