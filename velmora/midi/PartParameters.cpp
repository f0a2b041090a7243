#include "velmora/midi/PartParameters.h"

#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

namespace velmora {

void sendPartSelect(int part) {
    SendParameterChange(ParameterChangeMessage::Function, PartSelectParameter, signedValueText(part + 1));
}

void sendPartParameter(PartParameter parameter, const QByteArray& valueText) {
    SendParameterChange(ParameterChangeMessage::Function, parameter, valueText);
}

void sendPartValue(int part, PartParameter parameter, int value) {
    sendPartSelect(part);
    sendPartParameter(parameter, plainValueText(value));
}

void sendPartSelectAndValueAsOne(uint8_t channelByte, int part, PartParameter parameter,
                                 const QByteArray& valueText) {
    // The sender wraps the first message's header and the second one's end; the rest is joined here.
    VelmoraState& s = state();
    s.SysexFunctionBytes = parameterAddress(ParameterChangeMessage::Function, PartSelectParameter);
    s.SysexDataBytes = signedValueText(part + 1);
    s.SysexDataBytes.append('\0').append(char(SysexEnd));
    s.SysexDataBytes.append(char(SysexStart)).append(char(KorgId)).append(char(channelByte));
    s.SysexDataBytes.append(char(WavestationModel));
    s.SysexDataBytes += parameterAddress(ParameterChangeMessage::Function, parameter) + valueText;
    SendSysexMessage();
}

} // namespace velmora
