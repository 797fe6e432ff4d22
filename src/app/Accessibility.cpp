/*
 * Gives screen readers and other assistive clients the values this program shows in place of raw
 * widget state. InstallAccessibility registers Factory with Qt, which calls it when an interface
 * is wanted for a widget; it answers with a wrapper for a combo box, or for a slider or line edit
 * inside a CorvanDlg, and null otherwise. The wrappers keep no copy of the widget's state but read
 * it when asked, so they follow changes made elsewhere. Slider numbers come from the window's own
 * text for a position, and a value set on a box goes back through the window's commit.
 */
#include "app/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/CorvanDlg.h"

namespace {

// A combo box with one child, the view of its drop-down list. A client may still hold the
// interface after the widget has gone, so the overrides that touch the box test Combo() for null
// first.
class AccessibleCombo : public QAccessibleWidget {
public:
    explicit AccessibleCombo(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (Combo() == nullptr) return QString();
        if (t == QAccessible::Value) return Combo()->currentText();
        return QAccessibleWidget::text(t);  // the name: accessibleName, else the buddy label
    }
    QAccessible::State state() const override {
        if (Combo() == nullptr) return {};
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view()->isVisible();
        return s;
    }
    // The list that drops down, as Qt's own combo box has it.
    int childCount() const override { return Combo() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Combo() != nullptr ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    // Compared by the object behind the interface, so another interface to the same view still
    // matches; -1 means not a child.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Combo() != nullptr && child->object() == Combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Both names toggle: an open list closes, a closed one opens. Other names, such as those
    // actionNames() takes from the base, are handled there.
    void doAction(const QString& name) override {
        if (Combo() == nullptr) return;
        if (name == showMenuAction() || name == pressAction()) {
            if (Combo()->view()->isVisible()) Combo()->hidePopup();
            else Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// A track bar of the main window: its value is the one the window shows for
// its position, with the unit beside it.
class AccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSlider(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    // The cast to the value interface must be made before the pointer becomes void*: with two
    // bases that part lies at its own address, and the caller turns the pointer back without any
    // adjustment.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && Slider() != nullptr) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    // The value is read out as the window shows it: a text of "40" with the unit "%" gives "40 %",
    // and with no unit just "40".
    QString text(QAccessible::Text t) const override {
        if (Slider() == nullptr) return QString();
        if (t != QAccessible::Value) return QAccessibleWidget::text(t);
        const CorvanDlg* window = Window();
        const QString unit = window != nullptr ? window->SliderUnit(Slider()) : QString();
        const QString shown = Shown(Slider()->value());
        return unit.isEmpty() ? shown : shown + QLatin1Char(' ') + unit;
    }

    QVariant currentValue() const override { return Slider() != nullptr ? Number(Slider()->value()) : QVariant(); }
    QVariant minimumValue() const override { return Extreme(false); }
    QVariant maximumValue() const override { return Extreme(true); }
    // Measured in shown values over the first step from the low end. The absolute value keeps it
    // positive where the shown value falls as the position rises.
    QVariant minimumStepSize() const override {
        const QSlider* s = Slider();
        if (s == nullptr) return QVariant();
        return std::abs(Number(s->minimum() + s->singleStep()) - Number(s->minimum()));
    }
    // The position that shows the value nearest to `value`, the nearest to
    // where the thumb is among equals.
    void setCurrentValue(const QVariant& value) override {
        // Several positions may show the same value, so the whole range is searched. If 0..200
        // shows the distance from 100, a wanted 30 fits both 70 and 130; with the thumb at 120, 70
        // is taken first, then 130 replaces it, being 10 away and not 50. The infinite starting
        // error lets the first position compared win over the current one.
        QSlider* s = Slider();
        if (s == nullptr) return;
        const double wanted = value.toDouble();
        int best = s->value();
        double bestError = std::numeric_limits<double>::infinity();
        for (int p = s->minimum(); p <= s->maximum(); ++p) {
            const double error = std::abs(Number(p) - wanted);
            if (error < bestError || (error == bestError && std::abs(p - s->value()) < std::abs(best - s->value()))) {
                best = p;
                bestError = error;
            }
        }
        s->setValue(best);
    }

private:
    // Null once the track bar is gone.
    QSlider* Slider() const { return static_cast<QSlider*>(widget()); }
    // Looked up each time: the window goes before its track bars (and a
    // screen reader may hold this interface longer than either).
    const CorvanDlg* Window() const { return qobject_cast<const CorvanDlg*>(Slider()->window()); }
    // Needs a live slider, which the callers have checked. Outside a CorvanDlg the bare position
    // stands in for the text.
    QString Shown(int position) const {
        const CorvanDlg* window = Window();
        return window != nullptr ? window->SliderText(Slider(), position) : QString::number(position);
    }
    // The shown text is parsed back, so it must be a plain number without its unit; text that does
    // not parse counts as 0.
    double Number(int position) const { return Shown(position).toDouble(); }
    // Both ends and the middle: the servo's value is a distance from its centre.
    QVariant Extreme(bool largest) const {
        const QSlider* s = Slider();
        if (s == nullptr) return QVariant();
        // With 0..200 shown as the distance from 100 these are 100, 100 and 0: the ends alone
        // would give a minimum of 100.
        const double values[] = {Number(s->minimum()), Number(s->maximum()),
                                 Number(s->minimum() + (s->maximum() - s->minimum()) / 2)};
        return largest ? *std::max_element(std::begin(values), std::end(values))
                       : *std::min_element(std::begin(values), std::end(values));
    }
};

// A value box of the main window. Qt's own reports every line edit as
// editable, read-only or not; this one reports what the box is, and offers
// editing only where the box takes it.
class AccessibleBox : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
public:
    explicit AccessibleBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The text and editing methods below use Box() without a null check, so they need a live box;
    // once it is gone no interface is given out here. The read-only flag is read at each request,
    // so editing is offered or withheld as the box stands then.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (Box() == nullptr) return nullptr;
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && !Box()->isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (Box() == nullptr) return QString();
        if (t == QAccessible::Value) return Box()->displayText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value || Box()->isReadOnly()) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // Taken as a typed value is: through the track bar's range and step.
        Box()->setText(text);
        // setText() clears the modified flag, so it has to be set afterwards, and before the
        // window commits the value.
        Box()->setModified(true);
        if (auto* dlg = qobject_cast<CorvanDlg*>(Box()->window())) dlg->CommitValueBox(Box(), true);
    }
    QAccessible::State state() const override {
        if (Box() == nullptr) return {};
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Box()->isReadOnly();
        s.editable = !Box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // Text.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The end is exclusive: "23" selected in "1234" gives 1 and 3. Without a selection both
        // stay 0.
        if (index == 0 && Box()->hasSelectedText()) {
            *start = Box()->selectionStart();
            *end = *start + static_cast<int>(Box()->selectedText().size());
        }
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    // A line edit has a single selection, so adding one replaces whatever was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Box()->deselect();
    }
    // Qt's line edit wants a length where the interface gives an end: 1 to 3 becomes start 1,
    // length 2.
    void setSelection(int index, int start, int end) override {
        if (index == 0) Box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Box()->displayText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Box()->displayText().size()); }
    // In screen coordinates. The left edge is the width of the text before the character, so in
    // "1500" offset 2 starts after "15". An offset at the end gives a rectangle of no width, where
    // the next character would go.
    QRect characterRect(int offset) const override {
        const QString shown = Box()->displayText();
        const QFontMetrics metrics(Box()->font());
        const QRect inner = Inner();
        const int left = TextLeft() + metrics.horizontalAdvance(shown.left(offset));
        const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
        return QRect(Box()->mapToGlobal(QPoint(left, inner.top())), QSize(width, inner.height()));
    }
    // Finds the first character whose right edge lies beyond the point; only x counts. With
    // characters 8 pixels wide, a point 17 pixels into the text passes the edges at 8 and 16 and
    // gives 2. Left of the text gives 0, right of it -1.
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Box()->mapFromGlobal(point);
        const QString shown = Box()->displayText();
        const QFontMetrics metrics(Box()->font());
        for (int i = 0; i < shown.size(); ++i) {
            if (local.x() < TextLeft() + metrics.horizontalAdvance(shown.left(i + 1))) return i;
        }
        return -1;
    }
    // Moving the cursor is what makes a line edit scroll, so the cursor does not stay where it
    // was.
    void scrollToSubstring(int start, int /*end*/) override { Box()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // Editing, where the box takes it.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting and inserting come through here too: insert() replaces the selection, and an empty
    // range only places the cursor. The read-only test is needed because that flag stops the
    // user's typing, not calls from code. Unlike setText(), this does not call CommitValueBox().
    void replaceText(int start, int end, const QString& text) override {
        if (Box()->isReadOnly()) return;
        Box()->setSelection(start, end - start);
        Box()->insert(text);
    }

private:
    QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }
    QRect Inner() const { return Box()->contentsRect().marginsRemoved(Box()->textMargins()); }
    // Where the text starts, as the box aligns it.
    int TextLeft() const {
        // visualAlignment() has already swapped left and right for a right-to-left layout. For an
        // inner left of 2, a width of 60 and a text 20 wide, the text starts at 40 when
        // right-aligned (61 - 20 - 1), 22 when centred and 3 otherwise.
        const QRect inner = Inner();
        const int width = QFontMetrics(Box()->font()).horizontalAdvance(Box()->displayText());
        const Qt::Alignment a = QStyle::visualAlignment(Box()->layoutDirection(), Box()->alignment());
        if (a & Qt::AlignRight) return inner.right() - width - 1;
        if (a & Qt::AlignHCenter) return inner.left() + (inner.width() - width) / 2;
        return inner.left() + 1;
    }
};

// Qt asks with the widget's own class name first and then those of its base classes, so subclasses
// arrive here under these names too. The interface returned belongs to Qt, which deletes it.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox")) {
        if (auto* combo = qobject_cast<QComboBox*>(object)) return new AccessibleCombo(combo);
    }
    if (className == QLatin1String("QLineEdit")) {
        auto* box = qobject_cast<QLineEdit*>(object);
        if (box != nullptr && qobject_cast<const CorvanDlg*>(box->window()) != nullptr) return new AccessibleBox(box);
    }
    if (className == QLatin1String("QSlider")) {
        auto* slider = qobject_cast<QSlider*>(object);
        const auto* window = slider != nullptr ? qobject_cast<const CorvanDlg*>(slider->window()) : nullptr;
        // Only once the slider is in its window; before, Qt's own serves.
        if (window != nullptr) return new AccessibleSlider(slider);
    }
    // Null lets Qt go on to its other factories and its own interfaces.
    return nullptr;
}

}  // namespace

// The static initialiser runs once, so repeated calls do nothing more. Qt keeps the interface it
// first made for a widget, so this has to come before any client asks about the widgets concerned.
void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
