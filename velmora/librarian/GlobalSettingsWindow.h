#pragma once

#include "velmora/play/ComputerKeyboard.h"
#include "velmora/midi/SystemSetupDump.h"

#include <array>

class QGroupBox;
class QLabel;
class QStatusBar;

namespace velmora {

// "Wavestation Global Settings": the synthesizer's global setup, kept only in the captions of its
// value panels, which the system setup dump fills. The keys play the synthesizer while it has the
// focus.
class gbx : public PlayingForm {
    Q_OBJECT
public:
    gbx();

    // Value panels, empty until a dump has been shown.
    QLabel* pmp;
    QLabel* wcp;
    QLabel* mpp;
    QLabel* mtp;
    QLabel* tpp;
    QLabel* pbp;
    QLabel* vcp;
    QLabel* efp;
    QLabel* lkp;
    QLabel* pip;
    QLabel* pcp;
    QLabel* mcp1;
    QLabel* mcp2;
    QGroupBox* P2; // "MIDI TRANSMIT"
    QLabel* prp;
    QLabel* atp;
    QLabel* pap;
    QLabel* ctp;
    QGroupBox* P3; // "MIDI RECEIVE"
    QLabel* prp1;
    QLabel* atp1;
    QLabel* ctp1;
    QLabel* pap1;
    QLabel* anp1;
    QLabel* pnp1;
    QLabel* acp1;
    QLabel* Label1;
    QStatusBar* StatusBar1;

    // The panel the system setup dump writes for `which`.
    QLabel* panel(GlobalPanel which) const;

    void onLoad() override;

private:
    std::array<QLabel*, GlobalPanelCount> m_panels{};
};

} // namespace velmora
