/*
 * Plays notes from mouse movement over a drawn keyboard. The key widget works out which key lies
 * under the pointer and reports drags, the release and plain moves to the window, which sends the
 * note messages. Every note sent is listed with its key, channel and number, and ending notes
 * works from that list alone. Channel, velocity and base note sit in the shared state, so they can
 * change during a drag without leaving a listed note sounding.
 */
#include "halvane/play/VirtualPiano.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileWriter.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "platform/forms/ScreenPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int WhiteKeyWidth = 14;
constexpr int WhiteKeyHeight = 70;
constexpr int BlackKeyWidth = 9;
constexpr int BlackKeyHeight = 42;
constexpr int WhiteKeysPerOctave = 7;
constexpr int Octaves = piano::KeyCount / 12;
constexpr int HighestOctave = 4;
constexpr int OctaveAtLoad = 3;
constexpr int LowestKeptVelocity = 30; // a lower velocity becomes 100 when the piano opens
constexpr int VelocityAtOpen = 100;

// Per offset within the octave: whether it is a black key, and the white key it lies on or after.
constexpr bool IsBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
constexpr int WhiteIndex[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

// Key 13 as an example: octave 1 starts at 98, offset 1 is black after white key 0, so the
// boundary is 98 + 14 = 112 and the key covers 108 to 116, nine pixels.
QRect keyGeometry(int key) {
    const int octave = key / 12;
    const int offset = key % 12;
    const int octaveLeft = octave * WhiteKeysPerOctave * WhiteKeyWidth;
    if (!IsBlack[offset])
        return {octaveLeft + WhiteIndex[offset] * WhiteKeyWidth, 0, WhiteKeyWidth, WhiteKeyHeight};
    // A black key straddles the boundary after the white key before it.
    const int boundary = octaveLeft + (WhiteIndex[offset] + 1) * WhiteKeyWidth;
    return {boundary - BlackKeyWidth / 2, 0, BlackKeyWidth, BlackKeyHeight};
}

} // namespace

X3PianoKeys::X3PianoKeys(piano* window, QWidget* parent) : QWidget(parent), m_window(window) {
    setFixedSize(Octaves * WhiteKeysPerOctave * WhiteKeyWidth, WhiteKeyHeight);
    // Without tracking, Qt reports moves only while a button is down, and kn_MouseMove would not
    // be reached by plain hovering.
    setMouseTracking(true);
    // The white keys first, so the black ones lie over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < piano::KeyCount; ++k) {
            const bool black = IsBlack[k % 12];
            if (black != (pass == 1)) continue;
            auto* key = new QFrame(this);
            key->setFrameStyle(QFrame::Panel | QFrame::Raised);
            key->setLineWidth(2);
            key->setAutoFillBackground(true);
            QPalette colours = key->palette();
            colours.setColor(QPalette::Window, black ? Qt::black : Qt::white);
            key->setPalette(colours);
            key->setGeometry(keyGeometry(k));
            // The frames only draw. Mouse events go to this widget, in whose coordinates keyAt
            // compares the frames' geometry.
            key->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_keys[k] = key;
        }
    }
}

// Black keys are tested first because they overlap the white ones. Point (12, 10) lies in white
// key 0 and in black key 1 and gives 1; (12, 50) is below the black keys' 42 pixels and gives 0.
int X3PianoKeys::keyAt(const QPoint& point) const {
    for (int k = 0; k < piano::KeyCount; ++k)
        if (IsBlack[k % 12] && m_keys[k]->geometry().contains(point)) return k;
    for (int k = 0; k < piano::KeyCount; ++k)
        if (!IsBlack[k % 12] && m_keys[k]->geometry().contains(point)) return k;
    return -1;
}

void X3PianoKeys::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int key = keyAt(event->position().toPoint());
    if (key < 0) return;
    // A key starts the drag as soon as the button goes down on it.
    m_dragging = true;
    m_window->kn_DragOver(key);
}

// Dragging off the keys reports nothing, so the notes played so far go on sounding until the
// release. Only the left button sets the drag flag; a move with another button held counts as a
// plain move.
void X3PianoKeys::mouseMoveEvent(QMouseEvent* event) {
    const int key = keyAt(event->position().toPoint());
    if (m_dragging) {
        if (key >= 0) m_window->kn_DragOver(key);
    } else if (key >= 0) {
        m_window->kn_MouseMove(key);
    }
}

// Qt sends the release to the widget that took the press, so the drag ends even when the pointer
// has left the keys.
void X3PianoKeys::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_dragging = false;
    m_window->kn_DragDrop();
}

piano::piano() {
    setWindowTitle(QStringLiteral("V -Piano"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* channels = new QHBoxLayout;
    channels->setSpacing(1);
    for (int c = 0; c < 16; ++c) {
        chl[c] = new X3ClickPanel(QString::number(c + 1), central, true);
        chl[c]->setAlignment(Qt::AlignCenter);
        chl[c]->setMinimumWidth(20);
        channels->addWidget(chl[c]);
        connect(chl[c], &X3ClickPanel::clicked, this, [this, c] { chl_Click(c); });
    }
    layout->addLayout(channels);

    auto* middle = new QHBoxLayout;
    keys = new X3PianoKeys(this, central);
    for (int k = 0; k < KeyCount; ++k)
        kn[k] = keys->key(k);
    middle->addWidget(keys);

    auto* velocity = new QVBoxLayout;
    VL = new QSlider(Qt::Vertical, central);
    // Velocity 0 would make every key a note off: the slider starts at 1.
    VL->setRange(1, 127);
    VL->setToolTip(QStringLiteral("Note Velocity"));
    vlp = new X3ClickPanel(QString(), central);
    velocity->addWidget(VL, 1, Qt::AlignHCenter);
    velocity->addWidget(vlp);
    middle->addLayout(velocity);
    layout->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    vt = new QScrollBar(Qt::Horizontal, central);
    vt->setRange(0, HighestOctave);
    vt->setPageStep(1);
    vtp = new X3ClickPanel(QString(), central);
    vtp->setToolTip(QStringLiteral("Piano Piano Octave Setting"));
    vtp->setMinimumWidth(24);
    comj = new QPushButton(QStringLiteral("JS"), central);
    comj->setToolTip(QStringLiteral("Joystick Controller"));
    comj->setAutoDefault(false);
    bottom->addWidget(vt, 1);
    bottom->addWidget(vtp);
    bottom->addWidget(comj);
    layout->addLayout(bottom);
    setCentralWidget(central);

    connect(vt, &QScrollBar::valueChanged, this, &piano::vt_Change);
    connect(vtp, &X3ClickPanel::hovered, this, &piano::vtp_MouseMove);
    connect(VL, &QSlider::valueChanged, this, &piano::VL_Change);
    connect(vlp, &X3ClickPanel::hovered, this, &piano::vlp_MouseMove);
    connect(comj, &QPushButton::clicked, this, &piano::comj_Click);
}

void piano::onLoad() {
    HalvaneState& s = state();
    if (s.X3PlayVelocity < LowestKeptVelocity) s.X3PlayVelocity = VelocityAtOpen;
    colourChannels();
    vt->setValue(OctaveAtLoad);
    // Called directly because setValue signals only a changed value; a scroll bar already at 3
    // would leave the base note and the panel unset. Octave 3 makes the base note 36. VL_Change
    // below is called for the same reason.
    vt_Change();
    VL->setValue(X3NoteOnVelocity(s.X3PlayVelocity));
    VL_Change();
    forms::centreOnScreen(this);
}

// The channel is shared state, so it is read again whenever the window comes to the front.
void piano::onActivate() {
    colourChannels();
}

void piano::onUnload() {
    endPlayedNotes();
}

void piano::hideEvent(QHideEvent* event) {
    // A drag cut short by hiding the window would leave its notes sounding.
    endPlayedNotes();
    X3KeyPlayingForm::hideEvent(event);
}

// The frame's shadow is the only record of a pressed look, so showKeyPressed must remain the one
// place that changes it.
bool piano::keyShownPressed(int key) const {
    return key >= 0 && key < KeyCount && kn[key]->frameShadow() != QFrame::Raised;
}

void piano::showKeyPressed(int key, bool pressed) {
    kn[key]->setFrameShadow(pressed ? QFrame::Plain : QFrame::Raised);
}

// Runs for every mouse move of a drag, but a note equal to the last one listed is skipped, so
// resting on a key plays it once. Going from key 0 to 1 and back to 0 lists three notes. Earlier
// notes are not ended on the way; they sound together until the drag ends.
void piano::kn_DragOver(int key) {
    if (key < 0 || key >= KeyCount) return;
    const HalvaneState& s = state();
    const int note = s.X3PlayBaseNote + key;
    if (note < 0 || note > 127) return; // above the highest note there is nothing to play
    if (!m_played.isEmpty() && m_played.last().note == note) return;

    if (m_played.size() >= MaxPlayedNotes) {
        const PlayedNote oldest = m_played.takeFirst();
        X3SendChannelMessage(X3NoteOnVelocityZero(oldest.channel, oldest.note));
        // A key passed several times has several entries. It is drawn raised only when its last
        // entry has gone.
        const bool stillListed = std::any_of(m_played.cbegin(), m_played.cend(),
                                             [&](const PlayedNote& p) { return p.key == oldest.key; });
        if (!stillListed) showKeyPressed(oldest.key, false);
    }
    const int channel = std::clamp(s.X3PlayChannel, 0, 15);
    showKeyPressed(key, true);
    X3SendChannelMessage(X3NoteOn(channel, note, s.X3PlayVelocity));
    // The clamped channel and the computed note are kept, not looked up later: the note off must
    // match the note on even after a click on another channel or octave.
    m_played.append({key, channel, note});
}

void piano::kn_DragDrop() {
    endPlayedNotes();
}

// No drag is running here, so whatever is still listed ends, whichever key was reached. With an
// empty list nothing is sent.
void piano::kn_MouseMove(int key) {
    Q_UNUSED(key);
    endPlayedNotes();
}

// Release, plain move, hiding and unloading all come here. The list is empty after the first call,
// so a second one sends nothing.
void piano::endPlayedNotes() {
    // Taken out first: sending may run the event loop, which must not see the list half ended.
    const QList<PlayedNote> played = std::exchange(m_played, {});
    for (const PlayedNote& p : played) {
        X3SendChannelMessage(X3NoteOnVelocityZero(p.channel, p.note));
        showKeyPressed(p.key, false);
    }
}

// Channels count from 0 inside and from 1 on screen: the panel "10" stores 9.
void piano::chl_Click(int channel) {
    if (channel < 0 || channel > 15) return;
    state().X3PlayChannel = channel;
    colourChannels();
    setWindowTitle(QStringLiteral("Keyboard - Transmitting Channel: %1").arg(channel + 1));
}

void piano::colourChannels() {
    const int selected = state().X3PlayChannel;
    for (int c = 0; c < 16; ++c)
        chl[c]->setStyleSheet(c == selected ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

// Octave 4 gives base note 48, so the top key, 59, plays note 107. Notes already sounding keep
// their pitch.
void piano::vt_Change() {
    vtp->setText(QString::number(vt->value()));
    state().X3PlayBaseNote = vt->value() * 12;
}

void piano::vtp_MouseMove() {
    setWindowTitle(QStringLiteral("Keyboard - Octave: ") + vtp->text());
}

// The slider's range keeps the stored velocity within 1 to 127. The new value applies from the
// next note on.
void piano::VL_Change() {
    const int value = VL->value();
    state().X3PlayVelocity = value;
    vlp->setText(QString::number(value));
    VL->setToolTip(QStringLiteral(" Note Velocity Setting: %1").arg(value));
}

void piano::vlp_MouseMove() {
    setWindowTitle(QStringLiteral("Keyboard - Note velocity: ") + vlp->text());
}

void piano::comj_Click() {
    forms().jsk->showForm();
}

void X3ShowVirtualPiano() {
    ShowFormTopmost(forms().piano.get());
}

} // namespace halvane
