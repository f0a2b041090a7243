#include "velmora/midi/SysexSender.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/SysexMessages.h"


namespace velmora {

uint8_t currentHeaderChannelByte() {
    // The main window's glb caption follows GlobalChannel, which the settings give before it loads.
    return headerChannelByte(QString::number(HeaderChannelCaptionBase + state().GlobalChannel));
}

quint64 SendSysexMessage(const QByteArray& functionBytes, const QByteArray& dataBytes) {
    return ports().moutc.sendSysex(sysexMessage(currentHeaderChannelByte(), functionBytes, dataBytes));
}

void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText) {
    SendSysexMessage(parameterAddress(function, parameter), valueText);
}

void SendWholeDump(const QByteArray& stored) {
    ports().moutc.sendSysex(wholeDumpResend(stored, currentHeaderChannelByte()));
}

} // namespace velmora
