#pragma once

// A whole wave-sequence bank saved to a "*.syx" file as it arrived, offered when the bank was asked
// for to be saved (the request's answer opens the dialog).

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

inline const QString WaveSequenceBankFileFilter =
    QStringLiteral("Sysex WaveSequence Bank(*.syx)|*.syx|All files (*.*)|*.*|");

// "WaveSequence Bank 1.syx" .. "WaveSequence Bank RC.syx", by BankCode.
std::optional<QString> waveSequenceBankFileName(int bankCode);

// The save dialog for WaveSequenceBankData, proposing "WaveSequence Bank 1.syx" .. "WaveSequence Bank
// RC.syx" by the bank; a ROM bank keeps the name the dialog holds.
void SaveWaveSequenceBankFile();
// The same for `bank`, a wave-sequence bank dump.
void SaveWaveSequenceBankFileOf(const QByteArray& bank);

} // namespace velmora
