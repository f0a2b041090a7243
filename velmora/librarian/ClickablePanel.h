/*
 * A sunken label that calls the function given to its constructor when it is clicked.
 */
#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace velmora {

// A value panel that reports a mouse click.
class ClickablePanel : public QLabel {
public:
    ClickablePanel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), m_onClick(std::move(onClick)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Releasing outside the panel cancels the click. m_onClick is called without a test, so it
        // must hold a function.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace velmora
