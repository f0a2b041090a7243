#include "platform/forms/FillingControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace forms {

namespace {

// Marks a control the program draws itself (holdWhenItsWindowIsFilled).
constexpr const char* kHeldInFills = "formsHeldInFills";

bool isControl(const QWidget* widget) {
    return widget->property(kHeldInFills).toBool() || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// How many fills of a window run now, kept on the window itself so that it goes with the window.
constexpr const char* kFillDepth = "formsFillDepth";

void addToFillDepth(QWidget* window, int change) {
    if (window) window->setProperty(kFillDepth, window->property(kFillDepth).toInt() + change);
}

} // namespace

WindowFill::WindowFill(QWidget* window) : m_window(window), m_held(window) {
    addToFillDepth(window, 1);
}

WindowFill::WindowFill(QWidget* window, const std::vector<QObject*>& controls)
    : m_window(window), m_held(controls) {
    // Marking a window without holding any of it would leave its handlers to ask for the mark.
    Q_ASSERT(!controls.empty());
    addToFillDepth(window, 1);
}

WindowFill::~WindowFill() {
    addToFillDepth(m_window, -1);
}

void holdWhenItsWindowIsFilled(QWidget* control) {
    control->setProperty(kHeldInFills, true);
}

bool isBeingFilled(const QWidget* window) {
    return window && window->property(kFillDepth).toInt() > 0;
}

HeldControls::HeldControls(const std::vector<QObject*>& controls) {
    for (QObject* control : controls)
        hold(control);
}

HeldControls::HeldControls(QWidget* window) {
    if (window) holdControlsOf(window);
}

HeldControls::~HeldControls() {
    for (const QPointer<QObject>& control : m_held)
        if (control) control->blockSignals(false);
}

void HeldControls::hold(QObject* control) {
    if (control && !control->blockSignals(true)) m_held.emplace_back(control);
}

void HeldControls::holdControlsOf(QWidget* widget) {
    for (QObject* child : widget->children()) {
        // A tool bar's or menu's item, or a window's own shortcut: its trigger is the window's.
        if (auto* action = qobject_cast<QAction*>(child)) {
            hold(action);
            continue;
        }
        // The window's menus are windows of their own on the screen, but their items are the window's.
        if (auto* menu = qobject_cast<QMenu*>(child)) {
            holdControlsOf(menu);
            continue;
        }
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow()) continue;
        if (isControl(control)) hold(control);
        // A drop-down list's or spin box's own parts, a list's scroll bars and headers work for the
        // control itself; only the controls placed on a grid's surface are the window's.
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control)) continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            holdControlsOf(area->viewport());
            continue;
        }
        holdControlsOf(control);
    }
}

} // namespace forms
