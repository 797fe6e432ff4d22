/*
 * Exercises undo and redo through SettingsDocument, whose History() holds the steps. Changes are
 * made with the document's own calls, and the tests then compare step counts and the images before
 * and after. Undo moves the settings only: the known file, the known governor and the device ID
 * stay, so the modified mark is worked out afresh against them. Other() supplies the contrasting
 * image that reads, opens and takes bring in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/SettingsDocument.h"

namespace {

using model::Edit;
using model::Setting;
using model::SettingsDocument;

// Settings unlike the factory's in every setting the window shows.
SettingsImage Other(std::uint16_t id = 0x2222) {
    SettingsImage image = model::FactoryImage();
    image.SetDeviceId(id);
    for (const model::SettingRange& range : model::SettingRanges())
        model::SetValue(image, range.setting, range.maximum);
    // Only index 53 is written. The loop over the settings cannot reach it, and the take tests use
    // it to tell Take from TakeAll.
    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
        // A byte no setting owns, changed too.
        if (i == 53)
            image[i] = 0x5A;
    }
    return image;
}

// Each kind of change is one step: undone it gives the settings before,
// redone those after; the file and the governor they are measured against
// stay, so the modified mark follows from comparing with them.
TEST(UndoHistory, EachKindOfChangeIsOneStepUndoneAndRedone) {
    // Each change must alter the settings prepared below, since one that alters nothing makes no
    // step.
    const struct {
        const char* name;
        Edit::Kind kind;
        std::function<void(SettingsDocument&)> change;
    } cases[] = {
        {"set", Edit::Kind::Set, [](SettingsDocument& d) { d.Set(Setting::GovernorGain, 45); }},
        {"preset", Edit::Kind::Preset, [](SettingsDocument& d) { d.SetPreset(2, 60); }},
        {"initialize", Edit::Kind::Initialize, [](SettingsDocument& d) { d.Initialize(); }},
        {"capture", Edit::Kind::Capture, [](SettingsDocument& d) { d.SetLimitPoints(3000, 6000); }},
        {"replace", Edit::Kind::Replace, [](SettingsDocument& d) { d.Replace(Other()); }},
        {"read", Edit::Kind::Read,
         [](SettingsDocument& d) { d.TookFromGovernor("D2XX:A", Other(0x3333)); }},
        {"open", Edit::Kind::Open,
         [](SettingsDocument& d) { d.OpenedFile("/tmp/b.edt", Other(0x1111), false); }},
        {"take", Edit::Kind::Take,
         [](SettingsDocument& d) {
             // LimitHigh is not named but comes along, because the two limit points are taken
             // together.
             d.Take(Other(), {Setting::Rpm1, Setting::LimitLow});
         }},
        {"take all", Edit::Kind::Take, [](SettingsDocument& d) { d.TakeAll(Other()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDocument doc;
        // Read from one governor, then an edit: the settings are now behind it.
        SettingsImage governor = model::FactoryImage();
        governor.SetDeviceId(0x0101);
        // The gain and both limit points are kept away from the values the table sets, so those
        // changes have something to do.
        model::SetValue(governor, Setting::GovernorGain, 20);
        model::SetValue(governor, Setting::LimitHigh, 5000);
        model::SetValue(governor, Setting::LimitLow, 4000);
        doc.TookFromGovernor("D2XX:A", governor);
        doc.Set(Setting::Rpm2, 1777);
        const SettingsImage before = doc.Image();
        // The read and the edit above are steps already, so later counts are relative to this one.
        const std::size_t steps = doc.History().UndoCount();
        const bool modifiedBefore = doc.Modified();

        c.change(doc);
        const SettingsImage after = doc.Image();
        ASSERT_NE(after, before);
        ASSERT_EQ(doc.History().UndoCount(), steps + 1);
        ASSERT_NE(doc.History().NextUndo(), nullptr);
        EXPECT_EQ(doc.History().NextUndo()->kind, c.kind);
        // Taken after the change and before the undo. For an open or a read this is the new file
        // or governor, which the undo must leave in place.
        const auto fileBefore = doc.File();
        const auto governorBefore = doc.Governor();

        const std::optional<Edit> undone = doc.Undo();
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->kind, c.kind);
        // The settings go back; the ID stays that of the governor now known
        // (a read undone leaves the governor read, not the one before it).
        EXPECT_TRUE(
            std::equal(doc.Image().data() + SettingsImage::kBlockFirst,
                       doc.Image().data() + SettingsImage::kBlockFirst + SettingsImage::kBlockSize,
                       before.data() + SettingsImage::kBlockFirst));
        // The block compared above leaves out the ID. In the read case the ID stays 0x3333,
        // although the settings go back to those that came with 0x0101.
        EXPECT_EQ(doc.Image().deviceId(), after.deviceId());
        // Holds for an undone open or read too: the restored settings, with Rpm2 at 1777, differ
        // from the newly known file or governor and so still count as modified.
        EXPECT_EQ(doc.Modified(), modifiedBefore);
        // Where the settings came from is not undone.
        EXPECT_EQ(doc.File().has_value(), fileBefore.has_value());
        if (fileBefore) {
            EXPECT_EQ(doc.File()->path, fileBefore->path);
        }
        // Fatal on a mismatch, because the branch below dereferences the document's governor
        // whenever there was one before.
        ASSERT_EQ(doc.Governor().has_value(), governorBefore.has_value());
        if (governorBefore) {
            EXPECT_EQ(doc.Governor()->image, governorBefore->image);
        }
        EXPECT_EQ(doc.History().RedoCount(), 1u);

        const std::optional<Edit> redone = doc.Redo();
        ASSERT_TRUE(redone);
        // Compares the whole image, so redo must bring back the unowned bytes as well as the
        // settings.
        EXPECT_EQ(doc.Image(), after);
        EXPECT_EQ(doc.History().RedoCount(), 0u);
        EXPECT_FALSE(doc.Redo());  // nothing more to redo
    }
}

TEST(UndoHistory, UndoingBackToTheReadSettingsClearsTheModifiedMark) {
    SettingsDocument doc;
    doc.TookFromGovernor("D2XX:A", Other());
    doc.Set(Setting::Rpm1, 1500);
    // Outside a gesture two Sets of one setting stay two steps, so the first undo stops at 1500,
    // still unlike the value read.
    doc.Set(Setting::Rpm1, 1600);
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.Unkept());
    // Undoing the read itself: the new window's factory settings, measured
    // against the governor still read.
    doc.Undo();
    EXPECT_TRUE(doc.Image().SameSettings(model::FactoryImage()));
    EXPECT_EQ(doc.Image().deviceId(), Other().deviceId());
    EXPECT_TRUE(doc.Modified());
    // The read and the two edits are used up, so a fourth undo finds no step.
    EXPECT_FALSE(doc.Undo());
    doc.Redo();
    EXPECT_EQ(doc.Image(), Other());
}

// A drag's moves of one setting merge into one step; keys, typed values and
// other settings are steps of their own.
TEST(UndoHistory, ADragIsOneStepAndANewEditClearsRedo) {
    // The steps column counts what the actions add after the starting gain of 30, and
    // gainAfterOneUndo shows where the last step began.
    const struct {
        const char* name;
        std::function<void(SettingsDocument&)> actions;
        std::size_t steps;
        int gainAfterOneUndo;
    } cases[] = {
        {"one drag",
         [](SettingsDocument& d) {
             // The four moves become one step from 30 to 45, so one undo gives 30 and not 44.
             d.BeginGesture();
             for (int gain : {31, 35, 44, 45})
                 d.Set(Setting::GovernorGain, gain);
             d.EndGesture();
         },
         1, 30},
        {"two drags",
         [](SettingsDocument& d) {
             d.BeginGesture();
             d.Set(Setting::GovernorGain, 40);
             d.EndGesture();
             // The first drag's step is closed: 50 and 55 merge with each other but not with the
             // 40 before them.
             d.BeginGesture();
             d.Set(Setting::GovernorGain, 50);
             d.Set(Setting::GovernorGain, 55);
             d.EndGesture();
         },
         2, 40},
        {"keys",
         [](SettingsDocument& d) {
             for (int gain : {31, 32, 33})
                 d.Set(Setting::GovernorGain, gain);
         },
         3, 32},
        {"a drag back to where it began",
         [](SettingsDocument& d) {
             d.Set(Setting::GovernorGain, 40);
             d.BeginGesture();
             d.Set(Setting::GovernorGain, 70);
             // Back at the 40 where the drag began, its step disappears. Only the Set from 30 to
             // 40 remains, so undo gives 30.
             d.Set(Setting::GovernorGain, 40);
             d.EndGesture();
         },
         1, 30},
        {"a drag back and on",
         [](SettingsDocument& d) {
             d.Set(Setting::GovernorGain, 40);
             d.BeginGesture();
             d.Set(Setting::GovernorGain, 70);
             d.Set(Setting::GovernorGain, 40);
             // This move has to open a new step. Merging it into the earlier one from 30 to 40
             // would leave one step and an undo to 30.
             d.Set(Setting::GovernorGain, 41);
             d.EndGesture();
         },
         2, 40},
        {"another setting within a drag",
         [](SettingsDocument& d) {
             d.BeginGesture();
             d.Set(Setting::GovernorGain, 40);
             // Ends the merging although the gesture is still open: gain to 40, Rpm1 to 2100 and
             // gain to 50 make three steps.
             d.Set(Setting::Rpm1, 2100);
             d.Set(Setting::GovernorGain, 50);
             d.EndGesture();
         },
         3, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDocument doc;
        doc.Set(Setting::GovernorGain, 30);
        const std::size_t start = doc.History().UndoCount();
        c.actions(doc);
        EXPECT_EQ(doc.History().UndoCount() - start, c.steps);
        doc.Undo();
        EXPECT_EQ(doc.Value(Setting::GovernorGain), c.gainAfterOneUndo);
        EXPECT_EQ(doc.History().RedoCount(), 1u);
        // A new edit drops the redo, however made.
        doc.BeginGesture();
        doc.Set(Setting::Rpm3, 900);
        doc.EndGesture();
        EXPECT_EQ(doc.History().RedoCount(), 0u);
        EXPECT_FALSE(doc.Redo());
    }
}

TEST(UndoHistory, AChangeThatChangesNothingIsNoStep) {
    SettingsDocument doc;
    // Setting the current value, initializing factory settings and taking the document's own image
    // each leave the bytes as they were.
    doc.Set(Setting::GovernorGain, doc.Value(Setting::GovernorGain));
    doc.Initialize();
    doc.TakeAll(doc.Image());
    // A governor at the factory settings: the read brings only its ID.
    SettingsImage governor = model::FactoryImage();
    governor.SetDeviceId(0x4321);
    doc.TookFromGovernor("D2XX:A", governor);
    // The ID does arrive, yet no step is recorded for it, so undo has nothing to take back.
    EXPECT_EQ(doc.Image(), governor);
    EXPECT_EQ(doc.History().UndoCount(), 0u);
    EXPECT_FALSE(doc.Undo());
}

// Settings that belong together are taken together; the rest stay.
TEST(UndoHistory, TakeBringsEachSettingWithThoseThatBelongWithIt) {
    const SettingsImage source = Other();
    // A group is found from any of its members: gain and response each bring the other. The order
    // within taken does not matter, as it is only searched.
    const struct {
        Setting chosen;
        std::vector<Setting> taken;
    } cases[] = {
        {Setting::Rpm1, {Setting::Rpm1}},
        {Setting::Sv3Channel,
         {Setting::Sv1Channel, Setting::Sv2Channel, Setting::Sv3Channel, Setting::Sv4Channel}},
        {Setting::GovernorGain, {Setting::ControlResponse, Setting::GovernorGain}},
        {Setting::ControlResponse, {Setting::ControlResponse, Setting::GovernorGain}},
        {Setting::LimitLow, {Setting::LimitHigh, Setting::LimitLow}},
        {Setting::Sbus2RpmOut, {Setting::Sbus2RpmOut}},  // shares its byte with the response
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        SettingsDocument doc;
        const SettingsImage window = doc.Image();
        doc.Take(source, {c.chosen});
        for (const model::SettingRange& range : model::SettingRanges()) {
            const bool taken =
                std::find(c.taken.begin(), c.taken.end(), range.setting) != c.taken.end();
            // Settings outside the group are checked as well, so taking Sbus2RpmOut must leave the
            // response in the same byte alone.
            EXPECT_EQ(doc.Value(range.setting),
                      model::ValueOf(taken ? source : window, range.setting))
                << static_cast<int>(range.setting);
        }
        EXPECT_EQ(doc.Image()[53], window[53]);  // owned by no setting: only Take all
        EXPECT_EQ(doc.Image().deviceId(), window.deviceId());
        // One step even where four channels change together.
        EXPECT_EQ(doc.History().UndoCount(), 1u);
        doc.Undo();
        EXPECT_EQ(doc.Image(), window);
    }
    SettingsDocument doc;
    const SettingsImage window = doc.Image();
    // Unlike Take, this copies the bytes no setting owns, but it still keeps the window's device
    // ID.
    doc.TakeAll(source);
    EXPECT_TRUE(doc.Image().SameSettings(source));
    EXPECT_EQ(doc.Image()[53], 0x5A);
    EXPECT_EQ(doc.Image().deviceId(), window.deviceId());
}

}  // namespace
