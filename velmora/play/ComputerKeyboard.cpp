#include "velmora/play/ComputerKeyboard.h"

#include "platform/forms/Form.h"
#include "platform/forms/ModalBlocking.h"
#include "platform/forms/VirtualKeys.h"
#include "velmora/State.h"
#include "velmora/StatusLine.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/files/ControllerNames.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace velmora {

namespace {

namespace vk = forms::vk;

constexpr int ComputerKeyboardChannelCount = 16;
constexpr int HighestChannel = ComputerKeyboardChannelCount - 1;
constexpr int NoteOn = 0x90;
constexpr int NoteOff = 0x80;
constexpr int ControlChange = 0xB0;
constexpr int AllNotesOff = 123;
constexpr int VelocityStep = 5;
constexpr int HighestVelocityToRaise = 121; // 121 + 5 = 126; from 122 upward the key does nothing
constexpr int LowestVelocity = 1;           // a note-on with velocity 0 would be a note-off
constexpr int HighestDataByte = 127;

// The note keys by their offset above PlayBaseNote.
constexpr std::array<int, 13> NoteKeys{'X', 'D', 'C', 'F', 'V',          'B',          'H',
                                       'N', 'J', 'M', 'K', vk::OemComma, vk::OemPeriod};

struct OctaveKey {
    int key;
    int baseNote;
    const char* text;
};
constexpr std::array<OctaveKey, 9> OctaveKeys{{
    {'Q', 0, " Octave -2"},
    {'W', 12, " Octave -1"},
    {'E', 24, " Octave 0"},
    {'R', 36, " Octave 1"},
    {'T', 48, " Octave 2"},
    {'Y', 60, " Octave 3"},
    {'U', 72, " Octave 4"},
    {'I', 84, " Octave 5"},
    {'O', 96, " Octave 6"},
}};

int noteKeyOffset(int keyCode) {
    const auto found = std::find(NoteKeys.begin(), NoteKeys.end(), keyCode);
    return found == NoteKeys.end() ? -1 : int(found - NoteKeys.begin());
}

int dataByte(int value) {
    return std::clamp(value, 0, HighestDataByte);
}

// The status texts go to the main window's message panel only while that window is open: a key
// played in the controller window must not load the main window behind the user's back.
void showStatus(const QString& text) {
    ShowStatus(text);
}

QString noteName(int note) {
    const QStringList& names = state().NoteNames;
    return note >= 0 && note < names.size() ? names.at(note) : QString();
}

void releaseHeldKey(int virtualKey);

// A note key released in a window that does not play (a message window, a file dialog) still ends
// its note: a note-off is never lost because the focus moved while the key was down.
class HeldNoteReleaseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (key.isAutoRepeat() || !widget) return false;
        const auto* form = qobject_cast<const forms::Form*>(widget->window());
        if (!form || !form->keyPreview()) releaseHeldKey(forms::virtualKeyOf(key));
        return false;
    }
};

void watchReleasesEverywhere() {
    static QPointer<HeldNoteReleaseWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new HeldNoteReleaseWatcher(qApp);
    qApp->installEventFilter(watcher);
}

void playNote(int offset) {
    VelmoraState& s = state();
    const int channel = currentPlayChannel();
    const int note = dataByte(s.PlayBaseNote + offset);
    const int velocity = std::clamp(s.PlayVelocity, LowestVelocity, HighestDataByte);
    const MessageTarget target = s.HeldNoteKeys[offset].start({channel, note});
    SendShortMessage(NoteOn + target.channel, target.data1, velocity);
    watchReleasesEverywhere();
    showStatus(playingText(channel, noteName(note), velocity));
}

// Keys that type a character: blank, digits, letters, the numeric pad and the punctuation keys.
bool typesCharacter(int virtualKey) {
    return virtualKey == vk::Space || (virtualKey >= '0' && virtualKey <= '9') ||
           (virtualKey >= 'A' && virtualKey <= 'Z') ||
           (virtualKey >= vk::Numpad0 && virtualKey <= vk::Divide) ||
           (virtualKey >= vk::Oem1 && virtualKey <= vk::Oem102);
}

// A control the user types text into: keys type there instead of playing.
bool isTextBox(const QWidget* control) {
    if (auto* line = qobject_cast<const QLineEdit*>(control)) return !line->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->isEditable();
    if (auto* text = qobject_cast<const QTextEdit*>(control)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return !spin->isReadOnly();
    return false;
}

bool textBoxHasFocus() {
    const QWidget* focus = QApplication::focusWidget();
    return focus && isTextBox(focus);
}

void releaseHeldKey(int virtualKey) {
    const int offset = noteKeyOffset(virtualKey);
    if (offset < 0 || !state().HeldNoteKeys[offset].held) return;
    int keyCode = virtualKey;
    PlayComputerKeyUp(keyCode);
}

bool previewKey(int virtualKey, bool autoRepeat) {
    if (textBoxHasFocus()) return false;
    // A held key repeats its key-down; only its first one plays.
    if (autoRepeat && noteKeyOffset(virtualKey) >= 0) return true;
    int keyCode = virtualKey;
    PlayComputerKeyDown(keyCode);
    return keyCode == 0 || typesCharacter(virtualKey);
}

} // namespace

QString playingText(int channel, const QString& name, int velocity) {
    return QStringLiteral("Playing Chn. %1 Key: %2  Vel: %3").arg(channel + 1).arg(name).arg(velocity);
}

int currentPlayChannel() {
    return std::clamp(state().PlayChannel, 0, HighestChannel);
}

void SendShortMessage(int status, int data1, int data2) {
    ports().moutc.sendShort(quint8(status), quint8(dataByte(data1)), quint8(dataByte(data2)));
}

void SendControlChange(int controller, int value) {
    SendControlChangeOn(currentPlayChannel(), controller, value);
}

void SendControlChangeOn(int channel, int controller, int value) {
    // A controller number out of range is refused, never clamped: 127 would be Poly Mode On.
    if (!isControllerNumber(controller)) return;
    SendShortMessage(ControlChange + (channel & 0x0F), controller, value);
}

void PlayComputerKeyDown(int& keyCode) {
    VelmoraState& s = state();
    if (keyCode == vk::Space) {
        for (int channel = 0; channel < ComputerKeyboardChannelCount; ++channel)
            SendShortMessage(ControlChange + channel, AllNotesOff, 0);
        keyCode = 0;
        return;
    }
    if (const int offset = noteKeyOffset(keyCode); offset >= 0) {
        if (s.HeldNoteKeys[offset].held) return; // the keyboard's auto-repeat
        playNote(offset);
        keyCode = 0;
        return;
    }
    for (const OctaveKey& octave : OctaveKeys) {
        if (octave.key != keyCode) continue;
        s.PlayBaseNote = octave.baseNote;
        showStatus(QString::fromLatin1(octave.text));
        return;
    }
    switch (keyCode) {
    case vk::Multiply:
        s.PlayChannel = std::min(currentPlayChannel() + 1, HighestChannel);
        showStatus(QStringLiteral("Play Channel: %1").arg(s.PlayChannel + 1));
        break;
    case vk::Divide:
        s.PlayChannel = std::max(currentPlayChannel() - 1, 0);
        showStatus(QStringLiteral(" Play Channel: %1").arg(s.PlayChannel + 1));
        break;
    case vk::Add:
        if (s.PlayVelocity > HighestVelocityToRaise) break;
        s.PlayVelocity = std::max(s.PlayVelocity + VelocityStep, LowestVelocity);
        showStatus(QStringLiteral(" Note Velocity: %1").arg(s.PlayVelocity));
        break;
    case vk::Subtract:
        // Stops at 1: a note-on with velocity 0 would silence the note instead of playing it.
        if (s.PlayVelocity <= LowestVelocity) break;
        s.PlayVelocity = std::max(s.PlayVelocity - VelocityStep, LowestVelocity);
        showStatus(QStringLiteral(" Note Velocity: %1").arg(s.PlayVelocity));
        break;
    default:
        break;
    }
}

void PlayComputerKeyUp(int& keyCode) {
    const int offset = noteKeyOffset(keyCode);
    if (offset < 0) return;
    VelmoraState& s = state();
    const MessageTarget target =
        s.HeldNoteKeys[offset].end({currentPlayChannel(), dataByte(s.PlayBaseNote + offset)});
    SendShortMessage(NoteOff + target.channel, target.data1, 0);
}

bool previewKeyDown(const forms::Form& window, int virtualKey) {
    return previewKey(virtualKey, window.lastKeyWasAutoRepeat());
}

bool previewKeyDown(int virtualKey) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? focus->window() : QApplication::activeWindow();
    const auto* form = qobject_cast<const forms::Form*>(window);
    return previewKey(virtualKey, form && form->lastKeyWasAutoRepeat());
}

void previewKeyUp(int virtualKey) {
    // In a text box the release of a key that typed sends nothing; one whose note sounds still
    // gets its note-off.
    if (textBoxHasFocus()) {
        releaseHeldKey(virtualKey);
        return;
    }
    int keyCode = virtualKey;
    PlayComputerKeyUp(keyCode);
}

PlayingForm::PlayingForm() {
    setKeyPreview(true);
}

void PlayingForm::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    if (m_focusPlaced) return;
    m_focusPlaced = true;
    // A window opens with the keys playing: when its focus would start in a text box, the first
    // other control that takes the focus gets it.
    const QWidget* focus = focusWidget();
    if (focus && !isTextBox(focus)) return;
    for (QWidget* control = nextInFocusChain(); control && control != this;
         control = control->nextInFocusChain()) {
        if (control->window() == this && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
            control->isVisibleTo(this) && !isTextBox(control)) {
            control->setFocus();
            return;
        }
    }
}

bool PlayingForm::onKeyDown(int virtualKey, int) {
    return previewKeyDown(*this, virtualKey);
}

bool PlayingForm::onKeyUp(int virtualKey, int) {
    // Under a modal window a key press played nothing, so a release only ends a note its key
    // started before the modal window came up.
    if (forms::isBlockedByModal(this))
        releaseHeldKey(virtualKey);
    else
        previewKeyUp(virtualKey);
    return false;
}

} // namespace velmora
