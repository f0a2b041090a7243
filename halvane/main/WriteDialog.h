#pragma once

#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace halvane {

// The write dialog "Write": stores the item being edited (the current program in program mode, the
// current combination in combination mode) into a chosen place of RAM bank A or B of the X3, under
// a name the user may change. The item, rebuilt with that name, goes into the X3's edit buffer
// first, then the write request makes the X3 store it, and the bank image takes it too. Loaded
// when shown, unloaded by "&Write" and "&Cancel"; it has no close box. It writes the item of the
// mode it was opened in: when the X3 reports another mode it goes, so a place chosen among programs
// is never used for a combination.
class writec : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    writec();

    QLabel* Label1;                    // "Select New Location:"
    std::array<QPushButton*, 2> SSBnk; // "A", "B"
    QListWidget* Combo1;               // the 100 entries of the chosen bank
    QLineEdit* scnam;                  // the name to write, at most 16 characters
    QLabel* Label2;                    // the chosen destination
    QCheckBox* UCSChek;                // "Update Cubase Script"
    QPushButton* Command2;             // "&Write"
    QPushButton* Command1;             // "&Cancel"

    void onLoad() override;
    void onActivate() override;
    // Lists the chosen bank's entries of the dialog's kind of item, with the place chosen selected
    // and named in the destination label.
    void showData() override;

    // The bank chosen: 0 A, 1 B.
    int chosenBank() const { return m_bank; }

    void SSBnk_Click(int bank);
    // The user chose entry `row` of the list: the place written to.
    void Combo1_Click(int row);
    void UCSChek_Click();
    void Command2_Click(); // "&Write"
    void Command1_Click(); // "&Cancel"

private:
    void showPlace(int row);

    int m_bank = 0;
    // The place chosen in the bank, -1 none; only the user's choice or a new bank moves it.
    int m_place = -1;
    // The mode the dialog was opened in, and the item it shows as it was at the last activation.
    int m_mode = -1;
    QByteArray m_item;
};

// Shows the write dialog modally; only in program or combination mode, where there is an item to
// write.
void X3ShowWriteDialog();

} // namespace halvane
