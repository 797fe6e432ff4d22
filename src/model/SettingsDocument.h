#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/UndoHistory.h"
#include "settings/SettingsImage.h"

// The settings the window edits, and what they are measured against: the file
// they came from and the governor they came from. The window only shows the
// document and changes it through its commands; the operations (read, write,
// open, save, compare, capture, exit check) take their settings from it.
namespace model {

// Each setting the window can change, in the window's order.
enum class Setting {
    Sv1Channel,
    Sv2Channel,
    Sv3Channel,
    Sv4Channel,
    KillSwitchChannel,
    GovernorRpmChannel,
    GovernorOnOffChannel,
    Sbus2RpmSlot,
    Sbus2RpmOut,
    Rpm1,
    Rpm2,
    Rpm3,
    GearRatio,
    PoleNumber,
    GovernorOnRpm,
    GovernorOperation,
    OnOffSwitch,
    ServoType,
    RpmDisplayMode,
    WorkingMode,
    GovernorGain,
    LowLimitHover,
    LowLimitIdleUp,
    StickSwitch,
    FeedForwardCyclic,
    RpmUpDelay,
    RpmDownDelay,
    StartDelay,
    ControlResponse,
    ThrottleDataMode,
    LimitHigh,
    LimitLow,
};

// A setting's value as the window holds it (a channel's index, a radio
// group's index, rpm, hundredths of the gear ratio, a raw limit point), and
// the values the window can set it to.
struct SettingRange {
    Setting setting;
    int minimum;
    int maximum;
};
const std::vector<SettingRange>& SettingRanges();
const SettingRange& RangeOf(Setting setting);
int ValueOf(const SettingsImage& image, Setting setting);
// Changes only the bytes or bits of `setting`; a value beyond what its bits
// hold is stored as the nearest they hold.
void SetValue(SettingsImage& image, Setting setting, int value);

// Where a setting is stored: the bits of `mask` over the byte at `offset`
// (the mask's low byte) and the next one (its high byte).
struct SettingBits {
    std::size_t offset = 0;
    unsigned mask = 0;
};
SettingBits BitsOf(Setting setting);
// The governor's ID: it names the governor and is no setting.
inline constexpr SettingBits kIdBits{2, 0xFFFF};
// The bits as a number, the lowest at bit 0.
unsigned RawOf(const SettingsImage& image, SettingBits bits);
inline unsigned RawOf(const SettingsImage& image, Setting setting) {
    return RawOf(image, BitsOf(setting));
}
// Per byte of the image, the bits some setting holds.
const std::array<std::uint8_t, SettingsImage::kSize>& OwnedBits();
// The settings bytes (6..83) that differ between `a` and `b` in a bit no
// setting holds.
std::vector<std::size_t> UnownedDifferences(const SettingsImage& a, const SettingsImage& b);

// A setting whose value the window cannot set.
struct Unshowable {
    Setting setting;
    int value;
    int minimum;
    int maximum;
};
std::vector<Unshowable> UnshowableValues(const SettingsImage& image);

// The file the settings were last opened from or saved to: its bytes as they
// were then. A backup has no path: it is not the file Save writes.
struct FileOrigin {
    std::filesystem::path path;       // empty for a backup
    std::filesystem::path shownName;  // what the title calls it (the backup's own name)
    SettingsImage bytes;
    bool backup = false;
    bool saved = true;  // false: chosen by Save As, nothing saved there yet
};

// The governor the settings were last read from or written to.
struct GovernorOrigin {
    std::string adapter;  // the adapter it was reached through
    std::uint16_t id = 0;
    SettingsImage image;  // as last read or written
    // The link was lost or changed since: the governor answering now is
    // not known to be this one.
    bool linkChanged = false;
};

// One change of the working settings, as a command applied it: what it was
// and the settings before and after (enough to undo it).
struct Edit {
    enum class Kind { Set, Preset, Initialize, Capture, Replace, Read, Open, Take };
    Kind kind = Kind::Set;
    Setting setting = Setting::Rpm1;  // for Set (for Take: the first taken)
    SettingsImage before;
    SettingsImage after;
};

class SettingsDocument {
public:
    // New settings: the factory's, from no file and no governor.
    SettingsDocument();

    const SettingsImage& Image() const { return m_image; }
    int Value(Setting setting) const { return ValueOf(m_image, setting); }
    const std::optional<FileOrigin>& File() const { return m_file; }
    const std::optional<GovernorOrigin>& Governor() const { return m_governor; }
    // Neither from a file nor from a governor (not even one no longer confirmed).
    bool IsNew() const { return !m_file && !m_governor && !m_unconfirmed; }
    // From a governor that is no longer confirmed to be the one answering,
    // and from no file since.
    bool GovernorUnconfirmed() const { return !m_file && !m_governor && m_unconfirmed.has_value(); }

    // --- the user's edits; each returns what it changed ---
    Edit Set(Setting setting, int value);
    // A control response with the gain it brings.
    Edit SetPreset(int response, int gain);
    Edit Initialize();
    // The two captured limit points: the higher one is the Hi point.
    Edit SetLimitPoints(std::uint16_t first, std::uint16_t second);
    // The settings replaced as a whole (taken back by an undo).
    Edit Replace(const SettingsImage& image);
    // The chosen settings of `source` become the working settings', each
    // with those that belong with it (TakenWith); the rest stay.
    Edit Take(const SettingsImage& source, const std::vector<Setting>& settings);
    // Every settings byte of `source`, those no setting owns included; the
    // ID stays the window's.
    Edit TakeAll(const SettingsImage& source);

    // --- undo: the working settings only; the file and the governor they are
    // measured against stay as they are ---
    const UndoHistory& History() const { return m_history; }
    // A drag: its moves of one setting are one step.
    void BeginGesture() { m_history.BeginGesture(); }
    void EndGesture() { m_history.EndGesture(); }
    // The step taken back (done again); empty when there is none. The ID
    // stays that of the governor now known.
    std::optional<Edit> Undo();
    std::optional<Edit> Redo();

    // --- where the settings came from and went ---
    // A read: the settings are the governor's.
    void TookFromGovernor(const std::string& adapter, const SettingsImage& image);
    // A write that the governor confirmed holding `image`.
    void WroteToGovernor(const std::string& adapter, const SettingsImage& image);
    // The governor answering now (read out before a write) is `image`: the
    // copy to compare with is fresh; the link is known again.
    void GovernorConfirmed(const SettingsImage& image);
    // The link was lost or another adapter chosen.
    void LinkChanged();
    // The governor answering is not the one read: nothing to write to until a read.
    void ForgetGovernor();
    // An opened file: `bytes` as the file holds them, the settings taken from
    // them by the load rule (bytes 4..83 over the settings before).
    void OpenedFile(const std::filesystem::path& path, const SettingsImage& loaded, bool backup);
    void SavedFile(const std::filesystem::path& path);
    // Save As chose `path` and its save failed or has not run: Save goes
    // there next, and until it succeeds the settings are not in it.
    void ChoseFile(const std::filesystem::path& path);

    // --- questions ---
    // The settings differ from the file they came from or were saved to.
    bool BehindFile() const;
    // The settings differ from the governor as last read or written.
    bool BehindGovernor() const;
    // The modified mark: different from the file, else from the governor,
    // else from the factory settings it started with.
    bool Modified() const;
    // Kept nowhere: neither in their file nor in the governor (nor, when
    // new, the factory settings unchanged). Replacing them loses edits.
    bool Unkept() const;
    // The values no control can set, and of those the ones a write would
    // put on a governor that does not hold them already.
    std::vector<Unshowable> Unshowables() const { return UnshowableValues(m_image); }
    std::vector<Unshowable> UnshowablesToWrite() const;
    // The settings bytes with bits no setting holds (so no control shows)
    // that a write would change on the governor: against the governor as last
    // read or written, else against the factory settings.
    std::vector<std::size_t> UnownedToWrite() const;

private:
    Edit Apply(Edit::Kind kind, const SettingsImage& after, Setting setting = Setting::Rpm1);

    SettingsImage m_image;
    SettingsImage m_newImage;  // what a new document started with
    std::optional<FileOrigin> m_file;
    std::optional<GovernorOrigin> m_governor;
    // The image of a governor forgotten since: what the settings are measured against then.
    std::optional<SettingsImage> m_unconfirmed;
    UndoHistory m_history;
};

// The settings taken together with `setting` (itself among them): the four
// SV channels, which must not share a channel; the response and the gain
// its preset sets; the two limit points.
std::vector<Setting> TakenWith(Setting setting);

// The factory settings with no ID, as Initialize gives them.
SettingsImage FactoryImage();

}  // namespace model
