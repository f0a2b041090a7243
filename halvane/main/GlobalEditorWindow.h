#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <QStringList>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace halvane {

// The master tune in Hz for -50 .. +50 cents, 101 texts with two decimals: "427.47" .. "440.00" ..
// "452.89". Entry k (from 0) is the tune k - 50.
QStringList X3MasterTuneHzTable();

// The global editor "Global Settings". It edits X3CurrentGlobal off-line: its controls change the
// record only and send nothing. "Send" sends the record as a global dump, "Get" asks the X3 for
// its global dump, "Open" and "Save as" read and write a global setting file "*.01g" (the 39-byte
// dump as it travels), "Default" makes the default record current, "Restore" goes back to the
// record as it was first shown in the run and sends it.
class glbKorg : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    glbKorg();
    // The global record as it is now; Glob_Change.
    void showData() override;

    static constexpr int kScaleNotes = 12;

    std::array<QScrollBar*, 2> mtc{}; // 0 master tune -50..50, 1 transpose -24..24
    QLabel* SSMst;                    // the master tune in Hz
    QPushButton* mtp;                 // the master tune; a click returns it to 0
    QPushButton* tpp;                 // the transpose; a click returns it to 0
    QPushButton* DuP;                 // damper polarity "DOWN" / "UP"
    QString DuPTag = QStringLiteral("0");
    QComboBox* acb1;  // assign pedal
    QComboBox* st;    // main scale type
    QComboBox* stk;   // main scale key
    QComboBox* SuSt;  // sub scale type
    QComboBox* SuStk; // sub scale key
    QScrollBar* vcr;  // velocity curve 1..8
    QLabel* vcp;
    QScrollBar* vat; // aftertouch curve 1..8
    QLabel* vap;
    std::array<QPushButton*, kScaleNotes> Us{}; // the user scale, one octave of keys from C
    QScrollBar* hus;                            // the selected note's offset -99..99
    QPushButton* Command1;                      // "Get"
    QPushButton* gsen;                          // "Send"
    QPushButton* glod;                          // "Open"
    QPushButton* gsav;                          // "Save as"
    QPushButton* Command2;                      // "Default"
    QPushButton* res;                           // "Restore"
    QPushButton* gcex;                          // "Exit"
    QAction* mnuExit;                           // "&File" / "Exit", F1

    QStringList MasterTuneHzTable;
    int SelectedScaleNote = 0;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // Shows X3CurrentGlobal in the controls; the record is left exactly as it is.
    void Glob_Change();

    void mtc_Change(int index);
    void mtp_Click();
    void tpp_Click();
    void DuP_Click();
    void acb1_Click();
    void st_Click();
    void stk_Click();
    void SuSt_Click();
    void SuStk_Click();
    void vcr_Change();
    void vat_Change();
    void Us_Click(int note);
    void hus_Change();
    void Command1_Click(); // Get
    void gsen_Click();     // Send
    void glod_Click();     // Open
    void gsav_Click();     // Save as
    void Command2_Click(); // Default
    void res_Click();      // Restore
    void gcex_Click();     // Exit

private:
    // The texts that follow the tune and transpose bars, shown also while the record is displayed.
    void showTuneTexts();
    void showDamper(bool up);
};

// Shows the global editor (the main window's tool-bar button "globals").
void X3ShowGlobalEditor();

} // namespace halvane
