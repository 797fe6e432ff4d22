// The window on screens of every common size and scale.
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

#include "app/DialogFixture.h"
#include "support/OffscreenScreens.h"

namespace {

class WindowFit : public DialogFixture {
protected:
    void SetUp() override {
        screens_ = OffscreenScreens();
        if (screens_.isEmpty()) GTEST_SKIP() << "screens are set on the offscreen platform only";
        DialogFixture::SetUp();
    }
    void TearDown() override {
        if (dlg_ != nullptr) OnScreen(QGuiApplication::primaryScreen());
        DialogFixture::TearDown();
        if (!screens_.isEmpty()) SetOffscreenScreens(screens_);
    }

    // The window moved onto `screen`, its fit run.
    void OnScreen(QScreen* screen) {
        dlg().setScreen(screen);
        dlg().move(screen->availableGeometry().topLeft() + QPoint(40, 40));
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    QScreen* Named(const QString& name) {
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == name) return s;
        }
        ADD_FAILURE() << "no screen " << name.toStdString();
        return QGuiApplication::primaryScreen();
    }

    int Menu() { return dlg().findChild<QMenuBar*>()->height(); }
    QScrollArea* Scroll() { return dlg().findChild<QScrollArea*>(); }
    bool Scrolls() {
        return Scroll()->horizontalScrollBar()->isVisible() || Scroll()->verticalScrollBar()->isVisible();
    }

    QJsonArray screens_;
};

enum class Fit { Natural, Scaled, Scrolls };

TEST_F(WindowFit, IsWhollyOnEveryScreenAtTheLargestScaleThatFitsNeverBelowItsSizeAt96Dpi) {
    // On the 1920 x 1080 screen at 100 %: the template's own size.
    const QSize natural = dlg().size();
    ASSERT_EQ(natural.width(), 899);
    ASSERT_EQ(natural.height() - Menu(), 722);

    struct Case {
        int width, height;
        double scale;
        Fit fit;
    };
    const Case cases[] = {
        {1366, 768, 1.0, Fit::Natural},   {1366, 768, 1.25, Fit::Scrolls},   {1366, 768, 1.5, Fit::Scrolls},
        {1366, 768, 2.0, Fit::Scrolls},   {1920, 1080, 1.0, Fit::Natural},  {1920, 1080, 1.25, Fit::Natural},
        {1920, 1080, 1.5, Fit::Scaled},   {1920, 1080, 2.0, Fit::Scaled},   {2560, 1440, 1.0, Fit::Natural},
        {2560, 1440, 1.25, Fit::Natural}, {2560, 1440, 1.5, Fit::Natural},  {2560, 1440, 2.0, Fit::Scaled},
    };
    QJsonArray screens = screens_;
    int x = 4000;
    const auto nameOf = [](const Case& c) {
        return QStringLiteral("%1x%2@%3").arg(c.width).arg(c.height).arg(std::lround(c.scale * 100));
    };
    for (const Case& c : cases) {
        screens.append(OffscreenScreen(nameOf(c), x, c.width, c.height, c.scale));
        x += c.width;
    }
    ASSERT_TRUE(SetOffscreenScreens(screens));

    for (const Case& c : cases) {
        const QString name = nameOf(c);
        SCOPED_TRACE(name.toStdString());
        QScreen* screen = Named(name);
        OnScreen(screen);
        ASSERT_EQ(dlg().screen(), screen);
        const QRect available = screen->availableGeometry();
        EXPECT_TRUE(available.contains(dlg().frameGeometry()))
            << "the window with its frame, " << dlg().frameGeometry().width() << " x "
            << dlg().frameGeometry().height() << " at " << dlg().frameGeometry().x() << ", "
            << dlg().frameGeometry().y() << ", is not within " << available.width() << " x " << available.height()
            << " at " << available.x() << ", " << available.y();
        const QSize page = dlg().Page()->size();
        switch (c.fit) {
            case Fit::Natural:
                EXPECT_EQ(dlg().size(), natural);
                EXPECT_FALSE(Scrolls());
                break;
            case Fit::Scaled:
                EXPECT_LT(dlg().height(), natural.height());
                EXPECT_EQ(page.height() + Menu(), dlg().height()) << "the whole page is shown";
                EXPECT_FALSE(Scrolls());
                break;
            case Fit::Scrolls:
                EXPECT_TRUE(Scrolls());
                break;
        }
        // Never smaller than at 96 DPI, in the screen's own pixels (a pixel
        // of rounding aside).
        EXPECT_GE(page.width() * c.scale, 899 - c.scale);
        EXPECT_GE(page.height() * c.scale, 722 - c.scale);
        if (c.width == 1920 && c.scale == 1.5) {
            QDir().mkpath(QStringLiteral(TAVRIN_SCREENSHOT_DIR));
            const QString file = QDir(QStringLiteral(TAVRIN_SCREENSHOT_DIR)).filePath(QStringLiteral("window-1920x1080-150.png"));
            EXPECT_TRUE(dlg().grab().save(file)) << file.toStdString();
        }
    }
    // Back on a screen with room: the natural size again.
    OnScreen(QGuiApplication::primaryScreen());
    EXPECT_EQ(dlg().size(), natural);
}

TEST_F(WindowFit, FollowsItsScreensScaleWhenTheUserChangesIt) {
    const QSize natural = dlg().size();
    QJsonArray screens = screens_;
    QJsonObject main = screens[0].toObject();
    main[QLatin1String("logicalDpi")] = 192;  // 200 %: 960 x 540
    screens[0] = main;
    ASSERT_TRUE(SetOffscreenScreens(screens));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const QRect available = dlg().screen()->availableGeometry();
    ASSERT_EQ(available.height(), 540);
    EXPECT_LT(dlg().height(), natural.height());
    EXPECT_TRUE(available.contains(dlg().frameGeometry()));

    ASSERT_TRUE(SetOffscreenScreens(screens_));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dlg().size(), natural);
}

}  // namespace
