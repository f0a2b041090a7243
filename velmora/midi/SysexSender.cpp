#include "velmora/midi/SysexSender.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/SysexMessages.h"


namespace velmora {

uint8_t currentHeaderChannelByte() {
    // The main window's glb caption follows GlobalChannel, which the settings give before it loads.
    return headerChannelByte(QString::number(HeaderChannelCaptionBase + state().GlobalChannel));
}

quint64 SendSysexMessage() {
    const VelmoraState& s = state();
    return ports().moutc.sendSysex(sysexMessage(currentHeaderChannelByte(), s.SysexFunctionBytes, s.SysexDataBytes));
}

void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText) {
    state().SysexFunctionBytes = parameterAddress(function, parameter);
    state().SysexDataBytes = valueText;
    SendSysexMessage();
}

void SendWholeDump(const QByteArray& stored) {
    ports().moutc.sendSysex(wholeDumpResend(stored, currentHeaderChannelByte()));
}

} // namespace velmora
