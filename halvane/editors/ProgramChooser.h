#pragma once

#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <array>

class QComboBox;
class QListWidget;
class QPushButton;
class QScrollBar;

// The program chooser of a combination timbre: a bank, a program of that bank (or an external
// program change number), the timbre's mode and volume; the timbre is picked from a list of the
// eight. It edits through the combination model's setters like the combination window.
namespace halvane {

class PrgSel : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    PrgSel();

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    // In combination mode: the timbres, and the current timbre's bank, program, mode and volume.
    void showData() override;

    // Bank button k: 0 A, 1 B, 2 C, 3 D, 4 GM, 5 external.
    void BnCom_Click(int bank);
    // The timbre list's choice.
    void Combo1_Click();
    // A program of the list.
    void PrList_Click();
    void mods_Click();
    void InsVol_Click();

    std::array<QPushButton*, 6> BnCom{};
    QListWidget* PrList = nullptr;
    QComboBox* Combo1 = nullptr;
    X3ClickPanel* mods = nullptr;
    QScrollBar* volp = nullptr;
    X3ClickPanel* InsVol = nullptr;
    QPushButton* Exitcom = nullptr;

private:
    // The current timbre's program brought to the top of the list, when the list shows its bank.
    void scrollToProgram();
    // The row of the timbre's program in the list of `bank`; -1 when the program is not in it.
    int programRow(int timbre, int bank) const;
};

} // namespace halvane
