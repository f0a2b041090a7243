#include "platform/forms/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {

// The start of a span of `length` inside [first, first + room), as near `start` as may be; a span
// longer than the room starts where the room does.
int keptInside(int start, int length, int first, int room) {
    return std::max(first, std::min(start, first + room - length));
}

QMargins marginsOf(const QWindow* window) {
    return window && window->isVisible() ? window->frameMargins() : QMargins();
}

QRect freeAreaOf(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A window placed before any frame was known to the program: once the window manager has framed it
// (it moves it into the frame then), its frame is moved in where it crosses the free area's edge.
class FrameKeeper : public QObject {
public:
    static inline const QString Name = QStringLiteral("frameKeeper");
    explicit FrameKeeper(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(Name);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != m_window ||
            (type != QEvent::Move && type != QEvent::Show && type != QEvent::WindowActivate))
            return false;
        if (marginsOf(m_window->windowHandle()).isNull()) return false;
        const QRect frame = m_window->frameGeometry();
        const QRect room = freeAreaOf(m_window);
        if (!room.isEmpty()) {
            const QPoint kept = frameTopLeftInRoom(frame, room);
            if (kept != frame.topLeft()) m_window->move(kept);
        }
        m_window->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QPoint frameTopLeftInRoom(const QRect& frame, const QRect& room) {
    return {keptInside(frame.left(), frame.width(), room.left(), room.width()),
            keptInside(frame.top(), frame.height(), room.top(), room.height())};
}

QPoint centredFrameTopLeft(const QSize& size, const QRect& room) {
    QRect frame(QPoint(), size);
    frame.moveCenter(room.center());
    return frameTopLeftInRoom(frame, room);
}

QMargins expectedFrameMargins(const QWidget* window) {
    const QMargins own = marginsOf(window->windowHandle());
    if (!own.isNull()) return own;
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        const QMargins margins = marginsOf(other);
        if (!margins.isNull()) return margins;
    }
    return {};
}

void centreOnScreen(QWidget* window) {
    window->adjustSize();
    centreFrameOnScreen(window);
}

void centreFrameOnScreen(QWidget* window) {
    const QRect room = freeAreaOf(window);
    if (room.isEmpty()) return;
    const QMargins frame = expectedFrameMargins(window);
    // A top-level window moves by its frame's top left corner.
    window->move(centredFrameTopLeft(window->size().grownBy(frame), room));
    if (frame.isNull() && !window->findChild<QObject*>(FrameKeeper::Name, Qt::FindDirectChildrenOnly))
        new FrameKeeper(window);
}

} // namespace forms
