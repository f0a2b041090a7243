/*
 * Lists the drum sound names and puts the one picked into the kit being edited. The note it serves
 * is worked out anew at each use from the strip number, the strips' first note and the kit offset,
 * all held in the shared state, so the window keeps no copy that could go stale. A pick is stored,
 * sent to the X3 and then announced, in that order. The audition button sends a note on when
 * pressed and the matching note off when released or when the window unloads.
 */
#include "halvane/editors/DrumSoundChooser.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/Twips.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

namespace halvane {

namespace {

constexpr int kLeftMargin = 8;
constexpr int kListMarginTwips = 120;

} // namespace

DrumSel::DrumSel() {
    setWindowTitle(QStringLiteral("Select Drum Sound"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(kLeftMargin, kLeftMargin, kLeftMargin, kLeftMargin);
    ll = new QListWidget(central);
    ll->setFlow(QListView::TopToBottom);
    ll->setWrapping(true);
    ll->setResizeMode(QListView::Adjust);
    ll->setUniformItemSizes(true);
    layout->addWidget(ll, 1);
    auto* buttons = new QHBoxLayout();
    SSND = new QPushButton(QStringLiteral("A"), central);
    SSND->setAutoDefault(false);
    SSND->setFocusPolicy(Qt::NoFocus);
    SSND->setFixedWidth(150);
    SSPanel1 = new X3ClickPanel(QStringLiteral("OK   "), central, true);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignCenter);
    buttons->addWidget(SSND);
    buttons->addWidget(SSPanel1, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(kInitialColumns * 150 + 2 * kLeftMargin, 420);

    forms::onEntryChosen(ll, [this](int) { ll_Click(); });
    connect(SSND, &QPushButton::pressed, this, [this] { SSND_MouseDown(); });
    connect(SSND, &QPushButton::released, this, [this] { SSND_MouseUp(); });
    connect(SSPanel1, &X3ClickPanel::clicked, this, [this] { hideForm(); });
}

void DrumSel::onLoad() {
    HalvaneState& s = state();
    s.WindowLoadedFlags[X3WindowEntry::DrumSel] = 1;
    // Keeps ll_Click from running while the rows are added, since it would store and send a sound.
    const forms::WindowFill quiet(this, {ll});
    for (int index = 0; index < s.nameTables.DrumSoundNames.size(); ++index) {
        auto* item = new QListWidgetItem(s.nameTables.DrumSoundNames[index], ll);
        // A code above FF cannot be stored: such a sound is shown but cannot be picked.
        if (index > kX3HighestStorableDrumSound) item->setFlags(Qt::NoItemFlags);
    }
    stateChanges().showDataOn(this, *this, X3StateChange::DrumKits | X3StateChange::DrumStrips);
}

void DrumSel::onUnload() {
    // Ends an audition still sounding, because the button's release may not come once the window
    // goes.
    SSND_MouseUp();
    markStrip(false);
    state().WindowLoadedFlags[X3WindowEntry::DrumSel] = 0;
}

int DrumSel::note() const {
    const int strip = state().DrumChooserStrip;
    if (!forms().DrumS.isLoaded() || strip < 0 || strip >= DrumS::kStripCount) return -1;
    // The strip counts from the first note shown: with the strips starting at note 57, strip 2
    // serves note 59, while strip 3 would be past the kit's 60 notes and gives -1.
    const int n = strip + state().DrumStripFirstNote;
    return n < X3DrumEntries::kKitSize ? n : -1;
}

void DrumSel::markStrip(bool active) {
    HalvaneState& s = state();
    // An unchanged mark announces nothing, so repeated activations do not make the strips redraw.
    if (s.DrumChooserActive == active) return;
    s.DrumChooserActive = active;
    stateChanges().changed(X3StateChange::DrumStrips, this);
}

void DrumSel::onActivate() {
    if (note() < 0) return;
    markStrip(true);
    showData();
}

void DrumSel::showData() {
    const int n = note();
    if (n < 0) return;
    setWindowTitle(QStringLiteral("Select Drum Sound [") + QString::number(n) + QStringLiteral("]"));
    HalvaneState& s = state();
    const forms::WindowFill filling(this);
    const int index = X3DrumNote::fromEntry(s.drumEntries.entry(n + s.DrumKitOffset)).soundIndex();
    // A sound index past the end of the list clears the selection.
    ll->setCurrentRow(index < ll->count() ? index : -1);
}

void DrumSel::onDeactivate() {
    markStrip(false);
}

void DrumSel::ll_Click() {
    HalvaneState& s = state();
    const int index = ll->currentRow();
    const int n = note();
    if (n < 0 || index < 0 || index > kX3HighestStorableDrumSound) return;
    const int entry = n + s.DrumKitOffset;
    // The entry changes before the announcement below, because the windows that follow it read the
    // sound from the entries.
    s.drumEntries.setEntry(entry, X3SetDrumParameter(s.drumEntries.entry(entry), X3DrumParameter::Sound, index));
    X3SendDrumParameter(entry, X3DrumParameter::Sound, index);
    // The kit editor's strips and note list show the new sound from the kits.
    stateChanges().changed(X3StateChange::DrumKits, this);
}

void DrumSel::SSND_MouseDown() {
    const int n = note();
    // A second press while a note sounds is ignored: it would overwrite the remembered note, which
    // could then no longer be switched off.
    if (n < 0 || m_auditionNote.sounding()) return;
    HalvaneState& s = state();
    const int key = X3DrumNote::fromEntry(s.drumEntries.entry(n + s.DrumKitOffset)).key;
    if (key > 127) return;
    const int channel = s.X3PlayChannel & 0x0F;
    X3SendChannelMessage(X3NoteOn(channel, key, X3NoteOnVelocity(s.X3PlayVelocity)));
    // Channel and key are kept so that the note off matches even if the play channel, kit or strip
    // changes while the button is held.
    m_auditionNote = {channel, key};
}

void DrumSel::SSND_MouseUp() {
    // The remembered note is cleared as it is taken, so a second call sends nothing.
    const X3SoundingNote sounding = std::exchange(m_auditionNote, X3SoundingNote{});
    if (sounding.sounding()) X3SendChannelMessage(X3NoteOff(sounding.channel, sounding.note));
}

void DrumSel::resizeEvent(QResizeEvent* event) {
    X3KeyPlayingForm::resizeEvent(event);
    // The list keeps as many columns as audition buttons fit across it.
    const int listWidth = width() - 2 * kLeftMargin - forms::twipsToPixels(kListMarginTwips);
    // Whole buttons are counted and the width is shared out among them: a list 640 wide with a
    // button of 150 gives 4 columns of 160. The lower limit of 1 avoids dividing by zero in a
    // narrow window.
    const int columns = std::max(1, listWidth / std::max(1, SSND->width()));
    ll->setGridSize(QSize(std::max(1, listWidth / columns), ll->fontMetrics().height() + 4));
}

} // namespace halvane
