#pragma once

#include "app/CorvanDlg.h"
#include "link/Link.h"
#include "ops/Operations.h"

// The window as the operations see it: its link, its prompter, its words.
class WindowSide : public ops::Line, public ops::Texts {
public:
    explicit WindowSide(CorvanDlg& dlg) : m_dlg(dlg), m_asker(&dlg) {}
    bool Connect() override { return m_dlg.ConnectAdapter(); }
    VT355& Frames() override { return m_dlg.m_governor; }
    ComDevice& Device() override { return TheLink(); }
    std::string AdapterKey() const override { return m_dlg.m_connected.Key(); }
    void Claim() override {
        if (m_dlg.m_limitInput != 0) {
            m_dlg.StopLimitInput();
        } else if (m_dlg.m_limitModeOn && m_dlg.m_doc.Governor() &&
                   !m_dlg.m_doc.Governor()->linkChanged && LinkGeneration() == m_dlg.m_governorLink) {
            // A capture that ended on a lost link left the governor in limit
            // mode: it would take the first page for the frame that ends it.
            // Only the governor confirmed on this link gets the frame; a write
            // confirms it first, a read on another link reads it.
            m_dlg.m_governor.SendLimitMode(false);
            m_dlg.m_limitModeOn = false;
        }
    }
    void Lost() override { m_dlg.LoseAdapter(); }
    QString UnshowableLines(const std::vector<model::Unshowable>& values) const override {
        return m_dlg.UnshowableLines(values);
    }
    QString UnownedLines(const std::vector<std::size_t>& offsets) const override {
        return m_dlg.UnownedLines(offsets);
    }
    QString Differences(const SettingsImage& sent, const SettingsImage& back) const override {
        return m_dlg.SettingDifferences(sent, back);
    }
    ops::Session Session() {
        return {m_dlg.m_doc, *this, m_asker, *this, m_dlg.m_governorLink, m_dlg.m_listWrites};
    }

private:
    CorvanDlg& m_dlg;
    ops::PrompterAsker m_asker;
};
