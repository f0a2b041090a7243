#pragma once

#include "platform/forms/Form.h"

class QLabel;
class QTimer;

namespace velmora {

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;

// The splash window that starts the program: it shows the version, prepares the program-wide
// values, and one second later its timer runs the start-up.
class intr : public forms::Form {
    Q_OBJECT
public:
    intr();

    QLabel* SSPver; // "Version: 1.0"
    QLabel* Image1;
    QTimer* mdnnd; // 1000 ms

    void onLoad() override;
    void onUnload() override;

    // The timer's tick: the first runs the start-up; the fifth closes the window in any case.
    void mdnnd_Timer();

private:
    int m_ticks = 0;
};

// Reads the settings, loads the MIDI setup window hidden (which opens the ports), shows the
// controller window and closes the splash window. Sends nothing to the synthesizer.
void StartUp();

} // namespace velmora
