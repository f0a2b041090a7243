#pragma once

#include "halvane/Sending.h"
#include "halvane/data/CombinationRecord.h"
#include "halvane/models/EditorServices.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// The combination editor's model (X3TimbreBytes and its companions in the program's state) and the
// only ways in and out of it: the timbre setters, which store one byte and send it as one
// parameter change; ApplyCombinationRecord, which loads a whole record without sending; and
// X3AssembleCombinationRecord, which builds the record back. The main window's combination panel
// is written directly; the windows that show the combination draw it with X3ShowCombination on
// controls of their own when told (X3StateChange::Combination), so the model works and is tested
// without them.
namespace halvane {

// Text controls of a timbre row of the combination window.
enum class X3TimbreText { InsNam, InsVol, InsPan, InsTrn, InsDet, InsSendC, InsSendD, InsHK, InsLK, InsHV, InsLV, InsCh, mods };
// Positions the setters move: the send sliders and the ends of the zone bars.
enum class X3TimbrePosition { SendC, SendD, KeyTop, KeyBottom, VelocityTop, VelocityBottom };

struct X3CombinationDisplay {
    std::function<void(int timbre, X3TimbreText control, const QString& text)> text;
    std::function<void(int timbre, X3TimbrePosition control, int value)> position;
    // The filter lamp of `bit` (X3TimbreBits) lit or dark.
    std::function<void(int timbre, int bit, bool lit)> lamp;
    X3EffectDisplay effects;
};

// ---- The timbre setters ----
// `timbre` 0..7, `byte` the raw byte as the record holds it. Each stores the byte and, unless
// told to store only, sends it and tells the windows that show the combination
// (X3StateChange::Combination) but `origin`, the window the user edits in, which shows the edit
// already. The four zone setters do nothing at all when the byte is the one already stored.
void SetTimbreProgram(int timbre, int byte, X3Sending sending,
                      const QObject* origin = nullptr);
void SetTimbreVolume(int timbre, int byte, X3Sending sending,
                     const QObject* origin = nullptr);
void SetTimbreTranspose(int timbre, int byte, X3Sending sending,
                        const QObject* origin = nullptr);
void SetTimbreDetune(int timbre, int byte, X3Sending sending,
                     const QObject* origin = nullptr);
void SetTimbrePan(int timbre, int byte, X3Sending sending, const QObject* origin = nullptr);
void SetTimbreSends(int timbre, int byte, X3Sending sending,
                    const QObject* origin = nullptr);
void SetTimbreKeyTop(int timbre, int byte, X3Sending sending,
                     const QObject* origin = nullptr);
void SetTimbreKeyBottom(int timbre, int byte, X3Sending sending,
                        const QObject* origin = nullptr);
void SetTimbreVelocityTop(int timbre, int byte, X3Sending sending,
                          const QObject* origin = nullptr);
void SetTimbreVelocityBottom(int timbre, int byte, X3Sending sending,
                             const QObject* origin = nullptr);
void SetTimbreFilters(int timbre, int byte, X3Sending sending,
                      const QObject* origin = nullptr);
void SetTimbreChannelMode(int timbre, int byte, X3Sending sending,
                          const QObject* origin = nullptr);

// The setter of a field.
using X3TimbreSetter = void (*)(int timbre, int byte, X3Sending sending, const QObject* origin);
X3TimbreSetter X3TimbreFieldSetter(X3TimbreField field);

// The caption of the program a timbre plays, named as the program banks hold it now (" OFF" for a
// timbre that is off); empty when the stored bytes name no program.
QString X3TimbreProgramCaptionHeld(int timbre);
// The caption of a timbre's mode switch: "EXT", "OFF" or "ON".
QString X3TimbreModeCaption(int off, int external);
// The current combination record (X3CurrentCombination) takes the stored bytes of a timbre, so it
// follows every edit: the setters do this for each edit they send, the zone window for the zones it
// learns. A record too short for the timbre is left alone.
void X3KeepTimbreInCurrentCombination(int timbre);
// The channel and mode byte of a timbre with `channel` and the timbre's own off and external flags.
int X3TimbreChannelModeByte(int timbre, int channel);

// ---- Records ----

// The one way a combination record reaches the editors and the main window; nothing is sent. A
// record shorter than 136 bytes applies up to its first missing byte and no further.
void ApplyCombinationRecord(const QByteArray& record);

// The combination editor has the combination made current: the program editor's next activation
// sends its mode change once, not twice (EditorRefreshPending), as after the combination editor's
// own activation.
void X3CombinationEditorTookCurrent();

// The 136-byte record of the model under `name` (cut or padded with blanks to 10 characters),
// byte 04, the combination's own effect block, and the eight timbres' stored bytes (also kept in
// X3TimbreBlocks).
QByteArray X3AssembleCombinationRecord(const QString& name);

// Draws the stored timbres and the combination's effect summary on `display`; reads the state
// only. Nothing before a record was first applied.
void X3ShowCombination(const X3CombinationDisplay& display);

// The effect summary of the combination's own effect block on the main window's or the combination
// window's controls.
void ShowCombinationEffectSummary(const X3EffectDisplay& display);

} // namespace halvane
