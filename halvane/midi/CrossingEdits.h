#pragma once

#include <QByteArray>
#include <QList>

// Edits that cross a dump of the buffer they change. An edit crosses a dump when it left on the
// cable after the X3 began that dump, or after the request the dump answers left: the X3 applied
// it to its buffer after it had put the dump together, so the dump lacks it. When Halvane takes
// such a dump it applies the crossing edits again to what arrived, and the X3, the editors and
// Halvane's memory agree. An edit held at the gate behind a transfer crosses every dump of its
// buffer taken before it goes out, and is noted as it goes (X3SendEditOrHold).
namespace halvane {

enum class X3EditedBuffer { Program, Combination, DrumKits };

// An edit of `buffer` was handed to the output past the gate.
void X3EditWentOut(X3EditedBuffer buffer, const QByteArray& message);
// A program change on the X3's channel was handed to the output: the X3 puts the item it chooses into
// the edit buffer of the mode it is in (`mode`, an X3EditModes value; with any other, the program and
// the combination buffer both), in place of what every edit before it made there, as a whole dump
// does.
void X3ProgramChangeWentOut(int mode);
// A request for the dump of `buffer` was handed to the output.
void X3BufferRequestWentOut(X3EditedBuffer buffer);
// More of a message from the X3 arrived (a piece of one still arriving, or a whole one).
void X3CrossingEditsSeeBytes();
// `message` from the X3, which began at `began` (steadyMicros()), arrived whole: the one a dump
// taken now arrived in. A dump of a buffer answers the oldest request for it that has left.
void X3CrossingEditsSeeAMessageEnd(const QByteArray& message, qint64 began);
// That message has been handled: what is taken after it (an item file) came from no dump.
void X3CrossingEditsMessageTaken();
// The dump of `buffer` that has just arrived whole is taken: the edits that crossed it, in the
// order sent, then those still waiting at the gate for a transfer's end. An edit of `buffer` that
// left before the dump began is forgotten (the dump holds it); one that crossed it is kept for any
// later dump of the buffer the X3 began before the edit left.
QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer);
// The ports closed (STOP, START, another port): what was sent before crosses no dump taken after,
// and no request still waits for its answer, which a closed input would not take.
void X3CrossingEditsForgotten();

} // namespace halvane
