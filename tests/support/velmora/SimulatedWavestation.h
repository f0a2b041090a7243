#pragma once

// A Wavestation on a virtual MIDI device: it answers the device inquiry, the dump requests and the
// write requests the way the synthesizer does, with fixture dumps, and records everything it
// receives (the device's received()). Replies go to the program through the event loop.

#include "platform/midi/VirtualMidi.h"
#include "support/velmora/SimulatedWaveSequences.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <memory>

namespace wstest {

// Whole bank dumps as the synthesizer sends them: header, function, bank code, the items' data
// nibble-packed with item k's name first, checksum, F7. Items past the given names are named
// "<prefix> <number>" ("Patch 07"). Data other than the names is 0.
QByteArray patchBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);
QByteArray performanceBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);
QByteArray waveSequenceBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);

// F0 7E <channel> 06 02 42 28 00 .. F7, the identity reply.
QByteArray deviceInquiryReply(int channel);
// F0 42 3n 28 21 F7 (write completed) or 22 (write error).
QByteArray statusReply(int function, int channel = 0);

class SimulatedWavestation {
public:
    explicit SimulatedWavestation(std::shared_ptr<MidiioLib::VirtualMidiDevice> device,
                                  int globalChannel = 0);
    ~SimulatedWavestation();

    // Requests on another channel than this one are ignored, as the synthesizer does.
    int globalChannel = 0;
    // Off: it records but answers nothing (a dump that never comes).
    bool answering = true;
    // The reply to write requests: 21 (completed) or 22 (error).
    int writeReply = 0x21;

    // Replaces the reply to one request; the request is matched by its function byte and its
    // operand bytes up to the final 00 F7 (e.g. {0x1C, 0x04} for patch bank 4).
    void setReply(const QByteArray& requestOperands, const QByteArray& reply);

    // The System Exclusive messages received, in order.
    QList<QByteArray> received() const;
    MidiioLib::VirtualMidiDevice& device() { return *m_device; }
    // The wave sequences as the messages received have edited them.
    const SimulatedWaveSequences& waveSequences() const { return m_waveSequences; }

private:
    void onReceive(const QByteArray& message);
    QByteArray replyTo(const QByteArray& operands) const;

    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
    QMap<QByteArray, QByteArray> m_replies;
    SimulatedWaveSequences m_waveSequences;
};

} // namespace wstest
