// The window on screens of every common size and scale.
#include <QDir>
#include <QMenuBar>
#include <QCheckBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

#include "app/DialogFixture.h"
#include "app/DialogUnits.h"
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
        // The window system's sizes and the fits they call for, until all is said.
        for (int i = 0; i < 10; ++i) QTest::qWait(1);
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

// Natural: the template's own size. Scaled: smaller, the whole page shown.
// Scrolls: even the smallest legible layout is too large; the page scrolls
// up and down only (there is room across), or both ways.
enum class Fit { Natural, Scaled, Scrolls, ScrollsBoth };

TEST_F(WindowFit, IsWhollyOnEveryScreenAtTheLargestScaleThatFitsNeverBelowItsSizeAt96Dpi) {
    // On the 1920 x 1080 screen at 100 %: the template's own size.
    const QSize natural = dlg().size();
    ASSERT_EQ(natural.width(), 899);
    ASSERT_EQ(natural.height() - Menu(), 722);
    const double naturalPoints = dlg().font().pointSizeF();

    struct Case {
        int width, height;
        double scale;
        int taskbar;  // at 100 %; 0: none
        Fit fit;
    };
    const Case cases[] = {
        {1366, 768, 1.0, 0, Fit::Natural},    {1366, 768, 1.0, 48, Fit::Scrolls},
        {1366, 768, 1.25, 0, Fit::Scrolls},   {1366, 768, 1.25, 48, Fit::Scrolls},
        {1366, 768, 1.5, 0, Fit::Scrolls},    {1366, 768, 2.0, 0, Fit::Scrolls},
        {1366, 768, 2.0, 48, Fit::Scrolls},   {1024, 600, 1.0, 48, Fit::Scrolls},
        {800, 600, 1.0, 0, Fit::ScrollsBoth}, {1920, 1080, 1.0, 0, Fit::Natural},
        {1920, 1080, 1.25, 0, Fit::Natural},  {1920, 1080, 1.25, 48, Fit::Natural},
        {1920, 1080, 1.5, 0, Fit::Scaled},    {1920, 1080, 2.0, 0, Fit::Scaled},
        {1920, 1080, 2.0, 48, Fit::Scaled},   {2560, 1440, 1.0, 0, Fit::Natural},
        {2560, 1440, 1.25, 0, Fit::Natural},  {2560, 1440, 1.5, 0, Fit::Natural},
        {2560, 1440, 2.0, 0, Fit::Scaled},
    };
    QJsonArray screens = screens_;
    int x = 4000;
    const auto nameOf = [](const Case& c) {
        return QStringLiteral("%1x%2@%3-%4").arg(c.width).arg(c.height).arg(std::lround(c.scale * 100)).arg(c.taskbar);
    };
    for (const Case& c : cases) {
        screens.append(OffscreenScreen(nameOf(c), x, c.width, c.height, c.scale));
        x += c.width;
    }
    ASSERT_TRUE(SetOffscreenScreens(screens));
    for (const Case& c : cases) {
        if (c.taskbar != 0) SetTaskbar(Named(nameOf(c)), static_cast<int>(std::lround(c.taskbar * c.scale)));
    }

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
        const bool resizable = dlg().minimumSize() != dlg().maximumSize();
        const bool maximisable = dlg().windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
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
            case Fit::ScrollsBoth:
                EXPECT_TRUE(Scroll()->verticalScrollBar()->isVisible());
                EXPECT_EQ(Scroll()->horizontalScrollBar()->isVisible(), c.fit == Fit::ScrollsBoth)
                    << "page " << page.width() << " wide, shown " << Scroll()->viewport()->width();
                // The whole work area (a pixel of rounding either side at a
                // fractional scale), and the user may resize and maximise it.
                EXPECT_LE(available.width() - dlg().frameGeometry().width(), 2);
                EXPECT_LE(available.height() - dlg().frameGeometry().height(), 2);
                break;
        }
        const bool scrolls = c.fit == Fit::Scrolls || c.fit == Fit::ScrollsBoth;
        EXPECT_EQ(resizable, scrolls);
        EXPECT_EQ(maximisable, scrolls);
        // The font is the largest that goes with the layout: a smaller one on
        // the same layout would only read worse.
        const int dpi = static_cast<int>(std::lround(dlg().font().pointSizeF() / naturalPoints * dlg().logicalDpiY()));
        if (dpi < dlg().logicalDpiY()) {
            const auto units = [&](int d) { return BaseUnits(d * dlg().logicalDpiX() / dlg().logicalDpiY(), d); };
            EXPECT_NE(units(dpi + 1), units(dpi)) << "font at " << dpi << " DPI";
        }
        // Radio and check indicators stay within their buttons, clear of the
        // group frames around them.
        for (QAbstractButton* b : dlg().Page()->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(&dlg())) continue;
            if (qobject_cast<QRadioButton*>(b) == nullptr && qobject_cast<QCheckBox*>(b) == nullptr) continue;
            const QStyle::PixelMetric metric = qobject_cast<QRadioButton*>(b) != nullptr
                                                   ? QStyle::PM_ExclusiveIndicatorHeight
                                                   : QStyle::PM_IndicatorHeight;
            EXPECT_LE(b->style()->pixelMetric(metric, nullptr, b), b->height()) << b->objectName().toStdString();
        }
        // Never smaller than at 96 DPI, in the screen's own pixels (a pixel
        // of rounding aside).
        EXPECT_GE(page.width() * c.scale, 899 - c.scale);
        EXPECT_GE(page.height() * c.scale, 722 - c.scale);
        if (c.width == 1920 && c.scale == 1.5 && c.taskbar == 0) {
            QDir().mkpath(QStringLiteral(TAVRIN_SCREENSHOT_DIR));
            const QString file = QDir(QStringLiteral(TAVRIN_SCREENSHOT_DIR)).filePath(QStringLiteral("window-1920x1080-150.png"));
            EXPECT_TRUE(dlg().grab().save(file)) << file.toStdString();
        }
    }
    // Resized by the user on a small screen: the page keeps its layout and
    // scrolls within the new size.
    OnScreen(Named(nameOf(cases[1])));
    const QSize page = dlg().Page()->size();
    dlg().resize(640, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg().size(), QSize(640, 480));
    EXPECT_EQ(dlg().Page()->size(), page);
    EXPECT_EQ(Scroll()->geometry(), QRect(0, Menu(), 640, 480 - Menu()));
    EXPECT_TRUE(Scroll()->horizontalScrollBar()->isVisible());

    // Back on a screen with room: the natural size again, fixed.
    OnScreen(QGuiApplication::primaryScreen());
    EXPECT_EQ(dlg().size(), natural);
    EXPECT_EQ(dlg().minimumSize(), dlg().maximumSize());
    EXPECT_FALSE(dlg().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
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
