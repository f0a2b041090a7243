#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QByteArray>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace velmora {

class MixerPanel;

// "Wavestation Statistics": which performances play a patch, which patches play a wave sequence,
// and which patches and wave sequences of the RAM banks and the card nothing uses. It works on the
// automatic bank files as "Scan Banks" last read them, never on the banks the receive path holds.
// The items of the mode are named as the bank lists name them now.
class wsstat : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    wsstat();

    QLabel* compp;              // "Performance" or "Patches"
    QListWidget* pfm;           // the items of the mode, reference block n at position n
    std::array<QPushButton*, 2> Cpp; // "Patches" (performance mode), "Wave Seq" (patch mode)
    QWidget* performanceView;
    QGroupBox* pap1;
    std::array<MixerPanel*, 8> ptc;
    QGroupBox* pap2; // " is used in"
    QLabel* pcas;
    QListWidget* pcl;
    QGroupBox* pap3; // " Patches not used in any performances: "
    QPushButton* stfn;
    QComboBox* phnu;
    QWidget* patchView;
    QGroupBox* Pav1;
    std::array<MixerPanel*, 4> vtc;
    QLabel* vcas;
    QListWidget* wvl;
    QGroupBox* Pav2; // "Wave Seq not used in any Patches:"
    QPushButton* svfn;
    QComboBox* wvnu;
    QLabel* rec;
    QPushButton* gtd;        // "Scan Banks"
    QPushButton* SSCommand1; // "Preload Ram Bn"
    QPushButton* Comex;      // "Exit"
    QStatusBar* Status;

    // Per performance of the banks scanned, 8 part references of 4 characters; per patch 4
    // oscillator references of 5. Empty until "Scan Banks".
    QByteArray PartPatchRefs;
    QByteArray OscWaveRefs;

    void CppClick(int index);
    void gtdClick();
    void pfmClick();
    void ptcClick(int index);
    void vtcClick(int index);
    void stfnClick();
    void svfnClick();
    void SSCommand1Click();

    // The items of the mode, named from the bank lists, each at its reference block; the item
    // chosen stays chosen. Sends nothing.
    void showData() override;

    void onLoad() override;
    void onActivate() override;

private:
    int chosenRow() const; // the item chosen in pfm; -1 for none
    int m_mode = 0; // 0 performances, 1 patches
};

} // namespace velmora
