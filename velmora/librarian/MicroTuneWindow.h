#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/librarian/MicroTuneScale.h"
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
// to the synthesizer). The window shows the chosen scale and its offsets as the program last set them
// on the synthesizer (SelectedUserScale, MicroTuneOffsets). It closes when another window of the
// program becomes active.
class tune : public PlayingForm, public forms::DataDisplay {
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

    // The chosen scale and its offsets onto the caption, the bars and their panels; sends nothing.
    void showData() override;

    void usClick(int index);
    void rfsClick();
    void smldClick();
    void mtsvClick();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

private:
    // Makes USER 1 the scale shown and edited on the synthesizer, and asks for the dump.
    void startOverAtUser1();
    void chooseScale(int index);
    void offsetMoved(int note, int value);
};

} // namespace velmora
