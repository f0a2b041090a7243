#include "support/common/HeadlessWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {

void runLater(std::function<void()> action) {
    QTimer::singleShot(0, qApp, std::move(action));
}

void processPendingEvents() {
    // Two rounds: handling an event (a window shown) often posts the next (its activation).
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Outside a running event loop deleteLater waits for one; a test has none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool processEventsUntil(const std::function<bool()>& condition, int maxMilliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Each turn sleeps until an event comes instead of asking again at once: a test that waits for
    // the simulated synthesizer's answer or a program's timer would otherwise keep a processor
    // busy. The ticking timer is such an event, so a condition no event announces (a process
    // ended, time passed) is still seen within a few milliseconds.
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (elapsed.elapsed() > maxMilliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool activateAndWait(QWidget* window) {
    window->activateWindow();
    return processEventsUntil([window] { return QApplication::activeWindow() == window; });
}

bool clickListRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    if (!item || !list->isVisible()) return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

bool clickOption(QAbstractButton* option) {
    if (!option->isVisible()) return false;
    // An option takes clicks on its mark and caption only, not on the rest of its width.
    QStyleOptionButton look;
    look.initFrom(option);
    look.text = option->text();
    look.icon = option->icon();
    look.iconSize = option->iconSize();
    const QStyle::SubElement clickable =
        qobject_cast<QRadioButton*>(option) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
    const QRect place = option->style()->subElementRect(clickable, &look, option) & option->rect();
    QTest::mouseClick(option, Qt::LeftButton, {}, place.isEmpty() ? option->rect().center() : place.center());
    return true;
}

void chooseComboRow(QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex entry = view->model()->index(row, 0);
    view->scrollTo(entry);
    // The visible part of the entry: a tall list may show the last entry cut off.
    const QRect shown = view->visualRect(entry) & view->viewport()->rect();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
    processPendingEvents();
}

void releaseMouse(QWidget* widget, Qt::MouseButton button, QPoint pos) {
    if (widget)
        QTest::mouseRelease(widget, button, {}, pos);
    else
        QTestPrivate::qtestMouseButtons.setFlag(button, false);
}

void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
    const QPointer<QWidget> alive(widget);
    // The test library sends the double click's press alone and leaves the button held.
    QTest::mouseDClick(widget, button, modifiers, pos);
    releaseMouse(alive, button, pos);
}

bool anyMouseButtonHeld() {
    return QTestPrivate::qtestMouseButtons != Qt::NoButton;
}

void hover(QWidget* control) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(control, &enter);
}

} // namespace testsupport
