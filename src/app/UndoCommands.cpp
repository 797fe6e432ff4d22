// Edit > Undo and Redo: the document's steps, named for the menu.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "app/CorvanDlg.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

// The keys of undo and redo in a value box.
bool UndoKey(const QKeyEvent* key) {
    const QKeyCombination combination = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           combination == (Qt::CTRL | Qt::Key_Z) || combination == (Qt::CTRL | Qt::Key_Y) ||
           combination == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// A value box keeps undo and redo to itself only while something is typed
// into it; otherwise they are the window's.
class UndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr || box->isModified() || !UndoKey(static_cast<QKeyEvent*>(event)))
            return false;
        event->ignore();
        return true;
    }
};

// A menu text may hold a value with '&': shown, not a mnemonic.
QString Escaped(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void CorvanDlg::SetupUndo() {
    auto* keys = new UndoKeys(this);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(keys);
    for (QSlider* slider : findChildren<QSlider*>()) {
        if (slider->objectName() == QStringLiteral("c%1").arg(IDC_SERVO_SLIDER))
            continue;
        connect(slider, &QSlider::sliderPressed, this, [this] { m_doc.BeginGesture(); });
        connect(slider, &QSlider::sliderReleased, this, [this] {
            m_doc.EndGesture();
            UpdateUndoCommands();
        });
    }
    // Redo by either of the usual keys.
    if (QAction* redo = MenuCommand(ID_EDIT_REDO)) {
        redo->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    }
}

void CorvanDlg::OnUndo() {
    if (m_limitInput != 0)
        return;  // the capture owns the limit points until it ends
    if (m_doc.Undo())
        ShowDocument();
}

void CorvanDlg::OnRedo() {
    if (m_limitInput != 0)
        return;
    if (m_doc.Redo())
        ShowDocument();
}

void CorvanDlg::UpdateUndoCommands() {
    QAction* undo = MenuCommand(ID_EDIT_UNDO);
    QAction* redo = MenuCommand(ID_EDIT_REDO);
    if (undo == nullptr || redo == nullptr)
        return;
    const model::Edit* toUndo = m_doc.History().NextUndo();
    const model::Edit* toRedo = m_doc.History().NextRedo();
    undo->setText(toUndo != nullptr ? LoadString(IDS_UNDO_NAMED).arg(Escaped(StepName(*toUndo)))
                                    : LoadString(IDS_UNDO));
    redo->setText(toRedo != nullptr ? LoadString(IDS_REDO_NAMED).arg(Escaped(StepName(*toRedo)))
                                    : LoadString(IDS_REDO));
    undo->setEnabled(toUndo != nullptr && m_limitInput == 0);
    redo->setEnabled(toRedo != nullptr && m_limitInput == 0);
}

QString CorvanDlg::StepName(const model::Edit& edit) const {
    // A setting by its label and the value it was set to, as the window shows them.
    const auto settingText = [&edit](model::Setting setting) {
        const int control = ControlOf(setting);
        for (const SettingRow& row : SettingRows(edit.after)) {
            if (row.control == control)
                return row.label + QLatin1Char(' ') + row.Shown();
        }
        return QString();
    };
    switch (edit.kind) {
        case model::Edit::Kind::Set:
            return settingText(edit.setting);
        case model::Edit::Kind::Preset:
            return settingText(model::Setting::ControlResponse) + QStringLiteral(", ") +
                   settingText(model::Setting::GovernorGain);
        case model::Edit::Kind::Initialize:
            return LoadString(IDS_STEP_INITIALIZE);
        case model::Edit::Kind::Capture:
            return LoadString(IDS_STEP_CAPTURE);
        case model::Edit::Kind::Replace:
            return LoadString(IDS_STEP_REPLACE);
        case model::Edit::Kind::Read:
            return LoadString(IDS_STEP_READ);
        case model::Edit::Kind::Open:
            return LoadString(IDS_STEP_OPEN);
        case model::Edit::Kind::Take:
            return LoadString(IDS_STEP_TAKE);
    }
    return QString();
}
