#pragma once

#include <QDialog>
#include <QString>

#include <QList>

#include <cstdint>
#include <functional>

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
// until they have left on the cable, those it held at the press and those it is handed meanwhile,
// and only then acts. A procedure under way that will still hand messages to the output
// (platform/midi/ProceduresUnderWay.h) is waited for likewise, until it has handed over its last
// message and that has left.
//
// No event loop runs inside: this returns at once. `act` runs once the output has sent (at once when
// there is nothing to wait for); `gaveUp` instead when the user gave the wait up, which leaves the port
// as it was, open and sending, or when the program ends meanwhile. Meanwhile a modal window says what
// still goes out, as the program's end does, so that the user adds nothing to the output; a wait of a
// moment by the output's schedule (a quarter of a second) shows it only once it outlasts that, as it
// would only flash up, and holds the user's input back all the same. The other port controls
// (`controls`) are disabled while it waits and given back their state before either call runs. One
// wait at a time: a control pressed while another waits gives up at once.
void whenOutputHasSent(MidiioLib::MIDIOutput& output, const QString& synthesizer, std::function<void()> act,
                       std::function<void()> gaveUp = {}, const QList<QWidget*>& controls = {});
// Whether a port control waits now.
bool aPortControlWaits();
// Whether such a wait runs now without its window showing: the user's input waits for its end.
bool anUnseenOutputWaitHoldsInput();
// The program ends: a port control still waiting gives up.
void giveUpThePortControlWait();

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

    // Shows it, modal; `seen` false keeps it out of sight until `reveal`, while it holds the user's
    // input back.
    void showModal(bool seen);
    void reveal();
    bool seen() const { return m_seen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showProgress();

    MidiioLib::MIDIOutput& m_output;
    QString m_synthesizer;
    QTimer* m_look;
    bool m_seen = true;
};

// The button's caption.
inline const QString KeepPortText = QStringLiteral("Leave the port as it is");

} // namespace forms
