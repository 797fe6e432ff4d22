#pragma once

#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "link/Adapters.h"
#include "link/LinkChoice.h"
#include "platform/Prompter.h"
#include "protocol/VT355.h"
#include "model/SettingsDocument.h"
#include "settings/SettingsImage.h"

class QAction;
class QFileSystemWatcher;
class QMenu;
class QTimer;
class QMenuBar;
class QButtonGroup;
class QScreen;
class QScrollArea;
class DialogTemplate;
class QSlider;
class QPushButton;
class QLineEdit;
class QComboBox;
namespace Ui {
class CorvanDlg;
}
namespace ops {
struct Outcome;
struct Comparison;
}

// The main window: one modal dialog that is the whole user interface, the
// view of one settings document (m_doc). Its controls show the document and
// change it through its commands, nothing else; every operation takes the
// settings from the document. Member functions live with the subsystem they
// belong to: the shell here in app/, the binding in settings/, the
// operations in ops/.
class CorvanDlg : public QDialog {
    Q_OBJECT

public:
    CorvanDlg();
    ~CorvanDlg() override;

    // Initialises the window and runs it modally; returns at once when the
    // start-up connection failed. A start file (m_startFile) is opened as
    // File > Open opens it, once the window runs.
    int DoModal();

    // The widget of a control number (resource.h), or null.
    template <typename T = QWidget>
    T* Item(int id) const {
        return findChild<T*>(QStringLiteral("c%1").arg(id));
    }
    QAction* MenuCommand(int id) const;

    // --- shell ---
    bool OnInitDialog();
    // The start-up connection: without an adapter the user retries,
    // continues without it, or ends the program.
    void OpenAdapter();
    void EnableWriteControls(bool enable);
    void OnOK();
    void OnCancel();
    void OnExit();
    void OnAbout();
    void OnCommand(int id);
    // Help > Language: the system's language, Japanese or English; kept for
    // the next start, and the window switches at once.
    void OnLanguage(int id);
    // Every text of the window again, in the language now installed.
    void Retranslate();

    // --- settings binding ---
    // The controls, the marks of values no control can set, and the title
    // from the document; a value being typed stays.
    void ShowDocument();
    // After a command on the document: shows it.
    void ApplyEdit(const model::Edit& edit);
    // The control that shows `setting` (a radio group's first button, a
    // track bar's value box); its value as that control shows it.
    static int ControlOf(model::Setting setting);
    // The radio groups, each its buttons in the order of the setting's values.
    static const std::vector<std::vector<int>>& RadioGroups();
    QString ValueText(model::Setting setting, int value) const;
    // One line per value: its setting's label, the value and the range the
    // window can set, in the window's language.
    QString UnshowableLines(const std::vector<model::Unshowable>& values) const;
    // One line per settings byte with bits no control shows: its number and value.
    QString UnownedLines(const std::vector<std::size_t>& offsets) const;
    // What the window would show differently for `back` than for `sent`: a
    // header, then one line per setting (its label, both values as shown)
    // and per byte that no control shows.
    QString SettingDifferences(const SettingsImage& sent, const SettingsImage& back);
    // The label the window shows for a control.
    QString ControlLabel(int id) const;
    // The widget the controls are on (it scrolls on a screen too small).
    QWidget* Page() const;
    // Lays the window out at the largest scale that fits its screen.
    void FitToScreen();
    // Screen readers' names: each control without a text of its own by its
    // label, a value box and a track bar with its unit as description.
    void NameControls();
    // The value the window shows for `slider` at `position` ("8.00" for the
    // gear ratio's 800), and the unit it is shown in (empty: none).
    QString SliderText(const QSlider* slider, int position) const;
    QString SliderUnit(const QSlider* slider) const;
    void SetupSliders();
    void UpdateLimitLabels();
    static int ServoRawToDisplay(int raw);
    // The user's edits: each a command on the document.
    void OnSliderMoved(QSlider* slider);
    void OnComboChosen(QComboBox* combo);
    void OnRadioClicked(int firstButton, int index);
    void OnResponsePreset(int response, int gain);
    void OnInitialize();
    // Before settings kept nowhere are replaced (Read, Open, Open Backup,
    // Initialize, a preset over an edited gain): Save (or Write), Discard or
    // Cancel. True when the replacing may go on.
    bool AskBeforeReplacing();
    // --- undo: the document's steps; never the governor or a file ---
    void OnUndo();
    void OnRedo();
    // Edit > Undo and Redo named for their step; off when there is none and
    // during limit input.
    void UpdateUndoCommands();
    // What a step did, as the menu names it ("ガバナーゲイン 45 %").
    QString StepName(const model::Edit& edit) const;
    // A drag one step; while a value is being typed, the keys of undo are
    // its box's own.
    void SetupUndo();
    // The status member holds string `stringId` (0: empty); the next
    // exchange shows it.
    void SetStatus(int stringId);

    // --- typed values ---
    // The value boxes beside the track bars take typed numbers; track bars
    // and combo boxes take the wheel only with the focus. Called once by
    // SetupSliders.
    void SetupEditing();
    // Each value box's tooltip: its range, in the window's language.
    void RetranslateValueBoxes();
    // Takes what the user typed into `box` as its track bar takes a move.
    // True when taken or nothing was typed; a value outside the range is
    // refused with the range shown, the typed text kept or (`restoreRefused`)
    // replaced by the value shown before.
    bool CommitValueBox(QLineEdit* box, bool restoreRefused);
    // The box shows its member again; what was typed is dropped.
    void RestoreValueBox(QLineEdit* box);
    // Commits a value typed but not yet committed, if there is one.
    bool CommitPendingValue(bool restoreRefused);
    // The file's name and the modified mark in the title.
    void UpdateTitle();
    // The modified mark: the settings differ from their file (without one,
    // from the governor; new, from the factory settings).
    bool SettingsModified() const { return m_doc.Modified(); }
    // A governor was read (or written) and not found replaced since.
    bool GovernorKnown() const { return m_doc.Governor().has_value(); }

    // --- the adapter link: held while it works, lost on a hang-up, found again ---
    enum class LinkState { NotConnected, Connected, Unplugged, Found };
    // Opens the link by the start-up order (--port, the chosen adapter, D2XX,
    // FTDI serial ports) unless it is open; shows the failure and returns
    // false when nothing is reachable.
    bool ConnectAdapter();
    // After a hang-up: the link is closed, and the next operation opens it again.
    void LoseAdapter();
    // Connection > Adapter: the adapters there are, the one in use checked.
    void FillAdapterMenu();
    // Connects to the adapter of `key` (AdapterInfo::Key()) and keeps the choice.
    void OnAdapterChosen(const QString& key);
    // Connection > Adapter > Connection check: the findings, with Copy.
    void OnConnectionCheck();
    // The watch's tick: an adapter plugged in while none is connected, or the
    // connected one gone.
    void WatchAdapter();
    // What the status box shows while no operation has something to say.
    QString AdapterStateText() const;
    // The system asked the program to end (SIGTERM, SIGHUP, SIGINT): nothing
    // is asked, the S.BUS output stops, the adapter is given back as found,
    // any open question takes its Esc answer, and the window closes.
    void EndBySignal();

    // --- operations ---
    void OnRead();
    // True when the governor holds what was sent. `chosenAtQuestion`: Write
    // was the user's answer to a question, so its changes are not listed again.
    bool OnWrite(bool chosenAtQuestion = false);
    void OnFileOpen();
    // True when the settings reached the file.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Opens a settings file into the document: as the current file, or as a
    // copy (a backup) that Save does not write over. Values no control can
    // set are listed in a warning. False when nothing changed.
    bool OpenInto(const QString& path, bool backup);
    // Keeps a copy of the governor as it is (the document's governor image)
    // before a write; false when it could not and the user chose not to write.
    bool BackUpGovernor();
    // After the link was lost or changed since the last read: the governor
    // answering is read out and must be the one read. False (nothing to be
    // written) when it is another or none answers: the user is told to Read.
    bool ConfirmGovernor();
    // Where the copies go: "Tavrin/backups" in the per-user data folder
    // (~/.local/share, %APPDATA%).
    static QString BackupFolder();
    // Where earlier versions put them: below the framework's key name.
    static QString OldBackupFolder();
    // Moves the copies in `from` into `to`, a name already taken getting a
    // number, and removes the emptied old folders; returns how many moved. A
    // copy that cannot be moved is copied (the original stays where it is);
    // one that cannot be copied either stays and is named in `left`.
    static int MoveBackups(const QString& from, const QString& to, QStringList* left = nullptr);
    // The file Save writes: the document's own, not a backup; empty: none
    // (Save asks for one).
    QString FilePath() const;
    // File > Open a copy: the open dialog in the backups folder.
    void OnOpenBackup();
    // File > Open after the file dialog: loads, remembers and shows the file.
    void OpenSettingsFile(const QString& path);
    bool SaveSettingsFile(const QString& path);
    // File > Compare: this window's values beside a file's (and the governor's
    // as last read this session).
    void OnCompare();
    // Connection > Changes: what a write would change on the governor as last read.
    void OnChanges();
    // A comparison's dialog, or its message; settings taken from it come in
    // as one edit.
    void ShowComparison(const ops::Comparison& comparison);
    // The open and save dialogs' set-up for settings files, opening where
    // Open starts.
    static Prompter::FileDialog SettingsFileDialog();
    // The settings the window shows: the document's.
    const SettingsImage& ShownImage() const { return m_doc.Image(); }
    // The settings sheet: printed, exported to PDF or text, or copied as text.
    void OnPrint();
    void OnExportSheet();
    void OnCopySettings();
    // File > Print disabled, saying why, where this build cannot print.
    void UpdatePrintCommand();
    void OnLimitInput();
    void OnLimitSet();
    // Leaves limit input; a failure to switch the governor's limit mode off
    // arrives as a link exception once limit input is off.
    void StopLimitInput();
    // Runs first when the window closes; false keeps the window open (the
    // write that was to keep the changes failed).
    bool CheckUnwrittenData();

    model::SettingsDocument m_doc;
    unsigned long m_governorLink = 0;  // LinkGeneration() when the governor was last read, confirmed or written
    VT355 m_governor;  // the line's frames; its images are what went and came over it
    // A write with changes lists them first, until the user says not to for this run.
    bool m_listWrites = true;
    QString m_caption;  // the title without a file: the program and its version
    unsigned m_timerPeriod = 0;
    std::uint32_t m_sbusTimerId = 0;
    std::uint16_t m_limitPoint1Raw = 0;
    std::uint16_t m_limitPoint2Raw = 0;
    int m_limitStep = 0;

    // What the window shows beside the settings.
    int m_servoPositionDisplay = 0;
    int m_throttleChannel = 2;  // the S.BUS channel the capture moves
    QString m_statusText;
    int m_statusId = 0;  // the string m_statusText shows, so that it follows the language
    int m_limitInput = 0;
    // Limit mode was switched on and no frame ending it has gone out since.
    bool m_limitModeOn = false;

    // Control objects that other parts enable and disable.
    QSlider* m_servoSlider = nullptr;
    QPushButton* m_setButton = nullptr;
    QPushButton* m_limitInputCheck = nullptr;
    QPushButton* m_writeButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

public:
    // One message box owned by this window: a string-table entry, or a text.
    // `details` go into the box's "show details" area.
    Prompter::Answer ShowMessage(int stringId, Prompter::Icon icon,
                                 Prompter::Buttons buttons = Prompter::Buttons::Ok,
                                 const QString& details = QString());
    Prompter::Answer ShowText(const QString& text, Prompter::Icon icon,
                              Prompter::Buttons buttons = Prompter::Buttons::Ok,
                              const QString& details = QString());

private:
    // An operation's closing message, if it has one.
    void ShowOutcome(const ops::Outcome& outcome);
    // StopLimitInput, with a link failure reported as message 120; false then.
    bool StopLimitInputReporting();
    // Kills the S.BUS timer; no frame goes out afterwards.
    void StopSbusOutput();
    // Limit input off: slider and Set button disabled, slider back in the centre.
    void ReleaseServoSlider();
    // After a refused Set press: stops limit input unless it already ended.
    void StopRefusedLimitInput();
    // Leaves limit input after a link failure and reports it once (message
    // 120 with `cause`); after a hang-up nothing more is sent.
    void AbandonLimitInput(const LinkCause& cause);
    // Ends limit input when the timer could not send a frame; posted to the
    // window by the timer's thread when a write fails.
    void CheckSbusOutput();
    static void PostSbusCheck(void* dialog);

signals:
    // Emitted on the timer's thread; queued to CheckSbusOutput on the window's.
    void SbusWriteFailed();

private:
    void BuildMenu();
    void RetranslateMenu();
    // The version number into the title and the version line.
    void ApplyVersion();
    void RetranslateSystemMenu();
    void ConnectControls();
    // Each radio group one Tab stop, its selected button; the arrows select
    // within it.
    void SetupRadioGroups();
    void UpdateTabStop(QButtonGroup* group);
    void AddSystemMenuItem();

    // --- fit to the screen ---
    void BuildPage();
    QFont FontAt(int dpi) const;
    // The client area, menu included, with the layout of `dpi`.
    QSize ClientSizeAt(int dpi) const;
    void LayOutAt(int dpi);
    QMargins FrameMargins() const;
    // The menu bar and the scrolling page over a client area of `client`.
    void PlaceScroll(const QSize& client);
    // A window too large for its screen can be resized and maximised.
    void SetResizable(bool resizable);
    void QueueFit();
    void WatchScreen(QScreen* screen);

    std::unique_ptr<Ui::CorvanDlg> m_ui;
    QMenuBar* m_menuBar = nullptr;
    std::vector<std::pair<QAction*, const char*>> m_menuTexts;  // each action's source text
    bool m_ended = false;  // the dialog ended before its loop started
    std::unique_ptr<DialogTemplate> m_template;
    QScrollArea* m_scroll = nullptr;
    QObject* m_layoutStyle = nullptr;  // the controls' style, indicators scaled with the layout
    bool m_resizable = false;          // too large for the screen: resizable, the page scrolls
    int m_layoutDpi = 0;   // the DPI the page is laid out for
    int m_naturalDpi = 0;  // the screen's own when it was
    bool m_fitQueued = false;
    bool m_fitting = false;
    QSize m_fittedSize;   // the size the last fit gave the window
    QSize m_imposedSize;  // the last other size the window system gave it
    bool m_watchingScreens = false;
    std::vector<QMetaObject::Connection> m_screenWatch;

public:
    QString m_startFile;  // given on the command line; empty when none
    QString m_port;       // the serial port of --port; empty: the D2XX adapter, or an FTDI serial port
    std::filesystem::path m_root = "/";  // where sysfs, /proc and /dev are read for the adapters
    LinkState m_linkState = LinkState::NotConnected;
    AdapterInfo m_connected;  // what the link was opened through

private:
    // ConnectAdapter without the message: what was tried stays in m_lastChoice.
    bool ConnectAdapterQuietly();
    // Shows the status string, or the adapter's state when there is none.
    void ShowStatus();
    void SetLinkState(LinkState state);
    LinkChoice m_lastChoice;
    LinkState m_absentState = LinkState::NotConnected;  // what Found falls back to
    QMenu* m_adapterMenu = nullptr;
    QTimer* m_adapterWatch = nullptr;  // runs from the start-up connection on
    // The watch's look while nothing is connected: any D2XX device, or an
    // FTDI serial port (looked for again when /dev changed).
    bool AdapterPluggedIn();
    QFileSystemWatcher* m_devWatch = nullptr;
    int m_serialRescans = 1;
    bool m_serialPresent = false;
    // A port another program held at the last walk: walked again every tick,
    // for the holder to be seen letting go.
    bool m_serialHeld = false;
    // The walk runs beside the window's thread: it reads every process's
    // open files, which takes longer than a frame on a busy machine.
    std::future<std::vector<AdapterInfo>> m_serialScan;
};
