#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/SettingsDocument.h"
#include "platform/Prompter.h"

class ComDevice;
class QWidget;
class VT355;

// The operations on the settings document and the line: read, write, open,
// save and the questions before edits are lost. They take the document, the
// line and an asker for their questions, and return what the window is to
// show; no widget is involved, so that tests drive them directly.
namespace ops {

// A message box for the window to show once it shows the document again.
struct Message {
    QString text;
    Prompter::Icon icon = Prompter::Icon::None;
    QString details;
};

struct Outcome {
    enum class Result { Done, Cancelled, Failed };
    Result result = Result::Cancelled;
    std::optional<Message> message;  // what to say about it; none: nothing
    bool Done() const { return result == Result::Done; }
};

// Puts an operation's questions to the user.
class Asker {
public:
    virtual ~Asker() = default;
    virtual Prompter::Answer Ask(const QString& text, Prompter::Icon icon,
                                 Prompter::Buttons buttons = Prompter::Buttons::Ok,
                                 const QString& details = QString()) = 0;
    // With a check box of `check` below the text; `checked` is its state
    // before and after.
    virtual Prompter::Answer AskWithCheck(const QString& text, Prompter::Icon icon,
                                          Prompter::Buttons buttons, const QString& check,
                                          bool& checked) = 0;
    virtual Prompter::FileChoice OpenFile(const Prompter::FileDialog& dialog) = 0;
    virtual Prompter::FileChoice SaveFile(const Prompter::FileDialog& dialog) = 0;
};

// The prompter in force, its boxes owned by `owner` (may be null).
class PrompterAsker : public Asker {
public:
    explicit PrompterAsker(QWidget* owner) : m_owner(owner) {}
    Prompter::Answer Ask(const QString& text, Prompter::Icon icon, Prompter::Buttons buttons,
                         const QString& details) override;
    Prompter::Answer AskWithCheck(const QString& text, Prompter::Icon icon,
                                  Prompter::Buttons buttons, const QString& check,
                                  bool& checked) override;
    Prompter::FileChoice OpenFile(const Prompter::FileDialog& dialog) override;
    Prompter::FileChoice SaveFile(const Prompter::FileDialog& dialog) override;

private:
    QWidget* m_owner;
};

// The line as the operations take it; the window holds the link itself.
class Line {
public:
    virtual ~Line() = default;
    // Opens the link unless it is open; false, the failure shown, when
    // nothing is reachable.
    virtual bool Connect() = 0;
    virtual VT355& Frames() = 0;
    virtual ComDevice& Device() = 0;
    // The adapter the link is open through (AdapterInfo::Key()).
    virtual std::string AdapterKey() const = 0;
    // Before a read or write takes the line: a capture running stops (a
    // failure arrives as a link exception).
    virtual void Claim() = 0;
    // After a hang-up: the link is closed and the next operation opens it again.
    virtual void Lost() = 0;
};

// The window's words for what the operations report.
class Texts {
public:
    virtual ~Texts() = default;
    // One line per value: its setting, the value and the range the window can set.
    virtual QString UnshowableLines(const std::vector<model::Unshowable>& values) const = 0;
    // One line per byte that holds bits no control shows.
    virtual QString UnownedLines(const std::vector<std::size_t>& offsets) const = 0;
    // What the window would show differently for `back` than for `sent`.
    virtual QString Differences(const SettingsImage& sent, const SettingsImage& back) const = 0;
};

struct Session {
    model::SettingsDocument& doc;
    Line& line;
    Asker& asker;
    const Texts& texts;
    unsigned long&
        governorLink;  // LinkGeneration() when the governor was last read, confirmed or written
    // A write with changes lists them first; false once the user said not
    // to until Tavrin closes.
    bool& listWrites;
};

// Runs `operation` on the line and turns a link failure into its message;
// `ioError` is the message for a read or write failure. A hang-up tells the
// line before the message shows.
std::optional<Message> OnLine(Line& line, int ioError, const std::function<void()>& operation);

// The governor's settings into the document; the link is opened first.
Outcome Read(const Session& s);

// After the link was lost or changed since the governor was last known: the
// governor answering is read out and must be the one read. Failed (nothing
// to be written, the governor forgotten until a read) when another or none
// answers.
Outcome ConfirmGovernor(const Session& s);

// The values a write would put on the governor that no control can set:
// true when there are none or the user says to write them all the same.
bool ConfirmUnshowables(const Session& s);

// One line per setting that differs: "ガバナーゲイン 40 % → 45 %".
QString ChangeLines(const SettingsImage& from, const SettingsImage& to);

// The settings a write would change on the governor as confirmed, listed
// with Write and Cancel (the default) unless there are none or the user
// chose not to be asked until Tavrin closes.
bool ConfirmChanges(const Session& s);

// A copy of the governor as it is (the document's governor image) in
// `folder`; false when it could not be made and the user chose not to write.
bool BackUpGovernor(const model::SettingsDocument& doc, const QString& folder, Asker& asker);
// Where the copies go: "Tavrin/backups" in the per-user data folder.
QString BackupFolder();
// A file in the backups folder: a copy that opens as a backup and that Save
// As never writes over.
bool InBackupFolder(const QString& path);

// Write, with every question before it; the link is opened first.
// `chosenAtQuestion`: the user chose Write at a question, so the changes are
// not listed again.
Outcome Write(const Session& s, bool chosenAtQuestion);

// Before settings kept nowhere are replaced: Save (or Write), Discard or
// Cancel. True when the replacing may go on; `save` and `write` keep the
// settings and say whether they did.
bool MayReplace(const model::SettingsDocument& doc, Asker& asker, bool canWrite,
                const std::function<bool()>& save, const std::function<bool()>& write);

// When the window closes: whatever is behind (the file, the governor) is
// asked about until nothing is or the user discards it. True when the window
// may close.
bool MayClose(const model::SettingsDocument& doc, Asker& asker, const std::function<bool()>& save,
              const std::function<bool()>& write);

// --- settings files ---

// The open and save dialogs' set-up for settings files, opening where Open
// starts, in the language shown now.
Prompter::FileDialog SettingsFileDialog();
// Reads a settings file's bytes over `image` (the load rule), asking before
// a file of another size is taken: Done, Cancelled when the user declined
// it, Failed with the message to show; `image` as it was unless Done.
Outcome LoadSettingsFile(const QString& path, SettingsImage& image, Asker& asker);

// LoadSettingsFile with its failure told through `asker`: true when taken.
bool ReadSettingsFileInto(const QString& path, SettingsImage& image, Asker& asker);
// Opens a settings file into the document: as the current file, or as a
// copy (a backup) that Save does not write over. Done with a warning when
// values no control can set came with it.
Outcome Open(const Session& s, const QString& path, bool backup);
// Writes the document to `path`, which becomes its file.
Outcome SaveTo(model::SettingsDocument& doc, const QString& path);
// The file Save writes, if any: the document's own (not a backup's).
std::optional<QString> SavePath(const model::SettingsDocument& doc);
// Save As after the dialog: a name Windows refuses, or one already there,
// is asked about; the name is kept for the next Save even when saving fails.
Outcome SaveAs(model::SettingsDocument& doc, Asker& asker, const Prompter::FileChoice& choice);

}  // namespace ops
