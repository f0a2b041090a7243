#pragma once

#include "velmora/data/DumpTypes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace velmora {

// The Wavestation's System Exclusive messages as byte strings, without any window or port.
// Every message of the one sender is: F0 42 3n 28, the function bytes, the data bytes, 00 F7.

constexpr int HeaderChannelCaptionBase = 48; // state().glb shows 48 + GlobalChannel

// Every edit: header, function, parameter number (low 7 bits, then the high bits), the value as
// ASCII decimal text, 00 F7.
struct ParameterChangeMessage {
    static constexpr uint8_t Function = 0x41;
    static constexpr uint8_t AnalogInputFunction = 0x42; // the A/D model's analog inputs
    static constexpr uint8_t FrontPanelFunction = 0x43;  // front-panel commands and a few parameters
};

// Header, request code, bank code, number, 00 F7: the synthesizer stores its edit buffer there.
struct WriteRequest {
    static constexpr uint8_t Patch = 0x11;
    static constexpr uint8_t Performance = 0x1A;
};

// The synthesizer's answer to a write request.
struct StatusReply {
    static constexpr uint8_t WriteCompleted = 0x21;
    static constexpr uint8_t WriteError = 0x22;
};

// The universal device inquiry, sent as it is (not through the sender). The reply is told by 7E as
// its second byte; its third byte is the synthesizer's global channel.
struct DeviceInquiry {
    static QByteArray message();
    static constexpr int ReplyMarkOffset = 1;    // byte 2: 7E
    static constexpr int ReplyChannelOffset = 2; // byte 3: the global channel
    static constexpr int ReplyMakerOffset = 5;   // byte 6: 42, Korg
    static constexpr int ReplyFamilyOffset = 6;  // byte 7: 28, the Wavestation family
};

// Names travel as exactly this many characters.
constexpr int NameValueLength = 15;

// The header's channel byte of global channel `channel` (0 .. 15 gives 30h .. 3Fh). A channel
// outside that range keeps its low four bits, so the byte is always a Korg channel byte.
uint8_t headerChannelByte(int channel);

// F0 42 <channelByte> 28, then functionBytes, then dataBytes, then 00 F7. The parts are joined as
// they are: callers may split one message (or even two) between them in any way.
QByteArray sysexMessage(uint8_t channelByte, const QByteArray& functionBytes, const QByteArray& dataBytes);

// A whole dump handed back to the synthesizer: F0 42 <channelByte>, the stored message from its
// fourth byte on (28, function, ... F7), then 7F. The output sends the message up to its F7.
QByteArray wholeDumpResend(const QByteArray& stored, uint8_t channelByte);

// The address bytes of a parameter change: function, parameter low 7 bits, parameter high bits.
QByteArray parameterAddress(uint8_t function, int parameter);

// Value texts of a parameter change. The synthesizer reads them as ASCII decimal text.
QByteArray signedValueText(int value); // "+0", "+5", "-14": the sign always written
QByteArray plainValueText(int value);  // "0", "12", "-14": the plain number-to-text conversion
// A name as the synthesizer gets it: every character outside 7-bit ASCII becomes "?", since a
// byte of 80h or above would end the System Exclusive message on the wire. The main window, the
// lists and the name caches take a name the program sent in this form, so they name the item as the
// synthesizer does.
QString nameAsSent(const QString& name);
// A name as exactly 15 characters of its form as sent, cut or padded with blanks.
QByteArray nameValueText(const QString& name);

// Each byte in hexadecimal without leading zeros, each followed by a comma:
// F0,42,30,28,41,5,0,2B,31,0,F7,
QString sysexHexText(const QByteArray& message);

} // namespace velmora
