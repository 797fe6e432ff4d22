#include <gtest/gtest.h>

#include "model/SettingsDocument.h"

namespace {

using model::Setting;
using model::SettingsDocument;

// Each setting's edit changes its own bytes (or bits) only.
TEST(SettingsDocument, EachSettingChangesOnlyItsOwnBits) {
    for (const model::SettingRange& range : model::SettingRanges()) {
        SCOPED_TRACE(static_cast<int>(range.setting));
        for (int value : {range.minimum, range.maximum}) {
            SettingsDocument doc;
            SettingsImage all;
            for (std::size_t i = 0; i < SettingsImage::kSize; ++i)
                all[i] = 0xFF;
            doc.Replace(all);
            const model::Edit edit = doc.Set(range.setting, value);
            EXPECT_EQ(doc.Value(range.setting), value);
            EXPECT_EQ(edit.before, all);
            EXPECT_EQ(edit.after, doc.Image());
            std::size_t changedBytes = 0;
            for (std::size_t i = 0; i < SettingsImage::kSize; ++i)
                changedBytes += doc.Image()[i] != all[i];
            EXPECT_LE(changedBytes, 2u);
            // Setting it back restores every byte.
            doc.Set(range.setting, model::ValueOf(all, range.setting));
            EXPECT_EQ(doc.Image(), all);
        }
    }
}

TEST(SettingsDocument, StartsNewFromTheFactorySettingsAllWithinTheWindow) {
    SettingsDocument doc;
    EXPECT_TRUE(doc.IsNew());
    EXPECT_TRUE(doc.Image().SameSettings(model::FactoryImage()));
    EXPECT_TRUE(doc.Unshowables().empty());
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.Unkept());
    doc.Set(Setting::Rpm2, 1777);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.Unkept());
}

// Where the settings are kept: the modified mark follows the file, and
// settings are kept nowhere only when neither the file nor the governor has them.
TEST(SettingsDocument, FileAndGovernorDecideWhatIsKept) {
    SettingsImage governor = model::FactoryImage();
    governor.SetDeviceId(0x1234);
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
    SettingsImage file = doc.Image();
    file.SetPoleNumber(199);
    file.SetSbus2RpmSlot(0);
    doc.OpenedFile("odd.edt", file, false);
    const auto toWrite = doc.UnshowablesToWrite();
    ASSERT_EQ(toWrite.size(), 2u);
    EXPECT_EQ(toWrite[0].setting, Setting::Sbus2RpmSlot);
    EXPECT_EQ(toWrite[0].value, -1);
    EXPECT_EQ(toWrite[1].setting, Setting::PoleNumber);
}

TEST(SettingsDocument, LinkChangeMarksTheGovernorUntilConfirmed) {
    SettingsDocument doc;
    doc.LinkChanged();
    EXPECT_FALSE(doc.Governor());
    doc.TookFromGovernor("GS000001", model::FactoryImage());
    doc.LinkChanged();
    EXPECT_TRUE(doc.Governor()->linkChanged);
    SettingsImage now = model::FactoryImage();
    now.SetRpm3(999);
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
