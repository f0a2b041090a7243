#pragma once

#include "platform/midi/VirtualMidi.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/SeamResponders.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QListWidget;

namespace testsupport {

// A fresh Velmora for each test: its own program folder (VELMORA_HOME), virtual MIDI devices
// only, a new program state, and a scripted user answering every message and file dialog.
// Every window is unloaded and destroyed afterwards.
class VelmoraFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the program folder.
    QString homeFile(const QString& name) const;
    QByteArray readHomeFile(const QString& name) const;
    void writeHomeFile(const QString& name, const QByteArray& content) const;

    // Shows the splash window as main() does, its clock the test's: its ticks (the first starts the
    // program) come only when the test calls velmora::forms().intr->mdnnd_Timer().
    void showSplash();

    // Adds a device that appears as one output and one input.
    std::shared_ptr<MidiioLib::VirtualMidiDevice>
    addSynth(const QString& name = QStringLiteral("Wavestation"));

    QTemporaryDir home;
    MidiioLib::VirtualMidiBackend* midi = nullptr;
    ScopedMessageResponder messages;
    ScopedFileDialogResponder files;
    HandTickedTimers splashClock;

private:
    QString m_previousFolder;
};

// Empties the main window's 24 name lists, which it fills from the name caches when it loads, for
// tests that fill or watch them themselves. Nothing is sent.
void emptyBankLists();
// Adds `entry` to the bank list that `shownIn` (one of the main window's name lists) shows, as a
// name cache or a bank dump gives it, and tells the banks' change. Nothing is sent.
void addBankListEntry(QListWidget* shownIn, const QString& entry);

// The messages shown, as "title|text" pairs, for compact expectations.
QStringList shownMessages(const ScopedMessageResponder& messages);

} // namespace testsupport
