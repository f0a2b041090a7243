#include "velmora/midi/WholeDumpSends.h"

#include "velmora/State.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"

namespace velmora {

void SendWholeBuffer(const QByteArray& stored, BufferKey buffer) {
    // The message as the Wavestation gets it: up to its F7, without the 7F the string carries after.
    QByteArray sent = wholeDumpResend(stored, link().channelByte());
    sent.truncate(sent.indexOf(char(SysexEnd)) + 1);
    state().TransferState.bankSentOverRequests(sent);
    SendWholeDump(stored);
    BufferWentOut(buffer);
}

} // namespace velmora
