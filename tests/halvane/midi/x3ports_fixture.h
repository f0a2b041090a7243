#pragma once

#include "halvane/main/MidiSetupWindow.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/HexBytes.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/SeamResponders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace x3ports {

// The settings file of a first run: the default lines, each ended by CR LF.
QByteArray firstRunSettings();
// The first-run file with some lines replaced (line number, text without its line end); lines
// past the end are added.
QByteArray settingsWith(const QList<std::pair<int, QByteArray>>& lines);

// A fresh Halvane for each test: its own program folder (HALVANE_HOME), virtual MIDI devices only,
// a new program state and a scripted user answering every message. Every window is unloaded and
// destroyed afterwards.
class X3PortsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString settingsPath() const;
    QByteArray readSettings() const;
    void writeSettings(const QByteArray& content) const;

    // An X3 on one output and one input; it is output entry 1 (entry 0 is the default output) and
    // input entry 0.
    std::shared_ptr<MidiioLib::VirtualMidiDevice> addX3();
    // Loads the MIDI window (as the start-up does) and forgets what the load sent.
    halvane::MIDI_IOI* loadMidiWindowQuietly();
    // What reached the default output, where output entry 0 sends.
    QList<QByteArray> sentToDefaultOutput() const;

    QTemporaryDir home;
    MidiioLib::VirtualMidiBackend* midi = nullptr;
    testsupport::ScopedMessageResponder messages;
};

using testsupport::bytes;

} // namespace x3ports
