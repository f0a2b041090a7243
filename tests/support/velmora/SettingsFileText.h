#pragma once

#include <QByteArray>

namespace testsupport {

// The wavestat.ini a first run writes, written out line by line: every number 0, the enable lines
// of a new MIDI setup window (output on, keyboard input off, synthesizer input on unless there was
// no input to choose), the program folder, "None" for the eight controller-set names.
QByteArray firstRunSettingsText(const QByteArray& programFolder, const char* synthInputEnabled = "True");

} // namespace testsupport
