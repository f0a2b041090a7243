/*
 * Starts drags from a label or from the left edge of a grid by watching their mouse events through
 * event filters. Each filter object recognises its gesture and then calls X3DragControl, which
 * packs the text and runs the drag. The filters are children of the control they watch, so nobody
 * has to keep or delete them.
 */
#include "halvane/library/ControlDrags.h"

#include "halvane/library/LibraryGrid.h"
#include "platform/forms/DragSeam.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

namespace halvane {

namespace {

// The label keeps the mouse from the press on, so the move that follows drags it.
class LabelDragStarter : public QObject {
public:
    explicit LabelDragStarter(QLabel* label) : QObject(label), m_label(label) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_label) return false;
        if (event->type() == QEvent::MouseButtonPress) return true;
        if (event->type() == QEvent::MouseMove &&
            (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            X3DragControl(m_label, m_label->text());
            return true;
        }
        return false;
    }

private:
    QLabel* m_label;
};

class GridEdgeDragStarter : public QObject {
public:
    GridEdgeDragStarter(X3LibraryGrid* grid, int zoneTwips)
        : QObject(grid), m_grid(grid), m_viewport(grid->viewport()), m_zone(zoneTwips) {
        m_viewport->installEventFilter(this);
    }

protected:
    // The viewport is compared by the pointer kept at the start: events still reach the filter while
    // the grid is being destroyed, when the grid can no longer be asked for its viewport.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_viewport) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inZone =
                mouse->button() == Qt::LeftButton && mouse->position().x() < twipsToPixelsRounded(m_zone);
            // A point of (-1, -1) means that no drag is pending; a press outside the zone or with
            // another button also clears an earlier one.
            m_pressAt = inZone ? mouse->position().toPoint() : QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseMove && m_pressAt.x() >= 0) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: with Qt's default of 10 pixels, moving from
            // (4, 20) to (9, 26) gives 5 + 6 = 11 and starts the drag.
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - m_pressAt).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Cleared before the drag runs, so one press starts at most one drag even if the
                // grid never sees the button's release.
                m_pressAt = QPoint(-1, -1);
                const int row = m_grid->Row();
                // Row 0 and a missing row carry nothing, though the move is still consumed;
                // without a current column, the text comes from column 0.
                if (row > 0)
                    X3DragControl(m_grid, m_grid->cellText(row, std::max(m_grid->currentColumn(), 0)));
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressAt = QPoint(-1, -1);
        }
        // Presses and releases go on to the grid, so its normal cell selection still works.
        return false;
    }

private:
    X3LibraryGrid* m_grid;
    QWidget* m_viewport;
    int m_zone;
    QPoint m_pressAt{-1, -1};
};

} // namespace

void X3DragControl(QWidget* source, const QString& text) {
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setText(text);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    forms::runDrag(drag, Qt::CopyAction);
}

void X3MakeLabelDraggable(QLabel* label) {
    new LabelDragStarter(label);
}

void X3MakeGridEdgeDraggable(X3LibraryGrid* grid, int zoneTwips) {
    new GridEdgeDragStarter(grid, zoneTwips);
}

} // namespace halvane
