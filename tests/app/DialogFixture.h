#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "app/CorvanDlg.h"
#include "govsim.h"
#include "link/Link.h"
#include "link/SerialPort.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"
#include "support/SimLine.h"

// How the window reaches the simulated governor: through the D2XX library, or
// through a serial port (the simulator on a pseudo-terminal, given as --port).
enum class LinkKind { D2xx, Serial };

inline std::string LinkName(const ::testing::TestParamInfo<LinkKind>& info) {
    return info.param == LinkKind::D2xx ? "D2xx" : "Serial";
}

// The simulator's pseudo-terminal, where there is one.
inline std::string OpenSimulatedPort() {
#if defined(_WIN32)
    ADD_FAILURE() << "no serial port on this system";
    return std::string();
#else
    char path[128] = {};
    EXPECT_EQ(govsim_pty_open(path, sizeof path), 0);
    return path;
#endif
}

inline void CloseSimulatedPort() {
#if !defined(_WIN32)
    govsim_pty_close();
#endif
}

// The links a suite runs over; Windows has the D2XX library only.
#if defined(_WIN32)
#define TAVRIN_EACH_LINK ::testing::Values(LinkKind::D2xx)
#else
#define TAVRIN_EACH_LINK ::testing::Values(LinkKind::D2xx, LinkKind::Serial)
#endif

// The real main window, initialised against the simulated governor, shown and
// active so that keys and shortcuts reach it. A suite that also derives from
// ::testing::WithParamInterface<LinkKind> runs over the link it is given.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto* p = dynamic_cast<const ::testing::WithParamInterface<LinkKind>*>(this)) link_ = p->GetParam();
        SimLineIsSerial() = Serial();
        RecordedSleeps::settle() = Serial();
        OpenWindow();
    }
    void TearDown() override {
        dlg_.reset();
        if (Serial()) {
            g_serialPort.Close();
            CloseSimulatedPort();
            UseLink(g_adapter);
        }
        SimLineIsSerial() = false;
        RecordedSleeps::settle() = false;
    }

    bool Serial() const { return link_ == LinkKind::Serial; }

    // The adapter stops taking what the program writes: the D2XX library
    // refuses every write from now on; a serial port hangs up.
    void BreakLink() {
        if (Serial()) {
            CloseSimulatedPort();
        } else {
            govsim_set_fault(GOVSIM_FAULT_WRITE_FAILS, 1);
        }
    }

    // A fresh governor and a fresh window, the previous one closed first.
    void OpenWindow() {
        dlg_.reset();
        prompter_.shown.clear();
        govsim_reset();
        dlg_ = std::make_unique<CorvanDlg>();
        // The list of changes before a write is a question of its own, tested
        // where a suite turns it back on; elsewhere the user has ticked it away.
        dlg_->m_listWrites = false;
        if (Serial()) dlg_->m_port = QString::fromStdString(OpenSimulatedPort());
        dlg_->OnInitDialog();
        ASSERT_TRUE(prompter_.shown.empty()) << "start-up showed a message";
        dlg_->show();
        dlg_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg_.get()));
        govsim_clear_log();
        RecordedSleeps::waits().clear();
    }

    CorvanDlg& dlg() { return *dlg_; }
    // The settings the window holds: its document's.
    const SettingsImage& work() { return dlg_->m_doc.Image(); }
    QString Text(int id) {
        if (auto* label = dlg_->Item<QLabel>(id)) return label->text();  // the status line
        return dlg_->Item<QLineEdit>(id)->text();
    }
    QSlider* Slider(int id) { return dlg_->Item<QSlider>(id); }
    QAbstractButton* Button(int id) { return dlg_->Item<QAbstractButton>(id); }
    QComboBox* Combo(int id) { return dlg_->Item<QComboBox>(id); }

    // A move of the user's: the slider's position changes as a drag would change it.
    void Move(int id, int position) { Slider(id)->setSliderPosition(position); }
    // Near the left edge: a radio button takes clicks on its indicator and text only.
    void Click(int id) {
        QAbstractButton* b = Button(id);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dlg_.get(), static_cast<Qt::Key>(key), modifiers);
    }

    // Lets the window's events run until `done` holds, or gives up after
    // kPatience: a bound for a machine busy with other work, not a measure.
    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QTest::qWait(5);
        return done();
    }

    // The settings replaced by `image` (as a take from elsewhere), shown.
    void Show(const SettingsImage& image) { dlg_->ApplyEdit(dlg_->m_doc.Replace(image)); }

    static SettingsImage Defaults() {
        SettingsImage image;
        image.ReplaceBlock(kFactoryDefaults);
        return image;
    }

    LinkKind link_ = LinkKind::D2xx;
    RecordedSleeps sleeps_;
    ScriptedPrompter prompter_;
    std::unique_ptr<CorvanDlg> dlg_;
};
