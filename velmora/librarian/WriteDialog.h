#pragma once

// The write dialog: stores the patch or performance being edited into a location of the
// synthesizer's RAM banks or card, under a name the user may change. The name goes to the
// synthesizer's edit buffer while it is typed; "OK" sends the write request. The main window shows
// the destination once the synthesizer reports the write completed, and the destination's list
// entry and name-cache record then get the new name as it was sent; a write error leaves the main
// window as it was.
//
// The write request stores whatever the synthesizer holds as its current item, so the dialog always
// shows that item: when the synthesizer makes another one current while the dialog is up, the
// dialog takes it (caption, name, preselected location), and OK writes and names what it shows.
// The item, the name and the location are the program's state (WriteDialog), which the dialog
// draws; it keeps none of its own.

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"
#include "velmora/midi/WriteChoice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class writec : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    writec();

    QComboBox* Combo1; // the locations
    QLineEdit* sper;   // the name, at most 15 characters
    QPushButton* oks;
    QPushButton* scl;
    QLabel* Label1;
    QLabel* Label2; // hidden: the destination's bank label
    QLabel* Image1;

    void onLoad() override;
    void onUnload() override;
    // The item the dialog writes, its name as typed, the locations with their names and the one
    // chosen.
    void showData() override;

    void sperChange();
    void Combo1Change();
    void oksClick();
    void sclClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool patchMode() const;
    void putBackTheOpeningName();
    // The name box's name into the synthesizer's edit buffer, padded to its 15 characters.
    void sendName();
};

// Shows the write dialog modally for the current patch (WritePatchMode 1) or performance (0).
void ShowWriteDialog(bool patch);
// "Write Patch to WS" and "Write Performance to WS": a word when nothing is selected, then the dialog.
void WritePatchToWs();
void WritePerformanceToWs();

} // namespace velmora
