#pragma once

#include "halvane/data/EffectBlock.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

// The effects editor: the two effect processors with their types, on/off switches, parameter slots
// and dynamic modulation, and the placement with its mix controls, for the current program, the
// current combination or the multi setup. Every edit goes to the X3 at once. The window holds no
// block: the edited block is the state's (X3EffectEditSlots with X3EffectEditState). Its activation
// opens an edit of the current item (the hand-over buffer shown), every edit changes the state and
// tells it, and leaving the window stores the edit into the item.
namespace halvane {

class FX_K : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    FX_K();

    void onLoad() override;
    bool onQueryUnload() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;

    // Runs the activation on demand: the mode change, and the hand-over buffer shown when it holds
    // a whole block.
    void Activate_Form();
    // Routes the mix of `placement` from MixValues and shows the mix controls.
    void RouteMix(int placement);

    // The edited block as the state holds it: types, switches, slots, the placement and the mix
    // controls, and the item's name in the title. Sends nothing.
    void showData() override;

    // An edit is open: the window was activated and not left since.
    bool isActiveEditor() const;
    // The edit mode of the item the edit belongs to.
    int itemMode() const;
    int LastEditedProcessor() const { return m_lastEditedProcessor; }
    // The edited slots (the state's).
    const X3EffectSlots& model() const;

    // Controls, named as the window names them. FX1 uses SC / VS / SV / VC, FX2 SD / YS / SY / YC;
    // index 8 of the panels and 9 of the sliders and labels is the modulation row.
    std::array<QGroupBox*, 2> SSFXp{};
    std::array<QComboBox*, 2> fxf1{};
    std::array<X3ClickPanel*, 2> FXS{};
    std::array<QGroupBox*, 9> SC{}, SD{};
    std::array<QSlider*, 10> VS{}, YS{};
    std::array<QLabel*, 10> SV{}, SY{};
    QComboBox* VC = nullptr; // VC(0): FX1's modulation source
    QComboBox* YC = nullptr; // YC(1): FX2's modulation source
    std::array<QLabel*, 2> dmx{};
    QLabel* Label1 = nullptr;
    QComboBox* Route = nullptr;
    std::array<QGroupBox*, 4> mixC{};
    std::array<QSlider*, 4> mix{};
    std::array<QLabel*, 4> mixP{};
    QPushButton* SSCommand1 = nullptr;
    QAction *mnuExit = nullptr, *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuLibrary = nullptr;
    QAction *mnuJoystick = nullptr, *mnuKeyboard = nullptr;

    // The per-processor views of those controls.
    QGroupBox* slotPanel(int fx, int slot) const;
    QSlider* slotSlider(int fx, int slot) const; // slot 9: the modulation amount
    QLabel* slotLabel(int fx, int slot) const;
    QComboBox* modSourceList(int fx) const { return fx == 0 ? VC : YC; }

    void mnuCopy_Click();
    void mnuPaste_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Hidden by code while an edit is open: the edit is stored first, unless the window unloads.
    void hideEvent(QHideEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QGroupBox* buildProcessor(int fx);
    QGroupBox* buildSlot(int fx, int slot);
    QGroupBox* buildModulationRow(int fx);
    QWidget* buildRouting();

    // Leaving the window stores the open edit into its item; the hiding that unloads it does not.
    void leave();
    void routeMix(int placement);
    void showMixControls(int placement);
    void showBlock();
    void showProcessor(int fx);
    void showSlot(int fx, int slot);
    void showOnOff(int fx);
    void showMix();
    void showModulationRows();

    void typeChosen(int fx, int index);
    // The type of a processor taken: sent, its defaults loaded and shown.
    void applyType(int fx, int index);
    void slotMoved(int fx, int slot, int value);
    void modAmountMoved(int fx, int value);
    void modSourceChosen(int fx, int index);
    void onOffClicked(int fx);
    void placementChosen(int index);
    void mixMoved(int index, int value);

    bool m_unloading = false;
    int m_lastEditedProcessor = 0;
};

} // namespace halvane
