#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace velmora {

// Whom the output sends to, as the windows that wait for it name it.
inline const QString OutputSynthesizerName = QStringLiteral("the Wavestation");

class MidiPorts;

// Opening and closing the three ports of the program with the choices of the state (the MIDI setup
// window's lists and enable boxes). A port that cannot be opened is reported by its Tag; the other
// ports are still handled.
void ReopenMidiPorts();
// A port control ("Stop", "Start") never throws away what the output still holds: `act` runs once
// what the output held now, and what a procedure under way still hands it, has left on the cable; a
// modal window shows the wait meanwhile, and `controls` are disabled. `gaveUp` runs instead when the
// user gave the wait up (or the program ended): the ports stay as they are.
void WhenOutputHasSent(std::function<void()> act, std::function<void()> gaveUp, const QList<QWidget*>& controls);
void OpenMidiOut();
void CloseMidiOut();
void OpenSynthMidiIn();
void CloseSynthMidiIn();
void OpenKeyboardMidiIn();
void CloseKeyboardMidiIn();

// The same on given ports: releasing them closes them with these, once they are no longer the
// program's ports.
void closeAllMidiPorts(MidiPorts& host);
// At the program's end: the keyboard input closes and the output closes after sending (a bank on
// its way still reaches the synthesizer whole); the synthesizer's input stays open for the
// confirmations of the writes that went out.
void closeAllButTheSynthInput(MidiPorts& host);

} // namespace velmora
