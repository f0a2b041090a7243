#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <array>

// The picture of the eight timbres' key or velocity zones: 127 units across (a note or a
// velocity), one row per timbre, each with a bar from its lower to its upper end. The combination
// window and the zone learning window draw their bars (Klin, Vlin) in one.
namespace halvane {

class X3ZoneBarPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScaleWidth = 127;
    static constexpr int kRows = 8;

    explicit X3ZoneBarPicture(QWidget* parent = nullptr);

    struct Bar {
        double x1 = 0;
        double x2 = kScaleWidth;
        QColor colour;
    };
    const Bar& bar(int row) const { return m_bars[std::size_t(row)]; }
    void setBarEnds(int row, double x1, double x2);
    void setBarStart(int row, double x1);
    void setBarEnd(int row, double x2);
    void setBarColour(int row, const QColor& colour);

    // The picture's own units of a point in the widget: x a note 0..127, y a row 0..7 (both
    // unrounded), and back.
    QPointF toUnits(const QPointF& pixel) const;
    QPointF toPixels(double x, double row) const;

signals:
    void pressed(Qt::MouseButton button, QPointF units);
    void moved(Qt::MouseButtons buttons, QPointF units);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::array<Bar, kRows> m_bars;
};

} // namespace halvane
