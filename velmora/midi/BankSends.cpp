#include "velmora/midi/BankSends.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/ReceivePath.h"

namespace velmora {

bool SendBankAndTakeIn(const QByteArray& message, qsizetype firstPiece) {
    MidiioLib::MIDIOutput& output = ports().moutc;
    if (output.state() < 1) {
        ShowMessage(output.Tag + "\n" + NothingSentText, QStringLiteral("Velmora"));
        return false;
    }
    if (firstPiece > 0 && firstPiece < message.size()) {
        output.sendSysex(message.left(firstPiece));
        output.sendSysex(message.mid(firstPiece));
    } else {
        output.sendSysex(message);
    }
    state().ReceivedMessage = message;
    DispatchSysex();
    return true;
}

} // namespace velmora
