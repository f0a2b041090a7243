#pragma once

#include <QByteArray>
#include <QtGlobal>

// The answers the X3 owes for requests of the current item (X3OwedAnswers.cpp): a bank pull begins
// only once they came, so that it takes none of them for its first item.
namespace halvane {

// A request for the current item went out (at once, or from behind a transfer that held it). While
// a pull runs its answer is the pull's item. Otherwise its answer is owed, and a pull started
// meanwhile begins once every answer owed came (or the X3 had the pull's reply limit to give them),
// so that it does not take such an answer for its first item.
void X3CurrentRequestWentOut();
// A whole message came from the X3, which began to arrive at `began` (steadyMicros()): a program or
// combination dump pays an answer owed.
void X3MessageFromTheX3(const QByteArray& message, qint64 began);
// Bytes came from the X3 (a whole message, or more of one still arriving): an answer still owed
// gets the reply limit again from now.
void X3BytesFromTheX3();

} // namespace halvane
