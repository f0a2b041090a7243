#pragma once

// The wave-sequence bank dump (function 54, 32 sequences). What the receive path needs of it: the
// length check, the listing of the bank's 32 names into the wave directory and its records of
// wswaves.dtn, and the automatic bank file of a writable bank; the request that asked for it runs
// its own code with it (a save, the preload chain's next step, the editor's decode).

#include "velmora/data/DumpTypes.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/files/WaveSequenceBankFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

inline constexpr int WaveSequenceNameLength = 8;
inline constexpr int WaveSequenceNamesDataOffset = 8528; // data byte of sequence 0's name

// "S:01:00 name" .. for the 32 sequences; empty unless the dump has its exact length.
QStringList waveSequenceBankEntries(const QByteArray& dump, const QString& label);


// What the dispatcher does with every wave-sequence bank `dump`: listed and cached, unless it
// answers a request that a bank the program sent since has overtaken.
void ListWaveSequenceBankDump(const QByteArray& dump);

// Decodes sequence OpenWaveSequenceNumber of the bank `dump` into the open sequence (its steps, waves, loop
// and modulation), when the bank is the one the editor asked for, and tells the change: the editors
// show it from its first step.
void DecodeWaveSequence(const QByteArray& dump);

// Asks the Wavestation for the bank of the sequence the editor has open; its answer fills the editor
// (DecodeWaveSequence). The editor's own request, kept in OpenWaveSequenceRequest.
void AskForTheOpenWaveSequenceBank();

} // namespace velmora
