// The main window's shell: construction, start-up, menu, keys and closing.
#include "app/CorvanDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCoreApplication>
#include <QLocale>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "app/Accessibility.h"
#include "app/CAboutDlg.h"
#include "app/Language.h"
#include "app/Version.h"
#include "app/DialogUnits.h"
#include "link/Link.h"
#include "platform/PeriodicTimer.h"
#include "platform/TimerResolution.h"
#include "protocol/Sbus.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui_CorvanDlg.h"

namespace {

// Menu 4. A null popup starts a new popup named by the text; a zero id with no
// text is a separator.
struct MenuEntry {
    const char* popup;
    const char* text;
    int id;
    QKeyCombination key;
};

const MenuEntry kMenu[] = {
    {QT_TRANSLATE_NOOP("CorvanDlg", "ファイル(&F)"), nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "初期化(&I)..."), ID_FILE_INITIALIZE, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "開く(&O)...\tCtrl+O"), ID_FILE_OPEN, Qt::CTRL | Qt::Key_O},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "バックアップを開く(&B)..."), ID_FILE_OPEN_BACKUP, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "保存(&S)\tCtrl+S"), ID_FILE_SAVE, Qt::CTRL | Qt::Key_S},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "名前をつけて保存(&A)..."), ID_FILE_SAVE_AS, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "比較(&M)…"), ID_FILE_COMPARE, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "印刷(&P)…\tCtrl+P"), ID_FILE_PRINT, Qt::CTRL | Qt::Key_P},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "設定シートを書き出す(&E)…"), ID_FILE_EXPORT_SHEET, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "設定をテキストでコピー(&T)"), ID_FILE_COPY_SETTINGS, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "終了(&X)\tAlt+F4"), ID_APP_EXIT, {}},
    {QT_TRANSLATE_NOOP("CorvanDlg", "編集(&E)"), nullptr, 0, {}},
    // Named for their step by UpdateUndoCommands.
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "元に戻す(&U)"), ID_EDIT_UNDO, Qt::CTRL | Qt::Key_Z},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "やり直し(&R)"), ID_EDIT_REDO, Qt::CTRL | Qt::Key_Y},
    {QT_TRANSLATE_NOOP("CorvanDlg", "接続(&C)"), nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "読み込み(&R)\tCtrl+R"), ID_CONNECT_READ, Qt::CTRL | Qt::Key_R},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "書き込み(&W)\tCtrl+W"), ID_CONNECT_WRITE, Qt::CTRL | Qt::Key_W},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "変更点(&G)…"), ID_CONNECT_CHANGES, {}},
    {nullptr, nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "アダプター(&A)"), ID_CONNECT_ADAPTER, {}},
    {QT_TRANSLATE_NOOP("CorvanDlg", "ヘルプ(&H)"), nullptr, 0, {}},
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "バージョン情報(&A)"), ID_APP_ABOUT, {}},
};

// Help > Language. Its title and the languages' own names read the same in
// either language, so that a user who cannot read the window finds them.
const MenuEntry kLanguageMenu[] = {
    {nullptr, QT_TRANSLATE_NOOP("CorvanDlg", "システムの既定(&S)"), ID_LANGUAGE_SYSTEM, {}},
    {nullptr, "日本語(&J)", ID_LANGUAGE_JAPANESE, {}},
    {nullptr, "English(&E)", ID_LANGUAGE_ENGLISH, {}},
};
const char kLanguageMenuTitle[] = "Language / 言語(&L)";

QString Translated(const char* source) { return QCoreApplication::translate("CorvanDlg", source); }

// A menu text as the resource has it, "開く(&O)...\tCtrl+O": the item's text,
// then the key the menu shows for it.
QString ItemText(const QString& text) { return text.left(text.indexOf(QLatin1Char('\t'))); }
QString ItemKey(const QString& text) {
    const auto tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab + 1);
}

}  // namespace

// Resources of a static library are registered by hand, at global scope.
static void RegisterResources() { Q_INIT_RESOURCE(tavrin); }

CorvanDlg::CorvanDlg() : QDialog(nullptr), m_governor(&TheLink()), m_ui(new Ui::CorvanDlg) {
    RegisterResources();
    InstallAccessibility();  // before any control is asked for its interface
    m_ui->setupUi(this);
    ApplyVersion();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    BuildPage();
    BuildMenu();
    FitToScreen();
    m_servoSlider = Item<QSlider>(IDC_SERVO_SLIDER);
    m_setButton = Item<QPushButton>(IDC_LIMIT_SET);
    m_limitInputCheck = Item<QPushButton>(IDC_LIMIT_INPUT);
    m_writeButton = Item<QPushButton>(IDC_WRITE);
    m_timerPeriod = platform::RequestTimerResolution();
    connect(this, &CorvanDlg::SbusWriteFailed, this, &CorvanDlg::CheckSbusOutput, Qt::QueuedConnection);
    ConnectControls();
    SetupRadioGroups();
}

CorvanDlg::~CorvanDlg() {
    delete findChild<QObject*>(QStringLiteral("editingEvents"), Qt::FindDirectChildrenOnly);
    // The exit check stops a running capture; this only makes sure no timer
    // outlives the window that started it.
    platform::ThePeriodicTimer().Kill(m_sbusTimerId);
    SetSbusFailureHandler(nullptr, nullptr);  // it names this window
    platform::ReleaseTimerResolution(m_timerPeriod);
}

void CorvanDlg::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    const auto addItem = [this](QMenu* popup, const MenuEntry& entry) {
        QAction* action = popup->addAction(QString());
        action->setObjectName(QStringLiteral("m%1").arg(entry.id));
        // The key goes with the action, not into its text: the menu shows it
        // beside the text, and a screen reader names the item by the text alone.
        if (entry.key.key() != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(entry.key));
        } else if (const QString key = ItemKey(QString::fromUtf8(entry.text)); !key.isEmpty()) {
            // The window system's own key (Alt+F4 closes the window): shown, and
            // taken by the item only while its menu has the focus.
            action->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_menuTexts.emplace_back(action, entry.text);
        return action;
    };
    QMenu* popup = nullptr;
    for (const MenuEntry& entry : kMenu) {
        if (entry.popup != nullptr) {
            popup = m_menuBar->addMenu(QString());
            m_menuTexts.emplace_back(popup->menuAction(), entry.popup);
        } else if (entry.text == nullptr) {
            popup->addSeparator();
        } else if (entry.id == ID_CONNECT_ADAPTER) {
            // Filled as it opens: the adapters plugged in just then.
            m_adapterMenu = popup->addMenu(QString());
            m_adapterMenu->menuAction()->setObjectName(QStringLiteral("m%1").arg(entry.id));
            m_menuTexts.emplace_back(m_adapterMenu->menuAction(), entry.text);
            connect(m_adapterMenu, &QMenu::aboutToShow, this, &CorvanDlg::FillAdapterMenu);
        } else {
            addItem(popup, entry);
        }
    }
    popup->addSeparator();
    QMenu* languages = popup->addMenu(QString::fromUtf8(kLanguageMenuTitle));
    auto* choices = new QActionGroup(languages);
    for (const MenuEntry& entry : kLanguageMenu) {
        QAction* action = addItem(languages, entry);
        action->setCheckable(true);
        choices->addAction(action);
    }
    RetranslateMenu();
    SetupUndo();
}

void CorvanDlg::RetranslateMenu() {
    for (const auto& [action, source] : m_menuTexts) action->setText(ItemText(Translated(source)));
    const std::optional<Language> stored = StoredLanguage();
    MenuCommand(ID_LANGUAGE_SYSTEM)->setChecked(!stored);
    MenuCommand(ID_LANGUAGE_JAPANESE)->setChecked(stored == Language::Japanese);
    MenuCommand(ID_LANGUAGE_ENGLISH)->setChecked(stored == Language::English);
    UpdatePrintCommand();
    UpdateUndoCommands();
}

void CorvanDlg::ApplyVersion() {
    m_caption = windowTitle().arg(QStringLiteral(TAVRIN_VERSION));
    UpdateTitle();
    m_ui->label_53->setText(m_ui->label_53->text().arg(QStringLiteral(TAVRIN_VERSION)));
}

void CorvanDlg::Retranslate() {
    m_ui->retranslateUi(this);  // the form's texts; positions stay, and so does the version
    RetranslateMenu();
    RetranslateSystemMenu();
    ShowStatus();
    // Only the texts change: a value being typed stays as it is.
    ShowDocument();
    RetranslateValueBoxes();
    NameControls();
}

void CorvanDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

void CorvanDlg::OnLanguage(int id) {
    std::optional<Language> choice;
    if (id == ID_LANGUAGE_JAPANESE) choice = Language::Japanese;
    if (id == ID_LANGUAGE_ENGLISH) choice = Language::English;
    StoreLanguage(choice);
    ApplyLanguage(ChooseLanguage(QLocale::system().uiLanguages(), choice));
    RetranslateMenu();  // the checks, also when the language stays
}

void CorvanDlg::SetStatus(int stringId) {
    m_statusId = stringId;
    ShowStatus();
}

QAction* CorvanDlg::MenuCommand(int id) const {
    return findChild<QAction*>(QStringLiteral("m%1").arg(id));
}

int CorvanDlg::DoModal() {
    m_ended = false;
    OnInitDialog();
    if (m_ended) {
        return result();  // the start-up connection failed: no window, no loop
    }
    if (!m_startFile.isEmpty()) {
        QTimer::singleShot(0, this, [this] { OpenSettingsFile(m_startFile); });
    }
    return exec();
}

bool CorvanDlg::OnInitDialog() {
    ShowDocument();  // the factory settings until a read or an open

    AddSystemMenuItem();
    setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));
    SetupSliders();
    EnableWriteControls(GovernorKnown());
    OpenAdapter();
    m_servoSlider->setEnabled(false);
    m_setButton->setEnabled(false);
    UpdateLimitLabels();
    NameControls();  // the limit boxes' labels are there now
    return true;
}

void CorvanDlg::EnableWriteControls(bool enable) {
    m_writeButton->setEnabled(enable);
    m_limitInputCheck->setEnabled(enable);
    // A disabled action's shortcut does nothing either: no Ctrl+W before a read.
    MenuCommand(ID_CONNECT_WRITE)->setEnabled(enable);
    // Changes compares with the governor as read: nothing to show before.
    MenuCommand(ID_CONNECT_CHANGES)->setEnabled(enable);
}

void CorvanDlg::OnCommand(int id) {
    // A value typed but not yet committed counts first; one out of range
    // stops the command. The language and the about box leave it as it is,
    // and the exit check takes it itself.
    const bool keepsTyping = id == ID_APP_ABOUT || id == ID_APP_EXIT || id == ID_LANGUAGE_SYSTEM ||
                             id == ID_LANGUAGE_JAPANESE || id == ID_LANGUAGE_ENGLISH;
    if (!keepsTyping && !CommitPendingValue(false)) return;
    switch (id) {
        case ID_APP_EXIT: OnExit(); break;
        case ID_APP_ABOUT: OnAbout(); break;
        case ID_FILE_INITIALIZE: OnInitialize(); break;
        case IDC_READ:
        case ID_CONNECT_READ: OnRead(); break;
        case IDC_WRITE:
        case ID_CONNECT_WRITE: OnWrite(); break;
        case ID_FILE_OPEN: OnFileOpen(); break;
        case ID_FILE_OPEN_BACKUP: OnOpenBackup(); break;
        case ID_FILE_SAVE: OnFileSave(); break;
        case ID_FILE_SAVE_AS: OnFileSaveAs(); break;
        case ID_EDIT_UNDO: OnUndo(); break;
        case ID_EDIT_REDO: OnRedo(); break;
        case ID_FILE_COMPARE: OnCompare(); break;
        case ID_CONNECT_CHANGES: OnChanges(); break;
        case ID_FILE_PRINT: OnPrint(); break;
        case ID_FILE_EXPORT_SHEET: OnExportSheet(); break;
        case ID_FILE_COPY_SETTINGS: OnCopySettings(); break;
        case IDC_LIMIT_INPUT: OnLimitInput(); break;
        case IDC_LIMIT_SET: OnLimitSet(); break;
        case ID_LANGUAGE_SYSTEM:
        case ID_LANGUAGE_JAPANESE:
        case ID_LANGUAGE_ENGLISH: OnLanguage(id); break;
        default: break;
    }
}

void CorvanDlg::OnOK() {
    if (!CheckUnwrittenData()) {
        return;
    }
    m_ended = true;
    QDialog::done(QDialog::Accepted);
}

void CorvanDlg::OnCancel() {
    if (!CheckUnwrittenData()) {
        return;
    }
    m_ended = true;
    QDialog::done(QDialog::Rejected);
}

void CorvanDlg::OnExit() { OnOK(); }

void CorvanDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Esc, the close box and Alt+F4 all end here.
void CorvanDlg::reject() { OnCancel(); }

void CorvanDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The dialog has no default button: Enter clicks a focused push
        // button, and anywhere else it is OK.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && !button->isCheckable()) {
            button->click();
        } else {
            OnOK();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CorvanDlg::SetupRadioGroups() {
    for (QButtonGroup* group : findChildren<QButtonGroup*>()) {
        connect(group, &QButtonGroup::buttonToggled, this, [this, group] { UpdateTabStop(group); });
        for (QAbstractButton* button : group->buttons()) button->installEventFilter(this);
        UpdateTabStop(group);
    }
}

void CorvanDlg::UpdateTabStop(QButtonGroup* group) {
    // As in a Windows dialog: Tab reaches a group on its selected button only.
    const QList<QAbstractButton*> buttons = group->buttons();
    const QAbstractButton* stop = group->checkedButton() != nullptr ? group->checkedButton() : buttons.value(0);
    for (QAbstractButton* button : buttons) button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool CorvanDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* radio = qobject_cast<QRadioButton*>(watched);
    QButtonGroup* group = radio != nullptr ? radio->group() : nullptr;
    if (group == nullptr) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) UpdateTabStop(group);  // a press that did not select
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QDialog::eventFilter(watched, event);
    }
    // The arrows go round the group, selecting as they go.
    const QList<QAbstractButton*> buttons = group->buttons();
    const auto count = buttons.size();
    for (qsizetype i = 1; i < count; ++i) {
        QAbstractButton* next = buttons[((buttons.indexOf(radio) + step * i) % count + count) % count];
        if (!next->isEnabled() || !next->isVisibleTo(this)) continue;
        next->setFocus(Qt::OtherFocusReason);
        next->click();
        break;
    }
    return true;
}

Prompter::Answer CorvanDlg::ShowMessage(int stringId, Prompter::Icon icon, Prompter::Buttons buttons,
                                        const QString& details) {
    return ShowText(LoadString(stringId), icon, buttons, details);
}

Prompter::Answer CorvanDlg::ShowText(const QString& text, Prompter::Icon icon, Prompter::Buttons buttons,
                                     const QString& details) {
    return ThePrompter().MessageBox(this, text, icon, buttons, details);
}

// The message map: which control events reach which handler.
void CorvanDlg::ConnectControls() {
    for (QSlider* slider : findChildren<QSlider*>()) {
        // Only the user's moves: positions the document sets are set with
        // signals blocked.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { OnSliderMoved(slider); });
    }
    // Every channel box: a choice is the document's at once, by click, key or wheel.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        connect(combo, &QComboBox::activated, this, [this, combo] { OnComboChosen(combo); });
    }
    for (const auto& group : RadioGroups()) {
        if (group.front() == IDC_RESPONSE_MODERATE) continue;  // presets, below
        for (std::size_t i = 0; i < group.size(); ++i) {
            const int first = group.front();
            const int index = static_cast<int>(i);
            connect(Item<QAbstractButton>(group[i]), &QAbstractButton::clicked, this,
                    [this, first, index] { OnRadioClicked(first, index); });
        }
    }
    const std::pair<int, std::pair<int, int>> presets[] = {
        {IDC_RESPONSE_MODERATE, {0, 30}},
        {IDC_RESPONSE_MIDDLE, {1, 40}},
        {IDC_RESPONSE_QUICK, {2, 60}},
        {IDC_RESPONSE_SILENT, {3, 10}},
    };
    for (const auto& [id, preset] : presets) {
        const int response = preset.first;
        const int gain = preset.second;
        connect(Item<QAbstractButton>(id), &QAbstractButton::clicked, this,
                [this, response, gain] { OnResponsePreset(response, gain); });
    }
    for (int id : {IDC_READ, IDC_WRITE, IDC_LIMIT_INPUT, IDC_LIMIT_SET}) {
        connect(Item<QAbstractButton>(id), &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    }
}
