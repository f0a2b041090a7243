#pragma once

#include "halvane/data/CombinationRecord.h"
#include "halvane/editors/EditorServices.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// The combination editor's model (X3TimbreBytes and its companions in the program's state) and the
// only ways in and out of it: the timbre setters, which store one byte, show it and send it as one
// parameter change; ApplyCombinationRecord, which loads a whole record without sending; and
// X3AssembleCombinationRecord, which builds the record back. The main window's combination panel
// is written directly; the combination window's controls are display seams that the window binds,
// so the model works and is tested without it.
namespace halvane {

class AMAIN;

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
X3CombinationDisplay& x3CombinationDisplay();

// ---- The timbre setters ----
// `timbre` 0..7, `byte` the raw byte as the record holds it. Each stores the byte, shows it and,
// unless X3UpdatingControls is 1, sends it and tells the windows that show the combination
// (X3StateChange::Combination) but `origin`, the window the user edits in, which shows the edit
// already. The four zone setters do nothing at all when the byte is the one already stored.
void SetTimbreProgram(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreVolume(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreTranspose(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreDetune(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbrePan(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreSends(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreKeyTop(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreKeyBottom(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreVelocityTop(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreVelocityBottom(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreFilters(int timbre, int byte, const QObject* origin = nullptr);
void SetTimbreChannelMode(int timbre, int byte, const QObject* origin = nullptr);

// The setter of a field.
using X3TimbreSetter = void (*)(int timbre, int byte, const QObject* origin);
X3TimbreSetter X3TimbreFieldSetter(X3TimbreField field);

// The caption of a timbre's program as the state holds it (what AMAIN.InsNam shows): empty before
// the timbre has a program.
QString X3TimbreProgramCaptionShown(int timbre);
// The current combination record (X3CurrentCombination) takes the stored bytes of a timbre, so it
// follows every edit: the setters do this for each edit they send, the zone window for the zones it
// learns. A record too short for the timbre is left alone.
void X3KeepTimbreInCurrentCombination(int timbre);
// The channel and mode byte of a timbre with `channel` and the timbre's own off and external flags.
int X3TimbreChannelModeByte(int timbre, int channel);

// ---- Records ----

// The one way a combination record reaches the editors and the main window; nothing is sent. A
// record shorter than 136 bytes applies up to its first missing byte and no further.
// X3UpdatingControls is 0 afterwards.
void ApplyCombinationRecord(const QByteArray& record);

// The 136-byte record of the model under `name` (cut or padded with blanks to 10 characters),
// byte 04, the combination's own effect block, and the eight timbres' stored bytes (also kept in
// X3TimbreBlocks).
QByteArray X3AssembleCombinationRecord(const QString& name);

// Shows the stored timbres again on the main window's panel and the bound combination window
// (one just bound), without sending. The name and the effect block are left alone: they may
// belong to the program being edited. Nothing before a record was first applied.
void X3ShowCombinationModel();

// The effect summary of the combination's own effect block on the main window's or the combination
// window's controls.
void ShowCombinationEffectSummary(const X3EffectDisplay& display);

} // namespace halvane
