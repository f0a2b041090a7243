#pragma once

#include "platform/midi/MidiBackend.h"

#include <memory>

namespace MidiioLib {

class AlsaSequencer;

// One input port control's sequencer port, subscribed to the chosen device. The sequencer's
// dispatch hands it each event addressed to its port, with the time the event reached the port.
// Without a sequencer (null) it is attached to nothing and takes only what is handed to it.
class AlsaInput : public InputConnection {
public:
    AlsaInput(std::shared_ptr<AlsaSequencer> sequencer, int port, MessageSink sink);
    ~AlsaInput() override;

    // A piece of System Exclusive, as one SND_SEQ_EVENT_SYSEX event carries it.
    void sysexPiece(const QByteArray& piece, int64_t arrivedMicros);
    // Any other event, decoded to its MIDI bytes (status first, `count` of them).
    void shortMessage(const unsigned char* bytes, long count, int64_t arrivedMicros);
    // The sequencer lost events for us: the message in progress lost bytes.
    void overrun();
    bool inputWaiting() const override;

private:
    std::shared_ptr<AlsaSequencer> m_sequencer;
    int m_port;
    MessageSink m_sink;
};

// The ALSA sequencer: one client per program (named after the application), one sequencer port
// per open port control. Device lists are the system's sequencer ports other than our own and
// the System client's. Output device -1 is our own output port, left for any other program or
// patchbay to connect to a synthesizer.
//
// Input is read on the GUI thread when the sequencer's descriptors become readable; SysEx that
// arrives in pieces is queued only once whole. Output goes through a queue paced to the MIDI wire
// rate, SysEx in pieces of at most 256 bytes, so a long dump neither overruns a hardware port nor
// holds up the window.
//
// Without a sequencer (no /dev/snd/seq) the lists are empty and opening fails with a reason.
class AlsaBackend : public MidiBackend {
public:
    AlsaBackend();
    ~AlsaBackend() override;

    QStringList outputDeviceNames() override;
    QString defaultOutputName() override;
    QStringList inputDeviceNames() override;
    std::unique_ptr<OutputConnection> openOutput(int device, const QString& portName,
                                                 QString* error) override;
    std::unique_ptr<InputConnection> openInput(int device, const QString& portName, MessageSink sink,
                                               QString* error) override;

    // True when the sequencer could be opened; otherwise `unavailableReason()` says why.
    bool available();
    QString unavailableReason() const { return m_openError; }

private:
    AlsaSequencer* sequencer(QString* error);

    std::shared_ptr<AlsaSequencer> m_sequencer;
    bool m_triedToOpen = false;
    QString m_openError;
};

} // namespace MidiioLib
