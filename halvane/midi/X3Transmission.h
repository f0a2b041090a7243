#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The transmission: the program's banks A and B, the global setup, the drum kits and the multi
// setting, or any SysEx file, sent to the X3 after the start handshake. It runs here, outside the
// transmit window: the option chosen, what Start was pressed for, the sets and their pieces, and
// the run's progress (the state's TransmitProgress, which the window draws) are the transfer's.
// The window passes on its clicks (an option, Start, Exit) through the gate's header (X3Gate.h)
// and shows the progress.
namespace halvane {

// A transmission goes to the port in pieces of this many bytes.
constexpr qsizetype kX3TransmitPieceLength = 5000;

// The pieces of `buffer`: 5000 bytes while more than 5000 remain, then the rest (1 to 5000 bytes).
// Only the first piece begins with F0 and only the last ends with F7; the output joins them into
// the one message they are. An empty buffer has no pieces.
QList<QByteArray> X3TransmitPieces(const QByteArray& buffer);

// Whether a multi effect is held in this run (`X3MultiEffectBlock` set, by the effects editor in
// multi mode); without one "All Global, Drums, Combis, Programs." leaves the multi dump out.
bool X3MultiEffectHeld();

// The choices a transmission can be given, as the options' tags name them.
namespace X3TransmitChoice {
inline const QString Everything = QStringLiteral("AllN"); // globals, drum kits, combinations, programs, multi
inline const QString Programs = QStringLiteral("AllProg");
inline const QString Combinations = QStringLiteral("AllCombi");
inline const QString SysexFile = QStringLiteral("AllData");
inline const QString Sequencer = QStringLiteral("Seq");
inline const QString Globals = QStringLiteral("AllGlob");
inline const QString DrumKits = QStringLiteral("AllDrum");
inline const QString Multi = QStringLiteral("AllMulti");
inline const QString Initial = QStringLiteral("AllPro"); // Start's choice before any option is chosen
} // namespace X3TransmitChoice

// The caption of the option that makes `choice` ("All Program Bank Data"); the choice itself when
// none does.
QString X3TransmitCaptionOf(const QString& choice);

// The handshake ended with the X3's answer: the set Start was pressed for goes out, piece by
// piece; the transmission ends once its last byte has left on the cable.
void X3RunTransmission();
// A failing device dropped what the transmission still had to send: what the window shows stops
// where the cable stopped, and nothing after it is shown.
void X3TransmissionDropped();
// The run ends with a transmission still on the cable: it goes on out whole (the output is closed
// after sending), but nothing shows its count any more, and nothing asks the ports let go of.
void X3TransmissionCountEnds();

} // namespace halvane
