#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace velmora {

// "Volume Zones": the bottom and top velocity of all 8 parts, one column a part. The bars are
// upside down (bar value = 127 - velocity), so a bar at its top stands for 127. The bottom never
// rises above the top: a bar pushed past the other is put back level with it.
class v1 : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    v1();

    QLabel* lvh[8];     // top velocity
    QScrollBar* vzh[8]; // top bar: 127 - PartVelocityHigh
    QWidget* P[8];      // the panel of the zone line
    QScrollBar* vzl[8]; // bottom bar: 127 - PartVelocityLow
    QLabel* lvl[8];     // bottom velocity
    QPushButton* cex;   // "Exit"

    // The zone line's ends in twips: y = 2640 - velocity * 20.
    static constexpr int LineBaseTwips = 2640;
    static constexpr int TwipsPerVelocity = 20;
    int lineTop(int part) const;
    int lineBottom(int part) const;

    void onLoad() override;
    void onActivate() override;
    // The velocity zones of the part tables into the bars, panels and lines; sends nothing.
    void showData() override;
    void vzhChange(int part);
    void vzlChange(int part);
    void cexClick();

private:
    int m_y1[8] = {};
    int m_y2[8] = {};
    void sendZone(int part, int parameter, const QLabel* panel);
};

} // namespace velmora
