#include "support/velmora/EditSelectCheck.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/PartControlsWindow.h"
#include "velmora/librarian/VelocityZonesWindow.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/patch/EnvelopeGraphWindow.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/OscillatorWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

namespace velmoratest {

namespace {

constexpr int StepWaveParameter = 180;

// The edits the Wavestation applies by a select, read from the message as it applies them:
// function 41, the parameter number in two 7-bit bytes. The oscillator's parameters from the bend
// range to the A-B pan (85 .. 146), the step values of the selected step (the wave, 180, and the
// semitone .. crossfade, 182 .. 186), the part values of the selected part (the patch's bank and
// number, 57 and 58, and 60 .. 75; 59 names the patch, not the part).
std::optional<EditSelectCheck::EditKind> kindOfEdit(const QByteArray& message) {
    using Kind = EditSelectCheck::EditKind;
    if (message.size() < 9 || quint8(message[0]) != 0xF0 || quint8(message[1]) != 0x42 || message[3] != 0x28 ||
        quint8(message[4]) != 0x41)
        return std::nullopt;
    const int parameter = quint8(message[5]) | (quint8(message[6]) << 7);
    if (parameter >= 85 && parameter <= 146) return Kind::Oscillator;
    if (parameter == StepWaveParameter || (parameter >= 182 && parameter <= 186)) return Kind::Step;
    if (parameter == 57 || parameter == 58 || (parameter >= 60 && parameter <= 75)) return Kind::Part;
    return std::nullopt;
}

// The number a window's title shows after `word` ("Osc 3 - ...", "Part 5 Controls"), counted from 0.
std::optional<int> numberInTitle(const QWidget& window, const QString& word) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1 (\\d)").arg(word)).match(window.windowTitle());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toInt() - 1;
}

// The row of a window's per-part controls that `acted` lies in: the part whose controls those are.
template <typename... Rows>
std::optional<int> partRow(const QWidget* acted, const Rows&... rows) {
    for (const QWidget* widget = acted; widget; widget = widget->parentWidget())
        for (int part = 0; part < 8; ++part)
            if (((widget == rows[part]) || ...)) return part;
    return std::nullopt;
}

QString editKindText(EditSelectCheck::EditKind kind) {
    switch (kind) {
    case EditSelectCheck::EditKind::Oscillator:
        return QStringLiteral("oscillator");
    case EditSelectCheck::EditKind::Step:
        return QStringLiteral("step");
    case EditSelectCheck::EditKind::Part:
        break;
    }
    return QStringLiteral("part");
}

// An oscillator or a part as the windows count it (from 1), a step as it is (from 1).
QString selectText(EditSelectCheck::EditKind kind, std::optional<int> index) {
    if (!index) return QStringLiteral("no %1 selected").arg(editKindText(kind));
    return QStringLiteral("%1 %2").arg(editKindText(kind)).arg(kind == EditSelectCheck::EditKind::Step ? *index : *index + 1);
}

} // namespace

EditSelectCheck::EditSelectCheck(wstest::SimulatedWavestation& synth, std::function<bool()> outputReaches)
    : m_synth(synth), m_outputReaches(std::move(outputReaches)) {
    qApp->installEventFilter(this);
    m_synth.parameterHeard = [this](const QByteArray& message, const wstest::SimulatedWavestation::Selects& before) {
        heard(message, before);
    };
    follow();
}

EditSelectCheck::~EditSelectCheck() {
    qApp->removeEventFilter(this);
    m_synth.parameterHeard = {};
}

void EditSelectCheck::follow(bool programRuns) {
    // The turn the check sees the program ended: what its output held then is the end's. What it
    // dropped before is settled first, as a run's.
    settleDropped();
    if (m_programRan && !programRuns) ++m_programEnds;
    m_programRan = programRuns;
    if (!velmora::portsSetUp() || m_output == &velmora::ports().moutc) return;
    m_output = &velmora::ports().moutc;
    connect(&velmora::ports().moutc, &MidiioLib::MIDIOutput::lastSysexKept, this, [this] { sent(); });
    connect(&velmora::ports().moutc, &MidiioLib::MIDIOutput::messagesLeft, this, [this] { settleDropped(); });
}

int EditSelectCheck::compared(EditKind kind) const {
    const auto found = m_compared.find(kind);
    return found == m_compared.end() ? 0 : found->second;
}

int EditSelectCheck::leftOut(LeftOut why) const {
    const auto found = m_leftOut.find(why);
    const int counted = found == m_leftOut.end() ? 0 : found->second;
    // What is still on its way when the count is read has not been heard either.
    return why == LeftOut::NotHeard ? counted + int(m_onTheirWay.size()) : counted;
}

bool EditSelectCheck::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            m_actedIn = widget;
            // The action is over once the event loop runs again: what a timer, a queued call or the
            // test's own code sends then is no user's action, whatever window it is in.
            QMetaObject::invokeMethod(this, [this] { m_actedIn = nullptr; }, Qt::QueuedConnection);
        }
        break;
    case QEvent::Timer:
        m_actedIn = nullptr;
        break;
    default:
        break;
    }
    return false;
}

std::optional<std::pair<int, QString>> EditSelectCheck::shownFor(EditKind kind, const QByteArray& message) const {
    if (!m_actedIn) return std::nullopt;
    QWidget* window = m_actedIn->window();
    // A menu acts for the window it drops from.
    while (qobject_cast<QMenu*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    const QString title = window->windowTitle();
    std::optional<int> shown;
    switch (kind) {
    case EditKind::Oscillator:
        // An envelope window edits the graph it shows; a modulation dialog the oscillator whose
        // values its sliders load; an oscillator window the one its title names.
        if (const auto* graph = dynamic_cast<const velmora::EnvelopeGraph*>(window))
            shown = graph->CurrentGraph;
        else if (dynamic_cast<const velmora::ModulationDialog*>(window))
            shown = velmora::state().EditOscillator;
        else if (dynamic_cast<const velmora::OscillatorWindow*>(window))
            shown = numberInTitle(*window, QStringLiteral("Osc"));
        break;
    case EditKind::Step:
        // A wave goes to the step the list highlights (a scroll moves the highlight alone), a value
        // to the step whose values the sliders show; the rest of a paste to the pasted step, and
        // the solo's levels to every step.
        if (const auto* editor = dynamic_cast<const velmora::waveseq*>(window);
            editor && !editor->Timer3->isActive() && m_actedIn != editor->coms) {
            if (message[5] != char(StepWaveParameter & 0x7F)) {
                shown = editor->EditStepIndex + 1;
            } else if (const QList<QListWidgetItem*> highlighted = editor->sq->selectedItems(); !highlighted.isEmpty()) {
                shown = editor->sq->row(highlighted.first()) + 1;
            }
        }
        break;
    case EditKind::Part:
        if (dynamic_cast<const velmora::pcnt*>(window)) {
            shown = numberInTitle(*window, QStringLiteral("Part"));
        } else if (const auto* keys = dynamic_cast<const velmora::zon*>(window)) {
            // A row's panels and key strip, or the bars, which edit the row they were placed on.
            shown = m_actedIn == keys->vbs || m_actedIn == keys->vts
                        ? std::optional<int>(keys->ZoneSelectedPart)
                        : partRow(m_actedIn, keys->bp, keys->imk, keys->tp);
        } else if (const auto* velocities = dynamic_cast<const velmora::v1*>(window)) {
            shown = partRow(m_actedIn, velocities->lvh, velocities->vzh, velocities->P, velocities->vzl, velocities->lvl);
        } else if (const auto* main = dynamic_cast<const velmora::f1*>(window)) {
            // A part's own box or patch cell, else the part the grid marks.
            shown = velmora::state().CurrentPart;
            for (int part = 0; part < 8; ++part)
                if (m_actedIn == main->partmute[part] || m_actedIn == main->sustain[part] ||
                    m_actedIn == main->partpatch[part])
                    shown = part;
        }
        break;
    }
    if (!shown) return std::nullopt;
    return std::make_pair(*shown, title);
}

void EditSelectCheck::sent() {
    if (!m_output) return;
    const QByteArray bytes = m_output->lastSysex();
    // A string handed to the output may hold more than one message (a velocity zone's select and
    // value); the output numbers them once this has heard of them.
    quint64 number = m_output->lastMessageNumber();
    // Whatever it misses of the program's may leave its performance edit buffer apart from what the
    // program shows, until the program takes one.
    const bool reaches = m_outputReaches();
    if (!reaches) m_synth.programOutputAway();
    // Handed to no device while the program runs: the user's Stop left the output closed. One sent to
    // another device reaches the simulated Wavestation by that device; the program's end is its own.
    const bool toNoDevice = m_output->state() == 0 && m_programRan;
    for (qsizetype start = 0; start < bytes.size();) {
        ++number;
        const qsizetype end = bytes.indexOf(char(0xF7), start);
        const QByteArray message = bytes.mid(start, end < 0 ? -1 : end + 1 - start);
        start = end < 0 ? bytes.size() : end + 1;
        if (toNoDevice) m_synth.programSentNowhere(message);
        const auto kind = kindOfEdit(message);
        if (!kind) continue;
        if (!reaches) {
            ++m_leftOut[LeftOut::OutputAway];
            continue;
        }
        m_onTheirWay.push_back({message, *kind, shownFor(*kind, message), m_output, number, m_programEnds});
    }
}

void EditSelectCheck::settleDropped() {
    std::erase_if(m_onTheirWay, [this](const Sent& edit) {
        if (!edit.output || !edit.output->wasDropped(edit.number)) return false;
        neverCame(edit);
        return true;
    });
}

void EditSelectCheck::neverCame(const Sent& edit) {
    // An output goes with its program's run, and what an ended program's output sends it sends on
    // as far as it can: the end is the program's, which the check knows of by the turn after.
    if (!edit.output || edit.endsBefore != m_programEnds || !m_programRan) {
        ++m_leftOut[LeftOut::NotHeard];
        return;
    }
    // A running program's output sends what it was given: a port control waits until it has.
    const QString why = edit.output->wasDropped(edit.number)
                            ? QStringLiteral("dropped by the program's output while the program ran")
                            : QStringLiteral("not heard, though the output sent it before a later edit that was");
    m_differences.push_back({QStringLiteral("the program's output"),
                             QStringLiteral("the %1 edit %2%3")
                                 .arg(editKindText(edit.kind), QString::fromLatin1(edit.message.toHex(' ')),
                                      edit.shown ? QStringLiteral(" made in \"%1\"").arg(edit.shown->second)
                                                 : QString()),
                             QStringLiteral("sent to the Wavestation"), why});
}

void EditSelectCheck::heard(const QByteArray& message, const wstest::SimulatedWavestation::Selects& before) {
    const auto kind = kindOfEdit(message);
    if (!kind) return;
    // The messages an output dropped never come; the Wavestation hears the others in the order they
    // were sent. Two alike (a part's mute) are told apart by that order.
    settleDropped();
    const auto found = std::find_if(m_onTheirWay.begin(), m_onTheirWay.end(),
                                    [&](const Sent& edit) { return edit.message == message; });
    if (found == m_onTheirWay.end()) {
        // Not seen sent where the Wavestation hears it (before the check followed this run's
        // output): nothing is known of its window.
        ++m_leftOut[LeftOut::NoneShown];
        return;
    }
    // The edits sent before it never came.
    for (auto skipped = m_onTheirWay.begin(); skipped != found; ++skipped)
        neverCame(*skipped);
    const Sent edit = *found;
    m_onTheirWay.erase(m_onTheirWay.begin(), found + 1);
    if (!edit.shown) {
        ++m_leftOut[LeftOut::NoneShown];
        return;
    }
    ++m_compared[*kind];
    const std::optional<int> selected = *kind == EditKind::Oscillator ? before.oscillator
                                        : *kind == EditKind::Part     ? before.part
                                        : before.step > 0             ? std::optional<int>(before.step)
                                                                      : std::nullopt;
    if (selected == edit.shown->first) return;
    m_differences.push_back({QStringLiteral("the Wavestation's selects"),
                             QStringLiteral("the %1 edit %2 made in \"%3\"")
                                 .arg(editKindText(*kind), QString::fromLatin1(message.toHex(' ')), edit.shown->second),
                             selectText(*kind, edit.shown->first), selectText(*kind, selected)});
}

} // namespace velmoratest
