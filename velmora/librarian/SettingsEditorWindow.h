#pragma once

#include "platform/forms/Form.h"
#include "velmora/play/ComputerKeyboard.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

// "Velmora Ini file Edit": edits wavestat.ini, or any other ".ini" file, line by line. Selecting a
// line says in the caption what the settings file keeps there. The computer keyboard plays here
// unless the text box has the focus.
class rini : public PlayingForm {
    Q_OBJECT
public:
    rini();

    QLineEdit* tx;     // the text a line takes with "DO"
    QListWidget* lj;   // the file's lines
    QPushButton* opn;  // "Open"
    QPushButton* cex3; // "Save"
    QPushButton* cex4; // "DO"
    QPushButton* cex5; // "Delete Line"
    QPushButton* cex6; // "Insert Line"
    QPushButton* cex7; // "Text bold"
    QPushButton* cex;  // "Exit"

    void onLoad() override;

    void OpenFile();
    void SaveFile();
    void ReplaceLine();
    void DeleteLine();
    void InsertLine();
    void ToggleBold();
    void DescribeSettingsLine();
};

} // namespace velmora
