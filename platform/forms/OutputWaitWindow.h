#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace MidiioLib {
class MIDIOutput;
}

namespace forms {

// A port control ("Stop", "Start", another port, an input's "Activate", a buffer setting) never
// throws away what the output was handed: while the output still holds messages, the control waits
// until what it held at the press has left on the cable, and only then acts. A procedure under way
// that will still hand messages to the output (platform/midi/ProceduresUnderWay.h) is waited for
// likewise, until it has handed over its last message and that has left. True once it has (at
// once when the output held nothing); false when the user gave the wait up, which leaves the port as
// it was: open, still sending. Meanwhile a modal window says what still goes out, as the program's
// end does, so that the user adds nothing to the output; a wait of a moment by the output's schedule
// (a quarter of a second) shows none, as it would only flash up, and holds the user's input back
// until it is over.
bool waitUntilOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer);
// Whether such a wait runs now without its window: the user's input waits for its end.
bool anUnseenOutputWaitHoldsInput();

// The modal window of that wait: what goes out and how long it takes yet, and one button that gives
// the wait up. Closing it by the window system or Escape gives it up too; nothing here drops a
// message.
class OutputWaitWindow : public QDialog {
    Q_OBJECT
public:
    OutputWaitWindow(MidiioLib::MIDIOutput& output, const QString& synthesizer);

    QLabel* Sending;   // "Sending to the X3: 12 s left"
    QLabel* BytesLeft; // "37,493 bytes left"
    QPushButton* KeepPort; // gives the wait up: the port stays as it is

    // The wait window shown now; none when no wait shows one.
    static OutputWaitWindow* shown();

private:
    void showProgress();

    MidiioLib::MIDIOutput& m_output;
    QString m_synthesizer;
    QTimer* m_look;
};

// The button's caption.
inline const QString KeepPortText = QStringLiteral("Leave the port as it is");

} // namespace forms
