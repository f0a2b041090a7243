#pragma once

#include "halvane/Sending.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/models/EditorServices.h"

#include <QByteArray>
#include <QString>
#include <array>

class QObject;

// The program editor's model of the current program (kept in the program's state as
// X3ProgramCommonBytes, X3OscillatorBytes, ProgramCommonValues, OscillatorValues) and the only ways
// in and out of it: the byte setters, which store and send one edit at once; the loader
// ApplyProgramRecord, which stores without sending; X3AssembleProgramRecord, which builds the
// record back; and SetProgramParameter, the value sliders' single entry. Each tells the windows
// that show the program (X3StateChange::Program); they draw it with X3ShowProgram, on controls of
// their own, so the model works and is tested without them.
namespace halvane {

// The display controls of a window that shows the program, by control index; a control it does
// not have stays unbound.
struct X3ProgramLabels {
    X3ValueDisplay scnam; // the name box
    std::array<X3ValueDisplay, kX3CommonControlCount> ProgramCommonLabels;
    std::array<std::array<X3ValueDisplay, kX3OscillatorControlCount>, 2> OscillatorLabels;
    X3EffectDisplay EffectLabels;
};

// ---- The setters: one per stored byte ----
// `byte` is the byte as the record holds it (a negative value + 256, a bit-field byte composed from
// all of its fields); `oscillator` is 0 or 1. Each stores the byte; to store only is all it does
// then (mode, assign and hold also update their shown values); sent, the shown values are worked
// out, the edit goes to the X3 and the windows that show the program are told
// (X3StateChange::Program). `origin` is the window the user edits in: it draws the edit itself
// and is not told back; none tells every window.
void SetProgramByte(const X3ProgramByte& row, int oscillator, int byte, X3Sending sending,
                    const QObject* origin = nullptr);

void SetOscillatorMode(int byte, X3Sending sending, const QObject* origin = nullptr);
void SetAssignHold(int byte, X3Sending sending, const QObject* origin = nullptr);
void SetVdfMgByte(int byte, X3Sending sending, const QObject* origin = nullptr);
void SetMultisoundLowByte(int oscillator, int byte, X3Sending sending,
                          const QObject* origin = nullptr);
void SetMultisoundBank(int oscillator, int byte, X3Sending sending,
                       const QObject* origin = nullptr);
void SetOscillatorOctave(int oscillator, int byte, X3Sending sending,
                         const QObject* origin = nullptr);
void SetPitchMgByte(int oscillator, int byte, X3Sending sending,
                    const QObject* origin = nullptr);
void SetVdfEgTimeKeyTrackSwitches(int oscillator, int byte, X3Sending sending,
                                  const QObject* origin = nullptr);
void SetVdfEgTimeVelocitySwitches(int oscillator, int byte, X3Sending sending,
                                  const QObject* origin = nullptr);
void SetVdaEgTimeKeyTrackSwitches(int oscillator, int byte, X3Sending sending,
                                  const QObject* origin = nullptr);
void SetVdaEgTimeVelocitySwitches(int oscillator, int byte, X3Sending sending,
                                  const QObject* origin = nullptr);
void SetSendLevels(int oscillator, int byte, X3Sending sending,
                   const QObject* origin = nullptr);
void SetKeyboardTrackModes(int oscillator, int byte, X3Sending sending,
                           const QObject* origin = nullptr);

// The envelope time switches: controls 39..54 of an oscillator, in groups of four segments.
inline constexpr int kFirstSwitch = 39, kLastSwitch = 54, kSwitchesPerGroup = 4;

// An envelope time switch (control 39..54 of an oscillator) set to `newState` (0 " ", 1 "+", 2
// "-"): kept as its shown value, and its group's byte (bit k for a segment that is on, bit k + 4
// for one that is "-") handed to the group's setter.
void SetEgTimeSwitch(int oscillator, int index, int newState, X3Sending sending,
                     const QObject* origin = nullptr);

// ---- Records ----

// The one way a record becomes the current program: stored, every shown value worked out, and told
// (X3StateChange::Program). A record under 100 bytes gives only its name; of a record of 100..163
// bytes only the bytes it holds are loaded and the effect block stays as it was. Nothing is sent
// but the mode change a shown program editor makes for a program made current (program edit).
void ApplyProgramRecord(const QByteArray& record);

// The X3 goes to program edit for the program just made current, as the program editor has it do;
// the editor's next activation then sends that once, not twice (EditorRefreshPending).
void X3SendProgramEditForCurrentProgram();

// The 164-byte record of the model under `name` (cut or padded with blanks to 10 characters), with
// the program's own effect block (X3ProgramEffectBlock, taken by the last ApplyProgramRecord). A DRUMS
// program's first kit index is first limited to 15.
QByteArray X3AssembleProgramRecord(const QString& name);

// The shown value `value` of control `control` of the common part (oscillator -1) or of oscillator
// 0 or 1, as a slider gives it: stored, shown and sent through its byte's setter. Controls that
// menus, switches and lists set do nothing here. Nothing at all to store only.
void SetProgramParameter(int oscillator, int control, int value, X3Sending sending,
                         const QObject* origin = nullptr);

// Fills ProgramCommonLimits and OscillatorLimits with the ranges the value sliders offer.
void BuildProgramLimits();

// Draws the current program on `labels`: the name, every value, sound and lamp, and the effect
// summary. It reads the state only.
void X3ShowProgram(const X3ProgramLabels& labels);

// The main window's summary of the current program: the model under X3CurrentProgramName.
X3ProgramSummary X3CurrentProgramSummary();

} // namespace halvane
