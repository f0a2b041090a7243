#pragma once

#include "halvane/data/NameTables.h"
#include "halvane/data/ProgramRecord.h"
#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// What the sound editors show outside their own windows: the main window's program and effect
// summaries.
//
// The summaries are plain functions of a record and the name tables, so what the main window shows
// is worked out in one place. A text left empty means "keep what the control shows": a value that
// has no name in its list changes nothing.
namespace halvane {

// The captions of the drum kits that a DRUMS-mode program plays, by kit index 0..15.
const QStringList& X3DrumKitNames();

// The lamp pictures of the main window (AMAIN.IledR, AMAIN.IledY) that indicators copy.
enum class X3Lamp { Red, Yellow };

// A display control as the models see it: a label's text (or a switch button's caption), an
// indicator's lamp picture, whether it is enabled. An unbound part writes nothing.
struct X3ValueDisplay {
    std::function<void(const QString&)> setText;
    std::function<void(X3Lamp, int)> setLamp;
    std::function<void(bool)> setEnabled;

    void text(const std::optional<QString>& shown) const {
        if (shown && setText) setText(*shown);
    }
    void lamp(X3Lamp which, int index) const {
        if (setLamp && (index == 0 || index == 1)) setLamp(which, index);
    }
    void enabled(bool on) const {
        if (setEnabled) setEnabled(on);
    }
};

// The user typed `typed` into a box that names the current program (or combination) of its mode:
// the held name and the record's name take it, padded, and the state keeps it as typed. Whether the
// held name changed.
bool X3TakeTypedName(bool program, const QString& typed);

// The effect summary's controls: FXLab(0..2) (type of effect 1, type of effect 2, placement) and
// the lamps FXLabI(0..1).
struct X3EffectDisplay {
    std::array<X3ValueDisplay, 3> FXLab;
    std::array<X3ValueDisplay, 2> FXLabI;
};

struct X3EffectSummary {
    std::optional<QString> effect1Type; // FXLab(0)
    std::optional<QString> effect2Type; // FXLab(1)
    std::optional<QString> placement;   // FXLab(2)
    bool effect1On = false;             // the lamps FXLabI(0), FXLabI(1)
    bool effect2On = false;
};

struct X3OscillatorSummary {
    std::optional<QString> sound; // index 100: the multisound or drum kit name
    std::optional<QString> level; // index 26
    std::optional<QString> pan;   // index 59
    std::optional<QString> sends; // index 62: "send C : send D"
};

struct X3ProgramSummary {
    QString name;
    std::optional<QString> oscillatorMode; // QXQ(0)
    bool secondOscillatorEnabled = false;  // YTV(100): only in DOUBLE mode
    std::array<X3OscillatorSummary, 2> oscillators;
    X3EffectSummary effects;
};

// What the effect summary shows for the effect state.
X3EffectSummary X3SummarizeEffects(const X3EffectSettings& effects, const X3NameTables& names);
// The same for a 29-byte effect block; nothing for a shorter one.
X3EffectSummary X3SummarizeEffects(const QByteArray& effectBlock, const X3NameTables& names);
// The one writer of an effect summary, on the main window and on the program editor alike.
void WriteEffectSummary(const X3EffectSummary& summary, const X3EffectDisplay& display);

// The main window's summary of a program's stored bytes under `name`, with `effects`.
X3ProgramSummary X3SummarizeProgram(const X3ProgramBytes& bytes, const QString& name,
                                    const X3EffectSettings& effects, const X3NameTables& names);
// The same for a 164-byte program record; of a shorter record only the name.
X3ProgramSummary X3SummarizeProgram(const QByteArray& record, const X3NameTables& names);
} // namespace halvane
