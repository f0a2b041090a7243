#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace forms {

// `text` as it fits `width` pixels of `metrics`: a text wider than that, which names a file by its
// path, loses the middle of the path (the folders after its start give way to "…"), and the file
// name with what follows it stays whole. A text without a path loses its end.
QString shortenedInItsPath(const QString& text, const QFontMetrics& metrics, int width);

// A label (a status field) that shows its text shortened in the middle of the path it names when
// the text is wider than the label; `text()` keeps the whole text.
class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    // The text as the label shows it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};

} // namespace forms
