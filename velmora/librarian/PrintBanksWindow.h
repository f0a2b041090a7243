#pragma once

#include "velmora/play/ComputerKeyboard.h"

class QCheckBox;
class QPushButton;

namespace velmora {

// "Print Banks": prints the name lists of the RAM banks and the card, one bank per page, on the
// printer the main window's "Print Setup" chose.
class printers : public PlayingForm {
    Q_OBJECT
public:
    printers();

    QCheckBox* Check1;       // "Performance Banks"
    QCheckBox* Check2;       // "Patch Banks"
    QCheckBox* Check3;       // "WaveSeqence Banks"
    QPushButton* SSCommand1; // "Print"
    QPushButton* SSCommand2; // "Exit"

    void SSCommand1Click();
};

} // namespace velmora
