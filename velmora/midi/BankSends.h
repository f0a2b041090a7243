#pragma once

// Whole banks that the bank file manager and the organiser send from files: the bank goes straight to
// the synthesizer output, and the program then takes it in as if the synthesizer had sent it, so the
// main window's lists, the name caches and the automatic bank files follow. A write still waiting for
// its confirmation into that bank was stored before it: the bank's item stays in its slot.

#include <QByteArray>
#include <QString>

namespace velmora {

// What the user reads when a bank could not leave: the output's tag comes first.
inline const QString NothingSentText = QStringLiteral("is not open - nothing was sent!");
// What the user reads when a bank the output took was dropped by a failing device: the bank's name
// ("Patch Bank 1") comes first.
inline const QString BankNotArrivedText = QStringLiteral(" did not reach the Wavestation!");

// Hands `message` to mj.moutc (in two pieces, the first `firstPiece` bytes long, when that is between
// 0 and the message's size; otherwise whole), then dispatches it.
// With the output not open nothing is sent and nothing taken in: the synthesizer does not hold the
// bank, so no list may say it does. The user is told, and the result is false. Should the device fail
// before the bank has left, the user is told which bank did not arrive.
bool SendBankAndTakeIn(const QByteArray& message, qsizetype firstPiece = 0);

} // namespace velmora
