#include "velmora/midi/SysexSender.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"

#include <QLabel>

namespace velmora {

namespace {

uint8_t currentChannelByte() {
    return headerChannelByte(forms().f1->glb->text());
}

} // namespace

void SendSysexMessage() {
    const VelmoraState& s = state();
    forms().mj->moutc.sendSysex(sysexMessage(currentChannelByte(), s.SysexFunctionBytes, s.SysexDataBytes));
}

void SendParameterChange(uint8_t function, int parameter, const QByteArray& valueText) {
    state().SysexFunctionBytes = parameterAddress(function, parameter);
    state().SysexDataBytes = valueText;
    SendSysexMessage();
}

void SendWholeDump(const QByteArray& stored) {
    forms().mj->moutc.sendSysex(wholeDumpResend(stored, currentChannelByte()));
}

} // namespace velmora
