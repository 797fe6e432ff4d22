// The window in Japanese and in English: which language, switching at run
// time, and English texts that fit the template's controls.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include "app/CAboutDlg.h"
#include "app/DialogFixture.h"
#include "app/Language.h"
#include "platform/Prompter.h"

namespace {

TEST(LanguageChoice, StoredChoiceElseJapaneseOrEnglishWhicheverTheSystemListsFirst) {
    using L = Language;
    struct Row {
        QStringList system;
        L expected;  // with no stored choice
    };
    const Row rows[] = {
        {{"ja"}, L::Japanese},
        {{"ja-JP"}, L::Japanese},
        {{"ja_JP"}, L::Japanese},
        {{"en-US"}, L::English},
        {{"de-DE"}, L::English},
        {{"en", "ja"}, L::English},
        {{"ja", "en"}, L::Japanese},
        {{"de-DE", "ja-JP", "en-US"}, L::Japanese},
        {{"C"}, L::English},
        {{}, L::English},
    };
    for (const Row& row : rows) {
        const QString system = row.system.join(',');
        EXPECT_EQ(ChooseLanguage(row.system, std::nullopt), row.expected) << system.toStdString();
        EXPECT_EQ(ChooseLanguage(row.system, L::Japanese), L::Japanese) << system.toStdString();
        EXPECT_EQ(ChooseLanguage(row.system, L::English), L::English) << system.toStdString();
    }
}

TEST(LanguageChoice, IsKeptUntilSystemDefaultRemovesIt) {
    StoreLanguage(Language::English);
    EXPECT_EQ(StoredLanguage(), Language::English);
    EXPECT_EQ(StartLanguage(), Language::English);
    StoreLanguage(Language::Japanese);
    EXPECT_EQ(StoredLanguage(), Language::Japanese);
    EXPECT_EQ(StartLanguage(), Language::Japanese);
    StoreLanguage(std::nullopt);
    EXPECT_EQ(StoredLanguage(), std::nullopt);
}

// What is stored is what the README says: Tavrin's own file, and the state
// Qt's file dialogs keep in a file of their own once one was shown (on
// Windows in the registry); nothing else beside them.
TEST(LanguageChoice, StoredFilesAreTavrinsOwnAndQtsFileDialogState) {
    const QFileInfo own(QSettings(QSettings::IniFormat, QSettings::UserScope, "Tavrin", "Tavrin").fileName());
    StoreLanguage(Language::English);
    // A real file dialog, shown and closed (tests otherwise script it).
    QTimer::singleShot(50, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    Prompter::FileDialog dialog;
    dialog.filter = QStringLiteral("TMV-35 Files (*.edt)");
    EXPECT_FALSE(ThePrompter().OpenFile(nullptr, dialog).chosen);
    StoreLanguage(std::nullopt);
    EXPECT_EQ(own.dir().entryList(QDir::Files | QDir::Hidden), QStringList{"Tavrin.ini"});
#if !defined(_WIN32)
    const QFileInfo qt(QSettings(QSettings::UserScope, "QtProject").fileName());
    EXPECT_EQ(qt.fileName(), "QtProject.conf");
    EXPECT_TRUE(qt.exists()) << qt.filePath().toStdString() << ": Qt keeps its file dialogs' state";
#endif
}

// The window's widgets that show a text of their own, with that text.
struct Shown {
    QWidget* widget;
    QString text;
    int needed;  // pixels the text takes, indicator and margins included
    bool tall = false;  // a wrapping text: `needed` is its height
};

std::vector<Shown> TextsOf(QWidget& window) {
    std::vector<Shown> out;
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window)) continue;
        const QFontMetrics fm(w->font());
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->wordWrap()) {
            out.push_back({w, label->text(), label->heightForWidth(label->width()), true});
        } else if (label != nullptr && !label->text().isEmpty()) {
            out.push_back({w, label->text(), fm.horizontalAdvance(label->text())});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // The title sits inside the frame, a few pixels in from either side.
            out.push_back({w, group->title(), fm.horizontalAdvance(plain(group->title())) + 2 * fm.averageCharWidth()});
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            out.push_back({w, radio->text(),
                           style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) +
                               fm.horizontalAdvance(plain(radio->text()))});
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            out.push_back({w, check->text(),
                           style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
                               fm.horizontalAdvance(plain(check->text()))});
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            out.push_back({w, button->text(),
                           fm.horizontalAdvance(plain(button->text())) +
                               2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w)});
        }
    }
    return out;
}

class LanguageSwitch : public DialogFixture {
protected:
    void TearDown() override {
        StoreLanguage(std::nullopt);
        Switch(Language::Japanese);
        prompter_.shown.clear();
    }

    void Choose(int id) {
        dlg().MenuCommand(id)->trigger();
        QCoreApplication::processEvents();  // the change reaches every window
    }
    static void Switch(Language language) {
        ApplyLanguage(language);
        QCoreApplication::processEvents();
    }

    QString Label(const char* objectName) { return dlg().findChild<QWidget*>(objectName)->property("text").toString(); }
    QString GroupTitle(const char* objectName) { return dlg().findChild<QGroupBox*>(objectName)->title(); }
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* a : dlg().findChild<QMenuBar*>()->actions()) titles << a->text();
        return titles;
    }

    // Runs `action`, which opens a message box of the platform's own, and
    // returns the box's text and its buttons' texts.
    QStringList RealMessageBox(const std::function<void()>& action) {
        QStringList seen;
        Prompter* scripted = SetPrompter(nullptr);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            seen << box->text();
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            box->reject();
        });
        action();
        SetPrompter(scripted);
        return seen;
    }

    QString AboutTitle() {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            if (about == nullptr) return;
            title = about->windowTitle();
            about->accept();
        });
        dlg().MenuCommand(ID_APP_ABOUT)->trigger();
        return title;
    }
};

TEST_F(LanguageSwitch, MenuSwitchesTheWholeWindowAtOnceAndTheChoiceIsKept) {
    dlg().SetStatus(IDS_SET_LIMIT_POINT1);
    dlg().ShowDocument();
    EXPECT_TRUE(dlg().MenuCommand(ID_LANGUAGE_SYSTEM)->isChecked());

    Choose(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(Button(IDC_READ)->text(), "Read");
    EXPECT_EQ(Button(IDC_WRITE)->text(), "Write");
    EXPECT_EQ(Button(IDC_DIGITAL_SERVO)->text(), "Digital Servo");
    EXPECT_EQ(GroupTitle("group_32"), "Governor Expert Settings");
    EXPECT_EQ(Label("label_33"), "Governor Gain");
    EXPECT_EQ(Slider(IDC_GOVERNOR_GAIN_SLIDER)->accessibleName(), "Governor Gain") << "screen readers too";
    EXPECT_EQ(Text(IDC_STATUS), "Set limit point 1.");
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_LABEL), "Hi");
    EXPECT_EQ(MenuTitles(), QStringList({"&File", "&Edit", "&Connection", "&Help"}));
    EXPECT_EQ(dlg().MenuCommand(ID_FILE_OPEN)->text(), "&Open...");
    EXPECT_EQ(dlg().windowTitle(), "Tavrin 1.0 - New[*]");
    EXPECT_EQ(Label("label_53"), "Tavrin  Ver.1.0");
    EXPECT_TRUE(dlg().MenuCommand(ID_LANGUAGE_ENGLISH)->isChecked());
    EXPECT_FALSE(dlg().MenuCommand(ID_LANGUAGE_SYSTEM)->isChecked());
    EXPECT_EQ(AboutTitle(), "About Tavrin");
    const QStringList english = RealMessageBox([this] { dlg().OnInitialize(); });
    EXPECT_EQ(english, QStringList({"The data will be reset to the factory defaults. Are you sure?", "&Yes", "&No"}));
    // The next start takes the stored choice, whatever the system says.
    EXPECT_EQ(StoredLanguage(), Language::English);
    EXPECT_EQ(StartLanguage(), Language::English);

    Choose(ID_LANGUAGE_JAPANESE);
    EXPECT_EQ(Button(IDC_READ)->text(), "読み込み");
    EXPECT_EQ(GroupTitle("group_32"), "ガバナーエクスパート設定");
    EXPECT_EQ(Text(IDC_STATUS), "リミットポイント1をセットして下さい");
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_LABEL), "上");
    EXPECT_EQ(MenuTitles(), QStringList({"ファイル(&F)", "編集(&E)", "接続(&C)", "ヘルプ(&H)"}));
    EXPECT_EQ(AboutTitle(), "Tavrinのバージョン情報");
    // Qt's own buttons are Japanese too.
    const QStringList japanese = RealMessageBox([this] { dlg().OnInitialize(); });
    ASSERT_EQ(japanese.size(), 3);
    EXPECT_EQ(japanese[0], "データを初期化します。宜しいですか?");
    EXPECT_TRUE(japanese[1].startsWith("はい")) << japanese[1].toStdString();
    EXPECT_TRUE(japanese[2].startsWith("いいえ")) << japanese[2].toStdString();
    EXPECT_EQ(StoredLanguage(), Language::Japanese);

    // A new window in the stored language starts English with English checked.
    Choose(ID_LANGUAGE_ENGLISH);
    OpenWindow();
    EXPECT_EQ(Button(IDC_READ)->text(), "Read");
    EXPECT_TRUE(dlg().MenuCommand(ID_LANGUAGE_ENGLISH)->isChecked());

    Choose(ID_LANGUAGE_SYSTEM);
    EXPECT_EQ(StoredLanguage(), std::nullopt);
    EXPECT_TRUE(dlg().MenuCommand(ID_LANGUAGE_SYSTEM)->isChecked());
    EXPECT_EQ(CurrentLanguage(), ChooseLanguage(QLocale::system().uiLanguages(), std::nullopt));
}

// Alt+H, L, then J / E / S, in either language: each letter is the mnemonic
// of exactly one item of its menu.
TEST_F(LanguageSwitch, LanguageMenuIsReachedByTheSameKeysInBothLanguages) {
    const auto mnemonics = [](QMenu* menu) {
        QStringList letters;
        for (QAction* a : menu->actions()) {
            const QString text = a->text();
            const auto at = text.indexOf(QLatin1Char('&'));
            if (at >= 0 && at + 1 < text.size()) letters << text.mid(at + 1, 1).toUpper();
        }
        return letters;
    };
    for (Language language : {Language::Japanese, Language::English}) {
        Switch(language);
        QMenu* help = dlg().findChild<QMenuBar*>()->actions().last()->menu();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->menuAction()->text().contains("&H"));
        EXPECT_EQ(mnemonics(help).count("L"), 1);
        QMenu* languages = nullptr;
        for (QAction* a : help->actions()) {
            if (a->menu() != nullptr) languages = a->menu();
        }
        ASSERT_NE(languages, nullptr);
        EXPECT_EQ(languages->menuAction()->text(), "Language / 言語(&L)");
        EXPECT_EQ(mnemonics(languages), QStringList({"S", "J", "E"}));
        EXPECT_EQ(dlg().MenuCommand(ID_LANGUAGE_JAPANESE)->text(), "日本語(&J)");
        EXPECT_EQ(dlg().MenuCommand(ID_LANGUAGE_ENGLISH)->text(), "English(&E)");
    }
    EXPECT_EQ(dlg().MenuCommand(ID_LANGUAGE_SYSTEM)->text(), "System default(&S)");
}

// The status line shows each of its texts whole, wrapped within its section
// of the window, in both languages; a screen reader hears the text too.
TEST_F(LanguageSwitch, TheStatusLineShowsEachWholeText) {
    const QString family = QFontInfo(dlg().font()).family();
    if (!QFontDatabase::families().contains(family)) GTEST_SKIP() << "no font on this platform";
    auto* line = dlg().Item<QLabel>(IDC_STATUS);
    ASSERT_NE(line, nullptr);
    const QWidget* section = dlg().findChild<QWidget*>("group_51");
    for (Language language : {Language::Japanese, Language::English}) {
        Switch(language);
        for (int id : {IDS_STATUS_NOT_CONNECTED, IDS_STATUS_UNPLUGGED, IDS_STATUS_FOUND, IDS_SET_LIMIT_POINT1,
                       IDS_PRESS_WRITE}) {
            dlg().SetStatus(id);
            SCOPED_TRACE(LoadString(id).toStdString());
            EXPECT_EQ(line->text(), LoadString(id));
            EXPECT_LE(line->heightForWidth(line->width()), line->height());
            EXPECT_TRUE(section->geometry().contains(line->geometry()));
            EXPECT_EQ(line->accessibleDescription(), LoadString(id));
        }
    }
    dlg().SetStatus(0);
}

// Every text of the window fits its control at the template's positions, in
// both languages; the window keeps its size. Screenshots go to the build folder.
TEST_F(LanguageSwitch, EveryTextFitsItsControlInBothLanguages) {
    // Qt's offscreen platform on Windows draws without fonts (a box a glyph):
    // its widths say nothing of a real screen's.
    const QString family = QFontInfo(dlg().font()).family();
    if (!QFontDatabase::families().contains(family)) {
        GTEST_SKIP() << "no font on this platform (\"" << family.toStdString() << "\" among "
                     << QFontDatabase::families().size() << " families)";
    }
    const QSize size = dlg().size();
    for (Language language : {Language::Japanese, Language::English}) {
        Switch(language);
        EXPECT_EQ(dlg().size(), size);
        const char* name = language == Language::Japanese ? "ja" : "en";
        for (const Shown& shown : TextsOf(dlg())) {
            const int has = shown.tall ? shown.widget->height() : shown.widget->width();
            EXPECT_LE(shown.needed, has)
                << name << ": " << shown.widget->objectName().toStdString() << " \"" << shown.text.toStdString()
                << "\" needs " << shown.needed << " px, has " << has;
        }
        const QString file = QDir(QStringLiteral(TAVRIN_SCREENSHOT_DIR)).filePath(QStringLiteral("window-%1.png").arg(name));
        QDir().mkpath(QStringLiteral(TAVRIN_SCREENSHOT_DIR));
        EXPECT_TRUE(dlg().grab().save(file)) << file.toStdString();
    }
}

}  // namespace
