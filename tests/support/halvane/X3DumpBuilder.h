#pragma once

#include <QByteArray>

// Builds and reads X3 dumps the way the synthesizer does, written apart from the program's own
// codec so that tests compare two independent implementations (and a simulated X3 can answer with
// real dumps).
namespace x3test {

// Seven-in-eight packing: byte i of the data goes to position 8 * (i / 7) + 1 + i % 7 with bit 7
// cleared, and its bit 7 to bit i % 7 of the group's first byte.
QByteArray referencePack(const QByteArray& data);
QByteArray referenceUnpack(const QByteArray& packed);

// F0 42 3g 35, the function, a 00 byte when `zeroByte`, the packed data, F7.
QByteArray buildDump(int function, bool zeroByte, const QByteArray& data, int globalChannel = 0);
// A card name message: F0 42 3g 35 function 00 count, the packed names, F7.
QByteArray buildCardNamesDump(int function, int count, const QByteArray& names, int globalChannel = 0);

// `length` bytes that use every bit pattern, different for each seed (covers bytes above 7F).
QByteArray patternBytes(qsizetype length, int seed);

} // namespace x3test

namespace x3test {

// A program record as the program editor gives it back once it has loaded it: byte 135 is 0; in
// DRUMS mode (byte 11 is 2) both oscillators' bank bytes are 0 and their kit indices at most 15;
// otherwise a bank byte of 2 or more (a card multisound) is 16. A combination record as the
// combination editor gives it back: byte 11 is 04, a timbre's pan of 32..64 is 31 and above 64 is
// 255, its byte 12 keeps bits 0..5. Anything else is returned as it is.
QByteArray asEdited(QByteArray record);

} // namespace x3test
