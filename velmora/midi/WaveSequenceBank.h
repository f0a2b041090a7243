#pragma once

// The wave-sequence bank dump (function 54, 32 sequences). What the receive path needs of it: the
// length check, the listing of a writable bank's 32 names into the wave directory, its records of
// the wave name cache wswaves.dtn and its automatic bank file, and the transfer that asked for it.

#include "velmora/data/DumpTypes.h"
#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

inline constexpr int WaveSequencesPerBank = 32;
inline constexpr int WaveSequenceNameLength = 8;
inline constexpr int WaveSequenceNamesDataOffset = 8528; // data byte of sequence 0's name

// Where a writable bank stands: its first position in the wave directory, its two-character label
// and its first record of wswaves.dtn. None for the ROM banks, which are not listed.
struct WaveSequenceBankPlace {
    int listBase = 0;
    QString label;
    int firstRecord = 0;
    friend bool operator==(const WaveSequenceBankPlace&, const WaveSequenceBankPlace&) = default;
};
std::optional<WaveSequenceBankPlace> waveSequenceBankPlace(int bankCode, WsModel model);

// "S:01:00 name" .. for the 32 sequences; empty unless the dump has its exact length.
QStringList waveSequenceBankEntries(const QByteArray& dump, const QString& label);

// "WaveSequence Bank 1.syx" .. "WaveSequence Bank RC.syx", by BankCode.
std::optional<QString> waveSequenceBankFileName(int bankCode);

// Run by the dispatcher with the dump in WaveSequenceBankData.
void HandleWaveSequenceBankDump();

} // namespace velmora
