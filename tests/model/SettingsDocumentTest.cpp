/*
 * Checks how settings map onto the bytes of a SettingsImage, and how a SettingsDocument judges its
 * settings against the file and governor it knows. The mapping tests walk SettingRanges() and
 * compare bytes with BitsOf, RawOf and OwnedBits. The others put a document through calls such as
 * TookFromGovernor, OpenedFile and SavedFile, then read the marks and lists that result. The order
 * of those calls counts, because later settings are measured against what the document recorded
 * earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/SettingsDocument.h"

namespace {

using model::Setting;
using model::SettingsDocument;

// Every value of every range goes in and comes back, changing the setting's
// own bits only, over any bits around it.
TEST(SettingsDocument, EveryValueOfEveryRangeRoundTripsInItsOwnBitsOnly) {
    for (const model::SettingRange& range : model::SettingRanges()) {
        SCOPED_TRACE(static_cast<int>(range.setting));
        const model::SettingBits bits = model::BitsOf(range.setting);
        // Over all zeros a stray set bit shows, over all ones a stray cleared bit, and 0x5A mixes
        // the two.
        for (std::uint8_t fill : {0x00, 0xFF, 0x5A}) {
            SettingsImage around;
            for (std::size_t i = 0; i < SettingsImage::kSize; ++i)
                around[i] = fill;
            SettingsDocument doc;
            doc.Replace(around);
            // The document is not reset between values, so each Set must also clear what the
            // previous value left in the setting's bits.
            for (int value = range.minimum; value <= range.maximum; ++value) {
                const model::Edit edit = doc.Set(range.setting, value);
                ASSERT_EQ(doc.Value(range.setting), value);
                ASSERT_EQ(model::ValueOf(edit.after, range.setting), value);
                for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
                    // The mask is 16 bits wide: its low byte applies at bits.offset, its high byte
                    // at the next one. A mask of 0x0080 gives own 0x80 at the offset and 0
                    // elsewhere.
                    unsigned own = 0;
                    if (i == bits.offset)
                        own = bits.mask & 0xFF;
                    if (i == bits.offset + 1)
                        own = bits.mask >> 8;
                    // XOR leaves the bits that differ from the background, and ~own drops those
                    // the setting may change. With own 0x80, the bits looked at are 0x7F.
                    ASSERT_EQ((doc.Image()[i] ^ around[i]) & ~own & 0xFF, 0u)
                        << "byte " << i << " value " << value;
                }
            }
            // Setting it back restores every byte.
            doc.Set(range.setting, model::ValueOf(around, range.setting));
            // Needs Set to undo ValueOf exactly, even where the fill decodes to a value outside
            // the setting's range.
            EXPECT_EQ(doc.Image(), around);
        }
    }
}

// The layout's one table: each bit of the settings bytes belongs to exactly
// one setting, or to none and then it is one of the bits the image carries
// unshown (as the governor's memory map has them).
TEST(SettingsDocument, EachSettingsBitHasOneOwnerOrIsUnowned) {
    // Bits no setting holds, per byte; any byte not named is held whole.
    std::map<std::size_t, unsigned> unowned = {{30, 0xFF}, {31, 0xFF}, {48, 0xFF}, {70, 0xFF},
                                               {72, 0xFF}, {75, 0xFF}, {81, 0xFF}, {83, 0xFF},
                                               {78, 0x36}, {79, 0x3E}, {80, 0xDC}};
    // Whole bytes, added to the entries above. The partial masks there work bit by bit: 0x36 for
    // byte 78 leaves bits 0, 3, 6 and 7 to settings.
    for (std::size_t i = 13; i <= 25; ++i)
        unowned[i] = 0xFF;
    for (std::size_t i = 38; i <= 45; ++i)
        unowned[i] = 0xFF;
    for (std::size_t i = 52; i <= 59; ++i)
        unowned[i] = 0xFF;
    for (std::size_t i = 61; i <= 68; ++i)
        unowned[i] = 0xFF;
    const SettingsImage base = model::FactoryImage();
    for (std::size_t offset = SettingsImage::kSettingsFirst; offset <= SettingsImage::kSettingsLast;
         ++offset) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE(testing::Message() << "byte " << offset << " bit " << bit);
            SettingsImage flipped = base;
            flipped[offset] ^= static_cast<std::uint8_t>(1u << bit);
            // Each comparison adds 0 or 1, so a bit claimed by two settings gives 2 and fails just
            // as an orphaned one does.
            int owners = 0;
            for (const model::SettingRange& range : model::SettingRanges())
                owners += model::RawOf(base, range.setting) != model::RawOf(flipped, range.setting);
            const bool listed = !model::UnownedDifferences(base, flipped).empty();
            // count() comes first so that operator[] adds no entry for a byte the map lacks. Byte
            // 80 has 0xDC: bit 4 is set and expected unowned, bit 5 is clear and expected to have
            // one owner.
            const bool expectUnowned =
                unowned.count(offset) != 0 && ((unowned[offset] >> bit) & 1u) != 0;
            EXPECT_EQ(owners, expectUnowned ? 0 : 1);
            EXPECT_EQ(listed, expectUnowned);
            EXPECT_EQ(((model::OwnedBits()[offset] >> bit) & 1u) != 0, !expectUnowned);
        }
    }
    // The ID names the governor: no setting holds it.
    for (const model::SettingRange& range : model::SettingRanges()) {
        const model::SettingBits bits = model::BitsOf(range.setting);
        // The bit loop starts at kSettingsFirst and would not notice a setting placed below it.
        EXPECT_GE(bits.offset, SettingsImage::kSettingsFirst) << static_cast<int>(range.setting);
    }
}

TEST(SettingsDocument, StartsNewFromTheFactorySettingsAllWithinTheWindow) {
    SettingsDocument doc;
    EXPECT_TRUE(doc.IsNew());
    EXPECT_TRUE(doc.Image().SameSettings(model::FactoryImage()));
    EXPECT_TRUE(doc.Unshowables().empty());
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.Unkept());
    // Must differ from the factory's Rpm2, or nothing would change and both marks would stay
    // clear.
    doc.Set(Setting::Rpm2, 1777);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.Unkept());
}

// Where the settings are kept: the modified mark follows the file, and
// settings are kept nowhere only when neither the file nor the governor has them.
TEST(SettingsDocument, FileAndGovernorDecideWhatIsKept) {
    SettingsImage governor = model::FactoryImage();
    governor.SetDeviceId(0x1234);
    // With a file known, modified follows the file alone, so an edit written to the governor but
    // not saved still counts. Without a file it follows the governor. Unkept needs the edit to be
    // in neither.
    const struct {
        const char* name;
        bool file;
        bool governor;
        bool fileHasEdit;
        bool governorHasEdit;
        bool modified;
        bool unkept;
    } cases[] = {
        {"file only, edited", true, false, false, false, true, true},
        {"file only, saved", true, false, true, false, false, false},
        {"governor only, edited", false, true, false, false, true, true},
        {"governor only, written", false, true, false, true, false, false},
        {"both, neither has it", true, true, false, false, true, true},
        {"both, saved only", true, true, true, false, false, false},
        {"both, written only", true, true, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDocument doc;
        if (c.governor)
            doc.TookFromGovernor("GS000001", governor);
        // The file holds the same image as the governor, so opening it changes no setting and the
        // edit below is the only difference.
        if (c.file)
            doc.OpenedFile("heli.edt", governor, false);
        doc.Set(Setting::Rpm2, 1777);
        if (c.fileHasEdit)
            doc.SavedFile("heli.edt");
        if (c.governorHasEdit)
            doc.WroteToGovernor("GS000001", doc.Image());
        EXPECT_EQ(doc.Modified(), c.modified);
        EXPECT_EQ(doc.Unkept(), c.unkept);
        EXPECT_EQ(doc.BehindGovernor(), c.governor && !c.governorHasEdit);
    }
}

// Values no control can set: listed with their range; a write asks about
// them unless the governor holds them already.
TEST(SettingsDocument, UnshowableValuesAndWhatAWriteWouldSend) {
    SettingsImage governor = model::FactoryImage();
    governor.SetRpm1(5000);
    SettingsDocument doc;
    doc.TookFromGovernor("GS000001", governor);
    ASSERT_EQ(doc.Unshowables().size(), 1u);
    EXPECT_EQ(doc.Unshowables()[0].setting, Setting::Rpm1);
    EXPECT_EQ(doc.Unshowables()[0].value, 5000);
    EXPECT_EQ(doc.Unshowables()[0].maximum, 4000);
    EXPECT_TRUE(doc.UnshowablesToWrite().empty()) << "read back unchanged";
    // Copied from the document, so Rpm1 at 5000 goes into the file too. It stays off the write
    // list because the governor already holds it.
    SettingsImage file = doc.Image();
    file.SetPoleNumber(199);
    file.SetSbus2RpmSlot(0);
    doc.OpenedFile("odd.edt", file, false);
    const auto toWrite = doc.UnshowablesToWrite();
    // The list does not follow the order of the calls above: the pole number is set first but
    // comes second. The slot stored as 0 is reported as -1.
    ASSERT_EQ(toWrite.size(), 2u);
    EXPECT_EQ(toWrite[0].setting, Setting::Sbus2RpmSlot);
    EXPECT_EQ(toWrite[0].value, -1);
    EXPECT_EQ(toWrite[1].setting, Setting::PoleNumber);
}

// Bytes no control shows go out with a write only where the governor does
// not hold them already (unknown governor: the factory's are the ones the
// window would make).
TEST(SettingsDocument, UnownedBytesAWriteWouldChange) {
    SettingsImage governor = model::FactoryImage();
    governor[13] = 0x55;
    governor[80] |= 0x10;
    const struct {
        const char* what;
        bool read;
        std::function<void(SettingsImage&)> change;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"read back unchanged", true, [](SettingsImage&) {}, {}},
        {"a setting's own bits",
         true,
         [](SettingsImage& i) {
             i[78] ^= 0x80;
             i[32] ^= 0xFF;
         },
         {}},
        {"a whole byte", true, [](SettingsImage& i) { i[13] = 0xAB; }, {13}},
        {"a bit beside settings",
         true,
         [](SettingsImage& i) {
             // Bit 4 of byte 80 (mask 0xDC) and bit 1 of byte 78 (mask 0x36) are unowned. One
             // changed bit lists its byte, and the list ascends whatever the order of the changes.
             i[80] ^= 0x10;
             i[78] ^= 0x02;
         },
         {78, 80}},
        {"outside the settings bytes",
         true,
         [](SettingsImage& i) {
             i[84] ^= 0xFF;
             i[0] = 1;
         },
         {}},
        {"no governor, factory bytes",
         false,
         [](SettingsImage& i) { i[13] = model::FactoryImage()[13]; },
         {}},
        {"no governor, foreign bytes", false, [](SettingsImage&) {}, {13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsDocument doc;
        SettingsImage file = governor;
        // Without a read the comparison is with the factory image, so byte 80 is put back to it
        // and only byte 13 is left to be listed.
        file[80] = model::FactoryImage()[80];
        if (c.read) {
            doc.TookFromGovernor("GS000001", governor);
            // After a read the file must start as an exact copy of the governor, including the
            // byte 80 just reset.
            file = governor;
        }
        c.change(file);
        doc.OpenedFile("foreign.edt", file, false);
        EXPECT_EQ(doc.UnownedToWrite(), c.expected);
    }
}

// A governor forgotten (another one answers) leaves settings that are
// neither new nor from a governor known: measured against what it held.
TEST(SettingsDocument, AForgottenGovernorIsNotNew) {
    SettingsImage governor = model::FactoryImage();
    governor.SetRpm1(2222);
    SettingsDocument doc;
    doc.TookFromGovernor("GS000001", governor);
    // The image last read stays behind as the measure for Modified, though it no longer counts as
    // a place where the settings are kept. The two marks therefore part here.
    doc.ForgetGovernor();
    EXPECT_FALSE(doc.IsNew());
    EXPECT_TRUE(doc.GovernorUnconfirmed());
    EXPECT_FALSE(doc.Modified()) << "as read";
    EXPECT_TRUE(doc.Unkept()) << "kept on no governor known";
    doc.Set(Setting::Rpm2, 1777);
    EXPECT_TRUE(doc.Modified());
    doc.TookFromGovernor("GS000001", governor);
    EXPECT_FALSE(doc.GovernorUnconfirmed());
    SettingsDocument fresh;
    fresh.ForgetGovernor();
    EXPECT_TRUE(fresh.IsNew()) << "nothing to forget";
}

TEST(SettingsDocument, LinkChangeMarksTheGovernorUntilConfirmed) {
    SettingsDocument doc;
    // With no governor known there is nothing to mark, and the call must not create an entry.
    doc.LinkChanged();
    EXPECT_FALSE(doc.Governor());
    doc.TookFromGovernor("GS000001", model::FactoryImage());
    doc.LinkChanged();
    EXPECT_TRUE(doc.Governor()->linkChanged);
    SettingsImage now = model::FactoryImage();
    now.SetRpm3(999);
    // Confirming clears the mark and also replaces the stored image with the one passed in, here
    // with another Rpm3.
    doc.GovernorConfirmed(now);
    EXPECT_FALSE(doc.Governor()->linkChanged);
    EXPECT_EQ(doc.Governor()->image, now);
    doc.ForgetGovernor();
    EXPECT_FALSE(doc.Governor());
}

TEST(SettingsDocument, PresetAndCaptureAreOneEditEach) {
    SettingsDocument doc;
    const model::Edit preset = doc.SetPreset(2, 60);
    EXPECT_EQ(preset.kind, model::Edit::Kind::Preset);
    EXPECT_EQ(doc.Value(Setting::ControlResponse), 2);
    EXPECT_EQ(doc.Value(Setting::GovernorGain), 60);
    const model::Edit capture = doc.SetLimitPoints(3520, 6208);
    EXPECT_EQ(capture.kind, model::Edit::Kind::Capture);
    EXPECT_EQ(doc.Image().servoLimitHigh(), 6208);
    EXPECT_EQ(doc.Image().servoLimitLow(), 3520);
}

}  // namespace
