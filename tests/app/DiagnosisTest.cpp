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

class DiagnosisDuringRead : public DialogFixture {};

TEST_F(DiagnosisDuringRead, FailingCallIsNamedBesideItsMessage) {
    const struct {
        const char* name;
        int fault;
        int message;
        const char* call;
    } cases[] = {
        {"purge", GOVSIM_FAULT_PURGE_FAILS, IDS_ADAPTER_FAULT, "FT_Purge"},
        {"read", GOVSIM_FAULT_READ_FAILS, IDS_READ_ERROR, "FT_Read"},
        {"write", GOVSIM_FAULT_WRITE_FAILS, IDS_READ_ERROR, "FT_Write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        govsim_set_fault(c.fault, 1);
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(c.message)});
        EXPECT_TRUE(prompter_.shown[0].details.contains(QLatin1String(c.call)));
        EXPECT_TRUE(prompter_.shown[0].details.contains(QLatin1String("FT_IO_ERROR (4)")));
    }
}

}  // namespace
