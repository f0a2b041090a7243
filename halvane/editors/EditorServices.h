#pragma once

#include "halvane/data/NameTables.h"
#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The least of the sound editors' services that the rest of the program needs before the editors
// themselves exist: a record is applied (its name, effect block and main-window summary become
// current, nothing is sent) and assembled again under a name. The editors' own models replace the
// current records as the model once they are built.
//
// The summaries are plain functions of a record and the name tables, so what the main window shows
// is worked out in one place. A text left empty means "keep what the control shows": a value that
// has no name in its list changes nothing.
namespace halvane {

class AMAIN;

// The captions of the drum kits that a DRUMS-mode program plays, by kit index 0..15.
const QStringList& X3DrumKitNames();

struct X3EffectSummary {
    std::optional<QString> effect1Type; // FXLab(0)
    std::optional<QString> effect2Type; // FXLab(1)
    std::optional<QString> placement;   // FXLab(2)
    bool effect1On = false;             // the lamps FXLabI(0), FXLabI(1)
    bool effect2On = false;
};

struct X3OscillatorSummary {
    std::optional<QString> sound; // index 100: the multisound or drum kit name
    std::optional<QString> level; // index 26
    std::optional<QString> pan;   // index 59
    std::optional<QString> sends; // index 62: "send C : send D"
};

struct X3ProgramSummary {
    QString name;
    std::optional<QString> oscillatorMode; // QXQ(0)
    bool secondOscillatorEnabled = false;  // YTV(100): only in DOUBLE mode
    std::array<X3OscillatorSummary, 2> oscillators;
    X3EffectSummary effects;
};

struct X3TimbreSummary {
    std::optional<QString> program; // InsNam
    std::optional<QString> volume;  // InsVol
    std::optional<QString> pan;     // InsPan
};

// The effect types, placement and switches of a 29-byte effect block; nothing for a shorter one.
X3EffectSummary X3SummarizeEffects(const QByteArray& effectBlock, const X3NameTables& names);
// The main window's summary of a 164-byte program record; of a shorter record only the name.
X3ProgramSummary X3SummarizeProgram(const QByteArray& record, const X3NameTables& names);
// Program, volume and pan of the 8 timbres of a 136-byte combination record, the program named
// from `banks`; nothing for a shorter record.
std::array<X3TimbreSummary, 8> X3SummarizeTimbres(const QByteArray& record, const X3ProgramBanks& banks,
                                                  const X3NameTables& names);

// The current program under `name`, cut or padded with blanks to 10 characters. A record too short
// to hold a name is returned as it is.
QByteArray X3AssembleProgramRecord(const QString& name);

// The one way a record reaches the editors and the main window; nothing is sent. A program record
// of fewer than 100 bytes gives only its name; a combination record shorter than 136 bytes only its
// name. X3UpdatingControls is 1 while they work and 0 afterwards.
void ApplyProgramRecord(const QByteArray& record);
void ApplyCombinationRecord(const QByteArray& record);

// Writes the current program's summary, with X3CurrentProgramName, into the main window.
void RefreshProgramSummary(AMAIN& window);

} // namespace halvane
