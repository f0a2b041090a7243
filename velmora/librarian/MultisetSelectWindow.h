#pragma once

#include "platform/forms/FillingControls.h"
#include "platform/forms/StateChanges.h"
#include "velmora/State.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QStringList>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

class ClickablePanel;

// "Select Multiset": the multisets of the held bank (on the SR with their names); a click decodes
// one into the multiset editor. It holds the bank commands: Get, Load, Save to HD, Save to WS, the
// Dump question after a load and, on the SR, Rename. While it is active the synthesizer is in its
// multiset mode (parameter 4 at 2); leaving it sets the mode back to 1. The list follows the held
// bank's names (MultisetListEntries) and marks the set decoded last.
class mulsel : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    mulsel();

    QListWidget* mtsl;  // "00" .. "15" (SR "00" .. "31", with names once a bank was decoded)
    QLabel* conf;       // the warning that another multiset discards the changes
    QPushButton* getm;  // "Get"
    QPushButton* mld;   // "Load"
    QPushButton* shd;   // "Save to HD"
    QPushButton* sms;   // "Save to WS"
    ClickablePanel* war; // hidden: how to store the edit on the synthesizer; a click hides it
    QFrame* dumpn;      // hidden: "Dump current Multisets to WS?"
    QPushButton* smdp;  // "Dump"
    QPushButton* cmdc;  // "Cancel"
    QFrame* renp;       // SR: the name to give
    QLineEdit* rnt;
    QPushButton* ren;   // SR: "Rename"
    QPushButton* ok;    // "Select"
    QPushButton* okc;   // "Cancel"

    bool ListClicksOpen = false; // the gate of list clicks: open once active, closed while a rename rebuilds

    // The entries (the SR's names once listed, else the set numbers) and the mark on the set the
    // editor shows; chooses nothing.
    void showData() override;
    // A loaded bank: the question whether to send it to the synthesizer.
    void showDumpQuestion();

    void mtslClick(int index);
    void renClick();
    void smsClick();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

private:
    // While the window is active the main window's name lists are held, so they send nothing; its
    // deactivation and its unload let them go. No other window is silenced.
    std::optional<forms::WindowFill> m_mainListsQuiet;
};

} // namespace velmora
