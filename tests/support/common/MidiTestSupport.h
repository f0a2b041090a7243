#pragma once

#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/MidiMessage.h"
#include "support/common/HeadlessWindow.h"

#include <QByteArray>
#include <QCoreApplication>
#include <functional>

namespace testsupport {

// Handles Qt events until `condition` holds or `maxMs` has passed; returns whether it holds.
// Tests use this instead of sleeping: MIDI delivery and port events go through the event loop.
inline bool waitUntil(const std::function<bool()>& condition, int maxMs = 2000) {
    return processEventsUntil(condition, maxMs);
}

// Handles events until no port control waits for the output any more (it acted, or gave up).
inline bool portControlWaitOver(int maxMs = 30000) {
    return waitUntil([] { return !forms::aPortControlWaits(); }, maxMs);
}

// Handles the events already waiting (queued deliveries, queued signals), and those they post.
inline void drainEvents() {
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A System Exclusive message of `length` bytes: F0, data bytes counting up, F7.
inline QByteArray sysexOfLength(qsizetype length) {
    QByteArray message(length, '\0');
    message.front() = char(0xF0);
    for (qsizetype i = 1; i + 1 < length; ++i)
        message[i] = char(i % 128);
    message.back() = char(0xF7);
    return message;
}

// A short message as an input hands it on: status and two data bytes.
inline MidiioLib::MidiMessage midiMessage(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0) {
    MidiioLib::MidiMessage message;
    message.status = status;
    message.data1 = data1;
    message.data2 = data2;
    return message;
}

} // namespace testsupport
