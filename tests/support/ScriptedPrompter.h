#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Prompter.h"

// Answers message boxes and file dialogs from a script and records what was
// shown. Installed for its lifetime.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        Icon icon;
        Buttons buttons;
        QString details;
        QString check = {};  // the check box's text; empty: none
    };

    ScriptedPrompter() { previous_ = SetPrompter(this); }
    ~ScriptedPrompter() override { SetPrompter(previous_); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    Answer MessageBox(QWidget*, const QString& text, Icon icon, Buttons buttons, const QString& details) override {
        shown.push_back({text, icon, buttons, details});
        if (onMessage) onMessage(text);
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) {
            unexpectedQuestions.push_back(text);
            return Answer::No;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    // Answered from `answers`; the check box is set from `checks` when it
    // holds one, else left as it was.
    Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                               const QString& check, bool& checked) override {
        const Answer a = MessageBox(owner, text, icon, buttons, QString());
        shown.back().check = check;
        if (!checks.empty()) {
            checked = checks.front();
            checks.pop_front();
        }
        return a;
    }

    FileChoice OpenFile(QWidget*, const FileDialog& dialog) override { return NextFile(dialog); }
    FileChoice SaveFile(QWidget*, const FileDialog& dialog) override { return NextFile(dialog); }

    std::vector<QString> Texts() const {
        std::vector<QString> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;           // for Yes/No questions, in order
    std::deque<bool> checks;              // what the user leaves in check boxes, in order
    std::deque<FileChoice> files;         // for file dialogs, in order
    std::vector<FileDialog> fileDialogs;  // how each file dialog was set up
    std::vector<QString> unexpectedQuestions;
    std::function<void(const QString&)> onMessage;  // sees the window as the box opens

private:
    FileChoice NextFile(const FileDialog& dialog) {
        fileDialogs.push_back(dialog);
        if (files.empty()) return {};
        FileChoice c = files.front();
        files.pop_front();
        return c;
    }

    Prompter* previous_;
};
