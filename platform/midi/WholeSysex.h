#pragma once

#include <QByteArray>

// What bytes must be before they go to a synthesizer as System Exclusive: between a message's F0
// and its F7 nothing but data bytes (00..7F). A status byte inside would end the message on the
// wire, and the output drops a message broken so; a loader that did not look first would show, keep
// or take in as sent what the synthesizer never got. Every loader whose file bytes go out asks here.
namespace MidiioLib {

// The bytes that open and close a System Exclusive message.
inline constexpr unsigned char kSysexStart = 0xF0;
inline constexpr unsigned char kSysexEnd = 0xF7;

// Whether bytes[from] up to the last byte but one are data bytes and the last byte is F7: the rest of
// one message whose F0 stands before `from` or is put in front of it when it is sent. False when
// `from` lies outside the bytes.
bool isSysexRestUpToEnd(const QByteArray& bytes, qsizetype from);

// Whether `bytes` is exactly one whole message: F0, data bytes only, F7.
bool isOneWholeSysex(const QByteArray& bytes);

// Whether `bytes` starts with F0, ends with F7 and every message in it is whole: from each F0 only
// data bytes up to the next F7. Bytes between one message's F7 and the next F0 belong to no message
// (the output drops them) and are not judged.
bool holdsOnlyWholeSysex(const QByteArray& bytes);

} // namespace MidiioLib
