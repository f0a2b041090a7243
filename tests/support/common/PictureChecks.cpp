/*
 * Renders a window to an image and checks it against the widget tree: the tree gives the texts
 * with their places, and the pixels at those places tell whether something was drawn there. All
 * places are in the coordinates of the window passed in, so they can index the image directly.
 * Layouts are brought up to date before the image is taken, and the texts are collected after it,
 * so both describe the same arrangement.
 */
#include "support/common/PictureChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace testsupport {

namespace {

// `area` is in the control's own coordinates; mapTo needs `window` to be the control or one of its
// ancestors.
QRect placeIn(QWidget* window, QWidget* control, QRect area) {
    return QRect(control->mapTo(window, area.topLeft()), area.size());
}

// `window` may also be a part of a window (a grid, a graph): it counts as shown in itself.
bool shownIn(QWidget* window, QWidget* control) {
    if (control == window) return true;
    // isVisibleTo asks whether the control would show if `window` did, so a window not yet shown
    // can be examined. Child dialogs and popups are windows of their own and do not appear in its
    // picture, so they are left out.
    return control->isVisibleTo(window) && !control->isWindow() && window->isAncestorOf(control);
}

// `window` and every control in it.
QList<QWidget*> controlsOf(QWidget* window) {
    QList<QWidget*> controls{window};
    controls += window->findChildren<QWidget*>();
    return controls;
}

// The colours in `area` of `picture`, counted up to `enough`.
int coloursIn(const QImage& picture, QRect area, int enough) {
    QSet<QRgb> colours;
    area = area.intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            colours.insert(picture.pixel(x, y));
            if (colours.size() >= enough) return enough;
        }
    return int(colours.size());
}

} // namespace

// Controls without any text are listed too, with an empty one. The place is the whole control,
// except for text editors (their viewport) and item views (one entry for each cell in sight). An
// editor gives its full text, also the part scrolled out of sight.
QList<ShownText> shownTexts(QWidget* window) {
    QList<ShownText> shown;
    for (QWidget* control : controlsOf(window)) {
        if (!shownIn(window, control)) continue;
        const QRect whole = placeIn(window, control, control->rect());
        if (const auto* label = qobject_cast<QLabel*>(control))
            shown.append({label->text(), whole});
        else if (const auto* button = qobject_cast<QAbstractButton*>(control))
            shown.append({button->text(), whole});
        else if (const auto* box = qobject_cast<QGroupBox*>(control))
            shown.append({box->title(), whole});
        else if (const auto* line = qobject_cast<QLineEdit*>(control))
            shown.append({line->text(), whole});
        else if (const auto* combo = qobject_cast<QComboBox*>(control))
            shown.append({combo->currentText(), whole});
        else if (const auto* text = qobject_cast<QPlainTextEdit*>(control))
            shown.append({text->toPlainText(), placeIn(window, text->viewport(), text->viewport()->rect())});
        else if (const auto* rich = qobject_cast<QTextEdit*>(control))
            shown.append({rich->toPlainText(), placeIn(window, rich->viewport(), rich->viewport()->rect())});
        else if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            const QRect inView = view->viewport()->rect();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    // Only the part of a cell in sight counts: in a viewport 100 pixels high, a
                    // row at 90 to 109 keeps 90 to 99, and a row starting at 100 is dropped.
                    const QRect cell = view->visualRect(index).intersected(inView);
                    if (!cell.isEmpty())
                        shown.append({index.data().toString(), placeIn(window, view->viewport(), cell)});
                }
        }
    }
    return shown;
}

namespace {

QStringList controlsOutside(QWidget* window, PictureRoom room) {
    QStringList outside;
    // One pixel over each edge is tolerated: in a window 100 wide, a control at x 90 may be 11
    // wide (its last pixel at 100), but 12 is reported.
    QRect inside = window->rect().adjusted(-1, -1, 1, 1);
    // Half the largest int, since QRect works out its height as bottom - top + 1, which would
    // overflow at the full value with a top of -1.
    if (room == PictureRoom::BelowTheEdge) inside.setBottom(std::numeric_limits<int>::max() / 2);
    for (QWidget* control : controlsOf(window)) {
        if (!shownIn(window, control)) continue;
        bool scrolled = false;
        // Contents of a scroll area may lie outside on purpose. The walk starts at the parent, so
        // the scroll area itself is still checked, and stops at `window`, so a `window` that is a
        // scroll area does not exempt its contents.
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up)) scrolled = true;
        if (scrolled) continue;
        const QRect place = placeIn(window, control, control->rect());
        if (!inside.contains(place))
            outside.append(QStringLiteral("%1 %2 %3,%4 %5x%6")
                               .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height()));
    }
    return outside;
}

} // namespace

QStringList controlsCutOff(QWidget* window) {
    return controlsOutside(window, PictureRoom::Inside);
}

QStringList controlsCutOffAtTheSides(QWidget* window) {
    return controlsOutside(window, PictureRoom::BelowTheEdge);
}

// `saved` tells whether the file was written; the picture is returned either way.
QImage savePicture(QWidget* window, const QString& path, bool& saved) {
    // Only the pending layouts: handling every event could let a reply close a modal window first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Lists and grids place their items later, from a timer: now, so that the picture shows them.
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        view->doItemsLayout();
    const QImage picture = window->grab().toImage();
    saved = picture.save(path);
    return picture;
}

QImage expectPicture(QWidget* window, const QString& path, const QStringList& mustShow, PictureRoom room) {
    bool saved = false;
    const QImage picture = savePicture(window, path, saved);
    EXPECT_TRUE(saved) << qPrintable(path);
    // Pixels are read at widget coordinates below, which fits only while one image pixel is one
    // widget pixel; on a scaled display the sizes differ and this reports it.
    EXPECT_EQ(picture.size(), window->size()) << qPrintable(path);
    // These are EXPECT checks, so a failure is noted and the rest still run: one call reports all
    // that is wrong with the picture.
    EXPECT_GE(coloursIn(picture, picture.rect(), 3), 3) << qPrintable(path) << " is blank";
    EXPECT_EQ(controlsOutside(window, room), QStringList{}) << qPrintable(path);
    const QList<ShownText> texts = shownTexts(window);
    for (const QString& wanted : mustShow) {
        bool found = false;
        for (const ShownText& shown : texts) {
            if (!shown.text.contains(wanted)) continue;
            found = true;
            // A flat background is one colour, so a second one means something was drawn there. It
            // does not prove that the text itself is readable.
            EXPECT_GE(coloursIn(picture, shown.place, 2), 2)
                << qPrintable(path) << ": nothing drawn where \"" << qPrintable(wanted) << "\" is shown";
            // Only the first text containing the wanted one is judged, in the order shownTexts
            // lists them.
            break;
        }
        EXPECT_TRUE(found) << qPrintable(path) << " does not show \"" << qPrintable(wanted) << "\"";
    }
    return picture;
}

// `top` and `bottom` are both included and cut to the picture: -3 to 500 in a picture 100 high
// reads rows 0 to 99. The mask drops alpha, so only red, green and blue have to match, and they
// must match exactly.
QList<int> rowsOfColour(const QImage& picture, int x, int top, int bottom, QColor colour) {
    QList<int> rows;
    if (x < 0 || x >= picture.width()) return rows;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height() - 1); ++y)
        if ((picture.pixel(x, y) & 0xFFFFFFu) == (colour.rgb() & 0xFFFFFFu)) rows.append(y);
    return rows;
}

} // namespace testsupport
