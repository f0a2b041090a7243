/*
 * Joins the message builders to the link's output. The channel byte is read from the link at each
 * send, so a new channel holds from the next message on. Whole dumps bypass SendSysexMessage
 * because they already contain function and ending.
 */
#include "velmora/midi/SysexSender.h"

#include "platform/midi/MidiPorts.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/WavestationLink.h"

namespace velmora {

quint64 SendSysexMessage(const QByteArray& functionBytes, const QByteArray& dataBytes) {
    const WavestationLink& wavestation = link();
    return wavestation.output().sendSysex(sysexMessage(wavestation.channelByte(), functionBytes, dataBytes));
}

void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText) {
    SendSysexMessage(parameterAddress(function, parameter), valueText);
}

void SendWholeDump(const QByteArray& stored) {
    const WavestationLink& wavestation = link();
    wavestation.output().sendSysex(wholeDumpResend(stored, wavestation.channelByte()));
}

} // namespace velmora
