#pragma once

#include "velmora/midi/SystemSetupDump.h"
#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;

namespace velmora {

// "Wavestation Global Settings": the synthesizer's global setup as the program knows it
// (GlobalPanelCaptions, filled by the system setup dump and by the window's own clicks). Every button
// and bar changes its setting on the synthesizer at once with one parameter change. The keys play
// the synthesizer while it has the focus.
class gbx : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    gbx();

    // Value panels, empty until a dump has been shown.
    QLabel* pmp = nullptr;
    QLabel* wcp = nullptr;
    QLabel* mpp = nullptr;
    QLabel* mtp = nullptr;
    QLabel* tpp = nullptr;
    QLabel* pbp = nullptr;
    QLabel* vcp = nullptr;
    QLabel* efp = nullptr;
    QLabel* lkp = nullptr;
    QLabel* pip = nullptr;
    QLabel* pcp = nullptr;
    QLabel* mcp1 = nullptr;
    QLabel* mcp2 = nullptr;
    QGroupBox* P2 = nullptr; // "MIDI TRANSMIT"
    QLabel* prp = nullptr;
    QLabel* atp = nullptr;
    QLabel* pap = nullptr;
    QLabel* ctp = nullptr;
    QGroupBox* P3 = nullptr; // "MIDI RECEIVE"
    QLabel* prp1 = nullptr;
    QLabel* atp1 = nullptr;
    QLabel* ctp1 = nullptr;
    QLabel* pap1 = nullptr;
    QLabel* anp1 = nullptr;
    QLabel* pnp1 = nullptr;
    QLabel* acp1 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr; // the first panel of StatusBar1: the hover texts

    // Buttons, each beside the panel it switches.
    QPushButton* pmc = nullptr; // "Performance Mode"
    QPushButton* wc = nullptr;  // "Wave Seq Sync"
    QPushButton* mp = nullptr;  // "Midi Parameters"
    QPushButton* ds = nullptr;  // "!"
    QPushButton* ef = nullptr;
    QPushButton* lk = nullptr;
    QPushButton* pi = nullptr;
    QPushButton* pc = nullptr; // disabled: no parameter is known for card protection
    QPushButton* pr = nullptr;
    QPushButton* at = nullptr;
    QPushButton* pa = nullptr;
    QPushButton* ct = nullptr;
    QPushButton* pr1 = nullptr;
    QPushButton* at1 = nullptr;
    QPushButton* ct1 = nullptr;
    QPushButton* pa1 = nullptr;
    QPushButton* an1 = nullptr;
    QPushButton* pn1 = nullptr;
    QPushButton* ac1 = nullptr;

    // Bars under their value panels, each with its title panel.
    QScrollBar* mtc = nullptr;
    QScrollBar* tpc = nullptr;
    QScrollBar* pbr = nullptr;
    QScrollBar* vcr = nullptr;
    QScrollBar* lv1 = nullptr;
    QScrollBar* lv2 = nullptr;
    QLabel* p6 = nullptr;
    QLabel* p8 = nullptr;
    QLabel* p5 = nullptr;
    QLabel* p7 = nullptr;
    QLabel* P4 = nullptr;
    QLabel* P1 = nullptr;

    // The panel that shows the setting `which`.
    QLabel* panel(GlobalPanel which) const;

    // The panels take the settings' texts, and each bar moves to its panel's value without sending,
    // so the bars' arrows step from what the synthesizer holds.
    void showData() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    // Sets a panel's caption; the MIDI parameters panel also takes the colour of its text.
    void setCaption(QLabel* panel, const QString& text);
    // The setting that `shown` shows becomes `text`, and the window shows it.
    void changeSetting(QLabel* shown, const QString& text);
    // The setting `shown` shows went out as `text`: a setup dump it crosses shows it too.
    void settingSent(QLabel* shown, const QString& text);
    void buttonClicked(std::size_t row);
    void barChanged(std::size_t row);
    void panelClicked(std::size_t row);

    std::array<QLabel*, GlobalPanelCount> m_panels{};
};

} // namespace velmora
