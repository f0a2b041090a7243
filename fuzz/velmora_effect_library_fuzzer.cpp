// Any bytes read as an effect library file; each entry is clicked, applied and replayed to its
// end, tick by tick. Every value the replay sends lies inside the range or list of a control that
// sends to that address, and every replay ends idle.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/Forms.h"
#include "velmora/data/EffectLibraryFile.h"
#include "velmora/effects/EffectLibraryWindow.h"
#include "velmora/effects/EffectsEditorWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace velmora;

namespace {

constexpr int MaximumEntries = 6;
constexpr int ReplaySteps = 49;

// A parameter change on channel 0: F0 42 30 28, the three address bytes, the value text, 00 F7.
struct Change {
    QByteArray address;
    QByteArray text;
};
std::optional<Change> changeOf(const QByteArray& message) {
    if (!message.startsWith(QByteArray::fromHex("f0423028")) || message.size() < 9 ||
        !message.endsWith(QByteArray::fromHex("00f7")))
        return std::nullopt;
    return Change{message.mid(4, 3), message.mid(7, message.size() - 9)};
}

bool numberIn(const QByteArray& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Whether a control of `effect` that sends to `address` can hold the value `text`.
bool fitsAControl(exf1& window, int effect, const Change& change) {
    const EffectSlotAddresses& addresses = state().EffectAddresses(effect);
    QScrollBar** bars = effect == 2 ? window.jv : window.iv;
    QComboBox** lists = effect == 2 ? window.jc : window.ic;
    for (int k = 0; k < EffectControlCount; ++k) {
        const auto control = static_cast<EffectControl>(k);
        if (addresses[control] != change.address) continue;
        const int slot = slotOfControl(control);
        const bool list = control == EffectControl::Slot13Source || control == EffectControl::Slot14Bus ||
                          (slot >= 9 && slot <= 11 && control == sourceControl(slot));
        if (control == EffectControl::Slot12Switch) {
            if (change.text == "+1" || change.text == "+0") return true;
        } else if (list) {
            if (numberIn(change.text, 0, lists[slot]->count() - 1)) return true;
        } else if (numberIn(change.text, bars[slot]->minimum(), bars[slot]->maximum())) {
            return true;
        }
    }
    return false;
}

// The editor's own parameters 257 .. 266 and their values.
bool isEditorParameter(const Change& change, int* editedEffect) {
    if (change.address.size() != 3 || change.address[0] != 0x41 || change.address[2] != 2) return false;
    const int low = change.address[1];
    const QByteArray& t = change.text;
    const auto plus = [&](int high) { return t.startsWith('+') && numberIn(t.mid(1), 0, high); };
    switch (low) {
    case 1:
        fuzz::check(t == "+0" || t == "+1", "routing value");
        return true;
    case 2:
    case 3:
        fuzz::check(plus(EffectTypeCount - 1), "type value");
        return true;
    case 4:
    case 5:
        fuzz::check(plus(11), "mix level value");
        return true;
    case 6:
    case 7:
        fuzz::check(plus(14), "mix source value");
        return true;
    case 8:
    case 9:
        fuzz::check(numberIn(t, -99, 99), "mix amount value");
        return true;
    case 10:
        fuzz::check(t == "+1" || t == "+2", "edited effect");
        *editedEffect = t == "+2" ? 2 : 1;
        return true;
    default:
        return false;
    }
}

void checkSent(exf1& window) {
    int effect = 0;
    for (const QByteArray& message : fuzz::virtualMidi()->defaultOutput()->received()) {
        const std::optional<Change> change = changeOf(message);
        fuzz::check(change.has_value(), "not a parameter change");
        if (isEditorParameter(*change, &effect)) continue;
        fuzz::check(effect != 0, "a slot parameter without its effect");
        fuzz::check(fitsAControl(window, effect, *change), "a value outside its control");
        effect = 0;
    }
    fuzz::virtualMidi()->defaultOutput()->clearReceived();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = fuzz::bytesOf(data, size);
    fuzz::freshVelmoraState();
    velmora::forms().md.get(); // opens the default output, which records what is sent
    exf1& window = *velmora::forms().exf1.get();
    window.showForm();
    libr& library = *velmora::forms().libr.get();
    library.showForm();
    fuzz::check(library.LoadEffectLibrary(fuzz::scratchFile("input.fx_", file)), "the file was not read");
    fuzz::check(library.lbr->count() == readEffectLibrary(file).size(), "entries lost or made up");
    fuzz::check(library.lbr->count() == library.lrl->count(), "lists out of step");
    fuzz::virtualMidi()->defaultOutput()->clearReceived();
    for (int entry = 0; entry < std::min<int>(library.lbr->count(), MaximumEntries); ++entry) {
        library.lbr->setCurrentRow(entry);
        library.ApplyClick();
        window.Timer1->stop();
        checkSent(window);
        for (int step = 0; step < ReplaySteps && window.EffectReplayStep != 0; ++step) {
            window.EffectReplay();
            checkSent(window);
        }
        fuzz::check(window.EffectReplayStep == 0, "the replay did not end");
    }
    // Both windows go with the input: left to the end of the run, the two (each remembering the
    // other as the window active before it) would be destroyed by the process's exit, after parts
    // of the toolkit are gone.
    velmora::forms().libr.unload();
    velmora::forms().exf1.unload();
    fuzz::settleEvents();
    return 0;
}
