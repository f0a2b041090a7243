#pragma once

#include "halvane/data/EffectBlock.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QByteArray>
#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

// The effects editor: the two effect processors with their types, on/off switches, parameter slots
// and dynamic modulation, and the placement with its mix controls, for the current program, the
// current combination or the multi setup. Every edit goes to the X3 at once. The window owns no
// block: it shows the hand-over buffer X3CurrentEffectBlock when it is activated and writes the
// edited block back into the current item when it is deactivated.
namespace halvane {

class FX_K : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    FX_K();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;

    // Runs the activation on demand: the mode change, and the hand-over buffer shown when it holds
    // a whole block.
    void Activate_Form();
    // Routes the mix of `placement` from MixValues and shows the mix controls.
    void RouteMix(int placement);

    // Takes `block` as the effects of the item the window edits, sending nothing: an item whose
    // block was replaced while the window is open keeps the new block when the window is left.
    // The block the window itself is writing back is already taken and is left alone. Whoever
    // changes the block tells X3StateChange::Effects, and the window shows it.
    void takeItemBlock(const QByteArray& block);
    // The effect state and the window's edit buffer as they are: types, switches, slots, the
    // placement and the mix controls. Sends nothing.
    void showData() override;

    bool isActiveEditor() const { return m_active; }
    // The edit mode of the item the window was last activated for.
    int itemMode() const { return m_itemMode; }
    // The block as the controls show it now.
    QByteArray shownBlock() const;
    int LastEditedProcessor() const { return m_lastEditedProcessor; }
    const X3EffectSlots& model() const { return m_model; }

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
    // Hidden while active (the main window hides it on a mode change): the edit goes back first.
    void hideEvent(QHideEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QGroupBox* buildProcessor(int fx);
    QGroupBox* buildSlot(int fx, int slot);
    QGroupBox* buildModulationRow(int fx);
    QWidget* buildRouting();

    void deactivate();
    // The block into the record of the item of `editMode` (program or combination), which is given
    // back; none for the other modes.
    QByteArray storeBlockInItem(int editMode, const QByteArray& block);
    void writeBack(const QByteArray& block);
    // The block decoded into the window's edit buffer and the shared effect state, its mix routed.
    void takeBlock(const QByteArray& block);
    void routeMix(int placement);
    void showMixControls(int placement);
    void showBlock();
    void showProcessor(int fx);
    void showSlot(int fx, int slot);
    void showOnOff(int fx);
    void showMix();
    void showModulationRows();

    void typeChosen(int fx, int index);
    void slotMoved(int fx, int slot, int value);
    void modAmountMoved(int fx, int value);
    void modSourceChosen(int fx, int index);
    void onOffClicked(int fx);
    void placementChosen(int index);
    void mixMoved(int index, int value);

    X3EffectSlots m_model;
    bool m_active = false;
    // The edit mode of the item the window was activated for: its edits go back into that item
    // also when the mode has changed before the window is left (the X3 reporting a new mode).
    int m_itemMode = -1;
    bool m_suppressSliders = false; // the type handling resets the sliders
    bool m_reverting = false;       // a type list is being set back to its previous type
    bool m_writingBack = false;     // the item applies the block this window just wrote into it
    int m_lastEditedProcessor = 0;
};

} // namespace halvane
