#pragma once

// The wave-sequence bank dump (function 54, 32 sequences). What the receive path needs of it: the
// length check, the listing of the bank's 32 names into the wave directory and its records of
// wswaves.dtn, the automatic bank file of a writable bank, and the transfer that asked for it.

#include "velmora/data/DumpTypes.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/midi/PendingRequests.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

inline constexpr int WaveSequenceNameLength = 8;
inline constexpr int WaveSequenceNamesDataOffset = 8528; // data byte of sequence 0's name

// "S:01:00 name" .. for the 32 sequences; empty unless the dump has its exact length.
QStringList waveSequenceBankEntries(const QByteArray& dump, const QString& label);

// "WaveSequence Bank 1.syx" .. "WaveSequence Bank RC.syx", by BankCode.
std::optional<QString> waveSequenceBankFileName(int bankCode);

// Run by the dispatcher with the dump in WaveSequenceBankData and what the answer does: listed
// always, then saved, the preload chain's next step, or the editor's decode.
void HandleWaveSequenceBankDump(AnswerUse use = AnswerUse::Show);

// Decodes sequence OpenWaveSequenceNumber of WaveSequenceBankData into the open sequence (its steps,
// waves, loop and modulation), when the bank is the one the editor asked for, and tells the change:
// the editors show it from its first step.
void DecodeWaveSequence();
// The receive path decodes the bank the editor asked for through DecodeWaveSequence.
void installWaveSequenceDecodeCallPoint();

} // namespace velmora
