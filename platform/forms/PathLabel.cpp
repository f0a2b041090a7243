#include "platform/forms/PathLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace forms {

QString shortenedInItsPath(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype fileName = text.lastIndexOf(QLatin1Char('/'));
    if (fileName < 0) return metrics.elidedText(text, Qt::ElideRight, width);
    // "/name" and what follows it stay; the text before it gives way from its end, so the path
    // keeps its start and loses its middle.
    const QString tail = text.mid(fileName);
    const QString head = metrics.elidedText(text.left(fileName), Qt::ElideRight,
                                            std::max(0, width - metrics.horizontalAdvance(tail)));
    return (head.isEmpty() ? QStringLiteral("…") : head) + tail;
}

QRect PathLabel::textRect() const {
    // Where QLabel puts its text: inside the frame and margin, after the indent a framed label takes.
    const int indentPixels = indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return contentsRect().adjusted(margin() + indentPixels, margin(), -margin() - indentPixels, -margin());
}

QString PathLabel::shownText() const {
    return shortenedInItsPath(text(), fontMetrics(), textRect().width());
}

void PathLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace forms
