#pragma once

#include "halvane/midi/TransferWindow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class QProgressBar;
class QRadioButton;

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
inline const QString Initial = QStringLiteral("AllPro"); // Start's tag before any option is chosen
} // namespace X3TransmitChoice

// The transmit window "TRANSMIT  DATA": sends the program's banks A and B, the global setup, the
// drum kits and the multi setting, or any SysEx file, after the start handshake. It draws the run's
// progress from the state's TransmitProgress. Shown modally from the main window's "&TRANSMIT".
class MidiTran : public X3TransferWindow {
    Q_OBJECT
public:
    MidiTran();

    static constexpr int kOptionCount = 5;
    // 0 "All Global, Drums, Combis, Programs.", 1 "All Program Bank Data", 2 "All Combination Bank
    // Data", 3 "Any Sysex File", 4 "Sequencer Data" (hidden).
    std::array<QRadioButton*, kOptionCount> CheckMidi{};
    QProgressBar* ProgressBar1; // pieces sent
    QString SStartTag = X3TransmitChoice::Initial;

    void onLoad() override;
    void onUnload() override;
    X3TransferProgress& runProgress() const override;
    X3TransferKind runKind() const override;

    void CheckMidi_Click(int index);
    // Nothing before an option is chosen: Start never sends by its initial tag.
    void SStart_Click();
    void startRun() override;
    void noCommunication() override;
    // Builds the data set named by `choice` and sends it in pieces.
    void TransmitMidi(const QString& choice);

};

// Shows the transmit window modally (the main window's "&TRANSMIT").
void X3ShowTransmitWindow();

} // namespace halvane
