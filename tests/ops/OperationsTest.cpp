// The operations driven without a window: the document, the simulated
// governor behind a real line, and a scripted answerer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "govsim.h"
#include "link/CTX8.h"
#include "link/Link.h"
#include "ops/Comparison.h"
#include "ops/LimitCapture.h"
#include "ops/Operations.h"
#include "protocol/VT355.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"
#include "support/SimLine.h"

namespace {

using Answer = Prompter::Answer;
using Result = ops::Outcome::Result;

// One object plays both parts an operation needs from its surroundings, the line and the texts,
// which is why Session() hands over line_ twice. The text methods return a bare count or a fixed
// word, so a test sees that they were asked without depending on real wording.
class TestLine : public ops::Line, public ops::Texts {
public:
    // Frames() and Device() lead to the same link: frames_ works on the very CTX8 that link_
    // refers to. The object owns neither the link nor its opening, so the CTX8 must outlive it and
    // be opened by the fixture.
    explicit TestLine(CTX8& link) : link_(link), frames_(&link) {}
    // Opens nothing. It only answers with the flag, so a test can play a missing adapter while the
    // link underneath is in fact open.
    bool Connect() override { return connects; }
    VT355& Frames() override { return frames_; }
    ComDevice& Device() override { return link_; }
    std::string AdapterKey() const override { return "sim"; }
    void Claim() override { ++claims; }
    void Lost() override { ++losses; }
    QString UnshowableLines(const std::vector<model::Unshowable>& values) const override {
        return QStringLiteral("%1 unshowable").arg(values.size());
    }
    QString UnownedLines(const std::vector<std::size_t>& offsets) const override {
        return QStringLiteral("%1 unowned").arg(offsets.size());
    }
    QString Differences(const SettingsImage&, const SettingsImage&) const override {
        return QStringLiteral("differs");
    }

    bool connects = true;
    int claims = 0;
    int losses = 0;

private:
    CTX8& link_;
    VT355 frames_;
};

class Operations : public ::testing::Test {
protected:
    // A settings file of `image`, and a file too short to be one.
    static void WriteGoodAndShort(const QString& good, const SettingsImage& image, const QString& shortFile) {
        // Both files are closed by their destructors when the helper returns, which flushes them
        // before a caller opens the paths. The ASSERT macros need a void function and leave only
        // this helper, not the test that called it.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize),
                  static_cast<qint64>(SettingsImage::kSize));
        QFile s(shortFile);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        ASSERT_EQ(s.write("abc"), 3);
    }
    // The order matters: the simulator is put back to its starting state before the link opens,
    // and the log is cleared last, so a count taken in a test starts at zero whatever Open() put
    // there. The backup folder is emptied because Backups() counts every .edt file in it.
    void SetUp() override {
        govsim_reset();
        ASSERT_TRUE(link_.m_driver.Load()) << "libftd2xx.so (govsim) not on the library path";
        ASSERT_NO_THROW(link_.Open());
        QDir(ops::BackupFolder()).removeRecursively();
        govsim_clear_log();
    }
    // Removes the copies a write made, so the next test, which uses the same folder, does not find
    // them.
    void TearDown() override {
        link_.Close();
        QDir(ops::BackupFolder()).removeRecursively();
    }

    // Built afresh for each call from the fixture's own members. governorLink_ and listWrites_ are
    // changed through it: a read stores the link's generation in the one and a ticked box clears
    // the other, and the tests look at the fields afterwards.
    ops::Session Session() { return {doc_, line_, asker_, line_, governorLink_, listWrites_}; }

    // A successful read as preparation for another operation. It clears the messages and the log
    // at the end, so that what a test counts later belongs to the operation under test alone.
    // line_.connects must still be true here.
    void Read() {
        const ops::Outcome read = ops::Read(Session());
        ASSERT_EQ(read.result, Result::Done);
        prompter_.shown.clear();
        govsim_clear_log();
    }

    // Takes the bytes straight from the simulator's memory and not over the line, so it works
    // while the governor is set to be absent and adds no traffic of its own.
    static SettingsImage Governor() {
        SettingsImage image;
        govsim_get_memory(image.data());
        return image;
    }
    // The governor holds `image`, its checksum made right.
    static void SetGovernor(SettingsImage image) {
        // Has to come after the caller's edits, since a changed byte leaves the stored checksum
        // behind. The image is passed by value, so the caller's copy keeps its old checksum.
        image.SetChecksum(image.ExpectedChecksum());
        govsim_set_memory(image.data());
    }
    // A folder that does not exist lists no entries, so the count is 0 before the first copy is
    // made.
    static int Backups() {
        return static_cast<int>(
            QDir(ops::BackupFolder()).entryList({QStringLiteral("*.edt")}, QDir::Files).size());
    }

    // Declared before line_, which is built from it: members are constructed in the order of
    // declaration and destroyed in reverse, so the link is there for as long as line_ refers to
    // it.
    CTX8 link_;
    RecordedSleeps sleeps_;
    TestLine line_{link_};
    ScriptedPrompter prompter_;
    ops::PrompterAsker asker_{nullptr};
    model::SettingsDocument doc_;
    // 0 means that no read has been taken over on any link yet. A finished read replaces it with
    // LinkGeneration().
    unsigned long governorLink_ = 0;
    bool listWrites_ = true;
};

TEST_F(Operations, ReadTakesTheGovernorOrLeavesTheDocument) {
    // The three ways a read can end. Without an adapter it is Cancelled and carries no message,
    // while a governor that does not answer is Failed and carries one.
    const struct {
        const char* what;
        bool connects;
        int fault;  // -1: none
        Result result;
        int message;  // 0: none
    } cases[] = {
        {"answers", true, -1, Result::Done, IDS_READ_DONE},
        {"no adapter", false, -1, Result::Cancelled, 0},
        {"no governor", true, GOVSIM_FAULT_GOVERNOR_ABSENT, Result::Failed, IDS_READ_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed and opened again around the reset for each case, because a fault or settings from
        // the case before would otherwise still be in force.
        link_.Close();
        govsim_reset();
        ASSERT_NO_THROW(link_.Open());
        SettingsImage held = Governor();
        // A value a reset governor does not hold (its RPM 1 is 2000), so finding 2345 in the
        // document proves that it came over the line in this case.
        held.SetRpm1(2345);
        SetGovernor(held);
        if (c.fault >= 0)
            govsim_set_fault(c.fault, 1);
        line_.connects = c.connects;
        doc_ = model::SettingsDocument();
        NoteLinkChange();  // a generation a read must take over, never 0
        governorLink_ = 0;

        const ops::Outcome outcome = ops::Read(Session());

        EXPECT_EQ(outcome.result, c.result);
        ASSERT_EQ(outcome.message.has_value(), c.message != 0);
        if (c.message != 0) {
            EXPECT_EQ(outcome.message->text, LoadString(c.message));
        }
        // One flag decides all the checks that follow. Only a read that is Done may move the
        // document: 2345 in the image, a known governor and the current generation. In the other
        // two cases the factory image, no governor and 0 must be left.
        const bool read = c.result == Result::Done;
        EXPECT_EQ(doc_.Governor().has_value(), read);
        EXPECT_EQ(doc_.Image().rpm1(), read ? 2345 : model::FactoryImage().rpm1());
        EXPECT_EQ(governorLink_, read ? LinkGeneration() : 0u);
        EXPECT_TRUE(prompter_.shown.empty()) << "the window shows the outcome, nothing else";
    }
}

// Before a write with changes: the list (Write, Cancel the default), and the
// check box that stops it for the rest of the run once a write went on.
TEST_F(Operations, WriteListsItsChangesFirst) {
    // Each row is an edit or none, the scripted replies and what must follow. The box counts only
    // together with Write: "edited, ticked, Cancel" leaves listAfter true. A Write already chosen
    // at an earlier question skips the list even though two settings differ.
    const struct {
        const char* what;
        bool edit;
        bool chosenAtQuestion;
        std::vector<Answer> answers;
        std::vector<bool> checks;
        bool listed;
        bool written;
        bool listAfter;
    } cases[] = {
        {"edited, Write", true, false, {Answer::Write}, {}, true, true, true},
        {"edited, Cancel", true, false, {Answer::Cancel}, {}, true, false, true},
        {"edited, Esc", true, false, {Answer::Cancel}, {}, true, false, true},
        {"edited, ticked, Write", true, false, {Answer::Write}, {true}, true, true, false},
        {"edited, ticked, Cancel", true, false, {Answer::Cancel}, {true}, true, false, true},
        {"nothing differs", false, false, {}, {}, false, true, true},
        {"Write chosen at a question", true, true, {}, {}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link_.Close();
        govsim_reset();
        ASSERT_NO_THROW(link_.Open());
        // A case that writes expects exactly one copy, so those of earlier cases have to go first.
        QDir(ops::BackupFolder()).removeRecursively();
        doc_ = model::SettingsDocument();
        // The ticked case turns this off in the fixture itself. Without the reset the next case,
        // which expects a list, would get none.
        listWrites_ = true;
        Read();
        // Kept now because a successful write overwrites the governor's memory. Compared with the
        // governor afterwards, the document would show no changes, and there would be nothing to
        // check the list against.
        const SettingsImage before = Governor();
        if (c.edit) {
            doc_.Set(model::Setting::Rpm1, 2600);
            doc_.Set(model::Setting::GovernorGain, 70);
        }
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        prompter_.checks.assign(c.checks.begin(), c.checks.end());

        const ops::Outcome outcome = ops::Write(Session(), c.chosenAtQuestion);

        EXPECT_EQ(outcome.Done(), c.written);
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        // Must be an ASSERT, since the checks below index shown[0].
        ASSERT_EQ(prompter_.shown.size(), c.listed ? 1u : 0u);
        const QString lines = ops::ChangeLines(before, doc_.Image());
        if (c.listed) {
            const auto& list = prompter_.shown[0];
            EXPECT_EQ(list.buttons, Prompter::Buttons::WriteCancel);
            // 0x1234 is the device ID the simulated governor reports, and arg() puts it into the
            // heading in decimal, as 4660. The change lines follow after one line break.
            EXPECT_EQ(list.text,
                      LoadString(IDS_WRITE_CHANGES).arg(0x1234) + QLatin1Char('\n') + lines);
            // Two settings were edited, so the text is the heading, a break, the first line, a
            // break and the second line: 2 breaks in all. A trailing break or a third setting
            // would make it 3.
            EXPECT_EQ(list.text.count(QLatin1Char('\n')), 2) << "one line per setting";
            EXPECT_EQ(list.check, LoadString(IDS_WRITE_CHANGES_SKIP));
        }
        // Read from the simulator's memory, so this shows what reached the governor and not what
        // the document believes it wrote.
        EXPECT_EQ(Governor().rpm1(), c.written ? doc_.Image().rpm1() : before.rpm1());
        EXPECT_EQ(Backups(), c.written ? 1 : 0) << "a cancelled write keeps no copy";
        if (c.written) {
            ASSERT_TRUE(outcome.message);
            EXPECT_EQ(outcome.message->text, LoadString(IDS_WRITE_DONE));
            EXPECT_EQ(outcome.message->details, lines) << "the details name what the list named";
            EXPECT_FALSE(doc_.BehindGovernor());
        } else {
            EXPECT_FALSE(outcome.message);
            // Read() cleared the log, so a count of 0 means that a cancelled write had not sent
            // even a first frame: the list comes before all traffic.
            EXPECT_EQ(govsim_log_count(), 0u) << "nothing went on the line";
        }
        EXPECT_EQ(listWrites_, c.listAfter);
    }
}

TEST_F(Operations, OnceTickedTheListStaysAwayForTheRun) {
    Read();
    doc_.Set(model::Setting::Rpm1, 2600);
    prompter_.answers = {Answer::Write};
    prompter_.checks = {true};
    ASSERT_TRUE(ops::Write(Session(), false).Done());
    // A second real change, from 2600 to 2700. Without it the list would stay away simply because
    // nothing differs, and the tick would not be tested.
    doc_.Set(model::Setting::Rpm1, 2700);
    prompter_.shown.clear();

    EXPECT_TRUE(ops::Write(Session(), false).Done());
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_EQ(Governor().rpm1(), 2700);
}

// After a lost link the governor answering is read out first; another one,
// or none, gets nothing, and the failure is one message that says both.
TEST_F(Operations, WriteAfterALostLinkConfirmsTheGovernor) {
    // The rows differ in who answers after the link was lost. Only the same device ID lets the
    // write go on, even though its settings have changed in the meantime.
    const struct {
        const char* what;
        int otherId;  // 0: the same governor
        bool absent;
        bool written;
    } cases[] = {
        {"the same", 0, false, true},
        {"another", 0x4321, false, false},
        {"none", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link_.Close();
        govsim_reset();
        ASSERT_NO_THROW(link_.Open());
        doc_ = model::SettingsDocument();
        Read();
        doc_.Set(model::Setting::Rpm1, 2600);
        // Tells the document that the governor it read may no longer be the one on the line. The
        // edit made just before has to survive this.
        doc_.LinkChanged();
        // Changed behind the document's back: the document read 2000, the governor now holds 1900.
        // That way the list shows which of the two it was made from, and 1900 left in memory shows
        // that nothing was written.
        SettingsImage there = Governor();
        there.SetRpm1(1900);  // changed on the bench since the read
        if (c.otherId != 0)
            there.SetDeviceId(static_cast<std::uint16_t>(c.otherId));
        SetGovernor(there);
        // The fault is set last, after the read that gives the document its governor. Set earlier,
        // it would make Read() fail.
        if (c.absent)
            govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
        // Assigned anew in each case, which also drops the answer left over from a case that asked
        // nothing.
        prompter_.answers = {Answer::Write};

        const ops::Outcome outcome = ops::Write(Session(), false);

        EXPECT_EQ(outcome.Done(), c.written);
        EXPECT_EQ(Governor().rpm1(), c.written ? 2600 : 1900);
        // When the governor cannot be confirmed the document forgets it but keeps the edited
        // image, so the user can read again without the 2600 being lost at this point.
        EXPECT_EQ(doc_.Governor().has_value(), c.written) << "Write waits for a Read";
        EXPECT_EQ(doc_.Image().rpm1(), 2600) << "the edit stays";
        ASSERT_TRUE(outcome.message);
        if (c.written) {
            ASSERT_EQ(prompter_.shown.size(), 1u);
            EXPECT_TRUE(prompter_.shown[0].text.contains(QStringLiteral("1900")))
                << "listed against the governor as it is";
        } else {
            EXPECT_TRUE(prompter_.shown.empty()) << "nothing asked for a governor not written to";
            EXPECT_EQ(outcome.message->icon, Prompter::Icon::Error);
        }
        // The message names the governor found first and the expected one second: 0x4321 is shown
        // as 17185 and 0x1234 as 4660.
        if (c.otherId != 0) {
            EXPECT_EQ(outcome.message->text,
                      LoadString(IDS_GOVERNOR_REPLACED).arg(0x4321).arg(0x1234));
        }
        // Two texts joined by a line break: why the read failed, and which governor could not be
        // confirmed because of it.
        if (c.absent) {
            EXPECT_EQ(outcome.message->text, LoadString(IDS_READ_ERROR) + QLatin1Char('\n') +
                                                 LoadString(IDS_GOVERNOR_UNCONFIRMED).arg(0x1234));
            EXPECT_FALSE(outcome.message->details.isEmpty()) << "the failure's details";
        }
        prompter_.shown.clear();
    }
}

TEST_F(Operations, WriteStopsAtEveryQuestionBeforeTheLine) {
    // The answers are used in the order in which the questions come: first the value the window
    // cannot show, then the list of changes. A No or Cancel at the first one ends the write before
    // the list is made.
    const struct {
        const char* what;
        std::vector<Answer> answers;  // the unshowable value, the list, the copy
        bool written;
    } cases[] = {
        {"unshowable refused", {Answer::No}, false},
        {"unshowable cancelled", {Answer::Cancel}, false},
        {"unshowable yes, list cancelled", {Answer::Yes, Answer::Cancel}, false},
        {"unshowable yes, list write", {Answer::Yes, Answer::Write}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link_.Close();
        govsim_reset();
        ASSERT_NO_THROW(link_.Open());
        doc_ = model::SettingsDocument();
        Read();
        // The whole image is put in with Replace, as a file's contents would be, instead of
        // setting one value.
        SettingsImage edited = doc_.Image();
        edited.SetRpm1(5000);  // no track bar reaches it
        doc_.Replace(edited);
        prompter_.answers.assign(c.answers.begin(), c.answers.end());

        EXPECT_EQ(ops::Write(Session(), false).Done(), c.written);
        EXPECT_EQ(Governor().rpm1(), c.written ? 5000 : 2000);
        // As many questions as answers: "unshowable refused" must show 1 and "unshowable yes, list
        // write" 2. More would mean a question after the refusal, fewer a question left out.
        EXPECT_EQ(prompter_.shown.size(), c.answers.size());
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        prompter_.shown.clear();
    }
}

// The exit question: what is behind, each answer, and a keeper that fails.
TEST_F(Operations, CloseAsksUntilNothingIsBehind) {
    QTemporaryDir dir;
    const std::filesystem::path file = (dir.path() + QStringLiteral("/heli.edt")).toStdU16String();
    // fromFile and fromGovernor say where the settings came from and thus what can be behind.
    // saveWorks and writeWorks steer the two keepers below. asked holds the button sets in the
    // order they must appear, and saves and writes how often each keeper is called.
    const struct {
        const char* what;
        bool fromFile;
        bool fromGovernor;
        std::vector<Answer> answers;
        bool saveWorks, writeWorks;
        bool closes;
        std::vector<Prompter::Buttons> asked;
        int saves, writes;
    } cases[] = {
        {"nothing behind", false, true, {}, true, true, true, {}, 0, 0},
        {"governor, Discard",
         false,
         true,
         {Answer::Discard},
         true,
         true,
         true,
         {Prompter::Buttons::KeepWrite},
         0,
         0},
        {"governor, Cancel",
         false,
         true,
         {Answer::Cancel},
         true,
         true,
         false,
         {Prompter::Buttons::KeepWrite},
         0,
         0},
        {"governor, Write",
         false,
         true,
         {Answer::Write},
         true,
         true,
         true,
         {Prompter::Buttons::KeepWrite},
         0,
         1},
        {"governor, Write fails",
         false,
         true,
         {Answer::Write},
         true,
         false,
         false,
         {Prompter::Buttons::KeepWrite},
         0,
         1},
        {"file, Save",
         true,
         false,
         {Answer::Save},
         true,
         true,
         true,
         {Prompter::Buttons::KeepSave},
         1,
         0},
        {"file, Save fails",
         true,
         false,
         {Answer::Save},
         false,
         true,
         false,
         {Prompter::Buttons::KeepSave},
         1,
         0},
        {"both, Save then Write",
         true,
         true,
         {Answer::Save, Answer::Write},
         true,
         true,
         true,
         {Prompter::Buttons::KeepSaveWrite, Prompter::Buttons::KeepWrite},
         1,
         1},
        {"both, Save then Cancel",
         true,
         true,
         {Answer::Save, Answer::Cancel},
         true,
         true,
         false,
         {Prompter::Buttons::KeepSaveWrite, Prompter::Buttons::KeepWrite},
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc_ = model::SettingsDocument();
        // The file comes first, because the governor is then said to hold doc_.Image(). In the
        // case with both, file and governor start out equal to the document, and nothing is behind
        // until the edit below.
        if (c.fromFile)
            doc_.OpenedFile(file, model::FactoryImage(), false);
        if (c.fromGovernor)
            doc_.TookFromGovernor("sim", doc_.Image());
        // The edit is what puts the file, the governor or both behind. The one row that expects no
        // question goes without it and must close at once.
        if (!c.asked.empty())
            doc_.Set(model::Setting::Rpm1, 2600);
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        int saves = 0;
        int writes = 0;
        // Counts the call even when it is to fail. On success it must tell the document through
        // SavedFile, because MayClose goes by the document when it looks for what is still behind.
        // On failure the document stays as it is.
        const auto save = [&] {
            ++saves;
            if (c.saveWorks)
                doc_.SavedFile(file);
            return c.saveWorks;
        };
        // The same pattern for the governor. A write that fails returns false, which must keep the
        // window open without a second question, as the single entry in asked shows.
        const auto write = [&] {
            ++writes;
            if (c.writeWorks)
                doc_.WroteToGovernor("sim", doc_.Image());
            return c.writeWorks;
        };

        // Followed through for "both, Save then Write": the first question offers both, Save
        // brings the file up to date, the second offers only Write, and after it nothing is behind
        // and the window may close. With Cancel at the second question the save has happened, but
        // the window stays.
        EXPECT_EQ(ops::MayClose(doc_, asker_, save, write), c.closes);

        std::vector<Prompter::Buttons> asked;
        for (const auto& s : prompter_.shown)
            asked.push_back(s.buttons);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(writes, c.writes);
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        prompter_.shown.clear();
    }
}

// Open and Save As through the document alone: the file is the document's
// only record of where it came from.
TEST_F(Operations, OpenAndSaveAsKeepTheFileInTheDocument) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.edt"));
    const QString shortFile = dir.filePath(QStringLiteral("short.edt"));
    SettingsImage image = model::FactoryImage();
    image.SetRpm1(2222);
    WriteGoodAndShort(good, image, shortFile);
    // savePath is where a plain Save would go. A backup opens like any settings file but leaves no
    // path, while a short file accepted with Yes keeps its own path.
    const struct {
        const char* what;
        QString path;
        bool backup;
        std::vector<Answer> answers;
        bool opened;
        std::optional<QString> savePath;
    } cases[] = {
        {"a settings file", good, false, {}, true, good},
        {"a backup", good, true, {}, true, std::nullopt},
        {"a short file, Cancel", shortFile, false, {Answer::Cancel}, false, std::nullopt},
        {"a short file, Yes", shortFile, false, {Answer::Yes}, true, shortFile},
        {"missing", dir.filePath(QStringLiteral("none.edt")), false, {}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc_ = model::SettingsDocument();
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        // The script holds no answer for the good and the missing file, so a question about either
        // would turn up in unexpectedQuestions.
        EXPECT_EQ(ops::Open(Session(), c.path, c.backup).Done(), c.opened);
        EXPECT_EQ(ops::SavePath(doc_), c.savePath);
        if (c.opened && c.path == good) {
            EXPECT_EQ(doc_.Image().rpm1(), 2222);
        }
        if (!c.opened) {
            EXPECT_EQ(doc_.Image(), model::FactoryImage()) << "the document stays as it was";
        }
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        prompter_.shown.clear();
    }

    // Save As: a name already there is asked about; a reserved one is refused
    // before anything is looked up (on Windows the name is a device).
    const struct {
        const char* what;
        QString name;
        std::vector<Answer> answers;
        bool saved;
        int error;  // 0: none
    } saves[] = {
        {"new name", QStringLiteral("new.edt"), {}, true, 0},
        {"existing, No", QStringLiteral("good.edt"), {Answer::No}, false, 0},
        {"existing, Yes", QStringLiteral("good.edt"), {Answer::Yes}, true, 0},
        {"reserved", QStringLiteral("CON.edt"), {}, false, IDS_NAME_NOT_ON_WINDOWS},
    };
    // Gives an empty array for a file that cannot be opened, so a name that does not exist yet
    // needs no special case.
    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.what);
        doc_ = model::SettingsDocument();
        // Makes the document modified and different from good.edt, which holds 2222, so a file
        // that was overwritten can be told from one left alone.
        doc_.Set(model::Setting::Rpm1, 3100);
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        const QString path = dir.filePath(c.name);
        // The reserved name is not opened by the test either, for the reason given above: on
        // Windows that would reach a device.
        const QByteArray before = c.error != 0 ? QByteArray() : contents(path);

        const ops::Outcome outcome = ops::SaveAs(doc_, asker_, {true, path, c.name});

        EXPECT_EQ(outcome.Done(), c.saved);
        // The path becomes the document's only when the save went through. After a refusal or an
        // error the fresh document still has none.
        EXPECT_EQ(ops::SavePath(doc_), c.saved ? std::optional<QString>(path) : std::nullopt);
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        prompter_.shown.clear();
        if (c.error != 0) {
            ASSERT_TRUE(outcome.message);
            EXPECT_EQ(outcome.message->text, LoadString(c.error).arg(c.name));
            // Leaves before the contents are compared, since that would open the reserved name.
            continue;
        }
        if (c.saved) {
            // A settings file is the bare image, kSize bytes with nothing before or after it, so
            // the whole contents can be compared at once.
            EXPECT_EQ(contents(path), QByteArray(reinterpret_cast<const char*>(doc_.Image().data()),
                                                 SettingsImage::kSize));
            EXPECT_FALSE(doc_.Modified());
        } else {
            EXPECT_EQ(contents(path), before) << "the file is untouched";
        }
    }
}

}  // namespace

// Compare and Changes gather what is set side by side, or say why not: the
// file as Open reads it, the governor only once it is known.
TEST_F(Operations, CompareGathersTheDocumentTheFileAndTheKnownGovernor) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.edt"));
    const QString shortFile = dir.filePath(QStringLiteral("short.edt"));
    // Every source gets its own RPM 1: the file 2222, the governor 2444 and the window 2555. A
    // column filled from the wrong place therefore shows at once.
    SettingsImage onFile = model::FactoryImage();
    onFile.SetRpm1(2222);
    onFile.SetRpm2(2333);
    WriteGoodAndShort(good, onFile, shortFile);
    // Set once before the loop. No case resets the simulator or writes to it, so 2444 still holds
    // for the Changes part at the end.
    SettingsImage held = Governor();
    held.SetRpm1(2444);
    SetGovernor(held);

    const struct {
        const char* what;
        std::optional<QString> path;  // none: the dialog cancelled
        std::vector<Answer> answers;
        bool governorKnown;
        Result result;
        int message;  // 0: none
    } cases[] = {
        {"a settings file", good, {}, false, Result::Done, 0},
        {"a settings file, governor read", good, {}, true, Result::Done, 0},
        {"a foreign file, Yes", shortFile, {Answer::Yes}, true, Result::Done, 0},
        {"a foreign file, Cancel", shortFile, {Answer::Cancel}, true, Result::Cancelled, 0},
        {"a foreign file, No", shortFile, {Answer::No}, false, Result::Cancelled, 0},
        {"missing",
         dir.filePath(QStringLiteral("none.edt")),
         {},
         true,
         Result::Failed,
         IDS_FILE_READ_ERROR},
        {"a folder", dir.path(), {}, false, Result::Failed, IDS_FILE_READ_ERROR},
        {"no file chosen", std::nullopt, {}, true, Result::Cancelled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc_ = model::SettingsDocument();
        // Must come before the edit, because a read replaces the document's image and 2555 would
        // be lost.
        if (c.governorKnown)
            Read();
        doc_.Set(model::Setting::Rpm1, 2555);
        const SettingsImage before = doc_.Image();
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        // The script gets one file to hand out, or none at all when the dialog is to be cancelled.
        // Leftovers would be handed to the wrong case.
        prompter_.files.clear();
        if (c.path)
            prompter_.files.push_back({true, *c.path, QFileInfo(*c.path).fileName()});

        const ops::Comparison compared = ops::CompareWithFile(doc_, asker_);

        EXPECT_EQ(compared.outcome.result, c.result);
        ASSERT_EQ(compared.outcome.message.has_value(), c.message != 0);
        if (c.message != 0) {
            EXPECT_EQ(compared.outcome.message->text, LoadString(c.message));
            EXPECT_EQ(compared.outcome.message->icon, Prompter::Icon::Error);
        }
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        EXPECT_EQ(prompter_.shown.size(), c.answers.size())
            << "only the foreign file is asked about";
        EXPECT_EQ(doc_.Image(), before) << "comparing changes nothing";
        prompter_.shown.clear();
        if (c.result != Result::Done) {
            EXPECT_TRUE(compared.columns.empty());
            continue;
        }
        const QString name = QFileInfo(*c.path).fileName();
        EXPECT_EQ(compared.title, LoadString(IDS_COMPARE_TITLE).arg(name));
        EXPECT_EQ(compared.sameText, LoadString(IDS_COMPARE_NONE));
        // The window and the file are there in each finished comparison. The governor adds a third
        // column only when it has been read.
        ASSERT_EQ(compared.columns.size(), c.governorKnown ? 3u : 2u);
        EXPECT_EQ(compared.columns[0].header, LoadString(IDS_COMPARE_COLUMN_WINDOW));
        EXPECT_EQ(compared.columns[0].image, before);
        EXPECT_EQ(compared.columns[1].header, name);
        if (*c.path == good) {
            // Source() is the side from which settings can be taken, here the file and not the
            // window. In Changes below it is the governor.
            EXPECT_EQ(compared.Source().rpm1(), onFile.rpm1());
            EXPECT_EQ(compared.Source().rpm2(), onFile.rpm2());
        } else {
            EXPECT_NE(compared.Source(), before) << "the short file's bytes over the document's";
        }
        if (c.governorKnown) {
            EXPECT_EQ(compared.columns[2].header, LoadString(IDS_COMPARE_COLUMN_GOVERNOR));
            EXPECT_EQ(compared.columns[2].image.rpm1(), 2444);
        }
    }

    // Changes: nothing until the governor is known, then the document beside it.
    doc_ = model::SettingsDocument();
    // With no governor known there is neither a result nor a message: the outcome is not Done, and
    // the caller has nothing to show.
    const ops::Comparison unknown = ops::Changes(doc_);
    EXPECT_FALSE(unknown.outcome.Done());
    EXPECT_FALSE(unknown.outcome.message);
    EXPECT_TRUE(unknown.columns.empty());
    Read();
    doc_.Set(model::Setting::Rpm1, 2555);
    const ops::Comparison changes = ops::Changes(doc_);
    ASSERT_TRUE(changes.outcome.Done());
    EXPECT_EQ(changes.title, LoadString(IDS_CHANGES_TITLE));
    EXPECT_EQ(changes.sameText, LoadString(IDS_CHANGES_NONE));
    ASSERT_EQ(changes.columns.size(), 2u);
    EXPECT_EQ(changes.columns[0].image.rpm1(), 2555);
    EXPECT_EQ(changes.columns[1].header, LoadString(IDS_COMPARE_COLUMN_GOVERNOR));
    EXPECT_EQ(changes.Source().rpm1(), 2444);
}

// What is taken from a comparison's source reaches the document as one
// undoable step: the chosen settings alone, or every byte.
TEST_F(Operations, TakeFromAComparisonIsOneUndoableEdit) {
    SettingsImage held = Governor();
    held.SetRpm1(2444);
    held.SetRpm2(2666);
    SetGovernor(held);
    // Both rounds start from the same state, since Take changes only the document and the next
    // Read() brings 2444 and 2666 again.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "chosen");
        doc_ = model::SettingsDocument();
        Read();
        doc_.Set(model::Setting::Rpm1, 2555);
        doc_.Set(model::Setting::Rpm2, 2777);
        const SettingsImage before = doc_.Image();
        const ops::Comparison changes = ops::Changes(doc_);
        ASSERT_TRUE(changes.outcome.Done());

        // RPM 1 is chosen in both rounds. With all false only it is taken, giving 2444 beside the
        // edited 2777. With all true the choice does not limit anything, and RPM 2 becomes 2666 as
        // well.
        ops::Take(doc_, changes, all, {model::Setting::Rpm1});

        EXPECT_EQ(doc_.Image().rpm1(), 2444);
        EXPECT_EQ(doc_.Image().rpm2(), all ? 2666 : 2777);
        if (all) {
            // Both ends are included. Bytes outside this range are not compared, so the test makes
            // no promise about them.
            for (std::size_t i = SettingsImage::kSettingsFirst; i <= SettingsImage::kSettingsLast;
                 ++i)
                EXPECT_EQ(doc_.Image()[i], doc_.Governor()->image[i]) << "byte " << i;
        }
        // A single Undo must bring back both values at once, 2555 and 2777. The edits made before
        // the take are steps of their own and stay.
        ASSERT_TRUE(doc_.Undo());
        EXPECT_EQ(doc_.Image(), before);
    }
}

// The Set button's decisions, from the servo slider's positions: the neutral
// band is raw 4192..5536 (slider 688..1360), and the second point must lie on
// the other side of it from the first.
TEST(LimitSet, TakesPointsOutsideTheBandOnOppositeSides) {
    using Kind = ops::LimitSetDecision::Kind;
    // step 0 judges the first point and step 1 the second against the first. A refusal fills
    // message and leaves status 0; the other two kinds do the reverse. Both edges belong to the
    // band: 688 and 1360 are refused, 687 and 1361 are accepted.
    const struct {
        const char* what;
        int step;
        int slider1;
        int slider2;  // -1: where the capture starts it
        Kind kind;
        int message;
        int status;
    } cases[] = {
        {"first, high", 0, 1700, -1, Kind::NextPoint, 0, IDS_SET_LIMIT_POINT2},
        {"first, low", 0, 300, -1, Kind::NextPoint, 0, IDS_SET_LIMIT_POINT2},
        {"first, just below the band", 0, 687, -1, Kind::NextPoint, 0, IDS_SET_LIMIT_POINT2},
        {"first, the band's lower edge", 0, 688, -1, Kind::Refused, IDS_OUT_OF_RANGE, 0},
        {"first, centre", 0, 1024, -1, Kind::Refused, IDS_OUT_OF_RANGE, 0},
        {"first, the band's upper edge", 0, 1360, -1, Kind::Refused, IDS_OUT_OF_RANGE, 0},
        {"first, just above the band", 0, 1361, -1, Kind::NextPoint, 0, IDS_SET_LIMIT_POINT2},
        {"high then low", 1, 1700, 300, Kind::Taken, 0, IDS_PRESS_WRITE},
        {"low then high", 1, 300, 1700, Kind::Taken, 0, IDS_PRESS_WRITE},
        {"edges, opposite", 1, 1361, 687, Kind::Taken, 0, IDS_PRESS_WRITE},
        {"second in the band", 1, 1700, 1024, Kind::Refused, IDS_OUT_OF_RANGE, 0},
        {"second at the band's edge", 1, 300, 688, Kind::Refused, IDS_OUT_OF_RANGE, 0},
        {"both high", 1, 1700, 1800, Kind::Refused, IDS_SAME_DIRECTION, 0},
        {"both low", 1, 300, 100, Kind::Refused, IDS_SAME_DIRECTION, 0},
        {"the same point", 1, 1700, 1700, Kind::Refused, IDS_SAME_DIRECTION, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table holds slider positions, but the decision works on raw values. The two edge
        // pairs given above lie on raw = 2816 + 2 * slider: 2816 + 1376 = 4192 and 2816 + 2720 =
        // 5536.
        const std::uint16_t point1 = ops::LimitRawOf(c.slider1);
        const std::uint16_t point2 =
            c.slider2 < 0 ? ops::kLimitEntryPoint2 : ops::LimitRawOf(c.slider2);

        const ops::LimitSetDecision decision = ops::DecideLimitSet(c.step, point1, point2);

        EXPECT_EQ(decision.kind, c.kind);
        EXPECT_EQ(decision.message, c.message);
        EXPECT_EQ(decision.status, c.status);
        // Only a finished pair is stored, in the order it was taken and not sorted by size: for
        // "low then high" first is the low point.
        ASSERT_EQ(decision.store.has_value(), c.kind == Kind::Taken);
        if (decision.store) {
            EXPECT_EQ(decision.store->first, point1);
            EXPECT_EQ(decision.store->second, point2);
        }
    }
}
