// The window as a screen reader sees it: its accessibility tree, walked
// in-process, in both languages.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <utility>

#include "app/DialogFixture.h"
#include "app/Language.h"

namespace {

// Collects the accessible interfaces with Walk and works out the expected value texts with
// ShownValue, which reads the widgets themselves and so gives the tests something independent to
// compare with.
class Accessibility : public DialogFixture {
protected:
    // The first test ends in English, so Japanese is put back here, where it also happens after a
    // failed assertion. Events pending from the switch run before the base class tears down.
    void TearDown() override {
        ApplyLanguage(Language::Japanese);
        QCoreApplication::processEvents();
        DialogFixture::TearDown();
    }

    // Every interface below `iface`, menus included.
    static void Walk(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& out, int depth = 0) {
        // Parents come before their children in the result, and `iface` itself is the first entry.
        // The depth limit ends the recursion even if the tree should lead back into itself.
        if (iface == nullptr || depth > 20) return;
        out.push_back(iface);
        for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), out, depth + 1);
    }

    // What a control shows as its value, as a sighted user reads it.
    QString ShownValue(QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
        if (auto* slider = qobject_cast<QSlider*>(w)) {
            // The table holds control numbers, so each is resolved to its widget and compared by
            // pointer. A new track bar needs an entry in kSliderBoxes, or the test fails here.
            const auto at = std::find_if(std::begin(kSliderBoxes), std::end(kSliderBoxes),
                                         [&](const auto& pair) { return Slider(pair.first) == slider; });
            if (at == std::end(kSliderBoxes)) {
                ADD_FAILURE() << "a track bar without its value box: " << slider->objectName().toStdString();
                return QString();
            }
            // The box's text, with the unit label right of it, if any.
            QString shown = Text(at->second);
            QWidget* box = dlg().Item(at->second);
            // Only direct children of the box's parent are taken, because their geometries share
            // the box's coordinate system.
            for (auto* label : box->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QRect g = label->geometry();
                // The label must start less than 10 pixels from the box's right edge and be
                // centred within 5 pixels of its height. With the edge at 200, a label starting at
                // 205 counts as the unit and one at 210 does not.
                if (g.left() >= box->geometry().right() && g.left() - box->geometry().right() < 10 &&
                    std::abs(g.center().y() - box->geometry().center().y()) < 5) {
                    shown += QLatin1Char(' ') + label->text();
                }
            }
            return shown;
        }
        return QString();
    }

    // Each track bar and the box that shows its value.
    static constexpr std::pair<int, int> kSliderBoxes[] = {
        {IDC_RPM1_SLIDER, IDC_RPM1_EDIT},
        {IDC_RPM2_SLIDER, IDC_RPM2_EDIT},
        {IDC_RPM3_SLIDER, IDC_RPM3_EDIT},
        {IDC_GEAR_RATIO_SLIDER, IDC_GEAR_RATIO_EDIT},
        {IDC_POLE_NUMBER_SLIDER, IDC_POLE_NUMBER_EDIT},
        {IDC_STICK_SWITCH_SLIDER, IDC_STICK_SWITCH_EDIT},
        {IDC_GOVERNOR_GAIN_SLIDER, IDC_GOVERNOR_GAIN_EDIT},
        {IDC_LOW_LIMIT_HOVER_SLIDER, IDC_LOW_LIMIT_HOVER_EDIT},
        {IDC_LOW_LIMIT_IDLEUP_SLIDER, IDC_LOW_LIMIT_IDLEUP_EDIT},
        {IDC_FEED_FORWARD_SLIDER, IDC_FEED_FORWARD_EDIT},
        {IDC_RPM_UP_DELAY_SLIDER, IDC_RPM_UP_DELAY_EDIT},
        {IDC_RPM_DOWN_DELAY_SLIDER, IDC_RPM_DOWN_DELAY_EDIT},
        {IDC_START_DELAY_SLIDER, IDC_START_DELAY_EDIT},
        {IDC_GOVERNOR_ON_RPM_SLIDER, IDC_GOVERNOR_ON_RPM_EDIT},
        {IDC_SERVO_SLIDER, IDC_SERVO_POSITION_DISPLAY},
    };
};

TEST_F(Accessibility, EveryControlIsNamedAndValuedAsTheWindowShowsIt) {
    SettingsImage image = Defaults();
    // 813 hundredths needs both decimals, so a value cut to 8 or 8.1 would show up in the checks
    // of the gear track bar below.
    image.SetGearRatio(813);
    Show(image);
    dlg().SetStatus(IDS_SET_LIMIT_POINT1);
    dlg().ShowDocument();
    for (Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        QCoreApplication::processEvents();
        SCOPED_TRACE(language == Language::Japanese ? "ja" : "en");
        std::vector<QAccessibleInterface*> all;
        // Walked again for each language, so the names and values compared are those after the
        // switch.
        Walk(QAccessible::queryAccessibleInterface(&dlg()), all);
        int controls = 0;
        int items = 0;
        for (QAccessibleInterface* iface : all) {
            const QString name = iface->text(QAccessible::Name);
            const QString value = iface->text(QAccessible::Value);
            if (iface->role() == QAccessible::MenuItem) {
                auto* action = qobject_cast<QAction*>(iface->object());
                if (action == nullptr || action->isSeparator()) continue;
                ++items;
                EXPECT_FALSE(name.isEmpty());
                // In Qt menu texts a tab separates the label from the shortcut. The name must not
                // carry that part; the shortcut is checked on its own as the accelerator.
                EXPECT_FALSE(name.contains(QLatin1Char('\t'))) << name.toStdString();
                if (!action->shortcut().isEmpty()) {
                    EXPECT_EQ(iface->text(QAccessible::Accelerator), action->shortcut().toString(QKeySequence::NativeText))
                        << name.toStdString();
                }
                continue;
            }
            auto* w = qobject_cast<QWidget*>(iface->object());
            // Skips interfaces without a widget, hidden controls, and widgets that belong to
            // another window, such as a popup.
            if (w == nullptr || !w->isVisibleTo(&dlg()) || w->window() != &dlg()) continue;
            // Pictures take no focus but still need a name, so they are let through beside the
            // focusable controls. Inside this loop `image` is this flag, not the settings image
            // above.
            const bool image = iface->role() == QAccessible::Graphic;
            if (!iface->state().focusable && !image) continue;
            ++controls;
            const std::string what = w->objectName().toStdString() + " \"" + name.toStdString() + "\" = \"" +
                                     value.toStdString() + "\"";
            EXPECT_FALSE(name.trimmed().isEmpty()) << what;
            // A control named by its own value would not say what the value is for. Controls
            // without a value are exempt.
            if (!value.isEmpty()) {
                EXPECT_NE(name, value) << what;
            }
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                // The state flags are one-bit integer fields; bool() makes them comparable with
                // the widget's getters.
                EXPECT_EQ(bool(iface->state().readOnly), box->isReadOnly()) << what;
                EXPECT_EQ(bool(iface->state().editable), !box->isReadOnly()) << what;
            }
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w)) {
                EXPECT_EQ(value, ShownValue(w)) << what;
            }
            if (QAccessibleValueInterface* v = iface->valueInterface()) {
                // The number must agree with the text up to the first space: "1800 rpm" is
                // compared as 1800. For a track bar this means the shown value, not its internal
                // position.
                EXPECT_EQ(v->currentValue().toDouble(), value.section(QLatin1Char(' '), 0, 0).toDouble()) << what;
            }
        }
        // Every control of the template and every item of the menu was seen.
        EXPECT_GE(controls, 60);
        // Lower bounds on both counts keep the test from passing on an empty or cut-off tree,
        // where the loop would check nothing. Added controls do not break them.
        EXPECT_GE(items, 12);

        // A few the window once named wrongly, by name.
        const auto named = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        const bool en = language == Language::English;
        EXPECT_EQ(named(Combo(IDC_SV1_CHANNEL)), "SV1");
        EXPECT_EQ(named(dlg().Item(IDC_STATUS)), en ? "Status" : "状態");
        EXPECT_EQ(named(dlg().Item(IDC_LOGO)), en ? "Tavrin logo" : "Tavrinのロゴ");
        EXPECT_EQ(named(dlg().Item(IDC_LIMIT_HIGH_DISPLAY)), en ? "Servo Limit Points Hi" : "サーボリミットポイント設定 上");
        // The Hi and Lo boxes are labels: out of the Tab order, named by their own text.
        for (const auto& [label, value] : {std::pair{IDC_LIMIT_HIGH_LABEL, IDC_LIMIT_HIGH_DISPLAY},
                                           std::pair{IDC_LIMIT_LOW_LABEL, IDC_LIMIT_LOW_DISPLAY}}) {
            EXPECT_EQ(dlg().Item(label)->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(named(dlg().Item(label)), Text(label));
            EXPECT_NE(named(dlg().Item(label)), named(dlg().Item(value)));
        }
        QAccessibleInterface* gear = QAccessible::queryAccessibleInterface(Slider(IDC_GEAR_RATIO_SLIDER));
        // Exact comparison of doubles works when the position is divided by 100.0: 813 / 100.0 is
        // the same double as the literal 8.13.
        EXPECT_EQ(gear->valueInterface()->currentValue().toDouble(), 8.13);
        EXPECT_EQ(gear->valueInterface()->minimumValue().toDouble(), 1.0);
        EXPECT_EQ(gear->valueInterface()->maximumValue().toDouble(), 50.0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Slider(IDC_SERVO_SLIDER))->valueInterface()->currentValue().toDouble(), 0.0);
    }
}

// A screen-reader bridge, told that one control is gone, asks about the
// others while the shown window is destroyed: the controls outlive the
// window's own part, and their interfaces must not reach into it.
TEST_F(Accessibility, InterfacesAskedWhileTheShownWindowIsDestroyed) {
    // QPointer turns null when its widget is destroyed, which lets the code below tell the
    // surviving controls from those already gone.
    std::vector<QPointer<QWidget>> controls;
    for (QSlider* slider : dlg().findChildren<QSlider*>()) controls.emplace_back(slider);
    for (QComboBox* combo : dlg().findChildren<QComboBox*>()) controls.emplace_back(combo);
    for (QLineEdit* box : dlg().findChildren<QLineEdit*>()) controls.emplace_back(box);
    // The interfaces exist before, as a bridge that walked the window has them.
    for (const QPointer<QWidget>& control : controls) ASSERT_NE(QAccessible::queryAccessibleInterface(control), nullptr);
    int asked = 0;
    // Captures locals by reference, so the window has to be destroyed before this test returns, as
    // the reset below does.
    const auto bridge = [&controls, &asked] {
        for (const QPointer<QWidget>& control : controls) {
            // Qt clears the QPointers to an object before it emits destroyed, so the control being
            // reported is already null here and only the others are asked.
            if (control.isNull()) continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control.data());
            if (iface == nullptr || !iface->isValid()) continue;
            ++asked;
            (void)iface->text(QAccessible::Name);
            (void)iface->text(QAccessible::Value);
            if (QAccessibleValueInterface* value = iface->valueInterface()) {
                (void)value->currentValue();
                (void)value->maximumValue();
            }
        }
    };
    // Each control that goes triggers a round of questions to all that remain, so the interfaces
    // are asked at many stages of the destruction.
    for (const QPointer<QWidget>& control : controls) QObject::connect(control, &QObject::destroyed, bridge);
    ASSERT_TRUE(dlg().isVisible());
    // The derived parts of the window are destroyed first; QWidget's destructor then deletes the
    // child controls, and the bridge runs during that. From here on dlg() must not be used.
    dlg_.reset();
    // Without this the test would also pass if no surviving control had been asked.
    EXPECT_GT(asked, 0) << "the bridge was told nothing";
    for (const QPointer<QWidget>& control : controls) EXPECT_TRUE(control.isNull());
}

TEST_F(Accessibility, ATrackBarSetByAScreenReaderTakesTheValueAsShown) {
    QAccessibleInterface* gear = QAccessible::queryAccessibleInterface(Slider(IDC_GEAR_RATIO_SLIDER));
    gear->valueInterface()->setCurrentValue(8.5);
    EXPECT_EQ(Slider(IDC_GEAR_RATIO_SLIDER)->value(), 850);
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "8.50");
    EXPECT_EQ(work().gearRatio(), 850);
}

}  // namespace
