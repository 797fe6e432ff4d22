// Why the adapter is not reachable: messages 119 and 120 keep their text and
// carry in their details what the D2XX calls returned.
#include <QAction>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "app/DialogFixture.h"
#include "app/Language.h"
#include "link/CTX8.h"
#include "link/LinkChoice.h"
#include "ops/LinkDiagnosis.h"
#include "platform/SystemText.h"

namespace {

struct Expected {
    const char* name;
    int fault;
    int arg;
    std::vector<const char*> details;  // each must be in the details
    bool held = false;                 // another program has the device open
};

// "Found but cannot be opened", with its remedy, only where the device is
// there but held; a device that is not found says so.
TEST(Diagnosis, StartUpNamesTheStepThatFailed) {
    const QString notFound = LoadString(IDS_DIAG_NO_DEVICE).section(QLatin1Char('('), 0, 0);
    const QString refused = LoadString(IDS_DIAG_OPEN_REFUSED).section(QLatin1Char('('), 0, 0);
    const Expected cases[] = {
        {"no device", GOVSIM_FAULT_NO_DEVICE, 1, {"FT_ListDevices", "FT_DEVICE_NOT_FOUND (2)"}},
        {"gone when opened", GOVSIM_FAULT_OPEN_STEP, 2, {"FT_Open", "FT_DEVICE_NOT_FOUND (2)"}},
        {"held by another program", 0, 0, {"FT_Open", "FT_DEVICE_NOT_OPENED (3)"}, true},
        {"baud rate", GOVSIM_FAULT_OPEN_STEP, 3, {"FT_SetBaudRate", "FT_IO_ERROR (4)"}},
        {"time-outs", GOVSIM_FAULT_OPEN_STEP, 4, {"FT_SetTimeouts", "FT_IO_ERROR (4)"}},
        {"line format", GOVSIM_FAULT_OPEN_STEP, 5, {"FT_SetDataCharacteristics", "FT_IO_ERROR (4)"}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        g_adapter.Close();
        govsim_reset();
        govsim_set_fault(c.fault, c.arg);
        CTX8 holder;
        if (c.held) {
            ASSERT_TRUE(holder.m_driver.Load());
            ASSERT_NO_THROW(holder.Open());
        }
        ScriptedPrompter prompter;
        RecordedSleeps sleeps;
        CorvanDlg dlg;
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
        ASSERT_EQ(prompter.Texts(), std::vector<QString>{LoadString(IDS_NO_ADAPTER)});
        for (const char* text : c.details) {
            EXPECT_TRUE(prompter.shown[0].details.contains(QLatin1String(text))) << prompter.shown[0].details.toStdString();
        }
        const QString& details = prompter.shown[0].details;
        const bool hinted = details.contains(LoadString(IDS_DIAG_OPEN_HINT_POSIX)) ||
                            details.contains(LoadString(IDS_DIAG_OPEN_HINT_WINDOWS));
        EXPECT_EQ(hinted, c.held) << "the remedy for a device held elsewhere";
        EXPECT_EQ(details.contains(refused), c.held);
        EXPECT_EQ(details.contains(notFound), std::string(c.name) == "no device" || std::string(c.name) == "gone when opened");
    }
    g_adapter.Close();
    govsim_reset();
}

// A library found but not loadable is not "not found": the loader's words.
TEST(Diagnosis, LibraryFoundButNotLoadedIsNotCalledMissing) {
    LinkCause missing{LinkCause::Kind::LibraryMissing};
    LinkCause unloadable{LinkCause::Kind::LibraryUnloadable};
    unloadable.detail = "/opt/x/libftd2xx.so: wrong ELF class: ELFCLASS32";
    const QString library = QLatin1String(D2xxLibraryFileName());
    EXPECT_TRUE(LinkCauseDetails(missing).startsWith(LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library)));
    EXPECT_EQ(LinkCauseDetails(unloadable),
              LoadString(IDS_DIAG_LIBRARY_UNLOADABLE).arg(library, QString::fromStdString(unloadable.detail)));
    EXPECT_FALSE(LinkCauseDetails(unloadable).contains(LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library)));
}

// The system's error texts come in the window's language, not the system's:
// a Japanese system with an English window, and the other way round.
TEST(Diagnosis, SystemErrorTextsFollowTheWindowsLanguage) {
#if defined(_WIN32)
    const int denied = 5;  // ERROR_ACCESS_DENIED
    // The system's own English words ("Access is denied.", Wine's "Access denied.").
    const QString english = QString::fromStdString(platform::SystemErrorText(denied, platform::TextLanguage::English));
    ASSERT_FALSE(english.isEmpty());
    const char* japaneseSystem = nullptr;  // the user's language, not the C library's
#else
    const int denied = EACCES;
    const QString english = QStringLiteral("Permission denied");
    const char* japaneseSystem = "ja_JP.UTF-8";
    const QByteArray language = qgetenv("LANGUAGE");
    qunsetenv("LANGUAGE");
#endif
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (japaneseSystem != nullptr) {
        ASSERT_NE(std::setlocale(LC_ALL, japaneseSystem), nullptr) << "scripts/setup makes it";
    }
    const LinkCause cause{LinkCause::Kind::PortStepRefused, "TCSETS2", FT_OK, denied, "/dev/ttyUSB0"};
    ApplyLanguage(Language::English);
    const QString inEnglish = LinkCauseDetails(cause);
    ApplyLanguage(Language::Japanese);
    const QString inJapanese = LinkCauseDetails(cause);
    std::setlocale(LC_ALL, previous.c_str());
#if !defined(_WIN32)
    if (!language.isNull()) qputenv("LANGUAGE", language);
#endif
    EXPECT_TRUE(inEnglish.contains(english)) << inEnglish.toStdString();
    EXPECT_FALSE(inJapanese.contains(english)) << inJapanese.toStdString();
    // Kana or kanji in the system's part of the Japanese details.
    const QString systemPart = inJapanese.section(QLatin1String("TCSETS2: "), 1);
    EXPECT_TRUE(std::any_of(systemPart.begin(), systemPart.end(), [](QChar c) { return c.unicode() >= 0x3040; }))
        << inJapanese.toStdString();
}

// The remedy for a port the user may not open is a command that works: the
// group when the node refused, the folders when one of them did (no group known).
TEST(Diagnosis, DeniedPortHintIsACommandThatWorks) {
    LinkCause node{LinkCause::Kind::PortDenied, "open", FT_OK, EACCES, "/dev/ttyUSB0", "dialout"};
    LinkCause folder{LinkCause::Kind::PortDenied, "stat", FT_OK, EACCES, "/home/u/private/ttyV0"};
    const QString byNode = LinkCauseDetails(node);
    const QString byFolder = LinkCauseDetails(folder);
    EXPECT_TRUE(byNode.contains(QLatin1String("sudo usermod -aG dialout $USER"))) << byNode.toStdString();
    EXPECT_FALSE(byFolder.contains(QLatin1String("usermod"))) << byFolder.toStdString();
    EXPECT_FALSE(byFolder.contains(QLatin1String("  "))) << "no empty group: " << byFolder.toStdString();
    EXPECT_TRUE(byFolder.contains(QLatin1String("namei -l /home/u/private/ttyV0"))) << byFolder.toStdString();
}

// The details of each way the link fails after it was open, and of a port
// that is held or refused: what happened, in words, and what to do.
TEST(Diagnosis, FailuresAfterTheOpenSayWhatHappened) {
    const auto cause = [](LinkCause::Kind kind, auto&& fill) {
        LinkCause c;
        c.kind = kind;
        fill(c);
        return c;
    };
    const struct {
        const char* name;
        LinkCause cause;
        std::vector<QString> contains;
        std::vector<QString> lacks;
    } cases[] = {
        {"D2XX unplugged",
         cause(LinkCause::Kind::Unplugged, [](LinkCause& c) { c.call = "FT_Read"; c.status = FT_IO_ERROR; }),
         {LoadString(IDS_DIAG_UNPLUGGED), QStringLiteral("FT_IO_ERROR (4)"), LoadString(IDS_DIAG_RECONNECT_HINT)},
         {QStringLiteral("FT_Read")}},
        {"serial port hung up",
         cause(LinkCause::Kind::Unplugged, [](LinkCause& c) { c.call = "read"; c.error = EIO; c.port = "/dev/ttyUSB0"; }),
         {LoadString(IDS_DIAG_UNPLUGGED_PORT).arg(QStringLiteral("/dev/ttyUSB0")),
          LoadString(IDS_DIAG_SYSTEM_SAYS).arg(QString::fromStdString(platform::SystemErrorText(EIO)))},
         {QStringLiteral("read"), QStringLiteral("POLLHUP")}},
        {"nothing came back", cause(LinkCause::Kind::NoAnswer, [](LinkCause& c) { c.seen = LinkCause::Seen::Nothing; }),
         {LoadString(IDS_DIAG_SEEN_NOTHING), LoadString(IDS_DIAG_NO_ANSWER_CHECK)}, {}},
        {"echo only", cause(LinkCause::Kind::NoAnswer, [](LinkCause& c) { c.seen = LinkCause::Seen::EchoOnly; }),
         {LoadString(IDS_DIAG_SEEN_ECHO), LoadString(IDS_DIAG_NO_ANSWER_CHECK)}, {}},
        {"bad frame", cause(LinkCause::Kind::NoAnswer, [](LinkCause& c) { c.seen = LinkCause::Seen::BadFrame; }),
         {LoadString(IDS_DIAG_SEEN_BAD_FRAME), LoadString(IDS_DIAG_NO_ANSWER_CHECK)}, {}},
        {"busy, holder known",
         cause(LinkCause::Kind::PortBusy, [](LinkCause& c) { c.port = "/dev/ttyUSB0"; c.holder = "octoprint (pid 812)"; }),
         {LoadString(IDS_DIAG_PORT_BUSY_BY).arg(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("octoprint (pid 812)"))}, {}},
        {"line flag refused",
         cause(LinkCause::Kind::LineRefused, [](LinkCause& c) { c.port = "/dev/ttyUSB0"; c.call = "CMSPAR"; }),
         {LoadString(IDS_DIAG_LINE_REFUSED).arg(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("CMSPAR"))}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString details = LinkCauseDetails(c.cause);
        for (const QString& text : c.contains) EXPECT_TRUE(details.contains(text)) << details.toStdString();
        for (const QString& text : c.lacks) EXPECT_FALSE(details.contains(text)) << details.toStdString();
    }
}

// On a system with its own serial driver a missing D2XX library is a remark
// after what the serial ports said; where no other way exists it is the cause.
TEST(Diagnosis, MissingLibraryIsARemarkWhenTheSerialPortsWereTried) {
    LinkChoice choice;
    choice.d2xxTried = true;
    choice.libraryMissing = true;
    choice.d2xx.kind = LinkCause::Kind::LibraryMissing;
    const QString library = QLatin1String(D2xxLibraryFileName());
    const QString missing = LoadString(IDS_DIAG_LIBRARY_MISSING).arg(library);
    const QString remark = LoadString(IDS_DIAG_LIBRARY_REMARK).arg(library);
    EXPECT_TRUE(LinkChoiceDetails(choice).startsWith(missing)) << "no other way: the library is the cause";

    choice.portsSearched = true;
    EXPECT_EQ(LinkChoiceDetails(choice), LoadString(IDS_DIAG_NO_FTDI_PORT_ALONE) + QStringLiteral("\n\n") + remark);
    LinkCause busy;
    busy.kind = LinkCause::Kind::PortBusy;
    busy.port = "/dev/ttyUSB0";
    busy.holder = "minicom (pid 77)";
    choice.ports = {busy};
    const QString details = LinkChoiceDetails(choice);
    EXPECT_TRUE(details.startsWith(LoadString(IDS_DIAG_FTDI_PORTS_TRIED_ALONE))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("minicom (pid 77)")));
    EXPECT_TRUE(details.endsWith(remark));
    EXPECT_FALSE(details.contains(missing));
}

class DiagnosisDuringRead : public DialogFixture {};

// The driver's I/O error after the open is the adapter going away: said so
// beside the operation's usual message, with the driver's status.
TEST_F(DiagnosisDuringRead, AdapterGoingAwayIsSaidBesideItsMessage) {
    const struct {
        const char* name;
        int fault;
        int message;
    } cases[] = {
        {"purge", GOVSIM_FAULT_PURGE_FAILS, IDS_ADAPTER_FAULT},
        {"read", GOVSIM_FAULT_READ_FAILS, IDS_READ_ERROR},
        {"write", GOVSIM_FAULT_WRITE_FAILS, IDS_READ_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        govsim_set_fault(c.fault, 1);
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(c.message)});
        EXPECT_TRUE(prompter_.shown[0].details.contains(LoadString(IDS_DIAG_UNPLUGGED)));
        EXPECT_TRUE(prompter_.shown[0].details.contains(QLatin1String("FT_IO_ERROR (4)")));
    }
}

// An unpowered governor: the read error says only the echo came, and what to check.
TEST_F(DiagnosisDuringRead, SilentGovernorSaysWhatWasSeenAndWhatToCheck) {
    OpenWindow();
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    Click(IDC_READ);
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_ERROR)});
    EXPECT_TRUE(prompter_.shown[0].details.contains(LoadString(IDS_DIAG_SEEN_ECHO)));
    EXPECT_TRUE(prompter_.shown[0].details.contains(LoadString(IDS_DIAG_NO_ANSWER_CHECK)));
}

}  // namespace
