// The window on the screen it is on: laid out at the largest scale that fits
// the screen's work area, frame included, but never smaller than its 96-DPI
// size; below that the window fills the work area, can be resized and
// maximised, and the page scrolls in the direction that needs it.
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/CorvanDlg.h"
#include "app/DialogUnits.h"
#include "ui_CorvanDlg.h"

namespace {

// A title bar and borders, until the window system tells the real ones.
const QMargins kFrameEstimate(8, 31, 8, 8);

// The horizontal DPI that goes with a layout's vertical one on `window`'s screen.
int DpiX(const QWidget& window, int dpiY) { return dpiY * window.logicalDpiX() / window.logicalDpiY(); }

// The smallest size the window can be given when it is resizable.
const QSize kSmallest(320, 240);

// The style's check and radio indicators scaled with the layout: drawn at the
// screen's size in a smaller layout, they would cover their group's frame.
class LayoutStyle : public QProxyStyle {
public:
    void SetScale(double scale) { m_scale = scale; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_RadioButtonLabelSpacing:
            case PM_CheckBoxLabelSpacing:
                return m_scale < 1.0 ? std::max(1, static_cast<int>(std::lround(size * m_scale))) : size;
            default:
                return size;
        }
    }

private:
    double m_scale = 1.0;
};

}  // namespace

QWidget* CorvanDlg::Page() const { return m_ui->page; }

void CorvanDlg::BuildPage() {
    m_template = std::make_unique<DialogTemplate>(m_ui->page);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control only
    m_scroll->setWidget(m_ui->page);        // same window: the Tab order stays the template's
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made after the controls, with the page as parent: it outlives them.
    auto* style = new LayoutStyle;
    style->setParent(m_ui->page);
    m_layoutStyle = style;
    for (QWidget* control : m_ui->page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        control->setStyle(style);
    }
}

QFont CorvanDlg::FontAt(int dpi) const {
    QFont font = DialogFont();
    font.setPointSizeF(font.pointSizeF() * dpi / logicalDpiY());
    return font;
}

QSize CorvanDlg::ClientSizeAt(int dpi) const {
    m_menuBar->setFont(FontAt(dpi));
    const QSize page = m_template->SizeAt(DpiX(*this, dpi), dpi);
    return {page.width(), page.height() + m_menuBar->sizeHint().height()};
}

void CorvanDlg::LayOutAt(int dpi) {
    const QFont font = FontAt(dpi);
    setFont(font);
    m_menuBar->setFont(font);
    static_cast<LayoutStyle*>(m_layoutStyle)->SetScale(static_cast<double>(dpi) / logicalDpiY());
    m_template->LayOut(DpiX(*this, dpi), dpi);
    m_layoutDpi = dpi;
    m_naturalDpi = logicalDpiY();
}

QMargins CorvanDlg::FrameMargins() const {
    const QMargins margins = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    return margins.isNull() ? kFrameEstimate : margins;
}

void CorvanDlg::FitToScreen() {
    m_fitQueued = false;
    m_fitting = true;
    const auto done = qScopeGuard([this] { m_fitting = false; });
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const double scale = screen->devicePixelRatio();
    QMargins frame = FrameMargins();
    // At a fractional scale the frame's pixels round either way.
    if (scale != std::floor(scale)) frame += QMargins(1, 1, 1, 1);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const int natural = logicalDpiY();
    // Smaller than the 96-DPI base units in the screen's own pixels is not
    // legible: there the page scrolls instead.
    const auto legible = [&](int dpi) {
        const QSize base = BaseUnits(DpiX(*this, dpi), dpi);
        return base.width() * scale >= BaseUnits(96, 96).width() && base.height() * scale >= BaseUnits(96, 96).height();
    };
    // Each layout at the largest DPI that gives it: a smaller font on the same
    // layout gains no room, it only reads worse.
    int dpi = natural;
    bool fits = false;
    QSize units;
    for (int candidate = natural; candidate > 0 && legible(candidate); --candidate) {
        const QSize candidateUnits = BaseUnits(DpiX(*this, candidate), candidate);
        if (candidateUnits == units) continue;
        units = candidateUnits;
        dpi = candidate;
        const QSize client = ClientSizeAt(candidate);
        fits = client.width() <= room.width() && client.height() <= room.height();
        if (fits) break;
    }
    if (dpi != m_layoutDpi || natural != m_naturalDpi) LayOutAt(dpi);
    m_menuBar->setFont(font());
    const int menu = m_menuBar->sizeHint().height();
    const QSize page = m_ui->page->size();
    m_resizable = !fits;
    SetResizable(m_resizable);
    // Too large even at its smallest legible layout: the window takes the
    // whole work area and the page scrolls where it does not fit.
    const QSize shown = fits ? QSize(page.width(), page.height() + menu) : room;
    if (fits) {
        setFixedSize(shown);
    } else {
        resize(shown);
    }
    // Moved to a screen of another scale, the window may keep its pixels
    // before the widget hears of it: its size is set where it is kept.
    if (windowHandle() != nullptr && isVisible() && windowHandle()->size() != shown) windowHandle()->resize(shown);
    PlaceScroll(shown);
    m_fittedSize = shown;
    if (!isVisible()) return;
    // Wholly on the screen, the title bar first.
    QRect outer = geometry().marginsAdded(frame);
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
    // Placed by the client area: the frame Qt has cached may be of the old scale.
    const QPoint client = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (client != geometry().topLeft()) setGeometry(QRect(client, size()));
}

void CorvanDlg::PlaceScroll(const QSize& client) {
    const int menu = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, std::max(client.width(), 10000), menu);
    m_scroll->setGeometry(0, menu, client.width(), client.height() - menu);
}

void CorvanDlg::SetResizable(bool resizable) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowMaximizeButtonHint, resizable);
    if (flags != windowFlags()) {
        if (isVisible() && windowHandle() != nullptr) {
            // setWindowFlags would hide the window, and so end its modal loop.
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }
    if (resizable) {
        setMinimumSize(kSmallest);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void CorvanDlg::QueueFit() {
    if (m_fitQueued) return;
    m_fitQueued = true;
    QTimer::singleShot(0, this, [this] { FitToScreen(); });
}

void CorvanDlg::WatchScreen(QScreen* screen) {
    for (const QMetaObject::Connection& c : m_screenWatch) disconnect(c);
    m_screenWatch.clear();
    if (screen == nullptr) return;
    for (auto signal : {&QScreen::logicalDotsPerInchChanged, &QScreen::physicalDotsPerInchChanged}) {
        m_screenWatch.push_back(connect(screen, signal, this, [this] { QueueFit(); }));
    }
    m_screenWatch.push_back(connect(screen, &QScreen::availableGeometryChanged, this, [this] { QueueFit(); }));
}

void CorvanDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_watchingScreens && windowHandle() != nullptr) {
        m_watchingScreens = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            m_imposedSize = QSize();
            WatchScreen(screen);
            QueueFit();
        });
        WatchScreen(windowHandle()->screen());
    }
    QueueFit();  // with the frame the window system has given it
}

void CorvanDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Resized or maximised by the user: the page stays as it is laid out.
    if (m_resizable && !m_fitting) {
        PlaceScroll(size());
        return;
    }
    // A size the window system chose (moved to a screen of another scale, it
    // may keep the window's pixels): fitted again, once for each such size.
    if (!m_fitting && m_fittedSize.isValid() && size() != m_fittedSize && size() != m_imposedSize) {
        m_imposedSize = size();
        QueueFit();
    }
}
