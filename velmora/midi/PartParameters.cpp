/*
 * Builds the messages that select and edit a part, and tells the link of each select sent, so that
 * a later call can skip a select the synthesizer already has.
 */
#include "velmora/midi/PartParameters.h"

#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"

namespace velmora {

namespace {

void sendPartSelectText(int part, const QByteArray& valueText) {
    SendParameterChange(ParameterChangeMessage::Function, PartSelectParameter, valueText);
    link().partSelectSent(part);
}

} // namespace

void sendPartSelect(int part) {
    sendPartSelectText(part, signedValueText(part + 1));
}

void sendUnsignedPartSelect(int part) {
    sendPartSelectText(part, plainValueText(part + 1));
}

void sendPartSelectUnlessSelected(int part) {
    const int last = state().PartSelectedLast;
    // With -1 nothing is sent; with 2 selected last, part 2 sends nothing and part 4 sends "+5".
    if (last != -1 && last != part) sendPartSelect(part);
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
    QByteArray dataBytes = signedValueText(part + 1);
    // Part 2 gives "+3", then the zero and end byte that close the select; the second message
    // needs a full header of its own.
    dataBytes.append('\0').append(char(SysexEnd));
    dataBytes.append(char(SysexStart)).append(char(KorgId)).append(char(channelByte));
    dataBytes.append(char(WavestationModel));
    dataBytes += parameterAddress(ParameterChangeMessage::Function, parameter) + valueText;
    SendSysexMessage(parameterAddress(ParameterChangeMessage::Function, PartSelectParameter), dataBytes);
    // This path does not go through sendPartSelectText, so the link is told here; otherwise
    // sendPartSelectUnlessSelected would compare with an older part.
    link().partSelectSent(part);
}

} // namespace velmora
