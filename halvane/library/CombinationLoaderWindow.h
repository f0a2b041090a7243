#pragma once

#include "halvane/data/CombinationLoaderSet.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolBar;

// The combination loader "Combination Loader": moves a combination with the RAM programs its
// timbres play to places of the user's choice in RAM banks A and B, and keeps such a set in a
// ".ncp" file. "send" updates the banks in memory at once and then hands the X3 one queued
// message every 200 ms; meanwhile the transfer windows and the bank pull start nothing.
namespace halvane {

class CombiLoad : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    CombiLoad();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;
    // The destination lists and the destinations chosen, as the banks in memory name them; the
    // set taken (the combination and its programs) stays as it was taken.
    void showData() override;

    // The tool bar: "open", "save", "get", "send" by key.
    QToolBar* Toolbar1;
    QAction* tbOpen;
    QAction* tbSave;
    QAction* tbGet;
    QAction* tbSend;
    QLineEdit* scnam;
    QComboBox* Combo2; // the destination combination
    std::array<X3ClickPanel*, kX3TimbreCount> InsNam;
    std::array<X3ClickPanel*, kX3TimbreCount> Dest;
    std::array<QCheckBox*, kX3TimbreCount> CheckX;
    QComboBox* Combo1; // the destination program, shown over the panel being chosen for
    int Combo1Tag = 0;
    QScrollBar* VScroll1;
    QPushButton* SSrestor;
    std::array<QLabel*, 3> FXLab;
    QLabel* Stat;

    X3CombinationLoaderSet CombiLoaderSet;
    int WindowActive = 0;

    // The 200 RAM programs (" A:00  name" ..) and combinations ("A:00  name" ..) of the banks.
    void Combo_Patches(QComboBox* list);
    void Combo_Combis(QComboBox* list);
    // Stores the current item of the edit mode at `bank`/`number` of the bank images and gives the
    // write request for it; sends nothing. Nothing in other modes.
    void noWrite_To_Synth(int bank, int number, QByteArray& message);

    void GetCurrentCombinationWithPrograms();
    void ShowLoaderCombination(const QByteArray& record);
    void ShowLoaderEffectNames();
    void SendCombinationWithPrograms();
    void SaveCombinationWithPrograms();
    void LoadCombinationWithPrograms();

    void Dest_Click(int timbre);
    void Combo1_Click(int position);
    void VScroll1_Change(int value);
    void SSrestor_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The send went to its end: the window is usable again.
    void showSendEnded();
    void showDestination(int timbre, int position);
};

} // namespace halvane
