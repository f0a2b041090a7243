#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmora {

// The main window's oscillator panel (`f1.oscillators`): per oscillator A .. D its wave and its level,
// semitone, fine tune and slope cells with a mute box, and the patch's Hard Sync box and "Edit
// Patch" button. 11040 x 1680 twips, its controls placed as drawn (15 twips a pixel).
class OscillatorPanel : public QFrame {
    Q_OBJECT
public:
    explicit OscillatorPanel(QWidget* parent);

    QPushButton* patchcom; // "Edit Patch"
    QCheckBox* lfo1s;      // "Hard Sync"
    QFrame* oscpanx[4];    // the frame of each oscillator
    QLabel* waveosc[4];    // the oscillator's wave entry; empty when it is not in use
    QLabel* oscpana[4];    // "Level"
    QLabel* osclevel[4];
    QCheckBox* wmute[4];   // "Mute"
    QLabel* oscpanb[4];    // " Semi Tune"
    QLabel* oscsemi[4];
    QLabel* oscpanc[4];    // " Fine Tune"
    QLabel* oscfine[4];
    QLabel* oscpand[4];    // " Tune Slope"
    QLabel* oscslope[4];

    // The mute press of oscillator k, decided on the box's state before the press: a ticked box is
    // unmuted with the level cell's text, a clear one muted with "+0". The box toggles on that press.
    void wmuteMouseDown(int oscillator);
    // Hard Sync after the box toggled: "+0" ticked, "+1" clear.
    void lfo1sClick();

    // The hover text of a control of the panel for the main window's message area; none where the
    // text stays as it is (an empty wave cell).
    std::optional<QString> hoverText(const QWidget* control) const;

signals:
    // A click on the wave cell of oscillator k.
    void waveCellClicked(int oscillator);
    // A click on a value cell, its caption or the oscillator's frame.
    void valueCellClicked(int oscillator);
    void editPatchClicked();
    // The text for the main window's message area as the mouse moves onto a control.
    void hoverTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int oscillatorOf(const QObject* control) const;
};

// The items of the main window's "Patches" menu. No. of Oscillators: item i (0 "1 Osc", 1 "2 Osc",
// 2 "4 Osc") sets OscillatorCountMode and sends 77 as "+0", "+1", "+3", then sets the wave cells of
// the oscillators that do not exist empty and those added to oscillator A's caption.
void NoOfOscillatorsClick(OscillatorPanel& panel, int item);
// Show Oscillators and "Edit Patch": the first oscillator window.
void ShowOscillatorsClick();
// A value cell, its caption or the frame of oscillator k: the oscillator settings dialog for k.
void ValueCellClick(int oscillator);
// Initialize Patch: the message first; the command 468 goes out once the user has closed it.
void InitializePatchClick();

// Where Cascade puts the top-left corners of the four oscillator windows, A .. D, in twips on a
// screen of the given size: each a tenth of the screen further right and down than the one before,
// from the top-left corner (the vertical step rounded to whole twips at each step).
std::array<QPoint, 4> cascadePlaces(int screenWidthTwips, int screenHeightTwips);
// Help "Cascade": shows the four oscillator windows and places them as above, under the hourglass.
void CascadeClick();

// Fills the main window's "Patches" menu for the panel: "No. of Oscillators" with its three ticked
// items (`mnuosc`), "Show Oscillators", "Vector Synthesis" (F6) and, after a separator, "Initialize
// Patch". Connects the panel's buttons and cells to their windows.
void fillPatchesMenu(QMenu* mnupatch, OscillatorPanel& panel);

} // namespace velmora
