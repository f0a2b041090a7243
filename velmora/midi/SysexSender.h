#pragma once

#include <QByteArray>
#include <cstdint>

namespace velmora {

// The one sender: SysexHeader (the link's channel byte) + `functionBytes` (the function code and,
// as a rule, its address bytes) + `dataBytes` (a value text, bank and number bytes, or nothing)
// + 00 F7, handed to the link's output. A closed output sends nothing.
// Gives the output's number of the message, by which the output says when it has left on the cable.
quint64 SendSysexMessage(const QByteArray& functionBytes, const QByteArray& dataBytes);

// A parameter change through the sender: the function, parameter low and high bits, then the
// value text (see signedValueText, plainValueText, nameValueText).
void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText);

// Hands a stored whole dump back to the synthesizer with the current channel in its third byte
// and 7F after its F7. The output sends the message up to its F7 and keeps the string as given.
void SendWholeDump(const QByteArray& stored);

} // namespace velmora
