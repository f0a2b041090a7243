#include "platform/forms/ScreenHeight.h"

#include "platform/forms/ScreenPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace forms {

namespace {

const QString kHeightScrollAreaName = QStringLiteral("screenHeightScrollArea");

// The height the window's own frame leaves for it on its screen's free area.
int roomForTheWindow(const QMainWindow* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return 0;
    const QMargins frame = expectedFrameMargins(window);
    return screen->availableGeometry().height() - frame.top() - frame.bottom();
}

bool hasFixedHeight(const QWidget* widget) {
    return widget->minimumHeight() == widget->maximumHeight();
}

} // namespace

QScrollArea* heightScrollArea(const QMainWindow* window) {
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    return area && area->objectName() == kHeightScrollAreaName ? area : nullptr;
}

QWidget* windowContent(const QMainWindow* window) {
    const QScrollArea* area = heightScrollArea(window);
    return area ? area->widget() : window->centralWidget();
}

void fitToScreenHeight(QMainWindow* window) {
    QWidget* content = window->centralWidget();
    if (!content || heightScrollArea(window)) return;
    const int room = roomForTheWindow(window);
    if (room <= 0) return;
    // The sizes the layout gives the window and its content, also before it was ever shown.
    if (window->layout()) window->layout()->activate();
    const int wanted = std::max(window->height(), window->minimumSizeHint().height());
    if (wanted <= room) return;
    const QSize contentSize(std::max(content->width(), content->minimumSizeHint().width()),
                            std::max(content->height(), content->minimumSizeHint().height()));
    const bool fixed = hasFixedHeight(window);

    window->takeCentralWidget();
    // The content keeps the size it had: the scroll bar, not a squeezed layout, reaches its lower part.
    content->setMinimumSize(contentSize);
    auto* area = new QScrollArea(window);
    area->setObjectName(kHeightScrollAreaName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    window->setCentralWidget(area);

    const int barWidth = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const QSize size(window->width() + barWidth, room);
    if (fixed) {
        window->setFixedSize(size);
    } else {
        window->setMinimumHeight(0);
        window->resize(size);
    }
}

} // namespace forms
