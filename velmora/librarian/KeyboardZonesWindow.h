#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

namespace velmora {

// One part's key strip: the 128 keys and the red zone line from the bottom key to the top key.
// Positions are in twips, as the zones are measured: key k lies at x = 40 k + 60.
class ZoneKeyStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 5200;
    static constexpr int FirstKeyTwips = 60;
    static constexpr int LastEndTwips = 5080; // the top end goes no further right
    static constexpr int TwipsPerKey = 40;
    static constexpr int LineHeightTwips = 120;
    static constexpr int LineWidth = 5;

    explicit ZoneKeyStrip(QWidget* parent);

    double x1 = FirstKeyTwips; // the zone line's ends, twips
    double x2 = FirstKeyTwips;
    void setLine(double left, double right);

signals:
    void pressed(Qt::MouseButton button);
    void dragged(Qt::MouseButton button, double xTwips);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::MouseButton m_button = Qt::NoButton;
};

// " Keyboard Zones": the bottom and top key of all 8 parts, set by dragging on the key strips (left
// button the bottom, right button the top), with the two bars on the selected part's row, or by
// playing the external keyboard after a click on a value panel. Every settled change selects the
// part and sends its key at once.
class zon : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    zon();

    QLabel* bp[8];          // bottom-key panels
    ZoneKeyStrip* imk[8];   // the key strips, each with its zone line
    QLabel* tp[8];          // top-key panels
    QScrollBar* vbs;        // bottom key 0 .. 127 of ZoneSelectedPart
    QScrollBar* vts;        // top key 0 .. 127 of ZoneSelectedPart
    QPushButton* cex;       // "Exit": hides the window
    QLabel* help;
    QTimer* Timer1;         // learning, 50 ms while the window is active

    int ZoneSelectedPart = 0; // the row the bars edit
    int ZoneLearnTarget = 0;  // 0 .. 7 the bottom key of part n, 8 .. 15 the top key of part n - 8
    int ZoneLastNote = 0;     // the last note taken from the external keyboard

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    // The key zones of the part tables into the strips, the panels and the bars; sends nothing.
    void showData() override;

    // Show the key name of the selected part's bottom (skb) or top (skt) key in its panel.
    void skb();
    void skt();

    void panelClick(int part, bool top);
    void pictureDown(int part);
    void pictureDrag(int part, Qt::MouseButton button, double xTwips);
    void pictureUp(int part, Qt::MouseButton button);
    void vbsChange();
    void vtsChange();
    void Timer1Timer(); // one learning tick
    void cexClick();

private:
    void placeBars(int part);
    void showKeysOnBars(int part);
    QString keyName(double key) const;
    void showBottom(int part);
    void showTop(int part);
    void tellZoneChange();
};

// A fractional key taken to the nearest whole key, halves to the even one.
int nearestKey(double key);

} // namespace velmora
