/*
 * Paints a small picture in memory and stacks it above a fixed thank-you text in the window's
 * central widget, so the window needs no image file.
 */
#include "velmora/librarian/LibrarianWindows.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A vector-synthesis square: four corners A .. D and the mix point wandering between them.
QPixmap aboutPicture() {
    QPixmap picture(120, 120);
    // A new pixmap holds undefined pixels, so the fill has to come before the painter draws on it.
    picture.fill(QColor(20, 24, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 200, 220), 2));
    // The corners lie 52 pixels from the centre (60, 60), which leaves a margin of 8 pixels on
    // each side of the 120 by 120 picture.
    const QPolygonF diamond({QPointF(60, 8), QPointF(112, 60), QPointF(60, 112), QPointF(8, 60)});
    painter.drawPolygon(diamond);
    painter.setPen(QPen(QColor(120, 230, 120), 2));
    painter.drawPolyline(QPolygonF({QPointF(60, 60), QPointF(80, 40), QPointF(70, 80), QPointF(40, 66)}));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(54, 10, 12, 14), Qt::AlignCenter, "A");
    painter.drawText(QRectF(98, 53, 12, 14), Qt::AlignCenter, "B");
    painter.drawText(QRectF(54, 96, 12, 14), Qt::AlignCenter, "C");
    painter.drawText(QRectF(10, 53, 12, 14), Qt::AlignCenter, "D");
    return picture;
}

} // namespace

about::about() {
    setWindowTitle("Thanks...");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* picture = new QLabel(central);
    picture->setPixmap(aboutPicture());
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    // The label is a child of the central widget, so Qt deletes it together with the window.
    layout->addWidget(new QLabel("Velmora: an editor and librarian for the Wavestation family.\n"
                                 "Thanks to everyone who tried it and told us what to mend.",
                                 central));
    setCentralWidget(central);
}

} // namespace velmora
