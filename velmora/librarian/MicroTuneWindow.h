#pragma once

#include "velmora/play/ComputerKeyboard.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace velmora {

// "Micro Tune Scale Edit": one of the synthesizer's twelve user scales at a time, its twelve note
// offsets on bars that send each change at once. The scales come from the micro-tune dump held in
// SystemDumpData (asked for on opening and by Refresh, or loaded from a "*.tsl" file, which is sent
// to the synthesizer). The window closes when another window of the program becomes active.
class tune : public PlayingForm {
    Q_OBJECT
public:
    tune();

    QGroupBox* pmtd;                  // "Scale: USER n"
    std::array<QPushButton*, 12> us;  // "1" .. "12"
    std::array<QLabel*, 12> ptp;      // " Offset from equal tempered for C" ..
    std::array<QLabel*, 12> msp;      // the offsets as numbers
    std::array<QScrollBar*, 12> msv;  // -99 .. 99
    QPushButton* rfs;                 // "Refresh"
    QPushButton* smld;                // "Load"
    QPushButton* mtsv;                // "Save to HD"
    QPushButton* oke;                 // "Exit"
    QLabel* udis;                     // hidden: flips between "a" and "b" on each dump that arrives

    int SelectedUserScale = 0;

    // A micro-tune dump has arrived in SystemDumpData: the chosen scale is shown.
    void dumpArrived();
    // The chosen scale of the held dump onto the bars; a bar that moves sends its offset.
    void showScale();

    void usClick(int index);
    void rfsClick();
    void smldClick();
    void mtsvClick();

    void onLoad() override;
    void onDeactivate() override;
    void onUnload() override;

private:
    // Makes USER 1 the scale shown and edited on the synthesizer, and asks for the dump.
    void startOverAtUser1();
    void chooseScale(int index);
};

// The receive path's signal that a micro-tune dump of the full length arrived: the window shows it
// when it is open; a closed window stays closed.
void MicroTuneDumpArrived();

// The receive path hands every micro-tune dump to MicroTuneDumpArrived.
void installMicroTuneWindowCallPoints();

} // namespace velmora
