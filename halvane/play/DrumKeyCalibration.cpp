/*
 * Shows and edits the name, note and channel of each drum key, and keeps them in step with the
 * shared state and the settings file. The edit boxes write to the state through their change
 * handlers, so loading the file, typing, picking from the note list and learning from the external
 * keyboard all end in the same place. One note list and one channel list serve all keys: opening
 * either selects a key first, and the list handlers act on that selected key. While the note list
 * is shown, an incoming note message sets the selected key's note and channel. Choosing a note
 * also sounds it briefly, and unloading ends that sound before the file is written.
 */
#include "halvane/play/DrumKeyCalibration.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/midi/X3Ports.h"
#include "platform/files/WholeFile.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/Twips.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

namespace halvane {

namespace {

// Line numbers of the file, counted from 0.
constexpr int FirstNameLine = 1;
constexpr int FirstNoteLine = 17;
constexpr int FirstChannelLine = 33;
constexpr int MostLines = 102;
// No drum key file comes near this; a larger file is not read.
constexpr qint64 MostFileBytes = 64 * 1024;

constexpr int HighestNote = 127;
constexpr int HighestChannel = 15;
constexpr int ComputerKeys = 9;             // keys 1 .. 9 are played by the digit keys
const QColor ComputerKeyColour(0, 0, 0xC0); // dark blue
constexpr int ColumnWidth = forms::twipsToPixels(540);
const QString DefaultName = QStringLiteral("Drum");

// Text without a leading number gives 0. A half goes to the even neighbour in the default rounding
// mode, so "36.5" gives 36 and "37.5" gives 38. Clamping comes after rounding: "127.6" becomes 128
// and then 127.
int roundedWithin(const QString& text, int highest) {
    const std::optional<double> value = X3LeadingDecimal(text);
    if (!value) return 0;
    return int(std::clamp(std::nearbyint(*value), 0.0, double(highest)));
}

// Channels are held as 0 to 15 and shown as 1 to 16, so channel 9 reads "Ch 10".
QString drumKeyCalibrationChannelEntry(int channel) {
    return QStringLiteral("Ch %1").arg(channel + 1);
}

// The file is read back by line number, so a break inside a name would shift every line after it.
// Each character is replaced by itself, so a CR LF pair becomes two blanks.
QString noLineBreaks(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The note list hides when the focus leaves it for another control (not for its own pop-up, and
// not when the whole window loses the focus).
class NoteList : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onLostFocus;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        const Qt::FocusReason reason = event->reason();
        // The list thus stays open while the user is in another window, and learning() stays true
        // meanwhile.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
        if (onLostFocus) onLostFocus();
    }
};

// Hands a control's events to a function first.
class EventHook : public QObject {
public:
    // The parent owns the hook, so making it a child of the watched control ends both together.
    // The function must not be empty, as it is called without a check.
    EventHook(QObject* parent, std::function<bool(QEvent*)> hook)
        : QObject(parent), m_hook(std::move(hook)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        // True swallows the event; false lets the control handle it as usual.
        return m_hook(event);
    }

private:
    std::function<bool(QEvent*)> m_hook;
};

} // namespace

QString X3DrumKitFilePath() {
    return X3ProgramFile(QString::fromLatin1(X3DrumKitFileName));
}

QByteArray X3SerializeDrumKitFile(const X3DrumKitFile& file) {
    QStringList lines{X3DrumKitTitleLine};
    for (const QString& name : file.names)
        lines.append(noLineBreaks(name));
    for (const QString& note : file.noteTexts)
        lines.append(noLineBreaks(note));
    // Channels are written as numbers counted from 0, unlike the labels, which count from 1.
    for (int channel : file.channels)
        lines.append(X3NumberText(channel));
    return X3JoinTextLines(lines);
}

std::optional<X3DrumKeys> X3ParseDrumKitFile(const QByteArray& content) {
    const QStringList lines = X3SplitTextLines(content);
    // Too many lines reject the whole file, while too few are accepted: a missing line reads as
    // empty text, which gives an empty name, note 0 or channel 0.
    if (lines.size() > MostLines) return std::nullopt;
    const auto line = [&lines](int number) { return number < lines.size() ? lines[number] : QString(); };
    X3DrumKeys keys;
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        keys.names[key] = line(FirstNameLine + key);
        keys.notes[key] = X3DrumNoteValue(line(FirstNoteLine + key));
        keys.channels[key] = roundedWithin(line(FirstChannelLine + key), HighestChannel);
    }
    return keys;
}

int X3DrumNoteValue(const QString& text) {
    return roundedWithin(text, HighestNote);
}

DrmCal::DrmCal() {
    setWindowTitle(QStringLiteral("Drum Calibration"));
    // Typed characters reach the name and note boxes.
    setDiscardTypedCharacters(false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* columns = new QGridLayout;
    columns->setHorizontalSpacing(0);
    // The entries are in note order from 0, so an entry's index in the note list is the note
    // number itself. Calib, placeList and keylist_Click rely on this.
    const QStringList noteNames = [] {
        QStringList names;
        for (int note = 0; note <= HighestNote; ++note)
            names.append(X3NoteName(note));
        return names;
    }();

    for (int key = 0; key < X3DrumKeyCount; ++key) {
        Label1[key] = new QLabel(QString::number(key + 1), central);
        Label1[key]->setAlignment(Qt::AlignCenter);
        if (key < ComputerKeys) {
            Label1[key]->setStyleSheet(QStringLiteral("color: %1").arg(ComputerKeyColour.name()));
            Label1[key]->setToolTip(QStringLiteral("Computer Key <%1>").arg(key + 1));
        }
        NoteName[key] = new QLineEdit(central);
        NoteName[key]->setToolTip(QStringLiteral("Name of Drum Sound"));
        X3MarkTypingBox(NoteName[key]);
        LabCH[key] = new X3ClickPanel(QString(), central);
        LabCH[key]->setAlignment(Qt::AlignCenter);
        Nval[key] = new QLabel(central);
        Nval[key]->setToolTip(QStringLiteral("Note Velocity Value"));
        Nval[key]->setAlignment(Qt::AlignCenter);
        Nval[key]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        um[key] = new QProgressBar(central);
        um[key]->setOrientation(Qt::Vertical);
        um[key]->setRange(0, HighestNote);
        um[key]->setValue(0);
        um[key]->setTextVisible(false);
        NoteNo[key] = new QLineEdit(central);
        NoteNo[key]->setToolTip(QStringLiteral("Note Number"));
        // The right button opens the note list here, so the edit box's own menu must stay away.
        NoteNo[key]->setContextMenuPolicy(Qt::NoContextMenu);
        // Without tracking, moves would arrive only with a button down, and pointing at a box
        // would not show its note name in SSKey.
        NoteNo[key]->setMouseTracking(true);
        // Moves are noted but passed on, so selecting text with the mouse still works. Only a
        // right press is swallowed.
        NoteNo[key]->installEventFilter(new EventHook(NoteNo[key], [this, key](QEvent* event) {
            if (event->type() == QEvent::MouseMove) NoteNo_MouseMove(key);
            if (event->type() != QEvent::MouseButtonPress ||
                static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
                return false;
            NoteNo_RightDown(key);
            return true;
        }));
        // Digits typed here are a note number, not drum keys to play.
        X3MarkTypingBox(NoteNo[key]);
        LabK[key] = new X3ClickPanel(QString(), central);
        LabK[key]->setAlignment(Qt::AlignCenter);

        // The order in this array is the order of the rows from top to bottom; row 4, tested
        // below, is the meter.
        QWidget* column[] = {Label1[key], NoteName[key], LabCH[key], Nval[key],
                             um[key],     NoteNo[key],   LabK[key]};
        for (int row = 0; row < int(std::size(column)); ++row) {
            column[row]->setFixedWidth(ColumnWidth);
            columns->addWidget(column[row], row, key, row == 4 ? Qt::AlignHCenter : Qt::Alignment());
        }
        // This must follow the loop, which gives every control the full column width.
        um[key]->setFixedWidth(ColumnWidth / 3);

        connect(NoteName[key], &QLineEdit::textChanged, this, [this, key] { NoteName_Change(key); });
        connect(NoteNo[key], &QLineEdit::textChanged, this, [this, key] { NoteNo_Change(key); });
        connect(LabCH[key], &X3ClickPanel::clicked, this, [this, key] { LabCH_Click(key); });
        connect(LabK[key], &X3ClickPanel::clicked, this, [this, key] { LabK_Click(key); });
    }
    layout->addLayout(columns);
    sspan = new QLabel(central);
    sspan->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSKey = new QLabel(central);
    SSKey->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(sspan);
    layout->addWidget(SSKey);

    // Outside the layout: each is placed over the control that opens it.
    DRchan = new QComboBox(central);
    DRchan->setToolTip(QStringLiteral("Transmitting channel"));
    for (int channel = 0; channel <= HighestChannel; ++channel)
        DRchan->addItem(drumKeyCalibrationChannelEntry(channel));
    // These follow the 16 single entries, so "All=1" has index 16 and "All=16" has index 31.
    // DRchan_Click tells the two groups apart by index alone.
    for (int channel = 1; channel <= HighestChannel + 1; ++channel)
        DRchan->addItem(QStringLiteral("All=%1").arg(channel));
    DRchan->hide();
    auto* notes = new NoteList(central);
    notes->addItems(noteNames);
    notes->onLostFocus = [this] { keylist_LostFocus(); };
    keylist = notes;
    keylist->hide();
    setCentralWidget(central);

    forms::onEntryChosen(DRchan, [this](int) { DRchan_Click(); });
    forms::onEntryChosen(keylist, [this](int) { keylist_Click(); });
    // One start gives one timeout, so an audition gets a single note-off.
    AuditionTimer.setSingleShot(true);
    AuditionTimer.setInterval(AuditionMilliseconds);
    connect(&AuditionTimer, &QTimer::timeout, this, &DrmCal::AuditionTimer_Timer);
}

void DrmCal::onLoad() {
    // The hook is not taken out on unload, so it asks on each call whether the window is loaded.
    // It captures no pointer to the window.
    x3PortHooks().drumKeysHear = [](int note, int velocity, int status) {
        if (forms().DrmCal.isLoaded()) forms().DrmCal->Calib(note, velocity, status);
    };
    // Defaults go in first and ReadDK overwrites them, so a missing or rejected file leaves the
    // default names and the notes already in the state. Setting the boxes also runs their change
    // handlers, which fill the note name labels.
    const HalvaneState& s = state();
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        NoteName[key]->setText(DefaultName);
        NoteNo[key]->setText(QString::number(s.DrumKeyNotes[key]));
        showChannel(key);
    }
    ReadDK();
}

void DrmCal::onUnload() {
    // The timer may still be waiting to send the note-off, so it is sent now. The file is then
    // written from the boxes while they still hold their texts.
    endAudition();
    WriteDK();
    state().DrumCalibrationActive = false;
}

void DrmCal::onActivate() {
    state().DrumCalibrationActive = true;
}

void DrmCal::onDeactivate() {
    state().DrumCalibrationActive = false;
}

void DrmCal::ReadDK() {
    const std::optional<QByteArray> content = files::readWholeFile(X3DrumKitFilePath(), MostFileBytes);
    if (!content) return;
    // The whole file is parsed before anything is stored, so a rejected file changes neither the
    // boxes nor the state.
    const std::optional<X3DrumKeys> keys = X3ParseDrumKitFile(*content);
    if (!keys) return;
    HalvaneState& s = state();
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        NoteName[key]->setText(keys->names[key]);
        s.DrumKeyNotes[key] = keys->notes[key];
        s.DrumKeyChannels[key] = keys->channels[key];
        NoteNo[key]->setText(QString::number(keys->notes[key]));
        showChannel(key);
    }
}

void DrmCal::WriteDK() {
    const HalvaneState& s = state();
    X3DrumKitFile file;
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        file.names[key] = NoteName[key]->text();
        // The text goes out as typed, not as the note it stands for: "36.4" is written unchanged
        // and becomes 36 when it is read again.
        file.noteTexts[key] = NoteNo[key]->text();
        file.channels[key] = s.DrumKeyChannels[key];
    }
    // A failed write keeps the previous file whole and is said once in the run.
    X3WriteOwnFile(X3DrumKitFilePath(), X3SerializeDrumKitFile(file));
}

bool DrmCal::learning() const {
    // isHidden tells whether the list itself was hidden, not whether it can be seen, so covering
    // or minimizing the window does not end learning.
    return !keylist->isHidden();
}

void DrmCal::Calib(int note, int velocity, int status) {
    // The upper four bits are the kind of message and the lower four the channel: status 0x99 is a
    // note-on (0x90) on channel 9, shown as "Ch 10".
    const int kind = status & 0xF0;
    // A note-on with velocity 0 is a note-off by MIDI convention, so it must not set the meters to
    // 0 as if it were a hit.
    if (kind == 0x90 && velocity > 0) {
        sspan->setText(
            QStringLiteral(" Note No. %1 - %2. Velocity - %3").arg(note).arg(X3NoteName(note)).arg(velocity));
        for (int key = 0; key < X3DrumKeyCount; ++key) {
            // Several keys may share a note, so the loop goes on after a match and every such key
            // shows the hit.
            if (state().DrumKeyNotes[key] != note) continue;
            um[key]->setValue(std::clamp(velocity, 0, HighestNote));
            Nval[key]->setText(QString::number(velocity));
        }
    }
    if (!learning()) return;
    // Only a key's own message teaches its note: a controller number or a wheel position is no note.
    if (kind != 0x90 && kind != 0x80) return;
    state().DrumKeyChannels[m_selectedKey] = status & 0x0F;
    showChannel(m_selectedKey);
    if (note < 0 || note > HighestNote) return;
    // keylist_Click reads the current entry, so the note is put there first. It also hides the
    // list, so one message ends the learning.
    keylist->setCurrentIndex(note);
    keylist_Click();
}

void DrmCal::NoteName_Change(int key) {
    state().DrumKeyNames[key] = NoteName[key]->text();
}

void DrmCal::NoteNo_Change(int key) {
    const QString text = NoteNo[key]->text();
    // Text without a number counts as 0 but stays in the box, so the user can clear it and type
    // anew. Typing "200" turns the box to "127", and the nested run stores that note while this
    // one returns without storing.
    const double typed = X3LeadingDecimal(text).value_or(0);
    // Setting the box runs this again with the replaced text.
    if (typed >= HighestNote + 1) return NoteNo[key]->setText(QString::number(HighestNote));
    if (typed < 0) return NoteNo[key]->setText(QStringLiteral("0"));
    state().DrumKeyNotes[key] = X3DrumNoteValue(text);
    LabK[key]->setText(X3NoteName(state().DrumKeyNotes[key]));
}

void DrmCal::selectKey(int key) {
    // The list handlers index the state's arrays with this, so it is kept within the keys.
    m_selectedKey = std::clamp(key, 0, X3DrumKeyCount - 1);
}

void DrmCal::placeList(QComboBox* list, QWidget* over, int entry) {
    // The list and the control it covers share one parent, so the geometry can be taken over as it
    // is. The list is widened where its entries need more room than the column gives.
    QRect place = over->geometry();
    place.setWidth(std::max(place.width(), list->sizeHint().width()));
    list->setGeometry(place);
    list->setCurrentIndex(entry);
    list->raise();
    list->show();
}

void DrmCal::showChannel(int key) {
    // The clamp is for display; the state keeps the value it has.
    LabCH[key]->setText(drumKeyCalibrationChannelEntry(std::clamp(state().DrumKeyChannels[key], 0, HighestChannel)));
}

void DrmCal::LabCH_Click(int key) {
    selectKey(key);
    // Hiding the note list ends learning, so an incoming note cannot change the key whose channel
    // is being chosen.
    keylist->hide();
    placeList(DRchan, LabCH[key], std::clamp(state().DrumKeyChannels[key], 0, HighestChannel));
}

void DrmCal::LabK_Click(int key) {
    selectKey(key);
    placeList(keylist, LabK[key], state().DrumKeyNotes[key]);
    // The list needs the focus to lose it later: that loss is what hides it when the user turns to
    // another control.
    keylist->setFocus(Qt::OtherFocusReason);
    DRchan->hide();
}

void DrmCal::NoteNo_RightDown(int key) {
    selectKey(key);
    placeList(keylist, NoteNo[key], state().DrumKeyNotes[key]);
    keylist->setFocus(Qt::OtherFocusReason);
}

void DrmCal::NoteNo_MouseMove(int key) {
    SSKey->setText(X3NoteName(state().DrumKeyNotes[key]));
}

void DrmCal::DRchan_Click() {
    const int entry = DRchan->currentIndex();
    if (entry < 0) return;
    HalvaneState& s = state();
    if (entry <= HighestChannel) {
        s.DrumKeyChannels[m_selectedKey] = entry;
        showChannel(m_selectedKey);
    } else {
        for (int key = 0; key < X3DrumKeyCount; ++key) {
            // Index 16 ("All=1") gives channel 0 and index 20 ("All=5") gives channel 4.
            s.DrumKeyChannels[key] = entry - (HighestChannel + 1);
            showChannel(key);
        }
    }
    DRchan->hide();
}

void DrmCal::keylist_Click() {
    const int note = keylist->currentIndex();
    if (note < 0) return;
    // The box's change handler stores the note in the state, which the audition below reads.
    // Starting the audition first would play the old note.
    NoteNo[m_selectedKey]->setText(QString::number(note));
    keylist->hide();
    const HalvaneState& s = state();
    audition(s.DrumKeyChannels[m_selectedKey], s.DrumKeyNotes[m_selectedKey]);
}

void DrmCal::keylist_LostFocus() {
    keylist->hide();
}

void DrmCal::ResetMeters() {
    // Only the bars fall back; the velocity numbers above them stay until the next hit.
    for (QProgressBar* meter : um)
        meter->setValue(0);
}

void DrmCal::audition(int channel, int note) {
    // Only one audition sounds at a time, so the previous note is ended before its channel and
    // note are overwritten.
    endAudition();
    const X3ChannelMessage on = X3NoteOn(channel, note, state().X3PlayVelocity);
    X3SendChannelMessage(on);
    // Remembering what was really sent keeps the note-off matched to its note-on, even if the
    // key's note or channel is changed before the timer fires.
    m_audition = {on.status & 0x0F, on.data1};
    AuditionTimer.start();
}

void DrmCal::endAudition() {
    AuditionTimer.stop();
    // Callers need not know whether a note sounds: without one, or on a second call, nothing is
    // sent.
    if (!m_audition.sounding()) return;
    X3SendChannelMessage(X3NoteOff(m_audition.channel, m_audition.note));
    m_audition = {};
}

void DrmCal::AuditionTimer_Timer() {
    endAudition();
}

void DrmCal::mousePressEvent(QMouseEvent* event) {
    // Clicks on the window and on the meters (which leave them to the window) clear the meters.
    ResetMeters();
    X3KeyPlayingForm::mousePressEvent(event);
}

void X3ShowDrumKeySetup() {
    forms().DrmCal->showForm();
}

} // namespace halvane
