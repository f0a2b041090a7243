#pragma once

#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <array>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The song setup's program chooser: a channel list, the five bank panels and the chosen bank's
// programs, listed column by column with four columns in view; the channel's program opens in the
// first column shown. A click on a program sends it on the current channel through the song setup;
// choosing a channel or a bank only shows.
namespace halvane {

class SeqSel : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    static constexpr int kBanks = 5;
    static constexpr int kColumns = 4;

    SeqSel();

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    // The channels with their programs, the current channel, and the programs of the bank chosen
    // (ChooserBank) as the banks hold them, the channel's program picked when it is in that bank.
    void showData() override;

    // The channel list's choice: that channel's bank and program shown, nothing sent.
    void ShowChooserChannel();
    // Bank `bank` (above 4: the GM bank) listed; nothing sent.
    void ShowChooserBank(int bank);
    void HighlightChooserBank(int bank);
    // The program at the list's current position sent on the current channel.
    void SendChosenProgram();

    QComboBox* Combo1 = nullptr;
    std::array<X3ClickPanel*, kBanks> BankCom{};
    QListWidget* List1 = nullptr;
    QPushButton* Exitcom = nullptr;
    int ChooserBank = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current channel's program in the list shown; none when it is in another bank.
    QListWidgetItem* channelProgramItem() const;
    // That program's column brought to the front of the view.
    void showChannelProgramFirst();
    int rowHeight() const;
    void showFirst(QListWidgetItem* item);
    int selectedRow() const;
    void writeChannelEntry(int channel);
};

} // namespace halvane
