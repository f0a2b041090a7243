#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/data/EffectSlots.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QFrame>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

namespace velmora {

class PacedSendTimer;

// What the effect library says when another effect block became current while an applied entry
// was being replayed into the editor.
inline const QString EffectReplayCutShortText = QStringLiteral(" Apply stopped - other Effects current!");

// A panel whose caption stands at its left: the slot panels (the caption names the parameter) and
// the two mix mode panels.
class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    explicit CaptionPanel(QWidget* parent);
    void setCaption(const QString& caption);
    // The caption's room, from the panel's left edge.
    void setCaptionWidth(int pixels);
    QString caption() const;

private:
    QLabel* m_caption;
};

// "Effects Editor": edits the two effects of the performance or multiset decoded last, their
// routing and the two mix channels, live on the synthesizer. Every user action is sent at once as
// a parameter change; each effect parameter is preceded by 266 naming the effect.
//
// The hidden panel `go` is the send switch: while its caption is "n" the handlers that test it only
// rewrite their labels; code sets "n" before it fills controls and "x" when it is done. The
// footswitch buttons, the routing button and the amount bars `mx3`, `mx4` never test it.
// The lists act on each pick of the user, also of the entry shown, and never when code sets them:
// code that selects an entry to send it calls the list's handler itself.
// Scroll bars do not track: a dragged thumb changes the value (and sends) once, on release.
class exf1 : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    exf1();

    QGroupBox* fxx1; // "EFFECT 1": fx1 and the panels ip0 .. ip16
    QGroupBox* fxx2; // "EFFECT 2": fx2 and jp0 .. jp16
    QComboBox* fx1;  // the effect types, EffectTypeNames
    QComboBox* fx2;

    // The 17 slot panels of each effect and the controls in them, indexed by slot. A slot without
    // such a control holds null: scroll bars and value labels in 0 .. 11, 15, 16; lists in 9, 10,
    // 11 (sources), 13 (source) and 14 (bus); the footswitch is slot 12.
    CaptionPanel* ip[EffectSlotCount];
    QScrollBar* iv[EffectSlotCount];
    QLabel* id[EffectSlotCount];
    QComboBox* ic[EffectSlotCount];
    QPushButton* is12;
    CaptionPanel* jp[EffectSlotCount];
    QScrollBar* jv[EffectSlotCount];
    QLabel* jd[EffectSlotCount];
    QComboBox* jc[EffectSlotCount];
    QPushButton* js12;

    QPushButton* Command3D2; // the routing, showing the picture serx or parx
    QPixmap serx;            // serial: the two effects one after the other
    QPixmap parx;            // parallel: the two effects side by side
    QLabel* mix3d;           // the mix levels' texts
    QLabel* mix4d;
    QScrollBar* mix3a; // mix levels 0 .. 11
    QScrollBar* mix4a;
    CaptionPanel* mixmmod1; // " Mix Mode 1": mod3, mxp3, mx3
    CaptionPanel* mixmmod2; // " Mix Mode 2": mod4, mxp4, mx4
    QComboBox* mod3;        // mix modulation sources, EffectModSourceNames
    QComboBox* mod4;
    QLabel* mxp3; // mix modulation amounts as text
    QLabel* mxp4;
    QScrollBar* mx3; // mix modulation amounts -99 .. 99
    QScrollBar* mx4;
    QPushButton* Command3D1; // "Exit"
    QLabel* go;              // hidden: the send switch
    QLabel* doch;            // hidden: starts the library replay
    QTimer* Timer1; // 30 ms after the step before has left, off: the library replay's clock
    QAction* mnuel; // "Effect Library"

    void onLoad() override;
    void onActivate() override;
    // The effect block of the current performance or multiset into the panels, laid out for its
    // types, every value label rewritten. The block was decoded where it arrived; this only draws
    // and sends nothing. Runs at activation and whenever the effect block changes while the window
    // is loaded.
    void showData() override;

    // Hides the effect's 17 panels and lays out the panels of its type.
    void LayoutEffectPanels(int effect);
    // Runs a family's rows in order on the effect's panels: place, caption, range, shown; then
    // pushes. The controls' addresses are settled where the type is (addressEffectSlots).
    void LayoutEffectFamily(int effect, const EffectFamily& family);
    // Puts the effect's slot values into its controls where they fit (ranges, list counts) and
    // rewrites their labels. Never sends: the controls' handlers do not run.
    void PushEffectValues(int effect);
    // The type defaults of effect 1 (from fx1) and of effect 2 (from fx2), shown, never sent.
    void ApplyEffectTypeDefaults();
    void fypreset();
    // Rewrites the value label of slot 0 .. 11 of an effect from its scroll bar.
    void FormatEffectValue(int effect, int slot);

    bool routingShowsParallel() const { return m_showsParallel; }

    // The handlers, named for the controls; effect 1 or 2, mix 3 or 4.
    void fxClick(int effect);
    void Command3D2Click();
    void mixLevelChange(int mix);
    void modClick(int mix);
    void mxChange(int mix);
    void slotScrollChange(int effect, int slot); // slots 0 .. 8 and the amounts of 9 .. 11
    void slotListClick(int effect, int slot);    // slots 9, 10, 11, 13, 14
    void footswitchClick(int effect);            // slot 12
    void busScrollChange(int effect, int slot);  // slots 15, 16
    void edChange(int effect);
    void Command3D1Click();

    // "Effect Library": captures the editor's controls into EffectEntryValues, then shows the
    // library window (EffectLibraryCapture.cpp).
    void mnuelClick();
    // The library's Apply flips doch's caption ("x", or "y" when it reads "x"); the change starts
    // the replay of EffectEntryValues: effect 1's type at once, then one field per Timer1 tick
    // (EffectReplay.cpp).
    void flipDoch();
    // The replay's clock ticks every `milliseconds`.
    void setReplayTick(int milliseconds);
    void dochChange();
    // Timer1's tick: counts EffectReplayStep on and applies that step's field; the 49th ends the
    // replay. Idle: the timer off and the counter 0.
    void EffectReplay();
    int EffectReplayStep = 0;
    // Ends a replay under way: the timer off, the counter 0, the default pointer.
    void EndEffectReplay();

    // 266 naming the effect, then the control's value text to its stored address. A control that
    // no type has addressed yet sends nothing.
    void sendEffectParameter(int effect, EffectControl control, const QByteArray& valueText);

private:
    PacedSendTimer* m_replayPacing = nullptr; // Timer1's gaps, counted from departures
    struct EffectSide {
        QComboBox* type;
        CaptionPanel** p;
        QScrollBar** v;
        QLabel** d;
        QComboBox** c;
        QPushButton* s12;
    };
    EffectSide side(int effect);
    QGroupBox* buildEffectFrame(QWidget* parent, int effect);
    void buildSlotPanels(QWidget* frame, int effect);
    void buildMixControls(QWidget* parent);
    bool sending() const;
    void setSwitch(const char* caption);
    void showRouting(bool parallel);
    void showMixAmount(int mix, int value);
    // The level label of mix 3 or 4 from its bar, in the routing's words.
    void showMixLevel(int mix);
    // The bus label of slot 15 or 16 from its bar; both of an effect.
    void showBusLabel(int effect, int slot);
    void showBusLabels(int effect);
    void showTypeDefaults(int effect);
    // A slot control of an effect as a value of its EffectControl: a bar's position, a list's entry,
    // the footswitch 1 for "ON". Putting one in runs no sending handler while the switch is off.
    int shownEffectValue(int effect, EffectControl control);
    void showEffectValue(int effect, EffectControl control, int value);
    // The user's (or a replay's) value of a slot control, stored; the control no longer shows a
    // value of the window's own.
    void storeEffectValue(int effect, EffectControl control, int value);
    // Whether the slot's panel is laid out for the effect's type (shown, or shown once the window is).
    bool slotShown(int effect, int slot);
    std::array<int, 21> captureEffect(int effect);
    void replayEffectStep(int effect, int step, const std::array<int, 21>& values);

    bool m_showsParallel = false;

    // What the window shows of its own, beside the effect data, and showData shows again: the
    // synthesizer holds it, the data does not. The window's activation and a change of the effect
    // data from elsewhere drop it, and the window shows the data.
    struct OwnShown {
        // Per effect: the controls that show the picked type's defaults, with the value each shows,
        // until a value of the control is stored.
        std::array<std::array<std::optional<int>, EffectControlCount>, 2> typeDefaults;
        // Mix 3 and 4: the amount shown after a routing switch, until the amount bar sends.
        std::array<std::optional<int>, 2> mixAmounts;
        // A replay shows effect 2 without a type until it reaches effect 2's type.
        bool effect2TypeAwaitsReplay = false;
    };
    OwnShown m_ownShown;
    void dropOwnShown();
};

// The one way to open the effects editor, for the main window's "Performance Effects" and the
// multiset editor's "Edit Effects": shown in its normal state, with the hourglass meanwhile.
void ShowEffectsEditor();

} // namespace velmora
