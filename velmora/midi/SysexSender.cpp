#include "velmora/midi/SysexSender.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"


namespace velmora {

uint8_t currentHeaderChannelByte() {
    // The main window sets the channel when it loads, which reaching it does.
    forms().f1.get();
    return headerChannelByte(state().glb);
}

void SendSysexMessage() {
    const VelmoraState& s = state();
    forms().mj->moutc.sendSysex(sysexMessage(currentHeaderChannelByte(), s.SysexFunctionBytes, s.SysexDataBytes));
}

void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText) {
    state().SysexFunctionBytes = parameterAddress(function, parameter);
    state().SysexDataBytes = valueText;
    SendSysexMessage();
}

void SendWholeDump(const QByteArray& stored) {
    forms().mj->moutc.sendSysex(wholeDumpResend(stored, currentHeaderChannelByte()));
}

} // namespace velmora
