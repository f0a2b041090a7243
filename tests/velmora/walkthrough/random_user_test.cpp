#include "platform/midi/ProceduresUnderWay.h"
#include "platform/forms/OutputWaitWindow.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/HexBytes.h"
#include "support/common/MenuClicks.h"
#include "support/common/RandomUser.h"
#include "support/common/SeamResponders.h"
#include "support/common/Walkthrough.h"
#include "support/velmora/EditSelectCheck.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "support/velmora/ProcedureCutCheck.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/VelmoraWindows.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/data/StoredBankCode.h"
#include "velmora/data/WaveSequenceSteps.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/librarian/WriteDialog.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestAnswers.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

// A random user in every window the walk opens: the program started as the walk starts it, against
// the simulated Wavestation, the window opened as the walk opens it, then thousands of random
// actions in it with the program's own message window and the toolkit's file dialogs answered at
// random, while the Wavestation now and then sends what it sends by itself. RANDOM_USER_SEED
// replays a seed, RANDOM_USER_ACTIONS sets how many actions a window gets, RANDOM_USER_TRACE=1
// names each action as it is taken; scripts/random-user runs it long.
namespace {

using testsupport::processEventsUntil;
using velmoratest::shown;

int below(std::mt19937_64& random, int bound) {
    return int(random() % uint64_t(bound));
}

// The bank codes of the RAM, ROM and card banks: RAM 1, RAM 2, ROM, card, RAM 3.
constexpr int Banks = 5;
// The steps of the long wave sequence the file dialogs offer: its upload takes some seconds.
constexpr int LongSequenceSteps = 12;
// The models the rounds play in turn, as SynthModel numbers them: SR, A/D, EX.
constexpr int Models = 3;

using wstest::WsItemKind;

QString bankAndNumber(int bank, int number) {
    return QStringLiteral("bank %1 number %2").arg(bank).arg(number);
}

// What a damaged cable or a wrong device brings the program: no decoder may take it.
QString sendDamaged(wstest::SimulatedWavestation& synth, std::mt19937_64& random) {
    const int channel = 0x30 + (synth.globalChannel & 0x0F);
    const testsupport::DamagedDumps kinds{testsupport::bytes({0xF0, 0x42, channel, 0x28}),
                                          {0x40, 0x49, 0x4C, 0x4D, 0x51, 0x54, 0x55, 0x5A, 0x62},
                                          74, // the system setup dump
                                          {wstest::patchBankDump(0, {}, synth.globalChannel),
                                           wstest::performanceBankDump(1, {}, synth.globalChannel),
                                           wstest::waveSequenceBankDump(4, {}, synth.globalChannel)},
                                          testsupport::bytes({0xF0, 0x42, channel, 0x35, 0x40}),
                                          194,
                                          QStringLiteral("an X3 program dump")};
    const auto [message, what] = testsupport::damagedDump(kinds, random);
    synth.device().sendToProgram(message);
    return what;
}

// Nothing is on its way between the program and the Wavestation, and the program has handled
// everything that came: its output has handed every message to the cable (a busy machine may run
// its pacing late), the cables are idle, and its input holds nothing untaken.
bool nothingOnItsWay(const MidiioLib::VirtualMidiDevice& device) {
    return velmora::ports().moutc.microsUntilAllLeft() == 0 && device.everythingDelivered() &&
           device.cableFromProgramIdle() && velmora::ports().miins.queuedCount() == 0;
}

// The program's silence after which a dump request left unanswered gives way, counted by the
// program's own tick rather than waited out.
void letTheSilencePass() {
    for (int second = 0; second < velmora::RequestSilentSeconds; ++second)
        velmora::RequestSilenceTick();
}

// The slot a write of the program's stores into, as the simulated Wavestation names it (a write whose
// record names no slot: bank and number -1).
wstest::SimulatedWavestation::Slot writtenSlotOf(const velmora::PendingRequest& request) {
    if (!request.written) return {wstest::WsItemKind::Performance, -1, -1};
    return {request.written->patch ? wstest::WsItemKind::Patch : wstest::WsItemKind::Performance,
            request.written->bankCode, request.written->number};
}

bool waitsForAConfirmation(const velmora::PendingRequest& request) {
    return request.answer && request.answer->function == velmora::StatusReply::WriteCompleted;
}

// The slot of a write of the program's (the write dialog's, the organiser's copies) waiting for its
// confirmation, the oldest after `skipped` others: the program takes each confirmation for the
// oldest.
std::optional<wstest::SimulatedWavestation::Slot> writeTheProgramWaitsFor(int skipped = 0) {
    for (const velmora::PendingRequest& request : velmora::state().TransferState.pending()) {
        if (!waitsForAConfirmation(request)) continue;
        if (skipped-- > 0) continue;
        return writtenSlotOf(request);
    }
    return std::nullopt;
}

// The slot of the write the program's record shows answered by the confirmation that began to cross
// the cable at `beganMicros`; none when it answered no write.
std::optional<wstest::SimulatedWavestation::Slot> writeAnsweredByTheConfirmationBegunAt(int64_t beganMicros) {
    for (const velmora::EndedRequest& ended : velmora::state().TransferState.ended())
        if (ended.how == velmora::RequestEnd::Answered && ended.answerBeganMicros == beganMicros && waitsForAConfirmation(ended.request))
            return writtenSlotOf(ended.request);
    return std::nullopt;
}

bool programWaitsForAWrite() {
    return writeTheProgramWaitsFor().has_value();
}

// Whether the program's write into `slot` still waits for its confirmation, its lapse not come.
bool writeStillWaitsUnlapsed(const wstest::SimulatedWavestation::Slot& slot) {
    const auto& pending = velmora::state().TransferState.pending();
    return std::any_of(pending.begin(), pending.end(), [&](const velmora::PendingRequest& request) {
        return request.written && !request.lapsed && writtenSlotOf(request) == slot;
    });
}

// Whether the program's record of its ended requests shows its write into `slot` ended as the
// model lets one end before its confirmation: on the SR by a newer write (its YES names the newer
// slot), on the A/D and EX only by its lapse after a silence; at the program's end the SR's write
// lapses too.
bool writeEndedAsItsModelEndsIt(velmora::WsModel model, const std::deque<velmora::EndedRequest>& ended,
                                const wstest::SimulatedWavestation::Slot& slot) {
    return std::any_of(ended.begin(), ended.end(), [&](const velmora::EndedRequest& end) {
        if (!end.request.written || writtenSlotOf(end.request) != slot) return false;
        return end.how == velmora::RequestEnd::Lapsed ||
               (model == velmora::WsModel::SR && end.how == velmora::RequestEnd::NewerWrite);
    });
}

// What the Wavestation sends without being asked while the user works: the status of a write
// nobody waits for (its YES key pressed on a write page), a patch or performance and whole banks
// dumped from its front panel, its multisets, system setup and micro-tune scales, and a program
// change as its performance keys send. Everything the receive path takes but the inquiry's reply,
// which comes only when asked for. The multisets as the model in use packs them (`ad`).
testsupport::SynthesizerActions wavestationActions(wstest::SimulatedWavestation& synth, bool ad) {
    using Random = std::mt19937_64;
    const auto send = [&synth](const QByteArray& message) { synth.device().sendToProgram(message); };
    // Sent with no write on its way or waiting for its answer (the write dialog's, the organiser's
    // copies): a status then would answer the program's write. Behind a long dump on the cable it
    // may still reach the program after a write the user made meanwhile, which then takes it.
    const auto status = [&synth](int function) {
        return [&synth, function](Random&) {
            if (programWaitsForAWrite() || !synth.device().cableFromProgramIdle())
                return QStringLiteral("not sent, a write is on its way");
            synth.sendStatusFromThePanel(function);
            return QString();
        };
    };
    // One item of a bank, or a whole bank, of the RAM, ROM and card banks, as its memory holds them;
    // an item dumped becomes its edit buffer.
    const auto item = [&synth](WsItemKind kind, int items) {
        return [&synth, kind, items](Random& random) {
            const int bank = below(random, Banks), number = below(random, items);
            synth.sendItemFromThePanel(kind, bank, number);
            return bankAndNumber(bank, number);
        };
    };
    const auto bank = [&synth](WsItemKind kind) {
        return [&synth, kind](Random& random) {
            const int bank = below(random, Banks);
            synth.sendBankFromThePanel(kind, bank);
            return QStringLiteral("bank %1").arg(bank);
        };
    };
    return {
        {"write completed (F0 42 3n 28 21 F7)", status(0x21)},
        {"write error (F0 42 3n 28 22 F7)", status(0x22)},
        {"a patch dump", item(WsItemKind::Patch, 35)},
        {"a performance dump", item(WsItemKind::Performance, 50)},
        {"a patch bank dump", bank(WsItemKind::Patch)},
        {"a performance bank dump", bank(WsItemKind::Performance)},
        {"a wave sequence bank dump", bank(WsItemKind::WaveSequence)},
        {"a damaged dump", [&synth](Random& random) { return sendDamaged(synth, random); }},
        {"a stretch without answers (as on another channel)",
         [&synth](Random& random) {
             const int requests = 1 + below(random, 3);
             synth.leaveRequestsUnanswered(requests);
             return QStringLiteral("the next %1 requests").arg(requests);
         }},
        // The program's silence counted by its tick rather than waited out: only while nothing is
        // on its way, which leaves every request still waiting one nobody answers.
        {"eight seconds in which nothing comes",
         [&synth](Random&) {
             if (!nothingOnItsWay(synth.device())) return QStringLiteral("not now, a message is on its way");
             letTheSilencePass();
             return QString();
         }},
        {"a multiset bank dump",
         [send, &synth, ad](Random&) {
             // Only the SR's bank has name slots.
             send(ad ? wstest::MultisetBankBuilder::adOrEx(synth.globalChannel).message()
                     : wstest::MultisetBankBuilder::sr(synth.globalChannel).name(0, "Panel Set").message());
             return QString();
         }},
        {"a system setup dump",
         [send](Random&) {
             send(wstest::systemSetupDump({}));
             return QString();
         }},
        {"a micro-tune dump",
         [send, &synth](Random& random) {
             const int scale = below(random, 12), note = below(random, 12), offset = below(random, 199) - 99;
             send(wstest::microTuneDump({{scale, note, offset}}, synth.globalChannel));
             return QStringLiteral("scale %1 note %2 offset %3").arg(scale).arg(note).arg(offset);
         }},
        {"a program change",
         [&synth](Random& random) {
             const int number = below(random, 128);
             synth.sendProgramChangeFromThePanel(number);
             return QStringLiteral("number %1").arg(number);
         }},
    };
}

// The long transfers the user starts from the main window's menus, wherever the window under test is.
testsupport::SynthesizerActions wavestationTransfers() {
    const auto menu = [](QStringList path) {
        return [path](std::mt19937_64&) {
            if (!velmora::forms().f1.isLoaded())
                return QStringLiteral("not started, the main window is closed");
            return testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), path)
                       ? QString()
                       : QStringLiteral("not chosen");
        };
    };
    return {
        {"the preload of every RAM bank (Midi, Preload All Ram)", menu({"Midi", "Preload All Ram"})},
        {"the card's performance bank (Midi, Preload Card)",
         menu({"Midi", "Preload Card", "Performance Bank"})},
        {"the card's patch bank (Midi, Preload Card)", menu({"Midi", "Preload Card", "Patch Bank"})},
        {"the card's wave sequence bank (Midi, Preload Card)",
         menu({"Midi", "Preload Card", "WaveSeq Bank"})},
    };
}

// A transfer the program started waits for its answer, or a message is still on a cable.
// Whether what the program sends reaches the simulated Wavestation and its answers come back: its
// output on the device, on the channel the Wavestation listens on, and its input from it open.
bool theWavestationHearsTheProgram(const MidiioLib::VirtualMidiDevice& device, int wavestationChannel) {
    const MidiioLib::MIDIOutput& output = velmora::ports().moutc;
    const MidiioLib::MIDIInput& input = velmora::ports().miins;
    return output.state() != 0 && output.deviceName(output.deviceId()) == device.name() &&
           velmora::state().GlobalChannel == wavestationChannel && input.state() != 0 &&
           input.deviceName(input.deviceId()) == device.name();
}

// Whether what the program sends reaches the simulated Wavestation: its output open on the device,
// on the channel the Wavestation listens on.
bool theProgramsOutputReaches(wstest::SimulatedWavestation& synth) {
    if (!velmora::portsSetUp()) return false;
    const MidiioLib::MIDIOutput& output = velmora::ports().moutc;
    return output.state() != 0 && output.deviceName(output.deviceId()) == synth.device().name() &&
           velmora::state().GlobalChannel == synth.globalChannel;
}

// What of Velmora's still runs by its own query, each as its kind and the bytes it asked ("write
// 1a0005"): every request in its list, one that lapsed as well (it takes its answer still when it
// comes), the dump-wait window and the wave-sequence upload. Left out: a lapsed request whose answer
// cannot come (`answerCannotCome`: the Wavestation left it unanswered, or its answer reached no
// input of the program's), and a write or a request that never lapses (the multiset bank's) sent
// while the program's output, channel or input was not the Wavestation's (`writesHeard` false: the
// user chose another, or turned the input off), which is never answered and never lapses, as on a
// real cable: it waits until one of them changes, which the round need not do.
// A request's kind as the check names it: a write, a save, or a dump request.
QString requestKindText(const velmora::PendingRequest& request) {
    return request.written ? QStringLiteral("write") : request.saves ? QStringLiteral("save") : QStringLiteral("dump");
}

QStringList stillRunning(const velmora::RunningRequests& running, bool writesHeard,
                         const std::function<bool(const velmora::PendingRequest&)>& answerCannotCome) {
    QStringList runs;
    for (const velmora::PendingRequest& request : running.waiting) {
        if (request.lapsed && answerCannotCome(request)) continue;
        if ((request.written || request.lapse == velmora::RequestLapse::Never) && !writesHeard) continue;
        runs.append(requestKindText(request) + u' ' + QString::fromLatin1(request.asked.toHex()) +
                    (request.lapsed ? QStringLiteral(" (lapsed)") : QString()));
    }
    if (running.dumpWaitWindowUp) runs.append(QStringLiteral("the dump-wait window"));
    if (running.waveSequenceUpload) runs.append(QStringLiteral("the wave sequence upload"));
    return runs;
}

// Whether the answer to `request` cannot come: the Wavestation left it unanswered, or what it sent
// for it reached no input of the program's.
bool answerCannotCome(const wstest::SimulatedWavestation& synth, const velmora::PendingRequest& request) {
    if (synth.leftUnanswered(request.asked)) return true;
    const QList<QByteArray>& lost = synth.lostOnTheWayToTheProgram();
    return request.answer && std::any_of(lost.begin(), lost.end(), [&](const QByteArray& message) {
               return velmora::isAnswer(message, *request.answer);
           });
}

// The requests that ended answered by a message that is not the answer they asked for, by their
// own records read as the simulated Wavestation reads them (not by the program's own matching):
// each as its kind, the bytes it asked and the message that answered it.
QStringList answeredByAnother(const std::deque<velmora::EndedRequest>& records) {
    QStringList wrong;
    for (const velmora::EndedRequest& ended : records) {
        if (ended.how != velmora::RequestEnd::Answered) continue;
        if (wstest::SimulatedWavestation::answers(ended.request.asked, ended.answer)) continue;
        wrong.append(requestKindText(ended.request) + u' ' + QString::fromLatin1(ended.request.asked.toHex()) +
                     QStringLiteral(" answered by ") + QString::fromLatin1(ended.answer.toHex(' ')));
    }
    return wrong;
}

// The program's record of its ended requests as the check reads it at every look: the records since
// the last one it read. The record keeps only the last few (EndedRequestsKept): each request is
// looked at as it ends, not over what is left of them at the round's end.
class EndedRequestsFollowed {
public:
    struct Since {
        std::deque<velmora::EndedRequest> records;
        // The record was full and held none read before: requests ended unseen between two looks.
        bool someUnseen = false;
    };
    Since since(const std::deque<velmora::EndedRequest>& record) {
        Since found;
        auto first = record.begin();
        if (m_last) {
            const auto last = std::find_if(record.rbegin(), record.rend(), [this](const velmora::EndedRequest& ended) {
                return sameRecord(ended, *m_last);
            });
            if (last != record.rend()) first = last.base();
            // Not found: a new run's record (its ids begin again), unless the record is full.
            else found.someUnseen = record.size() >= velmora::PendingRequests::EndedRequestsKept;
        }
        found.records.assign(first, record.end());
        if (!record.empty()) m_last = record.back();
        return found;
    }

private:
    static bool sameRecord(const velmora::EndedRequest& one, const velmora::EndedRequest& other) {
        return one.request.id == other.request.id && one.request.asked == other.request.asked &&
               one.how == other.how && one.answer == other.answer;
    }
    std::optional<velmora::EndedRequest> m_last;
};

// What keeps the round's end waiting. A request that lapsed keeps it waiting no more: a lapsed
// request whose answer could come and which stays in the list all the same is listed apart, in the
// round's report (the preload's and the card's bank requests stayed so while the dump-wait window,
// coming up over the multiset selection, sent that window's mode change in their place).
QStringList velmoraStillRunning(const MidiioLib::VirtualMidiDevice& device, const wstest::SimulatedWavestation& synth) {
    const velmora::RunningRequests running = velmora::WhatRuns();
    QStringList runs = stillRunning(running, theWavestationHearsTheProgram(device, synth.globalChannel),
                                    [](const velmora::PendingRequest&) { return true; });
    // An answer owed to a request whose asker ended it is still on its way, unless it cannot come.
    for (const velmora::PendingRequest& owed : running.answersOwed)
        if (!answerCannotCome(synth, owed))
            runs.append(QStringLiteral("owed ") + requestKindText(owed) + u' ' + QString::fromLatin1(owed.asked.toHex()));
    return runs;
}

// The lapsed requests still in Velmora's list though their answer could come.
QStringList lapsedWithTheirAnswerPossible(const wstest::SimulatedWavestation& synth) {
    velmora::RunningRequests running = velmora::WhatRuns();
    running.waiting = running.mayStillBeAnswered;
    return stillRunning(running, true,
                        [&synth](const velmora::PendingRequest& request) { return answerCannotCome(synth, request); });
}

// A transfer the program started waits for its answer, or a message is still on a cable. A message
// is over once the program has handled it: it may still wait for its delivery or in the program's
// input queue after it left the cable.
// Messages the program still sends by its own timer count as on their way: the procedures under way
// (the wave sequence editor's paste, six messages, one a tick; the organiser's write request behind
// its copy; the effects replay).
bool velmoraTransferRunning(const MidiioLib::VirtualMidiDevice& device, const wstest::SimulatedWavestation& synth) {
    return MidiioLib::aProcedureIsUnderWay() || !velmoraStillRunning(device, synth).isEmpty() ||
           !device.everythingDelivered() ||
           velmora::ports().miins.queuedCount() > 0 || !device.cableFromProgramIdle();
}

// An entry of a bank list without its number, as the synthesizer's names compare: "03 Name" -> "Name".
QString listedName(const QStringList& entries, int number) {
    const QString key = velmora::itemNumberText(number) + u' ';
    for (const QString& entry : entries)
        if (entry.startsWith(key)) {
            QString name = entry.mid(key.size());
            while (name.endsWith(u' '))
                name.chop(1);
            return name;
        }
    return QStringLiteral("(no entry)");
}

QString stepText(int level, int duration, int crossfade, int semitone, int fine) {
    return QStringLiteral("%1/%2/%3/%4/%5").arg(level).arg(duration).arg(crossfade).arg(semitone).arg(fine);
}

constexpr int PatchesPerList = 35;

// The bank code the Wavestation's patch requests and assignments name for patch list n (1 .. 12)
// on the SR, the A/D and the EX, as the model setting numbers them.
int patchListBankCodeOn(int model, int list) {
    static constexpr int AboveList5 = 1; // lists 6 .. 10 are banks 7 .. 11 on every model
    static constexpr int codes[Models][5] = {{0, 1, 4, 5, 6}, {0, 1, 4, 2, 3}, {0, 1, 2, 3, 6}};
    if (list >= 1 && list <= 5) return codes[std::clamp(model, 0, Models - 1)][list - 1];
    if (list >= 6 && list <= 10) return list + AboveList5;
    return list == 11 ? 2 : 3;
}

// A part of a performance as a text: each value the part tables hold, the keys as given.
QString partText(const wstest::SimulatedPart& p, const QString& keys) {
    const QString patch = p.patchNumber < 0 ? QStringLiteral("none")
                                            : QStringLiteral("%1:%2").arg(p.patchBankCode).arg(p.patchNumber);
    return QStringLiteral("patch %1 volume %2 fx %3 voice %4 play %5 keys %6 velocities %7-%8 transpose %9 "
                          "detune %10 scale %11 key %12 sustain %13 delay %14")
        .arg(patch)
        .arg(p.volume)
        .arg(p.fxMix)
        .arg(p.voiceMode)
        .arg(p.playMode)
        .arg(keys)
        .arg(p.velocityLow)
        .arg(p.velocityHigh)
        .arg(p.transpose)
        .arg(p.detune)
        .arg(p.scale)
        .arg(p.scaleKey)
        .arg(p.sustain == 1 ? "off" : "on")
        .arg(p.delay);
}

// The values of part k of a performance the text compares: patch (bank and number), volume, FX mix,
// voice, play mode, the two keys and velocities, transpose, detune, scale, key, sustain, delay.
constexpr int PartValuesCompared = 16;

// Part k of part tables as the Wavestation should play it on `model`: a muted part at volume 0.
QString tablesPart(const velmora::PartTables& s, int model, bool muted, int k) {
    const std::size_t at = std::size_t(k);
    const auto signedValue = [](int value) { return value >= 128 ? value - 256 : value; };
    wstest::SimulatedPart p;
    const int index = s.PartPatchIndex[at];
    p.patchNumber = index < 0 ? -1 : index % PatchesPerList;
    p.patchBankCode = index < 0 ? -1 : patchListBankCodeOn(model, index / PatchesPerList + 1);
    p.volume = muted ? 0 : s.PartVolume[at];
    p.fxMix = s.PartFxMix[at];
    p.voiceMode = s.PartVoiceMode[at];
    p.playMode = s.PartPlayMode[at];
    p.velocityLow = s.PartVelocityLow[at];
    p.velocityHigh = s.PartVelocityHigh[at];
    p.transpose = signedValue(s.PartTranspose[at]);
    p.detune = signedValue(s.PartDetune[at]);
    p.scale = s.PartScale[at];
    p.scaleKey = s.PartScaleKey[at];
    p.sustain = s.PartSustain[at];
    p.delay = s.PartDelay[at];
    return partText(p, QStringLiteral("%1-%2").arg(s.PartKeyLow[at]).arg(s.PartKeyHigh[at]));
}

QString programsPart(const velmora::VelmoraState& s, int k) {
    return tablesPart(s, s.SynthModel, s.partmute[std::size_t(k)], k);
}

QString wavestationsPart(const wstest::SimulatedPart& p) {
    return partText(p, QStringLiteral("%1-%2").arg(p.keyLow).arg(p.keyHigh));
}

// A performance bank whose performances differ in every value of every part, named as the simulated
// Wavestation names its performances ("Perf 00" ..), each part's patch from a bank every model has
// (RAM 1, RAM 2, ROM, card) or none.
QByteArray variedPerformanceBank(int bankCode) {
    using wstest::WsDumpBuilder;
    static constexpr int VoiceNibbles[] = {0, 8, 9, 10, 12, 13, 14};
    WsDumpBuilder bank = WsDumpBuilder::performanceBank(bankCode);
    for (int item = 0; item < 50; ++item) {
        const QByteArray name = ("Perf " + QByteArray::number(item).rightJustified(2, '0')).leftJustified(16, ' ');
        for (int c = 0; c < name.size(); ++c)
            bank.byte(WsDumpBuilder::inPerformanceBank(item, 8 + 2 * c), quint8(name[c]));
        for (int k = 0; k < 8; ++k) {
            const int v = 8 * item + k + 3 * bankCode;
            const auto at = [&](int o) { return WsDumpBuilder::inPerformanceBank(item, WsDumpBuilder::part(k, o)); };
            bank.nibble(at(0), v % 4)
                .byte(at(2), v % 37) // 35 and 36: no patch
                .byte(at(4), v % 100)
                .byte(at(6), v % 106)
                .nibble(at(8), VoiceNibbles[v % 7])
                .nibble(at(9), 1 + v % 3) // LOCAL, MIDI, BOTH, with no bank above the card
                .byte(at(10), v % 60)
                .byte(at(12), 60 + v % 68)
                .byte(at(14), v % 64)
                .byte(at(16), 64 + v % 64)
                .byte(at(18), v % 49 - 24)
                .byte(at(20), v % 99 - 49)
                .nibble(at(22), v % 16)
                .nibble(at(24), v % 12)
                .nibble(at(30), v % 2)
                .word(at(32), v * 37 % 10000);
        }
    }
    return bank.message();
}

QString cut(const QString& name) {
    QString text = name.left(velmora::ItemNameBoxLength);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// What Velmora says the Wavestation holds, beside what it holds, and each rule by which the check
// leaves a case out, with how often it did. Compared at every look: the names the banks' lists give
// every item whose name the Wavestation gave or took, and the steps of the wave sequence the editor
// has open when the Wavestation edits the same one. The writes the Wavestation stored are counted by
// the simulated Wavestation, which knows what of them the program could know.
class WavestationAgreement : public QObject {
public:
    using WriteLeftOut = wstest::SimulatedWavestation::WriteLeftOut;

    explicit WavestationAgreement(wstest::SimulatedWavestation& synth) : m_synth(synth) {
        // Steps edited away from the Wavestation agree again once the editor shows a bank of the
        // Wavestation's sent after those edits; closing it is not enough, as its next opening may get
        // no bank and show what it held. Steps edited while a bank was on its way are compared, that
        // bank too: the program applies such edits again to the bank they crossed.
        velmora::stateChanges().listen(this, velmora::StateChange::WaveSequenceDecoded, [this](auto) {
            // Not a bank the program sent elsewhere and took in itself, which it may be while away.
            if (m_synth.waveSequenceBankTakenMadeAfterEveryEditNotHeard() && theProgramsOutputReaches(m_synth))
                m_editsNotHeardBefore = m_synth.waveSequenceEditsNotHeard();
            // The steps a step command left to the A/D's or EX's panel left apart agree again once
            // the editor takes a bank the Wavestation made after it, with the step values done
            // again to it, and still shows it at the next turn (endTheStepCommandsLeftToThePanel).
            // Closing the editor is not enough: opened again, it shows the steps it held until the
            // bank comes, which it may not (closed again first).
            if (m_synth.waveSequenceBankTakenMadeAfterEveryStepCommandLeftToThePanel())
                m_bankTakenAfterTheStepCommands = {m_synth.stepCommandsLeftToThePanel(), shownSteps()};
        });
    }

    // At every turn of the round.
    void follow() {
        // A message the program sends while its output does not reach the Wavestation leaves its
        // buffer apart (the select check sees each); a port control's Stop and Start alone do not.
        const bool programRuns = velmora::forms().f1.isLoaded();
        lookAtTheEndedRequests();
        followTheOutput();
        endTheStepCommandsLeftToThePanel();
        m_selects.follow(programRuns);
        if (!programRuns) m_synth.programEnded();
    }

    std::vector<testsupport::HeldValue> compare() {
        std::vector<testsupport::HeldValue> values;
        ++m_looks;
        if (!velmora::forms().f1.isLoaded()) {
            ++m_looksWhileTheProgramEnded;
            return values;
        }
        followTheOutput();
        endTheStepCommandsLeftToThePanel();
        compareTheLists(values);
        compareTheSteps(values);
        compareThePerformanceBuffer(values);
        if (!velmora::state().PatchDumpData.isEmpty()) ++m_patchBuffersNotModelled;
        compareTheUnheardWrite(values);
        lookAtTheEndedRequests();
        values.insert(values.end(), m_answersToAnother.begin(), m_answersToAnother.end());
        const std::vector<testsupport::HeldValue>& selects = m_selects.differences();
        values.insert(values.end(), selects.begin(), selects.end());
        const std::vector<testsupport::HeldValue>& cuts = m_procedureCuts.differences();
        values.insert(values.end(), cuts.begin(), cuts.end());
        return values;
    }

    void portControlWorked() {
        ++m_portControlsWorked;
        m_portControlsUnderAProcedure += int(MidiioLib::aProcedureIsUnderWay());
    }
    void channelChosen() { ++m_channelsChosen; }
    const velmoratest::EditSelectCheck& selects() const { return m_selects; }
    const velmoratest::ProcedureCutCheck& procedureCuts() const { return m_procedureCuts; }

    // The Wavestation misses the program's next write (on the A/D and EX, where a write ends by its
    // lapse): nothing stored, nothing confirmed.
    QString missTheNextWrite() {
        if (m_synth.unheardWrite()) return QStringLiteral("not now, a write went unheard already");
        m_synth.leaveTheNextWriteUnheard();
        return QString();
    }

    // Seconds of the program's silence while the Wavestation's panel sends a micro-tune dump in each,
    // a message that answers no write: a write it did not hear must lapse all the same. A second
    // counts only while nothing else may keep the write's limit alive: the program's output and
    // input are the Wavestation's, no status of the Wavestation's is on its way, and the unheard
    // write is the only one waiting.
    QString secondsWhileThePanelSends() {
        const auto slot = m_synth.unheardWrite();
        if (!slot) return QStringLiteral("not now, no write went unheard");
        for (int second = 0; second <= velmora::RequestSilentSeconds + 1; ++second) {
            if (!velmora::forms().f1.isLoaded() || !writeStillWaitsUnlapsed(*slot)) {
                const int seconds = m_silentSecondsOfTheUnheardWrite;
                unheardWriteEnded();
                return QStringLiteral("the write ended after %1 silent seconds").arg(seconds);
            }
            const bool counts = theWavestationHearsTheProgram(m_synth.device(), m_synth.globalChannel) &&
                                !m_synth.statusOnItsWay() && writeTheProgramWaitsFor() == slot &&
                                !writeTheProgramWaitsFor(1) && m_synth.device().cableToProgramIdle();
            if (!counts) {
                m_silentSecondsOfTheUnheardWrite = 0;
                return QStringLiteral("not now, the write's limit may be held");
            }
            m_synth.device().sendToProgram(wstest::microTuneDump({{second % 12, 0, second}}, m_synth.globalChannel));
            // The second is counted once the panel's message says what it is: until its function
            // byte is in, it might be the write's confirmation and holds the write's limit.
            const MidiioLib::MIDIInput& input = velmora::ports().miins;
            processEventsUntil([&input] { return input.messageArriving(); }, 500);
            processEventsUntil(
                [&input] { return !input.messageArriving() || input.arrivingMessageHead().size() > velmora::FunctionByteOffset; },
                500);
            velmora::RequestSilenceTick();
            ++m_silentSecondsOfTheUnheardWrite;
            processEventsUntil([this] { return nothingOnItsWay(m_synth.device()); }, 3000);
        }
        return QStringLiteral("%1 silent seconds").arg(m_silentSecondsOfTheUnheardWrite);
    }

    // Each rule of the check: why it leaves a case out (the program is meant to differ from the
    // Wavestation there, no program could tell, or the simulated Wavestation cannot model it yet),
    // and how often it did.
    struct Rule {
        QString why;
        std::function<int(const WavestationAgreement&)> count;
    };
    static const std::vector<Rule>& rules() {
        using Apart = wstest::SimulatedPerformanceBuffer::Apart;
        const auto writes = [](WriteLeftOut why) {
            return [why](const WavestationAgreement& agreement) { return agreement.m_synth.writesLeftOut(why); };
        };
        const auto buffers = [](Apart why) {
            return [why](const WavestationAgreement& agreement) {
                const auto found = agreement.m_performanceBuffersApart.find(why);
                return found == agreement.m_performanceBuffersApart.end() ? 0 : found->second;
            };
        };
        using velmoratest::EditSelectCheck;
        const auto selects = [](EditSelectCheck::LeftOut why) {
            return [why](const WavestationAgreement& agreement) { return agreement.m_selects.leftOut(why); };
        };
        const auto counted = [](int WavestationAgreement::*count) {
            return [count](const WavestationAgreement& agreement) { return agreement.*count; };
        };
        static const std::vector<Rule> all = {
            {"writes of an edit buffer no message of the program's named (the simulated Wavestation cannot "
             "model it yet: it holds no name before a message names its item, and does not know which bank "
             "its panel's program change takes)",
             writes(WriteLeftOut::EditBufferNeverNamed)},
            {"writes after the Wavestation's panel chose its edit buffer's item later than the program's last "
             "name, selection or item message of that kind (two senders crossing on the cables): it stores "
             "the panel's item",
             writes(WriteLeftOut::PanelChoseAfterTheProgram)},
            {"writes after the program's last name, selection or item message of that kind reached the Wavestation "
             "while its panel's dump of the item it had chosen was on its way to the program or waiting untaken in its "
             "input (two senders crossing on the cables): the program takes the dump after its message, and holds the "
             "dump's name for the buffer's",
             writes(WriteLeftOut::ProgramNamedCrossingAPanelDump)},
            {"writes of an item the program selected by its place without knowing its name there (by design: "
             "a copy from a bank it never received names its destination blank)",
             writes(WriteLeftOut::NameUnknownWhereSelected)},
            {"writes whose confirmation reached no input of the program's (by design: the program ended, or "
             "its input from the Wavestation was off, and takes nothing then)",
             writes(WriteLeftOut::ConfirmationReachedNoInput)},
            {"writes whose confirmation reached another run of the program, or one with no write waiting "
             "(by design: a run ended knows nothing of the next one's writes)",
             writes(WriteLeftOut::ConfirmationReachedNoWaitingWrite)},
            {"writes whose confirmation came after the program had ended them, which it took for a newer "
             "write (by design: on the SR a newer write ends an older one still waiting; on the A/D and EX "
             "only its lapse after a silence ends one, and only a write the program's own record shows "
             "lapsed so is left out)",
             writes(WriteLeftOut::ConfirmationCameAfterItsWriteEnded)},
            {"writes whose confirmation the program took for an older write of its own still waiting, and "
             "that ended before it took a later one for them while their slot held what they stored (by "
             "design: a write the Wavestation did not hear shifts every later confirmation onto the write "
             "before, and the program, which cannot tell one confirmation from another, names the slot it "
             "waits for longest)",
             writes(WriteLeftOut::ConfirmationTakenForAnOlderWrite)},
            {"looks while the main window was closed (by design: closing it, or choosing a model, ends the "
             "program; its lists are filled again from the name caches when it opens)",
             counted(&WavestationAgreement::m_looksWhileTheProgramEnded)},
            {"list entries of items the Wavestation never sent nor took (by design: their names come from "
             "the name cache)",
             counted(&WavestationAgreement::m_entriesNeverTold)},
            {"patch dumps the program asked for to save them to a file, which tell it no listed name (by design: "
             "it shows their place and name and saves them, but neither lists nor decodes them)",
             [](const WavestationAgreement& agreement) { return agreement.m_synth.patchDumpsSaved(); }},
            {"wave sequence steps on the A/D and EX after the Wavestation heard a step command (insert, delete, "
             "reset) it takes from its panel alone (by design: the editor asks the user to do it on the panel and "
             "shows it done; nobody presses the panel in the round), until the editor takes a bank of the "
             "Wavestation's made after it and still shows it once the action that let it in is over (a reset "
             "shows itself done over a bank that came while its message was up)",
             counted(&WavestationAgreement::m_stepsAfterAPanelInstruction)},
            {"wave sequence steps of an editor whose bank has not arrived (by design: its request was "
             "cancelled or timed out, and it shows no steps)",
             counted(&WavestationAgreement::m_stepsBeforeTheirBank)},
            {"wave sequence steps while a wave sequence edit or bank the program sent was still on its way to the "
             "Wavestation (in its output or on the cable), a paste or an upload still sent its steps, or the "
             "program's request for a wave sequence bank waited for its answer (a look while a transfer runs: the "
             "editor shows what the transfer still carries, or steps the bank on its way replaces), compared once "
             "it arrived",
             counted(&WavestationAgreement::m_stepsWhileAnEditIsOnItsWay)},
            {"list entries of a bank the program sent whole while that dump was still on its way to the Wavestation "
             "(a look while a transfer runs: the program lists the bank as it sends it), compared once it arrived",
             counted(&WavestationAgreement::m_entriesOfABankOnItsWay)},
            {"wave sequence steps after the program sent a wave sequence edit or bank on another channel, to "
             "another device or to none (its output stopped), until the editor shows a bank of the Wavestation's sent "
             "after it (by design: the user chose another global channel or port, or pressed Stop, the Wavestation "
             "never heard the edit, and the editor shows it until it takes a bank)",
             counted(&WavestationAgreement::m_stepsEditedElsewhere)},
            {"writes after the program's last name, selection or item message of that kind went on another "
             "channel, to another device or to none (its output stopped) (by design: the Wavestation's edit buffer "
             "keeps the item it held, which the program cannot tell from the one it sent)",
             writes(WriteLeftOut::ProgramNamedElsewhere)},
            {"list entries of a bank the program sent whole on another channel, to another device or to none (its "
             "output stopped), until the Wavestation tells their names (by design: the program lists the bank it "
             "sent, which the Wavestation never heard)",
             counted(&WavestationAgreement::m_entriesSentElsewhere)},
            {"looks at the performance edit buffer before the program took a performance in its run (by design: "
             "a run shows none before; one started again keeps no part it edited before its end)",
             buffers(Apart::NothingTaken)},
            {"looks at the performance edit buffer after the program selected a performance by its bank and number "
             "without asking for it (by design: the organiser's copies select their source so), until it takes one",
             buffers(Apart::SelectedByPlace)},
            {"looks at the performance edit buffer after the program sent a performance dump into it (the simulated "
             "Wavestation cannot tell a performance file the program loads and shows from an organiser's copy from a "
             "file, which sends its source without showing it), until the program takes one",
             buffers(Apart::SentByTheProgram)},
            {"looks at the performance edit buffer after the Wavestation's panel chose its performance by a program "
             "change or by a dump that reached no input of the program's (by design: the program follows no program "
             "change; it takes nothing while its input is closed), until it takes one",
             buffers(Apart::PanelChose)},
            {"looks at the performance edit buffer after the program took a dump of a performance the Wavestation's "
             "memory no longer held as the dump carried it (two senders crossing on the cables: a write of the "
             "program's stored another performance there while the dump was on its way), until it takes one",
             buffers(Apart::TakenApart)},
            {"looks at the performance edit buffer after the organiser chose the source of a patch copy (by design: "
             "it makes the patch the selected part's on the Wavestation and leaves the part tables as they are), "
             "until the program takes a performance",
             buffers(Apart::PatchChosenAsACopysSource)},
            {"looks at the performance edit buffer after a patch write the Wavestation stored (the simulated "
             "Wavestation does not model which part of its performance plays a patch written, which the program "
             "shows as the current part's patch), until the program takes a performance",
             buffers(Apart::PatchWritten)},
            {"looks at the performance edit buffer after the program's output went away from the Wavestation while it "
             "sent (by design: a message sent while the user's Stop, another port or another channel kept it from the "
             "Wavestation never reached it), until the program takes a performance",
             buffers(Apart::OutputAway)},
            {"looks at the patch edit buffer (the simulated Wavestation does not model the patch parameters of "
             "function 41)",
             counted(&WavestationAgreement::m_patchBuffersNotModelled)},
            {"oscillator, step and part edits the program sent while its output did not reach the Wavestation (by "
             "design: the user's Stop, another port or another channel; it hears neither the edit nor its select)",
             selects(EditSelectCheck::LeftOut::OutputAway)},
            {"oscillator, step and part edits the Wavestation did not hear though the program's output reached it when "
             "they were sent, once the program had ended (by design: its output went with its run), or still on their "
             "way; one a running program's output dropped or sent unheard is a difference",
             selects(EditSelectCheck::LeftOut::NotHeard)},
            {"oscillator, step and part edits sent outside a user's action in a window that shows one oscillator, step "
             "or part (the simulated Wavestation cannot tell what the program meant them for: the program's timers send "
             "the rest of a paste and an upload, and the step editor's graph, the solo and the organiser act on "
             "several)",
             selects(EditSelectCheck::LeftOut::NoneShown)},
        };
        return all;
    }
    // How often the rule whose reason starts with `reason` left a case out.
    int leftOutBy(const QString& reason) const {
        for (const Rule& rule : rules())
            if (rule.why.startsWith(reason)) return rule.count(*this);
        ADD_FAILURE() << "no rule starts with " << qPrintable(reason);
        return -1;
    }
    static QStringList leftOut() {
        QStringList lines;
        for (const Rule& rule : rules())
            lines.append(rule.why);
        return lines;
    }

    // What the round compared and left out, for its closing lines: the comparisons, then each rule
    // with its count.
    QString summary() const {
        int writesLeftOut = 0;
        for (const WriteLeftOut why :
             {WriteLeftOut::EditBufferNeverNamed, WriteLeftOut::PanelChoseAfterTheProgram,
              WriteLeftOut::ProgramNamedCrossingAPanelDump,
              WriteLeftOut::NameUnknownWhereSelected, WriteLeftOut::ConfirmationReachedNoInput,
              WriteLeftOut::ConfirmationReachedNoWaitingWrite, WriteLeftOut::ConfirmationCameAfterItsWriteEnded,
              WriteLeftOut::ConfirmationTakenForAnOlderWrite,
              WriteLeftOut::ProgramNamedElsewhere})
            writesLeftOut += m_synth.writesLeftOut(why);
        QString text = QStringLiteral("%1 writes stored, %2 of them compared; %3 looks, %4 list entries "
                                      "compared, %5 wave sequence steps compared, %6 performance edit-buffer values "
                                      "compared; %7 requests left unanswered; %8 writes the Wavestation did not "
                                      "hear ended, %9 of them waited out to their lapse while its panel sent; "
                                      "%10 port controls worked, %14 of them while a procedure under way sent, "
                                      "%11 global channels chosen from the menu; "
                                      "%12 requests and %13 wave sequence edits the Wavestation did not hear "
                                      "(another channel or device, or none)")
                           .arg(m_synth.writesStored())
                           .arg(m_synth.writesStored() - writesLeftOut)
                           .arg(m_looks)
                           .arg(m_entriesCompared)
                           .arg(m_stepsCompared)
                           .arg(m_performanceValuesCompared)
                           .arg(m_synth.requestsLeftUnanswered())
                           .arg(m_unheardWrites)
                           .arg(m_unheardWritesLapsed)
                           .arg(m_portControlsWorked)
                           .arg(m_channelsChosen)
                           .arg(m_synth.requestsNotHeard())
                           .arg(m_synth.waveSequenceEditsNotHeard())
                           .arg(m_portControlsUnderAProcedure);
        using Edit = velmoratest::EditSelectCheck::EditKind;
        text += QStringLiteral("; the last select heard compared for %1 oscillator, %2 step and %3 part edits; "
                               "%4 ended requests looked at as they ended")
                    .arg(m_selects.compared(Edit::Oscillator))
                    .arg(m_selects.compared(Edit::Step))
                    .arg(m_selects.compared(Edit::Part))
                    .arg(m_endedRequestsLookedAt);
        for (const Rule& rule : rules())
            text += QStringLiteral("\n  left out %1: %2").arg(rule.count(*this)).arg(rule.why);
        return text;
    }

private:
    // The names the banks' lists give every item whose name the Wavestation gave or took: the RAM
    // banks, the ROM banks and the card's, once the program took them.
    void compareTheLists(std::vector<testsupport::HeldValue>& values) {
        using namespace velmora;
        const VelmoraState& s = state();
        const WsModel model = modelOfSetting(s.SynthModel);
        for (const ListKind listKind : {ListKind::Performance, ListKind::Patch}) {
            const bool performances = listKind == ListKind::Performance;
            const WsItemKind kind = performances ? WsItemKind::Performance : WsItemKind::Patch;
            for (int list = 1; list <= BankListCount; ++list) {
                const auto bank = bankOfList(list, model);
                if (!bank || !listShown(list, listKind, model)) continue;
                const int code = performances ? bank->bankCode : patchListBankCode(list, model).value_or(-1);
                if (code != bank->bankCode) continue;
                const QStringList& entries = performances ? s.comboperf[list] : s.combopatch[list];
                const bool bankOnItsWay = m_onItsWay.banks.contains({performances ? PerformanceBankFunction
                                                                                  : PatchBankFunction,
                                                                     code});
                for (int number = 0;
                     number < itemsPerBank(performances ? ItemKind::Performance : ItemKind::Patch); ++number) {
                    if (!m_synth.nameKnownToTheProgram(kind, code, number)) {
                        ++(m_synth.nameSentElsewhere(kind, code, number) ? m_entriesSentElsewhere : m_entriesNeverTold);
                        continue;
                    }
                    if (bankOnItsWay) {
                        ++m_entriesOfABankOnItsWay;
                        continue;
                    }
                    m_synth.nameCompared(kind, code, number);
                    ++m_entriesCompared;
                    values.push_back(
                        {QStringLiteral("f1 %1 list %2").arg(performances ? "performance" : "patch").arg(list),
                         QStringLiteral("item %1").arg(itemNumberText(number)), listedName(entries, number),
                         cut(m_synth.itemName(kind, code, number))});
                }
            }
        }
    }

    // The steps the editor shows, as one text.
    static QString shownSteps() {
        QStringList columns;
        for (const velmora::StepColumn column : velmora::StepColumns)
            columns.append(velmora::state().WaveSequenceSteps.text(column));
        return columns.join(u'|');
    }

    // A bank the Wavestation made after every step command it left to its panel, taken by the
    // editor, ends the rule for those commands once the action it came in is over (no window shown
    // modally: the action may still run in its loop) and the editor still shows it: a command whose
    // message let it in (the reset's, on the A/D and EX) shows itself done over it once the message
    // closes, as the program cannot know it was not.
    void endTheStepCommandsLeftToThePanel() {
        if (QApplication::activeModalWidget()) return;
        if (m_bankTakenAfterTheStepCommands && m_bankTakenAfterTheStepCommands->second == shownSteps())
            m_stepCommandsLeftBefore = m_bankTakenAfterTheStepCommands->first;
        m_bankTakenAfterTheStepCommands.reset();
    }

    // The steps of the wave sequence the editor has open, when the Wavestation edits the same one.
    void compareTheSteps(std::vector<testsupport::HeldValue>& values) {
        using namespace velmora;
        const VelmoraState& s = state();
        const auto place = m_synth.waveSequences().editedPlace();
        const wstest::SimulatedSequence* sequence = m_synth.waveSequences().edited();
        if (!velmora::forms().waveseq.isLoaded() || !place || !sequence ||
            place->first != s.OpenWaveSequenceBank || place->second != s.OpenWaveSequenceNumber)
            return;
        if (s.WaveSequenceSteps.isEmpty()) {
            ++m_stepsBeforeTheirBank;
            return;
        }
        if (m_synth.stepCommandsLeftToThePanel() != m_stepCommandsLeftBefore) {
            ++m_stepsAfterAPanelInstruction;
            return;
        }
        if (m_synth.waveSequenceEditsNotHeard() != m_editsNotHeardBefore) {
            ++m_stepsEditedElsewhere;
            return;
        }
        if (m_onItsWay.waveSequenceEdits || MidiioLib::aProcedureIsUnderWay() || waveSequenceBankAskedFor()) {
            ++m_stepsWhileAnEditIsOnItsWay;
            return;
        }
        ++m_stepsCompared;
        QStringList held;
        for (int k = 0; k < s.WaveSequenceSteps.size(); ++k) {
            const StepValues v = s.WaveSequenceSteps.step(k);
            held.append(stepText(v.level, v.duration, v.crossfade, v.semitone, v.fine));
        }
        QStringList synthSteps;
        for (const wstest::SimulatedStep& v : sequence->steps)
            synthSteps.append(stepText(v.level, v.duration, v.crossfade, v.semitone, v.fine));
        values.push_back(
            {QStringLiteral("waveseq"),
             QStringLiteral("the steps of sequence %1 of bank %2 (level/duration/crossfade/semitone/fine)")
                 .arg(place->second)
                 .arg(place->first),
             held.join(u' '), synthSteps.join(u' ')});
    }

    // The parts of the performance in the Wavestation's edit buffer against the program's current
    // performance, at a look when nothing is on its way and the program was told what the buffer holds.
    void compareThePerformanceBuffer(std::vector<testsupport::HeldValue>& values) {
        if (!nothingOnItsWay(m_synth.device()) || velmoraTransferRunning(m_synth.device(), m_synth)) return;
        const wstest::SimulatedPerformanceBuffer& buffer = m_synth.performanceBuffer();
        if (const auto apart = buffer.apartFromTheProgram()) {
            ++m_performanceBuffersApart[*apart];
            return;
        }
        const auto parts = buffer.parts();
        for (int k = 0; k < 8; ++k) {
            m_performanceValuesCompared += PartValuesCompared;
            values.push_back({QStringLiteral("the current performance"), QStringLiteral("part %1").arg(k + 1),
                              programsPart(velmora::state(), k), wavestationsPart(parts[std::size_t(k)])});
        }
    }

    // A write the Wavestation did not hear, still waiting after more silent seconds than its limit,
    // its panel sending in each: a limit kept alive by messages that answer no write.
    void compareTheUnheardWrite(std::vector<testsupport::HeldValue>& values) {
        const auto slot = m_synth.unheardWrite();
        if (!slot) return;
        if (!writeStillWaitsUnlapsed(*slot)) return unheardWriteEnded();
        if (m_silentSecondsOfTheUnheardWrite <= velmora::RequestSilentSeconds + 1) return;
        values.push_back({QStringLiteral("the program's writes"),
                          QStringLiteral("the write of bank %1 number %2 the Wavestation did not hear")
                              .arg(slot->bankCode)
                              .arg(slot->number),
                          QStringLiteral("waits after %1 silent seconds").arg(m_silentSecondsOfTheUnheardWrite),
                          QStringLiteral("lapsed")});
    }

    // Each request that ended since the last look: an answer it took is an answer to what it asked.
    void lookAtTheEndedRequests() {
        const EndedRequestsFollowed::Since ended = m_endedRequests.since(velmora::state().TransferState.ended());
        m_endedRequestsLookedAt += int(ended.records.size());
        for (const QString& wrong : answeredByAnother(ended.records))
            m_answersToAnother.push_back({QStringLiteral("the program's requests"), wrong,
                                          QStringLiteral("answered by that message"), QStringLiteral("its own answer")});
        if (ended.someUnseen)
            m_answersToAnother.push_back({QStringLiteral("the program's requests"),
                                          QStringLiteral("the requests that ended between two looks"),
                                          QStringLiteral("more than the record keeps"),
                                          QStringLiteral("each looked at as it ended")});
    }

    // The program's output, once its ports are set up (a run of the program makes its own); what it
    // was handed is on its way until the output holds nothing and the cable to the Wavestation is idle.
    void followTheOutput() {
        if (velmora::portsSetUp() && m_output != &velmora::ports().moutc) {
            m_output = &velmora::ports().moutc;
            connect(m_output, &MidiioLib::MIDIOutput::lastSysexKept, this,
                    [this, output = m_output.data()] { handedOver(*output); });
        }
        if ((!m_output || !m_output->holdsMessages()) && m_synth.device().cableFromProgramIdle()) m_onItsWay = {};
    }

public:
    // An upload of the program's sends steps, or a request of its for a wave sequence bank waits for
    // its answer, which replaces the steps the editor shows.
    static bool waveSequenceBankAskedFor() {
        const velmora::RunningRequests running = velmora::WhatRuns();
        return running.waveSequenceUpload ||
               std::any_of(running.waiting.begin(), running.waiting.end(), [](const velmora::PendingRequest& request) {
                   return !request.lapsed && !request.asked.isEmpty() && quint8(request.asked[0]) == WaveSequenceBankRequest;
               });
    }

private:
    // The program handed its output a string of messages: its wave sequence edits and whole banks.
    void handedOver(const MidiioLib::MIDIOutput& output) {
        const QByteArray bytes = output.lastSysex();
        for (qsizetype start = 0; start < bytes.size();) {
            const qsizetype end = bytes.indexOf(char(0xF7), start);
            const QByteArray message = bytes.mid(start, end < 0 ? -1 : end + 1 - start);
            start = end < 0 ? bytes.size() : end + 1;
            if (message.size() < 8 || quint8(message[0]) != 0xF0 || quint8(message[1]) != 0x42 ||
                message[3] != 0x28)
                continue;
            const int function = quint8(message[4]);
            if (function == PatchBankFunction || function == PerformanceBankFunction)
                m_onItsWay.banks.insert({function, quint8(message[5])});
            if (function == WaveSequenceBankFunction ||
                wstest::SimulatedWaveSequences::isEdit(message.mid(4, message.size() - 6)))
                m_onItsWay.waveSequenceEdits = true;
        }
    }

    void unheardWriteEnded() {
        if (m_silentSecondsOfTheUnheardWrite >= velmora::RequestSilentSeconds) ++m_unheardWritesLapsed;
        ++m_unheardWrites;
        m_synth.forgetTheUnheardWrite();
        m_silentSecondsOfTheUnheardWrite = 0;
    }

    static constexpr int PatchBankFunction = 0x4C, PerformanceBankFunction = 0x4D, WaveSequenceBankFunction = 0x54,
                         WaveSequenceBankRequest = 0x0C;
    wstest::SimulatedWavestation& m_synth;
    // What the program handed its output since nothing of its was last on its way to the Wavestation:
    // whether a wave sequence edit or bank, and the banks it sent whole (function and bank code).
    QPointer<MidiioLib::MIDIOutput> m_output;
    struct OnItsWay {
        bool waveSequenceEdits = false;
        std::set<std::pair<int, int>> banks;
    } m_onItsWay;
    int m_stepsWhileAnEditIsOnItsWay = 0;
    int m_entriesOfABankOnItsWay = 0;
    // The last select the Wavestation heard before each oscillator, step or part edit, against the
    // one the window showed.
    velmoratest::EditSelectCheck m_selects{m_synth, [this] { return theProgramsOutputReaches(m_synth); }};
    // A port control that cut a procedure under way.
    velmoratest::ProcedureCutCheck m_procedureCuts;
    int m_portControlsWorked = 0;
    int m_portControlsUnderAProcedure = 0;
    int m_channelsChosen = 0;
    int m_silentSecondsOfTheUnheardWrite = 0;
    int m_unheardWrites = 0;
    int m_unheardWritesLapsed = 0;
    std::map<wstest::SimulatedPerformanceBuffer::Apart, int> m_performanceBuffersApart;
    int m_performanceValuesCompared = 0;
    int m_patchBuffersNotModelled = 0;
    int m_stepCommandsLeftBefore = 0;
    // The step commands left to the panel when the editor took the last bank made after them all, and
    // the steps it showed then; nothing once a turn has judged it.
    std::optional<std::pair<int, QString>> m_bankTakenAfterTheStepCommands;
    int m_looks = 0;
    int m_looksWhileTheProgramEnded = 0;
    EndedRequestsFollowed m_endedRequests;
    int m_endedRequestsLookedAt = 0;
    std::vector<testsupport::HeldValue> m_answersToAnother;
    int m_entriesCompared = 0;
    int m_entriesNeverTold = 0;
    int m_entriesSentElsewhere = 0;
    int m_stepsCompared = 0;
    int m_stepsAfterAPanelInstruction = 0;
    int m_stepsBeforeTheirBank = 0;
    // The wave-sequence edits it had not heard then, and the looks at the steps since it missed more.
    int m_editsNotHeardBefore = 0;
    int m_stepsEditedElsewhere = 0;
};

// The MIDI setup's port controls as the user works them during transfers and between them: the
// window opened as the walk opens it, then "Stop" and "Start" with the Wavestation chosen again, the
// inquiry of "Test" (the Wavestation's reply sets the global channel to its own), or the window's
// close box. Each waits, as the program does, until its output has sent what it held; a refusal
// (a wave sequence upload) leaves the ports as they were.
// The work of a port control in the MIDI setup, opened as the walk opens it: what it did beyond its
// name, for the last actions.
std::function<QString(std::mt19937_64&)> inTheSetup(WavestationAgreement& agreement,
                                                    std::function<QString(velmora::md&, std::mt19937_64&)> work) {
    return [&agreement, work](std::mt19937_64& random) {
        if (!velmora::forms().f1.isLoaded()) return QStringLiteral("not now, the main window is closed");
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<velmora::md*>(modal)) return QStringLiteral("not now, a modal window is up");
        velmoratest::openWindow("md");
        if (!shown("md")) return QStringLiteral("not opened");
        agreement.portControlWorked();
        return work(*velmora::forms().md.get(), random);
    };
}

// "Stop", then "Start" with the Wavestation chosen again as the output and the input.
std::function<QString(std::mt19937_64&)> stopThenStartOnTheWavestation(WavestationAgreement& agreement) {
    return inTheSetup(agreement, [](velmora::md& setup, std::mt19937_64&) {
        testsupport::clickIfShown(setup.cex2);
        if (velmora::forms().md.isLoaded()) velmoratest::chooseTheWavestation(setup);
        return QString();
    });
}

testsupport::SynthesizerActions portControls(WavestationAgreement& agreement) {
    const auto inTheSetup = [&agreement](std::function<void(velmora::md&)> work) {
        return ::inTheSetup(agreement, [work](velmora::md& setup, std::mt19937_64&) {
            work(setup);
            return QString();
        });
    };
    return {
        {"MIDI setup: Stop, then Start on the Wavestation", stopThenStartOnTheWavestation(agreement)},
        {"MIDI setup: Test", inTheSetup([](velmora::md& setup) { testsupport::clickIfShown(setup.comtst); })},
        {"MIDI setup: its close box", inTheSetup([](velmora::md& setup) { setup.close(); })},
    };
}

// The program brought back to the Wavestation where the user had taken it away: the Wavestation's
// channel from the Midi menu, "Stop, then Start on the Wavestation". What it took, for the last actions.
QStringList bringTheProgramBack(WavestationAgreement& agreement, wstest::SimulatedWavestation& synth,
                                std::mt19937_64& random) {
    QStringList done;
    if (velmora::state().GlobalChannel != synth.globalChannel) {
        agreement.channelChosen();
        testsupport::chooseMenuPath(velmora::forms().f1->menuBar(),
                                    {"Midi", "Global Channel", QString::number(synth.globalChannel + 1)});
        done.append(QStringLiteral("the Wavestation's channel"));
    }
    if (!theWavestationHearsTheProgram(synth.device(), synth.globalChannel)) {
        stopThenStartOnTheWavestation(agreement)(random);
        done.append(QStringLiteral("Stop, then Start on the Wavestation"));
    }
    return done;
}

// The program brought back to the Wavestation where the user had taken it away (the Wavestation's
// channel from the Midi menu; "Stop, then Start on the Wavestation"), the wave sequence editor closed
// and opened again, and its first step's fine tune moved once the Wavestation has the editor's
// request, before the program took its answer: a value the program does again to the bank it
// crossed, so the editor, once the bank has come, shows the Wavestation's steps with the value
// moved. Only values move: a step command crossing the bank leaves the editor waiting for the next
// one.
testsupport::SynthesizerAction stepMovedWhileItsBankComes(WavestationAgreement& agreement,
                                                          wstest::SimulatedWavestation& synth) {
    return {"the program brought back to the Wavestation, the wave sequence editor opened again, a step's fine "
            "tune moved while its bank is on its way",
            [&agreement, &synth](std::mt19937_64& random) {
                MidiioLib::VirtualMidiDevice& device = synth.device();
                if (!shown("waveseq") || !velmora::forms().f1.isLoaded())
                    return QStringLiteral("not now, the editor or the main window is not shown");
                if (QApplication::activeModalWidget()) return QStringLiteral("not now, a modal window is up");
                // The user waits for the bank with the value moved: no other action of the user's
                // or the synthesizer's own crosses it (a step command would leave the editor
                // waiting for the next bank, another channel would leave it unheard).
                const testsupport::TheUserWaits waits;
                QStringList done = bringTheProgramBack(agreement, synth, random);
                if (!shown("waveseq") || !theWavestationHearsTheProgram(device, synth.globalChannel))
                    return done.join(QStringLiteral(", ")) + QStringLiteral("; not moved, the program is still away");
                const auto sent = [&] { return device.cableFromProgramIdle() && !forms::aPortControlWaits(); };
                // No answer of a wave sequence bank still to come, one that lapsed or was let go
                // included: the program would take it for the new request's.
                const auto noBankToCome = [] {
                    const velmora::RunningRequests running = velmora::WhatRuns();
                    const auto asksForABank = [](const std::vector<velmora::PendingRequest>& requests) {
                        return std::any_of(requests.begin(), requests.end(), [](const velmora::PendingRequest& request) {
                            return !request.asked.isEmpty() && quint8(request.asked[0]) == velmora::DumpRequest::WaveSequenceBank;
                        });
                    };
                    return !running.waveSequenceUpload && !asksForABank(running.waiting) &&
                           !asksForABank(running.answersOwed);
                };
                // The user waits until nothing runs, the cables carrying at once what is on them, as
                // if the time had passed: at the cable's pace a bank takes seconds, and a transfer
                // (a preload, a save) asks for one bank after another, a wave sequence bank too.
                const bool waited = processEventsUntil(
                    [&] {
                        if (device.wirePaced()) device.carryEverythingNow();
                        return sent() && !velmoraTransferRunning(device, synth) && noBankToCome();
                    },
                    10000);
                if (!waited) return done.join(QStringLiteral(", ")) + QStringLiteral("; not moved, a transfer or a wave sequence bank is still to come");
                velmora::forms().waveseq->close();
                testsupport::processPendingEvents();
                agreement.follow();
                velmoratest::openWindow("waveseq");
                if (!shown("waveseq")) return QStringLiteral("the editor did not open");
                // The request has reached the Wavestation, which answers with the bank as it holds it now.
                processEventsUntil(sent, 2000);
                if (!WavestationAgreement::waveSequenceBankAskedFor())
                    return done.join(QStringLiteral(", ")) + QStringLiteral("; not moved, the bank came with the opening");
                QSlider* fine = velmora::forms().waveseq->stepSliders[4];
                const int before = fine->value();
                const bool down = before > fine->minimum();
                bool modalMeanwhile = false;
                QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, down ? fine->height() - 4 : 4));
                const int moved = fine->value();
                // The rest of the bank's way at once, as if its time had passed.
                const bool came = processEventsUntil(
                    [&] {
                        if (device.wirePaced()) device.carryEverythingNow();
                        modalMeanwhile = modalMeanwhile || QApplication::activeModalWidget();
                        return !WavestationAgreement::waveSequenceBankAskedFor();
                    },
                    10000);
                done.append(QStringLiteral("from %1 to %2, %3%4")
                                .arg(before)
                                .arg(moved)
                                .arg(came ? QStringLiteral("the bank came") : QStringLiteral("the bank still on its way"),
                                     modalMeanwhile ? QStringLiteral(", a modal window came up meanwhile") : QString()));
                return done.join(QStringLiteral(", "));
            }};
}

// The program brought back to the Wavestation (bringTheProgramBack), a performance chosen from a list
// of the main window (shown in its performance edit mode, which the user leaves as it is: the patch
// windows open in the other), then "Save Performance to HD" while the Wavestation leaves that
// request unanswered (as on another channel), and another performance of the same bank chosen while
// the save still waits: the dump of the second, which names its own number, answers no save.
testsupport::SynthesizerAction anotherItemOfTheBankWhileOneWaits(WavestationAgreement& agreement,
                                                                 wstest::SimulatedWavestation& synth) {
    return {"the program brought back to the Wavestation, a performance saved while the Wavestation leaves "
            "its request unanswered, then another of its bank chosen",
            [&agreement, &synth](std::mt19937_64& random) {
                if (!velmora::forms().f1.isLoaded() || !velmora::forms().f1->isVisible())
                    return QStringLiteral("not now, the main window is not shown");
                if (QApplication::activeModalWidget()) return QStringLiteral("not now, a modal window is up");
                QStringList done = bringTheProgramBack(agreement, synth, random);
                const auto notNow = [&done](const char* why) {
                    return done.join(QStringLiteral(", ")) + QStringLiteral("; not saved, ") + QLatin1String(why);
                };
                if (!velmora::forms().f1.isLoaded() || QApplication::activeModalWidget() ||
                    !theWavestationHearsTheProgram(synth.device(), synth.globalChannel))
                    return notNow("the program is still away");
                velmora::f1& main = *velmora::forms().f1.get();
                std::vector<int> lists;
                for (int list = 1; list <= velmora::BankListCount; ++list)
                    if (main.comboperf[list]->isVisible() && main.comboperf[list]->count() > 1) lists.push_back(list);
                if (lists.empty()) return notNow("no performance list is shown");
                // The user's other actions go on while this one waits, and may close the main window.
                const QPointer<QListWidget> entries = main.comboperf[lists[std::size_t(below(random, int(lists.size())))]];
                const int count = int(entries->count());
                const int first = below(random, count), second = (first + 1 + below(random, count - 1)) % count;
                testsupport::clickListRow(entries, first);
                const std::optional<velmora::ItemPlace>& place = velmora::state().PerformancePlace;
                if (!processEventsUntil([&] { return place && place->number == first && synth.device().cableFromProgramIdle(); }, 8000) ||
                    !entries || !entries->isVisible() || QApplication::activeModalWidget())
                    return notNow("the performance chosen did not come");
                synth.leaveRequestsUnanswered(1);
                if (!testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Save Performance to HD"}))
                    return notNow("the menu item was not there");
                processEventsUntil([&synth] { return synth.device().cableFromProgramIdle(); }, 2000);
                if (!entries || !entries->isVisible()) return notNow("the list went");
                testsupport::clickListRow(entries, second);
                done.append(QStringLiteral("entry %1 saved, entry %2 chosen").arg(first).arg(second));
                return done.join(QStringLiteral(", "));
            }};
}

// The device beside the Wavestation on the program's ports: a sound module that hears nothing of the
// Wavestation's and sends nothing.
QString soundModule() {
    return QStringLiteral("Sound Module");
}

// The user takes the program away from the Wavestation, during transfers and between them: another
// global channel chosen from the main window's menu (Midi / Global Channel), or in the MIDI setup
// the sound module as the output, the input or both, with Start. What brings it back: the
// Wavestation's channel chosen from the menu again, the setup's "Test" (the Wavestation's reply sets
// the channel to its own), "Stop, then Start on the Wavestation" (portControls).
testsupport::SynthesizerActions awayFromTheWavestation(WavestationAgreement& agreement,
                                                       const wstest::SimulatedWavestation& synth) {
    const auto channel = [&agreement, &synth](bool another) {
        return [&agreement, &synth, another](std::mt19937_64& random) {
            if (!velmora::forms().f1.isLoaded()) return QStringLiteral("not now, the main window is closed");
            if (QApplication::activeModalWidget()) return QStringLiteral("not now, a modal window is up");
            const int chosen = another ? (synth.globalChannel + 1 + below(random, 15)) % 16 : synth.globalChannel;
            agreement.channelChosen();
            const bool clicked = testsupport::chooseMenuPath(velmora::forms().f1->menuBar(),
                                                             {"Midi", "Global Channel", QString::number(chosen + 1)});
            return QStringLiteral("channel %1%2").arg(chosen + 1).arg(clicked ? "" : ", not chosen");
        };
    };
    // In the main window's patch edit mode: another channel, an edit there of a part the Wavestation
    // has not selected (its voice mode in the grid), the Wavestation's channel again, then an entry
    // of a patch list for that part (its patch, sent behind the part's select unless the program
    // takes that select for one the Wavestation heard): a select sent on another channel must not
    // count as the Wavestation's.
    const auto partEditedAway = [channel](std::mt19937_64& random) {
        if (!velmora::forms().f1.isLoaded()) return QStringLiteral("not now, the main window is closed");
        if (QApplication::activeModalWidget()) return QStringLiteral("not now, a modal window is up");
        velmora::f1& main = *velmora::forms().f1.get();
        if (!main.isVisible()) return QStringLiteral("not now, the main window is not shown");
        // The patch lists show in the patch edit mode, whose entry selects the current part: entered
        // first, on the Wavestation's channel.
        if (!main.patchEditMode()) testsupport::chooseMenuPath(main.menuBar(), {"Mode", "Edit Patches"});
        const int part = (std::clamp(velmora::state().CurrentPart, 0, 7) + 1 + below(random, 7)) % 8;
        QStringList done{channel(true)(random)};
        QTest::mouseClick(main.combp->viewport(), Qt::LeftButton, {},
                          main.combp->visualRect(main.combp->model()->index(part, velmora::f1::ModeColumn)).center());
        QTest::keyClick(main.comd, main.comd->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
        done.append(QStringLiteral("part %1's voice mode").arg(part + 1));
        done.append(channel(false)(random));
        for (int list = 1; list <= velmora::BankListCount; ++list)
            if (testsupport::clickListRow(main.combopatch[list], below(random, main.combopatch[list]->count()))) {
                done.append(QStringLiteral("an entry of patch list %1").arg(list));
                break;
            }
        return done.join(QStringLiteral(", "));
    };
    return {
        {"Midi, Global Channel: another channel than the Wavestation's", channel(true)},
        {"Midi, Global Channel: the Wavestation's channel", channel(false)},
        {"Midi, Global Channel: another channel, an edit of another part in the main window's grid, the "
         "Wavestation's channel again, then a patch for that part from a patch list",
         partEditedAway},
        {"MIDI setup: the sound module as the output, the input or both, then Start",
         inTheSetup(agreement,
                    [](velmora::md& setup, std::mt19937_64& random) {
                        const int which = below(random, 3);
                        const QString wavestation = QStringLiteral("Wavestation");
                        velmoratest::chooseDevices(setup, which != 1 ? soundModule() : wavestation,
                                                   which != 0 ? soundModule() : wavestation);
                        return which == 0 ? QStringLiteral("the output") : which == 1 ? QStringLiteral("the input")
                                                                                       : QStringLiteral("both");
                    })},
    };
}

// The user writes the current performance to item `number` of RAM 1 as `name`: Write / "Write
// Performance to WS", the name typed over the one shown, OK.
void writeCurrentPerformance(const QString& name, int number) {
    testsupport::runLater([=] {
        velmora::writec& dialog = *velmora::forms().writec.get();
        QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.sper, name);
        dialog.Combo1->setCurrentIndex(number);
        testsupport::processPendingEvents();
        QTest::mouseClick(dialog.oks, Qt::LeftButton);
    });
    ASSERT_TRUE(
        testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Performance to WS"}));
}

// A run that once found a fault: its window, seed and number of actions, and whether it was a round
// of the walk (the Wavestation playing, the transfers and the check against its memory, on the
// model and at the pace the seed gives) or the user alone.
struct ReplayedRun {
    const char* window;
    uint64_t seed;
    int actions;
    bool round = false;
};

class RandomUserInVelmora : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        device = addSynth();
        synth = std::make_unique<wstest::SimulatedWavestation>(device);
        module = addSynth(soundModule());
        synth->besideAnotherDevice(module);
        // Its banks answer from a memory that what the program sends changes: the check against the
        // synthesizer reads it.
        synth->keepMemory();
        synth->programInput = velmora::ports().miins.Tag;
        synth->writeTheProgramTookTheConfirmationFor = [](int64_t beganMicros) {
            return writeAnsweredByTheConfirmationBegunAt(beganMicros);
        };
        synth->programWaitsForAWriteTo = [](const wstest::SimulatedWavestation::Slot& slot) {
            for (int ahead = 0; const auto waiting = writeTheProgramWaitsFor(ahead); ++ahead)
                if (*waiting == slot) return true;
            return false;
        };
        synth->programEndedTheWriteAsItsModelEndsOne = [](const wstest::SimulatedWavestation::Slot& slot) {
            return writeEndedAsItsModelEndsIt(velmora::modelOfSetting(velmora::state().SynthModel),
                                              velmora::state().TransferState.ended(), slot);
        };
        synth->messagesWaitingInTheProgram = [] {
            return velmora::portsSetUp() ? velmora::ports().miins.queuedCount() : 0;
        };
        synth->programTakesOnlyConfirmations = [] { return velmora::state().TakesOnlyWriteConfirmations; };
        // The request the program hands the dump to: the oldest waiting that it answers, as the
        // simulated Wavestation reads the two.
        synth->programSavesTheDump = [](const QByteArray& message) {
            for (const velmora::PendingRequest& request : velmora::state().TransferState.pending())
                if (wstest::SimulatedWavestation::answers(request.asked, message)) return request.saves;
            return false;
        };
        for (int bank = 0; bank < Banks; ++bank)
            synth->setReply(testsupport::bytes({0x1D, bank}), variedPerformanceBank(bank));
        synth->setReply(testsupport::bytes({0x0E, 0x00}), wstest::systemSetupDump({}));
        synth->setReply(testsupport::bytes({0x08}), wstest::microTuneDump({{0, 0, 10}}));
        synth->setReply(testsupport::bytes({0x0C, 0x00}), wstest::WaveSequenceBankBuilder(0)
                                                 .chain(0, 1, {{0, 40, 0, 0, 24, 24, 99}, {0, 41, 0, 0, 24, 24, 99}})
                                                 .message());
        velmora::installCallPoints();
        agreement.emplace(*synth);
    }

    void TearDown() override {
        fprintf(stderr, "random user: lapsed requests kept though their answer could come: %s\n",
                qPrintable(lapsedWithTheirAnswerPossible(*synth).join(QStringLiteral(", "))));
        session.reset();
        agreement.reset();
        testsupport::VelmoraFixture::TearDown();
    }

    // At the round's end: what is on the cables arrives at once (a wire-paced round may leave minutes
    // of dumps on them: each opening of the wave sequence editor asks for its bank), and once the
    // program has handled all of it, its silence passes, so that what was left unanswered gives way.
    void hurry() {
        device->carryEverythingNow();
        if (nothingOnItsWay(*device)) letTheSilencePass();
    }

    // The check against the Wavestation as a round makes it at its end: whether all it compares
    // agrees, and the first disagreement it found (empty if none).
    std::pair<bool, QString> checkAtTheEnd() {
        QTemporaryDir files;
        testsupport::RandomUser user(1, files.path());
        user.checkAgainstTheSynthesizer(
            {[this] {
                 agreement->follow();
                 return velmoraTransferRunning(*device, *synth);
             },
             [this] { return agreement->compare(); }, WavestationAgreement::leftOut()});
        const bool agrees = user.checkAgreementAtTheEnd(std::chrono::seconds(60));
        return {agrees, user.staleWindow()};
    }

    // Closing the main window ends the program, and the round opens it again in the same process: a
    // new start would come seconds later, by when what was on its way has arrived and found no
    // program. What is on the cables arrives now, before the new run asks anything.
    void carryOnAtTheProgramsEnd() {
        const bool running = velmora::forms().f1.isLoaded();
        if (m_programRan && !running) device->carryEverythingNow();
        m_programRan = running;
    }
    bool m_programRan = false;

    // The start as the walk makes it: the splash and its tick, the Wavestation chosen in the MIDI
    // window, the main window, every RAM bank preloaded and the first performance chosen.
    void startProgram() {
        showSplash();
        ASSERT_TRUE(processEventsUntil([] { return shown("intr"); }));
        velmora::forms().intr->mdnnd_Timer();
        ASSERT_TRUE(processEventsUntil([] { return shown("joys"); }));
        velmoratest::openWindow("md");
        ASSERT_TRUE(processEventsUntil([] { return shown("md"); }));
        velmora::md& setup = *velmora::forms().md.get();
        velmoratest::chooseTheWavestation(setup);
        QTest::mouseClick(setup.welcl, Qt::LeftButton);
        velmoratest::openWindow("f1");
        ASSERT_TRUE(shown("f1"));
        velmora::f1& main = *velmora::forms().f1.get();
        ASSERT_TRUE(testsupport::chooseMenuPath(main.menuBar(), {"Midi", "Preload All Ram"}));
        ASSERT_TRUE(processEventsUntil(
            [] { return velmora::state().PreloadStep == velmora::PreloadChainOver && !shown("state"); }, 20000));
        ASSERT_TRUE(testsupport::clickListRow(main.comboperf[1], 0));
        processEventsUntil([&] { return !main.sper->text().isEmpty(); });
    }

    // "File", "Quit" ends the program; the round's turn that sees it ended, and the main window opened
    // again: the program's next run.
    void quitAndOpenAgain() {
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Quit"}));
        testsupport::processPendingEvents();
        agreement->follow();
        velmoratest::openWindow("f1");
        ASSERT_TRUE(shown("f1"));
    }

    // The model chosen from the main window's menu (1 A/D, 2 EX), which ends the program; then a new
    // run of it.
    void startAs(int model) {
        static const char* const entries[Models] = {"Wavestation SR", "Wavestation AD", "Wavestation EX/Kbd"};
        velmoratest::openWindow("f1");
        ASSERT_TRUE(
            testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Wavestation", entries[model]}));
        testsupport::processPendingEvents();
        ASSERT_FALSE(velmora::forms().f1.isLoaded());
        velmora::state() = velmora::VelmoraState{};
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_EQ(velmora::state().SynthModel, model);
        if (model != 0) synth->takeStepCommandsFromThePanelAlone();
    }

    // On the EX at the cable's pace: what `fromThePanel` sends is on its way to the program while the
    // user writes the current performance to RAM 1 05 as "Typed", which the Wavestation stores; then
    // everything arrives at once and the program handles it.
    void writeTypedBehindThePanel(const std::function<void()>& fromThePanel) {
        device->setWirePaced(true);
        fromThePanel();
        ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Typed"), 5));
        const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x05, 0x00, 0xF7});
        ASSERT_TRUE(processEventsUntil(
            [&] { return device->cableFromProgramIdle() && synth->received().contains(writeRequest); }));
        ASSERT_FALSE(device->cableToProgramIdle());
        device->carryEverythingNow();
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        ASSERT_EQ(synth->itemName(WsItemKind::Performance, 0, 5), QStringLiteral("Typed"));
    }

    // The check compares RAM 1's performances but `number` and agrees with the Wavestation.
    void expectRamOneComparedBut(int number) {
        QStringList compared;
        for (const testsupport::HeldValue& value : agreement->compare())
            if (value.window == QLatin1String("f1 performance list 1")) compared.append(value.what);
        EXPECT_EQ(compared.size(), 49);
        EXPECT_FALSE(compared.contains(QStringLiteral("item ") + velmora::itemNumberText(number)));
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }

    // The organiser in its patch mode, a patch bank file naming its first two patches "Pad Zero" and
    // "Pad One" loaded into it ("File") and RAM 1 chosen as the destination, once nothing runs.
    velmora::util& organiserWithPadsForRamOne() {
        writeHomeFile(QStringLiteral("pads.syx"), wstest::patchBankDump(0, {"Pad Zero", "Pad One"}));
        velmoratest::openWindow("util");
        EXPECT_TRUE(processEventsUntil([] { return shown("util"); }));
        velmora::util& organiser = *velmora::forms().util.get();
        if (!organiser.patchMode()) QTest::mouseClick(organiser.Prpc, Qt::LeftButton);
        testsupport::ScopedFileDialogResponder files;
        files.queueChoice(homeFile(QStringLiteral("pads.syx")));
        QTest::mouseClick(organiser.savb, Qt::LeftButton);
        EXPECT_EQ(files.requests.size(), 1u);
        QTest::mouseClick(organiser.des[0], Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([this] { return !velmoraTransferRunning(*device, *synth); }));
        return organiser;
    }

    // The files the dialogs offer: the banks the preload wrote, a micro-tune scale, a wave
    // sequence, and a file of each kind cut short.
    void offerFiles() {
        session->offerFilesOf(home.path(), {"*.syx", "*.fx_"});
        session->offerFile("scale.tsl", wstest::microTuneDump({{0, 3, 20}}));
        session->offerFile("one step.wss", "1    Forwa1    1    1    0    032  99   24   24   0    0    ");
        velmora::WaveSequenceFileContent longSequence;
        longSequence.loopEnd = LongSequenceSteps;
        for (int step = 0; step < LongSequenceSteps; ++step) {
            longSequence.waves.append(32 + 7 * step);
            longSequence.columns.append({90 - step, 20 + step, 10 + step, step % 5 - 2, step % 7});
        }
        session->offerFile("many steps.wss", velmora::waveSequenceFileText(longSequence));
        session->offerFile("cut short.syx", readHomeFile("Patch Bank 1.syx").left(300));
        session->offerEmptyFiles({"wph", "wpr", "wss", "tsl", "mlt", "wad", "fx_", "ini"});
    }

    // The program started as the walk starts it and the random user in the window `name`: the run CI
    // gives it, or the run `replay` names.
    void runIn(const std::string& name, const std::optional<ReplayedRun>& replay = std::nullopt) {
        // The rounds take the models in turn; the A/D's own windows are the A/D's alone. A replayed
        // run plays the model it found its fault on.
        const uint64_t seed = replay ? replay->seed : testsupport::roundSeed(name);
        const bool round = !replay || replay->round;
        const int model = velmoratest::onlyOnTheAD(name) ? 1
                          : !round                       ? 0
                                                         : testsupport::roundModel(seed, Models);
        // The multisets as the model in use packs them.
        const bool ad = model != 0;
        synth->setReply(testsupport::bytes({0x06}),
                        (ad ? wstest::MultisetBankBuilder::adOrEx() : wstest::MultisetBankBuilder::sr()).message());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        if (model != 0) ASSERT_NO_FATAL_FAILURE(startAs(model));
        // The program's own message window, questions in the toolkit's box.
        session.emplace("velmora", velmora::messageWindowPresenter({}), velmoratest::displayRules());
        ASSERT_NO_FATAL_FAILURE(offerFiles());
        // Every other round at the pace of a MIDI cable, once the program has started.
        const bool wirePaced = round && testsupport::wirePacedRound(seed);
        testsupport::SynthesizerActions fromTheWavestation = wavestationActions(*synth, ad);
        // At the cable's pace on the A/D and EX, whose writes end by their lapse, the Wavestation now
        // and then misses a write while its panel keeps sending.
        if (wirePaced && ad) {
            fromTheWavestation.push_back({"a write it does not hear (a message lost on the cable)",
                                          [this](std::mt19937_64&) { return agreement->missTheNextWrite(); }});
            fromTheWavestation.push_back({"seconds in which only its panel sends",
                                          [this](std::mt19937_64&) { return agreement->secondsWhileThePanelSends(); }});
        }
        session->playTheSynthesizer(fromTheWavestation);
        testsupport::SynthesizerActions userStarts = wavestationTransfers();
        for (testsupport::SynthesizerAction& control : portControls(*agreement))
            userStarts.push_back(std::move(control));
        // More often than a transfer starts, the user takes the program away from the Wavestation and
        // brings it back ("Stop, then Start" or "Test"): not in the replays kept, which draw as they
        // did when they were found.
        if (!replay) {
            testsupport::SynthesizerActions controls = awayFromTheWavestation(*agreement, *synth);
            for (testsupport::SynthesizerAction& control : portControls(*agreement))
                if (!control.name.endsWith(QLatin1String("close box"))) controls.push_back(std::move(control));
            // As often, the user brings it back to move a step's value while the wave sequence
            // editor's bank comes, or chooses a second item of a bank while the Wavestation leaves
            // the first one's request unanswered.
            controls.push_back(stepMovedWhileItsBankComes(*agreement, *synth));
            controls.push_back(anotherItemOfTheBankWhileOneWaits(*agreement, *synth));
            session->workNowAndThen(controls);
            session->workControlsAsAProcedureBegins();
        }
        // Now and then the user moves a step's value while the wave sequence editor's bank comes (the
        // editor's own transfer), or asks for two items of a bank, the first left unanswered:
        // not in the replays kept.
        if (!replay) {
            userStarts.push_back(stepMovedWhileItsBankComes(*agreement, *synth));
            userStarts.push_back(anotherItemOfTheBankWhileOneWaits(*agreement, *synth));
        }
        session->startTransfersNowAndThen(userStarts);
        session->checkAgainstTheSynthesizer({[this] {
                                                 carryOnAtTheProgramsEnd();
                                                 agreement->follow();
                                                 return velmoraTransferRunning(*device, *synth);
                                             },
                                             [this] { return agreement->compare(); },
                                             WavestationAgreement::leftOut(), [this] { hurry(); }});
        // The synthesizer keeps its pace however loaded the machine: the program's limits count real
        // time, and a cable that slowed with the event loop would seem silent to them.
        device->keepItsSchedule();
        device->setWirePaced(wirePaced);
        session->setWirePaced(wirePaced);
        session->sendOnlyOnAFreeCable([this] { return device->cableToProgramIdle(); });
        const auto& registry = velmoratest::everyWindow();
        if (round) {
            // The panel instruction goes at the first click in it and opens again only once the
            // editor's command button is back, a moment later: a fifth of the actions open it some
            // two dozen times.
            if (replay)
                session->replay(name, registry, velmoratest::windowOpeners(), seed, replay->actions);
            else
                session->run(name, registry, velmoratest::windowOpeners(), name == "adex" ? 0.2 : 1.0);
            // Every request has ended or lapsed, however many went unanswered: none keeps the
            // round's end waiting. (Each answer went to the request that asked for it: the check
            // looks at each request as it ends.)
            EXPECT_FALSE(velmoraTransferRunning(*device, *synth))
                << synth->requestsLeftUnanswered() << " requests left unanswered; still running: "
                << qPrintable(velmoraStillRunning(*device, *synth).join(QStringLiteral(", ")))
                << (device->everythingDelivered() ? "" : "; a message on its way to the program")
                << (velmora::ports().miins.queuedCount() > 0 ? "; a message in the program's input queue" : "")
                << (device->cableFromProgramIdle() ? "" : "; a message on its way to the Wavestation");
            fprintf(stderr, "random user in %s: against the Wavestation: %s\n", name.c_str(),
                    qPrintable(agreement->summary()));
            return;
        }
        const auto window = std::find_if(registry.begin(), registry.end(),
                                         [&](const testsupport::RegisteredWindow& entry) { return name == entry.name; });
        ASSERT_NE(window, registry.end());
        // As the run that found the fault went: the user alone.
        testsupport::runRandomUser("velmora", *window, registry, velmoratest::windowOpeners().at(name), replay->seed,
                                   replay->actions, session->files(), velmoratest::displayRules());
    }

    std::optional<testsupport::RandomUserSession> session;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> device;
    std::unique_ptr<wstest::SimulatedWavestation> synth;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> module;
    std::optional<WavestationAgreement> agreement;
};

class VelmoraRandomUser : public RandomUserInVelmora, public ::testing::WithParamInterface<std::string> {};

TEST_P(VelmoraRandomUser, RandomActionsLeaveTheProgramWhole) {
    runIn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Walked, VelmoraRandomUser,
                         ::testing::ValuesIn(testsupport::windowsOpened(velmoratest::windowOpeners())),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The check's own test: a write the Wavestation confirms makes its slot one the check compares. On
// the EX the user writes the current performance to RAM 1 05 as "Typed": the list and the
// Wavestation agree. A write to card slot 07 typed "Carded" while the edit buffer got "Unseen Card"
// behind the program's back fails the check on the card's list, as one to RAM does. Then a write to
// RAM 1 06 typed "Listed" while the Wavestation's edit buffer got
// another name behind the program's back (a program that lost track of the name it holds): the
// program lists "Listed", the Wavestation stores "Unseen", and the check fails on that slot (its
// seventh value: RAM 1 00 and 05, renamed in the edit buffer meanwhile, are compared as well; the
// program lists an item's name until the buffer is written there, as the Wavestation keeps it).
TEST_F(RandomUserInVelmora, TheCheckComparesEveryWrittenSlot) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const struct {
        const char* typed;
        const char* slot; // the dialog's entry
        int list;
        int number;
        const char* unseen;
        const char* failure;
    } cases[] = {
        {"Typed", "1-05", 1, 5, nullptr, ""},
        // The card's list is compared as the RAM banks' are.
        {"Carded", "C-07", velmora::CardBankList, 7, "Unseen Card",
         "f1 performance list 12 disagrees with the synthesizer on item 07: the program says \"Carded\", the "
         "synthesizer holds \"Unseen Card\" (check "},
        {"Listed", "1-06", 1, 6, "Unseen",
         "f1 performance list 1 disagrees with the synthesizer on item 06: the program says \"Listed\", the "
         "synthesizer holds \"Unseen\" (check 7 against the synthesizer)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool written = false;
        testsupport::runLater([&] {
            velmora::writec& dialog = *velmora::forms().writec.get();
            QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.sper, QString::fromLatin1(c.typed));
            for (int i = 0; i < dialog.Combo1->count(); ++i)
                if (dialog.Combo1->itemText(i).startsWith(QLatin1String(c.slot))) dialog.Combo1->setCurrentIndex(i);
            testsupport::processPendingEvents();
            if (c.unseen) synth->nameTheEditBufferUnseen(WsItemKind::Performance, QString::fromLatin1(c.unseen));
            QTest::mouseClick(dialog.oks, Qt::LeftButton);
            written = true;
        });
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Performance to WS"}));
        ASSERT_TRUE(processEventsUntil([&] { return written && !velmoraTransferRunning(*device, *synth); }));
        ASSERT_EQ(listedName(velmora::state().comboperf[c.list], c.number), QString::fromLatin1(c.typed));
        const auto [agrees, failure] = checkAtTheEnd();
        EXPECT_EQ(agrees, !c.unseen);
        EXPECT_EQ(failure.left(int(qstrlen(c.failure))), QString::fromLatin1(c.failure));
        EXPECT_EQ(failure.isEmpty(), !c.unseen) << qPrintable(failure);
    }
}

// The check's own test of a name crossing the panel's dump on the cables. At the cable's pace the
// panel sends a bank and then chooses RAM 1's patch 20, whose dump comes behind the bank; the user
// opens "Write Patch to WS" and types "Crossing", which reaches the Wavestation's edit buffer while
// the dump is on its way. Taking the dump the program shows RAM 1 20 in the dialog under the dump's
// name, which it holds for the buffer's, and OK writes to 1-22 with no name: the Wavestation stores
// "Crossing", the list names the dump's, and the check leaves the write out. The same when the dump
// has crossed the cable but waits untaken in the program's input while "Waiting" is typed (the
// program's handler of its input runs only after the keys): the write to 1-24 is left out. Typed
// once the dump has been taken, the name is the buffer's last word: the write to 1-23 is compared
// and agrees.
TEST_F(RandomUserInVelmora, ANameCrossingThePanelsDumpLeavesTheWriteOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString rule = QStringLiteral("writes after the program's last name, selection or item message");
    enum class Dump { OnTheCable, WaitingInTheInput, Taken };
    const struct {
        const char* typed;
        int slot;
        Dump dump;
    } cases[] = {{"Crossing", 22, Dump::OnTheCable}, {"Waiting", 24, Dump::WaitingInTheInput}, {"After It", 23, Dump::Taken}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool leftOut = c.dump != Dump::Taken;
        const int before = agreement->leftOutBy(rule);
        bool written = false;
        testsupport::runLater([&] {
            velmora::writec& dialog = *velmora::forms().writec.get();
            const auto dumpTaken = [&] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); };
            const auto type = [&] {
                QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog.sper, QString::fromLatin1(c.typed));
            };
            if (c.dump == Dump::WaitingInTheInput) {
                // The keys come after the dump's delivery to the input, before the program's turn
                // to take it: both are handed on through the event loop, in this order.
                synth->sendItemFromThePanel(WsItemKind::Patch, 0, 20);
                bool typed = false;
                testsupport::runLater([&] {
                    EXPECT_EQ(velmora::ports().miins.queuedCount(), 1);
                    type();
                    typed = true;
                });
                ASSERT_TRUE(processEventsUntil([&] { return typed && dumpTaken(); }));
            } else {
                device->setWirePaced(true);
                synth->sendBankFromThePanel(WsItemKind::Performance, 1);
                synth->sendItemFromThePanel(WsItemKind::Patch, 0, 20);
                if (c.dump == Dump::Taken) {
                    device->carryEverythingNow();
                    ASSERT_TRUE(processEventsUntil(dumpTaken));
                }
                type();
                ASSERT_TRUE(processEventsUntil([&] { return device->cableFromProgramIdle(); }));
                device->carryEverythingNow();
                ASSERT_TRUE(processEventsUntil(dumpTaken));
            }
            EXPECT_EQ(dialog.sper->text().trimmed(), leftOut ? QStringLiteral("Patch 20") : QString::fromLatin1(c.typed));
            for (int i = 0; i < dialog.Combo1->count(); ++i)
                if (dialog.Combo1->itemText(i).startsWith(QStringLiteral("1-%1").arg(c.slot))) dialog.Combo1->setCurrentIndex(i);
            testsupport::processPendingEvents();
            QTest::mouseClick(dialog.oks, Qt::LeftButton);
            written = true;
        });
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Patch to WS"}));
        ASSERT_TRUE(processEventsUntil([&] { return written && !velmora::forms().srmess.isLoaded(); }));
        device->setWirePaced(false);
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        EXPECT_EQ(synth->itemName(WsItemKind::Patch, 0, c.slot), QString::fromLatin1(c.typed));
        EXPECT_EQ(listedName(velmora::state().combopatch[1], c.slot),
                  leftOut ? QStringLiteral("Patch 20") : QString::fromLatin1(c.typed));
        EXPECT_EQ(agreement->leftOutBy(rule) - before, leftOut ? 1 : 0);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// The check's own test of the selects the edits land by. The user edits a part in the main
// window's grid (the drop-down of part 3's voice mode opened, then another mode chosen), an
// oscillator in "Osc 1" (a source list stepped twice) and a step in the wave sequence editor (the fine slider
// clicked twice): each edit reaches the Wavestation behind the select of the oscillator, step or
// part the window shows, and the check compares and agrees. After a select of another oscillator,
// step or part went out between the two actions behind the program's back (a program that lost
// track of the select the Wavestation holds: it sends the second action's edit with no select of
// its own), the edit lands elsewhere and the check fails on the Wavestation's selects.
TEST_F(RandomUserInVelmora, TheCheckComparesEachEditsSelectWithWhatItsWindowShows) {
    using Edit = velmoratest::EditSelectCheck::EditKind;
    ASSERT_NO_FATAL_FAILURE(startProgram());
    velmora::f1& main = *velmora::forms().f1.get();
    const auto open = [](const char* window) {
        return [window] {
            velmoratest::openWindow(window);
            ASSERT_TRUE(processEventsUntil([window] { return shown(window); }));
        };
    };
    const auto clickFine = [](int y) {
        QSlider* fine = velmora::forms().waveseq->stepSliders[4];
        QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, y < 0 ? fine->height() + y : y));
    };
    const struct {
        Edit kind;
        std::function<void()> open;
        std::vector<std::function<void()>> edits;
        int parameter; // the select's
        const char* elsewhere;
        int shown; // as the windows count it, from 1
    } cases[] = {
        {Edit::Part,
         [] {},
         {[&] {
              QTest::mouseClick(main.combp->viewport(), Qt::LeftButton, {},
                                main.combp->visualRect(main.combp->model()->index(2, velmora::f1::ModeColumn)).center());
          },
          [&] { QTest::keyClick(main.comd, main.comd->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down); }},
         56,
         "+1",
         3},
        {Edit::Oscillator,
         open("oscil1"),
         {[] { QTest::keyClick(velmora::forms().oscil1->asrc1, Qt::Key_Down); },
          [] { QTest::keyClick(velmora::forms().oscil1->asrc1, Qt::Key_Down); }},
         79,
         "1",
         1},
        {Edit::Step,
         [&] {
             open("waveseq")();
             ASSERT_TRUE(processEventsUntil([] { return !velmora::state().WaveSequenceSteps.isEmpty(); }));
         },
         {[&] { clickFine(-4); }, [&] { clickFine(4); }},
         178,
         "+2",
         1},
    };
    for (const auto& c : cases) {
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(testing::Message() << "select " << c.parameter << (elsewhere ? " sent elsewhere" : ""));
            agreement.reset();
            agreement.emplace(*synth);
            ASSERT_NO_FATAL_FAILURE(c.open());
            ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
            c.edits[0]();
            if (elsewhere)
                velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, c.parameter,
                                             c.elsewhere + QByteArray(c.parameter == 79 ? 1 : 0, '\0'));
            c.edits[1]();
            ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
            EXPECT_GT(agreement->selects().compared(c.kind), 0);
            const auto [agrees, failure] = checkAtTheEnd();
            EXPECT_EQ(agrees, !elsewhere) << qPrintable(failure);
            // The values the edit left elsewhere may show first, where the Wavestation keeps them.
            ASSERT_EQ(agreement->selects().differences().empty(), !elsewhere);
            if (elsewhere)
                EXPECT_EQ(agreement->selects().differences()[0].program,
                          QStringLiteral("%1 %2").arg(c.kind == Edit::Oscillator ? "oscillator" : c.kind == Edit::Step ? "step" : "part").arg(c.shown));
            // The performance taken again: a part edit landed elsewhere leaves the parts apart.
            if (c.kind == Edit::Part) ASSERT_TRUE(testsupport::clickListRow(main.comboperf[1], 0));
        }
    }
}

// The check's own test of the edits it leaves out of the comparison of selects, in the wave
// sequence editor: the fine slider clicked while the MIDI setup's Stop has the output stopped (the
// Wavestation hears neither the edit nor its select), the slider clicked at the cable's pace (the
// edit not heard while on its way; compared once it is), and a step pasted (the paste's timer sends
// its values, no user's action in the window; the wave the menu's action chooses is compared). Each
// is left out by its own rule; the slider clicked as usual is compared and left out by none.
TEST_F(RandomUserInVelmora, OscillatorStepAndPartEditsAreLeftOutWhereTheWindowOrTheWavestationCannotTell) {
    using Edit = velmoratest::EditSelectCheck::EditKind;
    using LeftOut = velmoratest::EditSelectCheck::LeftOut;
    ASSERT_NO_FATAL_FAILURE(startProgram());
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([] { return shown("waveseq") && !velmora::state().WaveSequenceSteps.isEmpty(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    velmora::waveseq& editor = *velmora::forms().waveseq.get();
    const auto clickFine = [&] {
        QSlider* fine = editor.stepSliders[4];
        const int y = fine->value() > fine->minimum() ? fine->height() - 4 : 4;
        QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, y));
    };
    const auto inTheSetup = [](const std::function<void(velmora::md&)>& work) {
        velmoratest::openWindow("md");
        ASSERT_TRUE(processEventsUntil([] { return shown("md"); }));
        work(*velmora::forms().md.get());
    };
    const struct {
        const char* how;
        std::function<void()> edit;
        std::optional<LeftOut> leftOut;
        bool compared; // some edit of the action
    } rows[] = {
        {"the slider clicked", clickFine, std::nullopt, true},
        {"the slider clicked with the output stopped",
         [&] {
             inTheSetup([](velmora::md& setup) { testsupport::clickIfShown(setup.cex2); });
             ASSERT_EQ(velmora::ports().moutc.state(), 0);
             clickFine();
             inTheSetup([](velmora::md& setup) { velmoratest::chooseTheWavestation(setup); });
         },
         LeftOut::OutputAway, false},
        {"the slider clicked at the cable's pace, the edit on its way",
         [&] {
             device->setWirePaced(true);
             clickFine();
         },
         LeftOut::NotHeard, false},
        {"a step pasted",
         [&] {
             ASSERT_TRUE(testsupport::clickListRow(editor.sq, 0));
             ASSERT_TRUE(testsupport::chooseMenuPath(editor.menuBar(), {"Edit", "Copy Step"}));
             ASSERT_TRUE(testsupport::clickListRow(editor.sq, 1));
             ASSERT_TRUE(testsupport::chooseMenuPath(editor.menuBar(), {"Edit", "Paste Step"}));
             ASSERT_TRUE(processEventsUntil([&] { return !editor.Timer3->isActive(); }));
         },
         LeftOut::NoneShown, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        const velmoratest::EditSelectCheck& selects = agreement->selects();
        const int compared = selects.compared(Edit::Step);
        std::map<LeftOut, int> before;
        for (const LeftOut why : {LeftOut::OutputAway, LeftOut::NotHeard, LeftOut::NoneShown})
            before[why] = selects.leftOut(why);
        ASSERT_NO_FATAL_FAILURE(row.edit());
        for (const LeftOut why : {LeftOut::OutputAway, LeftOut::NotHeard, LeftOut::NoneShown})
            EXPECT_EQ(selects.leftOut(why) > before[why], row.leftOut == why) << int(why);
        EXPECT_EQ(selects.compared(Edit::Step) > compared, row.compared);
        // What was on its way is heard once it arrives, and compared.
        device->carryEverythingNow();
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        device->setWirePaced(false);
        EXPECT_EQ(selects.leftOut(LeftOut::NotHeard), before[LeftOut::NotHeard]);
        // The value the Wavestation missed while the output was stopped goes out again.
        if (row.leftOut == LeftOut::OutputAway) clickFine();
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// The check's own test of an edit its output dropped: in the wave sequence editor at the cable's
// pace, the fine slider clicked while a long message is still going out, so that its edit waits in
// the output. Closed and opened again as a port control that did not wait for it would
// (the output's wait taken out), the output drops the edit: the check names it as a difference. The
// program's end with the edit waiting is left out instead: its output sends on what it held.
TEST_F(RandomUserInVelmora, AnEditTheOutputDroppedWhileTheProgramRanIsADifference) {
    using LeftOut = velmoratest::EditSelectCheck::LeftOut;
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const struct {
        const char* how;
        std::function<void()> after;
        bool difference;
    } rows[] = {
        {"the output closed and opened again",
         [] {
             velmora::CloseMidiOut();
             velmora::OpenMidiOut();
         },
         true},
        {"the program ended",
         [this] { ASSERT_NO_FATAL_FAILURE(quitAndOpenAgain()); },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        velmoratest::openWindow("waveseq");
        ASSERT_TRUE(processEventsUntil([] { return shown("waveseq") && !velmora::state().WaveSequenceSteps.isEmpty(); }));
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        velmora::waveseq& editor = *velmora::forms().waveseq.get();
        const std::size_t differences = agreement->selects().differences().size();
        const int notHeard = agreement->selects().leftOut(LeftOut::NotHeard);
        device->setWirePaced(true);
        // A long message of another maker's ahead of the edit keeps the output busy.
        velmora::ports().moutc.sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
        QSlider* fine = editor.stepSliders[4];
        const int y = fine->value() > fine->minimum() ? fine->height() - 4 : 4;
        QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, y));
        ASSERT_TRUE(velmora::ports().moutc.holdsMessages());
        ASSERT_NO_FATAL_FAILURE(row.after());
        device->carryEverythingNow();
        ASSERT_TRUE(processEventsUntil([&] {
            agreement->follow();
            return !velmoraTransferRunning(*device, *synth);
        }));
        device->setWirePaced(false);
        const std::vector<testsupport::HeldValue>& now = agreement->selects().differences();
        ASSERT_EQ(now.size(), differences + (row.difference ? 1 : 0));
        if (row.difference) {
            EXPECT_EQ(now.back().window, QStringLiteral("the program's output"));
            EXPECT_TRUE(now.back().what.startsWith(QStringLiteral("the step edit f0 42 30 28 41"))) << qPrintable(now.back().what);
            EXPECT_EQ(now.back().synthesizer, QStringLiteral("dropped by the program's output while the program ran"));
        }
        EXPECT_EQ(agreement->selects().leftOut(LeftOut::NotHeard) - notHeard, 0);
    }
}

// The check's own test of a port control that cuts a procedure under way, without a cable: in the
// wave sequence editor a step is pasted (its six messages go one a tick). While the paste still
// sends, the output is closed, or opened on the sound module, at once, as a port control that did not
// wait for the paste would (the output's wait taken out), and opened on the Wavestation again after
// the paste's next tick (a move under the paste as well): the check names each. The MIDI setup's "Stop, then Start" as the random user
// works it waits for the paste's last message, and the check finds nothing.
TEST_F(RandomUserInVelmora, APortControlThatCutsAPasteUnderWayIsADifference) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([] { return shown("waveseq") && !velmora::state().WaveSequenceSteps.isEmpty(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    velmora::waveseq& editor = *velmora::forms().waveseq.get();
    const auto outputOn = [](const QString& name) {
        const MidiioLib::MIDIOutput& output = velmora::ports().moutc;
        for (int device = 0; device < output.deviceCount(); ++device)
            if (output.deviceName(device) == name) velmora::state().MidiOutSelection = device + 1;
        velmora::ReopenMidiPorts();
    };
    // The paste's next tick goes out (to whatever output is open, or none).
    const auto nextTick = [&editor] {
        const int tick = editor.PasteTick;
        ASSERT_TRUE(processEventsUntil([&editor, tick] { return editor.PasteTick > tick; }));
        ASSERT_TRUE(editor.Timer3->isActive());
    };
    const struct {
        const char* how;
        std::function<void()> control;
        QStringList cuts; // what the check names the output as, for each cut
    } rows[] = {
        {"Stop, then Start, as the random user works them",
         [this] {
             std::mt19937_64 random(1);
             for (testsupport::SynthesizerAction& control : portControls(*agreement))
                 if (control.name == QLatin1String("MIDI setup: Stop, then Start on the Wavestation"))
                     control.send(random);
         },
         {}},
        {"the output closed at once",
         [&] {
             velmora::CloseMidiOut();
             nextTick();
             velmora::OpenMidiOut();
         },
         {QStringLiteral("closed before the procedure's last message")}},
        {"the output opened on the sound module at once",
         [&] {
             outputOn(soundModule());
             nextTick();
             outputOn(QStringLiteral("Wavestation"));
         },
         {QStringLiteral("opened on Sound Module before the procedure's last message"),
          QStringLiteral("opened on Wavestation before the procedure's last message")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        const std::size_t cuts = agreement->procedureCuts().differences().size();
        ASSERT_TRUE(testsupport::clickListRow(editor.sq, 0));
        ASSERT_TRUE(testsupport::chooseMenuPath(editor.menuBar(), {"Edit", "Copy Step"}));
        ASSERT_TRUE(testsupport::clickListRow(editor.sq, 1));
        ASSERT_TRUE(testsupport::chooseMenuPath(editor.menuBar(), {"Edit", "Paste Step"}));
        ASSERT_NO_FATAL_FAILURE(nextTick());
        ASSERT_NO_FATAL_FAILURE(row.control());
        ASSERT_TRUE(processEventsUntil([&] { return !editor.Timer3->isActive() && !velmoraTransferRunning(*device, *synth); }));
        QStringList found;
        for (std::size_t k = cuts; k < agreement->procedureCuts().differences().size(); ++k)
            found.append(agreement->procedureCuts().differences()[k].program);
        EXPECT_EQ(found, row.cuts);
    }
}

// The random user's "Stop, then Start on the Wavestation" while the output still sends: Stop waits
// for what the output holds, with Start disabled meanwhile, and the user presses Start once Stop has
// acted, as one who watched the wait go. It once pressed Start at once, on the disabled button, and
// left the ports stopped for the rest of the round, where every edit went nowhere; choosing another
// device did the same.
TEST_F(RandomUserInVelmora, StopThenStartPressesStartOnceTheStopHasActed) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    device->setWirePaced(true);
    // A long message of another maker's keeps the output busy for a third of a second.
    velmora::ports().moutc.sendSysex(QByteArray("\xF0\x7D") + QByteArray(1000, '\0') + QByteArray("\xF7"));
    ASSERT_TRUE(velmora::ports().moutc.holdsMessages());
    std::mt19937_64 random(1);
    bool worked = false;
    for (testsupport::SynthesizerAction& control : portControls(*agreement))
        if (control.name == QLatin1String("MIDI setup: Stop, then Start on the Wavestation")) {
            control.send(random);
            worked = true;
        }
    ASSERT_TRUE(worked);
    EXPECT_FALSE(forms::aPortControlWaits());
    EXPECT_FALSE(velmora::forms().md->okwc->isEnabled());
    EXPECT_TRUE(theProgramsOutputReaches(*synth));
    EXPECT_TRUE(velmora::forms().md->cex2->isEnabled());
    device->setWirePaced(false);
}

// The random user's chain of a channel change, a part edited there and the Wavestation's channel
// again: the patch it then chooses for that part from a patch list reaches the Wavestation behind
// that part's select, which the program sends again, as the select it sent on the other channel
// never reached the Wavestation. The check compares the patch's part edits and agrees, and the
// program is on the Wavestation's channel again. (A program that took the select sent on another
// channel for the Wavestation's sends the patch with no select: it lands on the part selected
// before, and the check names it.)
TEST_F(RandomUserInVelmora, APartEditedOnAnotherChannelIsSelectedAgainOnTheWavestationsChannel) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    using Edit = velmoratest::EditSelectCheck::EditKind;
    const int partEditsBefore = agreement->selects().compared(Edit::Part);
    std::mt19937_64 random(1);
    QString done;
    for (testsupport::SynthesizerAction& control : awayFromTheWavestation(*agreement, *synth))
        if (control.name.startsWith(QLatin1String("Midi, Global Channel: another channel, an edit"))) done = control.send(random);
    ASSERT_TRUE(done.endsWith(QLatin1String("an entry of patch list 1"))) << qPrintable(done);
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); }));
    agreement->follow();
    EXPECT_EQ(velmora::state().GlobalChannel, synth->globalChannel);
    EXPECT_GT(agreement->selects().compared(Edit::Part), partEditsBefore);
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
}

// The check's own test of a patch dump saved to a file: the program shows the patch's place and name
// and saves it, but does not list it. On the SR the user clicks the patch cell of a part that plays a
// ROM or card patch, whose list entry the name cache leaves blank (the click asks for no dump), and
// saves the patch from the "File" menu: the dump's name is left out, not compared with the blank
// entry. The "Patch Edit Mode" button then asks for the part's patch as an ordinary dump, which the
// list names and the check compares.
TEST_F(RandomUserInVelmora, APatchDumpSavedToAFileIsNotComparedWithItsListEntry) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    velmora::f1& main = *velmora::forms().f1.get();
    testsupport::ScopedFileDialogResponder files; // cancels every dialog
    // A patch taken before enables "Save Patch to HD".
    synth->sendItemFromThePanel(WsItemKind::Patch, 0, 3);
    ASSERT_TRUE(processEventsUntil([&] { return main.spat->text().trimmed() == QLatin1String("Patch 03"); }));
    const velmora::VelmoraState& s = velmora::state();
    int part = 0;
    while (part < 8 && s.PartPatchIndex[std::size_t(part)] / PatchesPerList + 1 < 11)
        ++part;
    ASSERT_LT(part, 8);
    const int list = s.PartPatchIndex[std::size_t(part)] / PatchesPerList + 1;
    const int number = s.PartPatchIndex[std::size_t(part)] % PatchesPerList;
    const QString held = QStringLiteral("Patch %1").arg(number, 2, 10, QChar(u'0'));
    ASSERT_EQ(listedName(s.combopatch[list], number), QString());
    const auto entryCompared = [&] {
        for (const testsupport::HeldValue& value : agreement->compare())
            if (value.window == QStringLiteral("f1 patch list %1").arg(list) &&
                value.what == QStringLiteral("item ") + velmora::itemNumberText(number))
                return true;
        return false;
    };
    const QString rule = QStringLiteral("patch dumps the program asked for");
    const struct {
        const char* how;
        bool saved;
    } cases[] = {{"saved to a file", true}, {"asked for by the patch edit mode", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int before = agreement->leftOutBy(rule);
        if (c.saved) {
            QTest::mouseClick(main.partpatch[part], Qt::LeftButton);
            ASSERT_TRUE(testsupport::chooseMenuPath(main.menuBar(), {"File", "Save Patch to HD"}));
            ASSERT_TRUE(processEventsUntil([&] { return !files.requests.empty(); }));
            EXPECT_EQ(files.requests.back().title.trimmed(), QStringLiteral("Save Single Patch - ") + held);
        } else {
            QTest::mouseClick(main.SSCommand3, Qt::LeftButton);
        }
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        EXPECT_EQ(listedName(s.combopatch[list], number), c.saved ? QString() : held);
        EXPECT_EQ(agreement->leftOutBy(rule) - before, c.saved ? 1 : 0);
        EXPECT_EQ(entryCompared(), !c.saved);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// The check's own test of its end: what of Velmora still runs keeps the round's end waiting, by the
// program's own query. A request waiting runs, and one that lapsed runs on (it still takes its
// answer when it comes) unless the Wavestation left it unanswered; a write, or the multiset bank's
// request, which never lapses, runs unless it went where the Wavestation does not hear it; the
// dump-wait window runs. And every answer the records
// say a request took is an answer to what it asked.
TEST(VelmoraRandomUserCheck, TheRoundsEndWaitsForWhatVelmoraSaysStillRuns) {
    const auto request = [](const QByteArray& asked, bool lapsed = false) {
        velmora::PendingRequest waiting;
        waiting.asked = asked;
        waiting.answer = velmora::answerToRequest(asked);
        waiting.lapsed = lapsed;
        waiting.lapse = velmora::RequestLapse::GivesWay;
        if (waiting.answer->function == velmora::StatusReply::WriteCompleted) {
            waiting.written = velmora::WrittenSlot{};
            waiting.lapse = velmora::RequestLapse::Ends;
        }
        // The multiset bank's keeps its wait however long.
        if (asked == testsupport::bytes({0x06})) waiting.lapse = velmora::RequestLapse::Never;
        return waiting;
    };
    const QByteArray dump = testsupport::bytes({0x19, 0x00, 0x05}), unanswered = testsupport::bytes({0x19, 0x00, 0x06});
    const QByteArray write = testsupport::bytes({0x1A, 0x00, 0x05}), multisets = testsupport::bytes({0x06});
    const auto leftUnanswered = [&](const velmora::PendingRequest& request) { return request.asked == unanswered; };
    const struct {
        const char* what;
        std::vector<velmora::PendingRequest> waiting;
        bool dumpWaitWindowUp;
        bool writesHeard;
        QStringList runs;
    } cases[] = {
        {"nothing", {}, false, true, {}},
        {"a dump request", {request(dump)}, false, true, {"dump 190005"}},
        {"a lapsed dump request answered", {request(dump, true)}, false, true, {"dump 190005 (lapsed)"}},
        {"a lapsed dump request left unanswered", {request(unanswered, true)}, false, true, {}},
        {"a dump request left unanswered, not lapsed", {request(unanswered)}, false, true, {"dump 190006"}},
        {"a write heard", {request(write)}, false, true, {"write 1a0005"}},
        {"a write not heard", {request(write)}, false, false, {}},
        {"a dump request where the write is not heard", {request(dump)}, false, false, {"dump 190005"}},
        {"the multiset bank's request heard", {request(multisets)}, false, true, {"dump 06"}},
        {"the multiset bank's request not heard", {request(multisets)}, false, false, {}},
        {"the dump-wait window", {}, true, true, {"the dump-wait window"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::RunningRequests running;
        running.waiting = c.waiting;
        running.dumpWaitWindowUp = c.dumpWaitWindowUp;
        EXPECT_EQ(stillRunning(running, c.writesHeard, leftUnanswered), c.runs);
    }
    velmora::RunningRequests running;
    running.ended.push_back({request(write), velmora::RequestEnd::Answered, wstest::statusReply(0x21, 0)});
    running.ended.push_back({request(dump), velmora::RequestEnd::GaveWay, {}});
    EXPECT_EQ(answeredByAnother(running.ended), QStringList());
    const QByteArray tuning = wstest::microTuneDump({{0, 0, 10}}, 0);
    running.ended.push_back({request(dump), velmora::RequestEnd::Answered, tuning});
    EXPECT_EQ(answeredByAnother(running.ended),
              QStringList{QStringLiteral("dump 190005 answered by ") + QString::fromLatin1(tuning.toHex(' '))});
}

// The check's own test of its look at each request as it ends: at every look it reads the records
// that ended since the last, so that a request answered by another's answer is named however many
// end after it. A look after a dump request answered by a micro-tune dump names it; after 70 more
// requests ended well (more than the record keeps) it is named no more, and the look says requests
// ended unseen; a new run's record (its ids begin again) is read from its start.
TEST(VelmoraRandomUserCheck, EachRequestIsLookedAtAsItEnds) {
    const auto ended = [](int id, const QByteArray& asked, const QByteArray& answer) {
        velmora::EndedRequest record;
        record.request.id = id;
        record.request.asked = asked;
        record.answer = answer;
        return record;
    };
    const QByteArray dump = testsupport::bytes({0x19, 0x00, 0x05});
    const QByteArray rightAnswer = wstest::WsDumpBuilder::performance(0, 5).message();
    const QByteArray wrongAnswer = wstest::microTuneDump({{0, 0, 10}}, 0);
    std::deque<velmora::EndedRequest> record = {ended(1, dump, rightAnswer), ended(2, dump, wrongAnswer)};
    EndedRequestsFollowed followed;
    EndedRequestsFollowed::Since since = followed.since(record);
    EXPECT_EQ(since.records.size(), 2u);
    EXPECT_FALSE(since.someUnseen);
    EXPECT_EQ(answeredByAnother(since.records),
              QStringList{QStringLiteral("dump 190005 answered by ") + QString::fromLatin1(wrongAnswer.toHex(' '))});
    record.push_back(ended(3, dump, rightAnswer));
    since = followed.since(record);
    ASSERT_EQ(since.records.size(), 1u);
    EXPECT_EQ(since.records.front().request.id, 3);
    EXPECT_FALSE(since.someUnseen);
    for (int id = 4; id < 74; ++id) {
        record.push_back(ended(id, dump, rightAnswer));
        if (record.size() > velmora::PendingRequests::EndedRequestsKept) record.pop_front();
    }
    since = followed.since(record);
    EXPECT_EQ(since.records.size(), velmora::PendingRequests::EndedRequestsKept);
    EXPECT_TRUE(since.someUnseen);
    EXPECT_EQ(answeredByAnother(since.records), QStringList());
    since = followed.since({ended(1, dump, rightAnswer)});
    EXPECT_EQ(since.records.size(), 1u);
    EXPECT_FALSE(since.someUnseen);
}

// The check's own reading of an answer, apart from the program's: a message answers a request when
// it is the dump of what the request named (its kind, bank and number), the multisets in either
// model's function, or a write's status, completed or error.
TEST(VelmoraRandomUserCheck, TheCheckReadsEachAnswerByItsOwnBytes) {
    using wstest::WsDumpBuilder;
    const QByteArray performanceRequest = testsupport::bytes({0x19, 0x00, 0x05});
    const QByteArray writeRequest = testsupport::bytes({0x1A, 0x00, 0x05});
    const struct {
        const char* what;
        QByteArray asked;
        QByteArray message;
        bool answers;
    } cases[] = {
        {"the performance asked for", performanceRequest, WsDumpBuilder::performance(0, 5, 0).message(), true},
        {"another number", performanceRequest, WsDumpBuilder::performance(0, 6, 0).message(), false},
        {"another bank", performanceRequest, WsDumpBuilder::performance(1, 5, 0).message(), false},
        {"a patch of the place asked for", performanceRequest, WsDumpBuilder::patch(0, 5, 0).message(), false},
        {"the patch asked for", testsupport::bytes({0x10, 0x02, 0x07}), WsDumpBuilder::patch(2, 7, 0).message(), true},
        {"the bank asked for", testsupport::bytes({0x1D, 0x01}), wstest::performanceBankDump(1, {}, 0), true},
        {"another bank's dump", testsupport::bytes({0x1D, 0x01}), wstest::performanceBankDump(0, {}, 0), false},
        {"a write completed", writeRequest, wstest::statusReply(0x21, 0), true},
        {"a write error", writeRequest, wstest::statusReply(0x22, 0), true},
        {"a write answered by a dump", writeRequest, WsDumpBuilder::performance(0, 5, 0).message(), false},
        {"the system setup", testsupport::bytes({0x0E, 0x00}), wstest::systemSetupDump({}), true},
        {"the micro-tune scales", testsupport::bytes({0x08}), wstest::microTuneDump({{0, 0, 10}}, 0), true},
        {"the scales asked, the setup sent", testsupport::bytes({0x08}), wstest::systemSetupDump({}), false},
        {"the A/D's multisets", testsupport::bytes({0x06}), wstest::MultisetBankBuilder::adOrEx().message(), true},
        {"the SR's multisets", testsupport::bytes({0x06}), wstest::MultisetBankBuilder::sr().message(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wstest::SimulatedWavestation::answers(c.asked, c.message), c.answers);
    }
}

// The rule for a write whose confirmation came after the program had ended it: left out only where
// the program's record shows it ended as its model lets a write end before its confirmation (the
// SR: a newer write, or a lapse at the program's end; the A/D and EX: a lapse alone). A write the
// program kept waiting and ended otherwise, or a lapse of another slot's write, leaves it compared.
TEST(VelmoraRandomUserCheck, AWriteEndedBeforeItsConfirmationIsLeftOutOnlyAsItsModelEndsOne) {
    using velmora::RequestEnd;
    using velmora::WsModel;
    const auto ended = [](int number, RequestEnd how) {
        velmora::PendingRequest write;
        write.asked = testsupport::bytes({0x1A, 0x00, number});
        velmora::WrittenSlot slot;
        slot.bankCode = 0;
        slot.number = number;
        write.written = slot;
        return velmora::EndedRequest{write, how, {}};
    };
    const wstest::SimulatedWavestation::Slot written{WsItemKind::Performance, 0, 5};
    const struct {
        const char* what;
        WsModel model;
        std::deque<velmora::EndedRequest> ended;
        bool leftOut;
    } cases[] = {
        {"SR: a newer write ended it", WsModel::SR, {ended(5, RequestEnd::NewerWrite)}, true},
        {"SR: it lapsed at the program's end", WsModel::SR, {ended(5, RequestEnd::Lapsed)}, true},
        {"EX: it lapsed", WsModel::EX, {ended(5, RequestEnd::Lapsed)}, true},
        {"A/D: it lapsed", WsModel::AD, {ended(5, RequestEnd::Lapsed)}, true},
        {"EX: a newer write ended it", WsModel::EX, {ended(5, RequestEnd::NewerWrite)}, false},
        {"A/D: it was taken as answered", WsModel::AD, {ended(5, RequestEnd::Answered)}, false},
        {"EX: another slot's write lapsed", WsModel::EX, {ended(6, RequestEnd::Lapsed)}, false},
        {"EX: no record of it", WsModel::EX, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writeEndedAsItsModelEndsIt(c.model, c.ended, written), c.leftOut);
    }
}

// The bank the simulated Wavestation sends carries the edits made in its sequences since it read
// them: each edit below made in sequence 0 of a bank whose sequences 0 and 1 hold two steps each
// (slots 1, 2 and 3, 4), then the bank packed and read again gives the sequences as edited, and
// sequence 1 as it was. A sequence that gains a step takes the first free slot; one that loses
// steps frees theirs.
TEST(VelmoraRandomUserCheck, TheWavestationSendsItsSequencesWithTheirEdits) {
    const auto parameter = [](int number, const char* value) {
        return QByteArray(1, char(0x41)) + char(number & 0x7F) + char(number >> 7) + QByteArray(value);
    };
    const QByteArray dump = wstest::WaveSequenceBankBuilder(0)
                                .chain(0, 1, {{0, 40, 0, 0, 24, 24, 99}, {0, 41, 0, 0, 24, 24, 99}})
                                .chain(1, 3, {{0, 50, 0, 0, 10, 10, 80}, {0, 51, 0, 0, 10, 10, 80}})
                                .message();
    const struct {
        const char* edit;
        QList<QByteArray> parameters; // after the bank (176) and the sequence (175) are selected
        int steps;
    } cases[] = {
        {"a level", {parameter(178, "+2"), parameter(184, "57")}, 2},
        {"an extended wave tuned down", {parameter(178, "+1"), parameter(180, "400"), parameter(182, "-3")}, 2},
        {"a fine tune, a crossfade and a duration", {parameter(178, "+2"), parameter(183, "-9"),
                                                    parameter(186, "300"), parameter(185, "0")}, 2},
        {"a step inserted", {parameter(178, "+1"), parameter(459, "+1"), parameter(184, "33")}, 3},
        {"a step deleted", {parameter(178, "+2"), parameter(460, "+1")}, 1},
        {"a reset", {parameter(475, "+1")}, 1},
        {"the loop values", {parameter(187, "2"), parameter(188, "2"), parameter(189, "5"), parameter(190, "2"),
                             parameter(338, "+1"), parameter(191, "3"), parameter(192, "-20")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        wstest::SimulatedWaveSequences sequences([&](int) { return dump; });
        sequences.receive(parameter(176, "0"));
        sequences.receive(parameter(175, "0"));
        EXPECT_FALSE(wstest::SimulatedWaveSequences::isEdit(parameter(176, "0")));
        EXPECT_FALSE(wstest::SimulatedWaveSequences::isEdit(parameter(175, "0")));
        for (const QByteArray& operands : c.parameters)
            sequences.receive(operands);
        ASSERT_EQ(sequences.faults(), QStringList());
        ASSERT_EQ(sequences.edited()->steps.size(), c.steps);
        // What it counts unheard on another channel: every value and command, no select.
        for (const QByteArray& operands : c.parameters)
            EXPECT_EQ(wstest::SimulatedWaveSequences::isEdit(operands), operands != parameter(178, "+1") &&
                                                                            operands != parameter(178, "+2"));
        const QByteArray packed = sequences.packed(0, dump);
        int sum = 0;
        for (qsizetype i = 6; i < packed.size() - 2; ++i)
            sum += quint8(packed[i]);
        EXPECT_EQ(quint8(packed[packed.size() - 2]), sum % 128);
        const auto read = wstest::sequencesOfBankDump(packed);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ((*read)[0], *sequences.edited());
        EXPECT_EQ((*read)[1], wstest::sequencesOfBankDump(dump)->at(1));
    }
}

// The simulated Wavestation plays the part parameters it takes as the synthesizer stores them: each
// case below, sent to a performance whose every value is 0 after part 3 was selected (56 = "+3"),
// leaves the part as the case says, read by the simulation and by the program's decoder from the
// same bytes (on the SR, whose bank codes the patches are named by), with the nibbles the case
// gives at their message positions of a single dump. The program's part changes reach what it was
// told of the buffer too, but for the organiser's choice of a patch copy's source (its bank and
// number with a sign).
TEST(VelmoraRandomUserCheck, TheWavestationPlaysThePartParametersItTakes) {
    using Apart = wstest::SimulatedPerformanceBuffer::Apart;
    using Parameters = std::vector<std::pair<int, QByteArray>>;
    const struct {
        const char* what;
        Parameters parameters;
        int part; // 1 .. 8
        std::function<void(wstest::SimulatedPart&)> expected;
        std::vector<std::pair<int, int>> nibbles; // message position, nibble
        std::optional<Apart> apart;
    } cases[] = {
        {"transpose and detune down", {{67, "-12"}, {68, "-49"}}, 3,
         [](auto& p) { p.transpose = -12, p.detune = -49; }, {{172, 4}, {173, 0xF}, {174, 0xF}, {175, 0xC}}, {}},
        {"a volume, then muted", {{61, "80"}, {61, "+0"}}, 3, [](auto& p) { p.volume = 0; }, {}, {}},
        {"a volume and an FX mix", {{61, "80"}, {62, "30"}}, 3, [](auto& p) { p.volume = 80, p.fxMix = 30; },
         {{158, 0}, {159, 5}, {160, 0xE}, {161, 1}}, {}},
        {"unison legato, high key", {{60, "+3"}, {71, "+1"}}, 3, [](auto& p) { p.voiceMode = 5; }, {{162, 13}}, {}},
        {"polyphonic after unison", {{60, "+2"}, {71, "+2"}, {60, "+1"}}, 3, [](auto& p) { p.voiceMode = 0; }, {}, {}},
        {"play mode, scale and key", {{75, "3"}, {72, "5"}, {73, "1"}}, 3,
         [](auto& p) { p.playMode = 2, p.scale = 5, p.scaleKey = 0; }, {{163, 3}}, {}},
        {"the pedal off and a delay", {{69, "+1"}, {70, "300"}}, 3, [](auto& p) { p.sustain = 1, p.delay = 300; },
         {{184, 1}, {186, 1}, {187, 0}, {188, 0xC}, {189, 2}}, {}},
        {"a bottom key above the top key takes it along, and back", {{63, "48"}, {64, "36"}}, 3,
         [](auto& p) { p.keyLow = 36, p.keyHigh = 36; }, {}, {}},
        {"velocities", {{65, "10"}, {66, "100"}}, 3, [](auto& p) { p.velocityLow = 10, p.velocityHigh = 100; }, {}, {}},
        {"a RAM 3 patch keeps the play mode", {{75, "3"}, {57, "4"}, {58, "12"}}, 3,
         [](auto& p) { p.playMode = 2, p.patchBankCode = 4, p.patchNumber = 12; }, {{154, 2}, {163, 7}}, {}},
        {"a ROM patch", {{57, "2"}, {58, "10"}}, 3, [](auto& p) { p.patchBankCode = 2, p.patchNumber = 10; }, {}, {}},
        {"the patch taken away", {{57, QByteArray(1, '\0')}, {58, "-1"}}, 3,
         [](auto& p) { p.patchBankCode = -1, p.patchNumber = -1; }, {}, {}},
        {"another part, selected without a sign", {{56, "2"}, {61, "55"}}, 2, [](auto& p) { p.volume = 55; }, {}, {}},
        {"the organiser's source patch", {{58, "+7"}, {57, "+1"}}, 3,
         [](auto& p) { p.patchBankCode = 1, p.patchNumber = 7; }, {}, Apart::PatchChosenAsACopysSource},
    };
    const QByteArray zeros(wstest::SimulatedPerformanceBuffer::Length, '\0');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wstest::SimulatedPerformanceBuffer buffer;
        buffer.replace(zeros, Apart::SelectedByPlace);
        buffer.takenByTheProgram(zeros);
        buffer.takeParameter(56, "+3");
        for (const auto& [parameter, value] : c.parameters)
            EXPECT_TRUE(buffer.takeParameter(parameter, value));
        wstest::SimulatedPart expected;
        c.expected(expected);
        const auto parts = buffer.parts();
        EXPECT_EQ(wavestationsPart(parts[std::size_t(c.part - 1)]), wavestationsPart(expected));
        QByteArray dump = wstest::WsDumpBuilder::performance().message();
        dump.replace(7, buffer.data()->size(), *buffer.data());
        const auto decoded = velmora::decodePerformanceDump(dump);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(tablesPart(decoded->Parts, 0, false, c.part - 1), wavestationsPart(expected));
        for (const auto& [position, nibble] : c.nibbles)
            EXPECT_EQ(quint8(dump[position - 1]), nibble) << "at position " << position;
        EXPECT_EQ(buffer.apartFromTheProgram(), c.apart);
    }
    wstest::SimulatedPerformanceBuffer buffer;
    EXPECT_FALSE(buffer.takeParameter(3, "Name"));
    EXPECT_EQ(buffer.apartFromTheProgram(), Apart::NothingTaken);
}

// A write the Wavestation never got (it answered nothing) waits for its confirmation until the
// program ends; choosing the model ends it. The run opened after writes "Kept" to RAM 1 06 and the
// Wavestation confirms that write: it names 06, not the ended run's 05.
TEST_F(RandomUserInVelmora, AWriteOfAnEndedRunTakesNoConfirmationOfTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const auto write = [](const char* name, int number) {
        testsupport::runLater([=] {
            velmora::writec& dialog = *velmora::forms().writec.get();
            QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.sper, QString::fromLatin1(name));
            dialog.Combo1->setCurrentIndex(number);
            testsupport::processPendingEvents();
            QTest::mouseClick(dialog.oks, Qt::LeftButton);
        });
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Performance to WS"}));
    };
    synth->answering = false;
    ASSERT_NO_FATAL_FAILURE(write("Lost", 5));
    ASSERT_TRUE(processEventsUntil([&] { return device->cableFromProgramIdle() && !synth->received().isEmpty() &&
                                                synth->received().last() == testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x05, 0x00, 0xF7}); }));
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Wavestation", "Wavestation EX/Kbd"}));
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().f1.isLoaded());
    velmoratest::openWindow("f1");
    ASSERT_TRUE(shown("f1"));
    synth->answering = true;
    ASSERT_NO_FATAL_FAILURE(write("Kept", 6));
    EXPECT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 6), QStringLiteral("Kept"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 6), QStringLiteral("Kept"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 5), synth->itemName(WsItemKind::Performance, 0, 5));
}

// A dump carries the names its bank held when it was sent. On the EX at the cable's pace, the
// Wavestation sends RAM 1's performance bank from its panel (some 6 s on the cable, behind its wave
// sequence bank); meanwhile the
// user writes the current performance to RAM 1 00 as "Stored", ends the program (File / Quit) and
// starts it again before the bank and the write's confirmation behind it reach it. The new run
// takes the bank, which names 00 "Perf 00", and the confirmation of a write it never sent tells it
// nothing, while the Wavestation holds "Stored": the program cannot know, and the check leaves 00
// out, comparing the bank's other names.
TEST_F(RandomUserInVelmora, ADumpSentBeforeAWriteLeavesTheWrittenSlotUnknown) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    device->setWirePaced(true);
    // Behind another bank: the program's input drops a message it got part of when the program ended.
    synth->sendBankFromThePanel(WsItemKind::WaveSequence, 0);
    synth->sendBankFromThePanel(WsItemKind::Performance, 0);
    ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Stored"), 0));
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x00, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil(
        [&] { return device->cableFromProgramIdle() && synth->received().contains(writeRequest); }));
    ASSERT_FALSE(device->cableToProgramIdle());
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Quit"}));
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().f1.isLoaded());
    velmoratest::openWindow("f1");
    ASSERT_TRUE(shown("f1"));
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 0), QStringLiteral("Stored"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 0), QStringLiteral("Perf 00"));
    ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(0));
}

// A dump that reaches the program ahead of a write's confirmation tells it nothing of the written
// slot: the confirmation behind it renames the slot as the program wrote it. On the EX at the
// cable's pace, a performance chosen on the Wavestation's panel by a program change (which the
// program follows not), then RAM 1's performance bank sent from the panel; meanwhile the user
// writes the current performance to RAM 1 05 as "Typed". The name the program sends becomes the
// edit buffer's name whatever the panel chose, so the Wavestation stores "Typed"; the bank (with
// "Perf 05") reaches the program after that, and the confirmation behind it makes the program list
// "Typed": the check compares 05 with every other slot, and they agree.
TEST_F(RandomUserInVelmora, ADumpAheadOfAWritesConfirmationLeavesTheWrittenSlotUnknown) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    ASSERT_NO_FATAL_FAILURE(writeTypedBehindThePanel([this] {
        synth->sendProgramChangeFromThePanel(5);
        synth->sendBankFromThePanel(WsItemKind::Performance, 0);
    }));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 5), QStringLiteral("Typed"));
    int compared = 0;
    for (const testsupport::HeldValue& value : agreement->compare())
        compared += value.window == QLatin1String("f1 performance list 1");
    EXPECT_EQ(compared, 50);
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
}

// A status the Wavestation's panel sent answers no write of its own, but the program takes it for
// the write it waits for. On the EX at the cable's pace, the Wavestation sends RAM 1's performance
// bank from its panel and then "write error" (its panel refused a write); behind them the user
// writes the current performance to RAM 1 05 as "Typed", which the Wavestation stores and confirms.
// The program takes the error for its write and the confirmation for nothing: it lists "Perf 05",
// the Wavestation holds "Typed", and the check leaves 05 out, comparing the bank's other names.
TEST_F(RandomUserInVelmora, AStatusFromThePanelTakenForAWriteLeavesTheWrittenSlotUnknown) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    ASSERT_NO_FATAL_FAILURE(writeTypedBehindThePanel([this] {
        synth->sendBankFromThePanel(WsItemKind::Performance, 0);
        synth->sendStatusFromThePanel(0x22);
    }));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 5), QStringLiteral("Perf 05"));
    ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(5));
}

// A write the program sends while its input from the Wavestation is off waits for a confirmation
// that cannot reach it, as one sent to another output does: the check does not wait for it. On the
// EX, in a new run (its Midi Setup offers Start while the ports are open), the user turns the
// Wavestation's input off and presses Start, then writes "Unheard" to RAM 1 05: the Wavestation
// stores it and its confirmation reaches no input. The program waits on and lists "Perf 05".
TEST_F(RandomUserInVelmora, AWriteSentWhileTheInputIsOffKeepsNoRoundWaiting) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Quit"}));
    testsupport::processPendingEvents();
    velmoratest::openWindow("f1");
    ASSERT_TRUE(shown("f1"));
    testsupport::runLater([] {
        velmora::md& setup = *velmora::forms().md.get();
        QTest::mouseClick(setup.che[1], Qt::LeftButton);
        QTest::mouseClick(setup.okwc, Qt::LeftButton);
        QTest::mouseClick(setup.welcl, Qt::LeftButton);
    });
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Midi Setup"}));
    testsupport::processPendingEvents();
    ASSERT_EQ(velmora::ports().miins.state(), 0);
    ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Unheard"), 5));
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x05, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil([&] {
        return device->everythingDelivered() && device->cableFromProgramIdle() &&
               synth->received().contains(writeRequest);
    }));
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 5), QStringLiteral("Unheard"));
    EXPECT_TRUE(programWaitsForAWrite());
    EXPECT_FALSE(velmoraTransferRunning(*device, *synth));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 5), QStringLiteral("Perf 05"));
}

// A confirmation answers its own write wherever it went, and it tells the program the name the
// write stored only when the program takes it for that write. On the EX at the cable's pace, the
// Wavestation sends a wave sequence bank from its panel (some 6 s on the cable); meanwhile the user
// writes "Lost" to a slot of RAM 1, and its confirmation comes behind the bank. Then
// - the program ends (File / Quit): its end keeps the Wavestation's input open for the write's
//   confirmation, which names the slot "Lost" as the Wavestation holds it;
// - or the user has turned the Wavestation's input off before the write (Midi Setup, Start), the
//   confirmation arrives, and the user turns the input on again (Stop, which ends what the program
//   waited for, and Start);
// - or the program ends, runs again and writes before the confirmation arrives: the new run takes
//   it for its own write.
// The user writes "Kept" to the next slot, which the Wavestation confirms. Where the confirmation of
// "Lost" reached no one, the first slot keeps its old name in the list and the name cache (the next
// run reads them); the second is named "Kept", which the check compares unless the program took
// another write's confirmation for it.
TEST_F(RandomUserInVelmora, AConfirmationAnswersItsOwnWriteWhereverItWent) {
    enum Loss { ProgramEnded, InputOff, NextRunTookIt };
    const struct {
        const char* lostBy;
        Loss loss;
        int lostAt; // "Kept" goes to the next slot
        const char* listedLost;
        bool lostKnown;
        bool keptKnown;
        // The writes left out as their confirmation reached no input or no write waiting (which of
        // the two depends on whether it arrived before the next run opened its input).
        int leftOut;
    } cases[] = {
        {"the program's end", ProgramEnded, 5, "Lost", true, true, 0},
        {"the input turned off", InputOff, 7, "Perf 07", false, true, 1},
        {"the next run's write", NextRunTookIt, 9, "Perf 09", false, false, 2}, // "Lost" and "Kept"
    };
    using WriteLeftOut = wstest::SimulatedWavestation::WriteLeftOut;
    // Midi Setup: the Wavestation's input switched (after Stop, while the ports are started), then Start.
    const auto switchTheInput = [] {
        testsupport::runLater([] {
            velmora::md& setup = *velmora::forms().md.get();
            // Stop and Start act once the output has sent what it holds.
            if (!setup.okwc->isEnabled()) {
                QTest::mouseClick(setup.cex2, Qt::LeftButton);
                EXPECT_TRUE(testsupport::portControlWaitOver());
            }
            QTest::mouseClick(setup.che[1], Qt::LeftButton);
            QTest::mouseClick(setup.okwc, Qt::LeftButton);
            EXPECT_TRUE(testsupport::portControlWaitOver());
            QTest::mouseClick(setup.welcl, Qt::LeftButton);
        });
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Midi Setup"}));
        testsupport::processPendingEvents();
    };
    const auto quit = [] {
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Quit"}));
        testsupport::processPendingEvents();
        ASSERT_FALSE(velmora::forms().f1.isLoaded());
    };
    const auto runAgain = [] {
        velmoratest::openWindow("f1");
        ASSERT_TRUE(shown("f1"));
    };
    const auto writeRequest = [](int number) {
        return testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, number, 0x00, 0xF7});
    };
    // What is on the cables arrives, and the program handles it.
    const auto carryEverything = [this] {
        device->carryEverythingNow();
        return processEventsUntil([&] { return nothingOnItsWay(*device); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lostBy);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(startAs(2));
        const auto leftOut = [&] {
            return synth->writesLeftOut(WriteLeftOut::ConfirmationReachedNoInput) +
                   synth->writesLeftOut(WriteLeftOut::ConfirmationReachedNoWaitingWrite);
        };
        const int leftOutBefore = leftOut();
        if (c.loss == InputOff) {
            // A new run's Midi Setup offers Start while the ports are open.
            ASSERT_NO_FATAL_FAILURE(quit());
            ASSERT_NO_FATAL_FAILURE(runAgain());
            ASSERT_NO_FATAL_FAILURE(switchTheInput());
            ASSERT_EQ(velmora::ports().miins.state(), 0);
        }
        device->setWirePaced(true);
        synth->sendBankFromThePanel(WsItemKind::WaveSequence, 0);
        ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Lost"), c.lostAt));
        ASSERT_TRUE(processEventsUntil([&] {
            return device->cableFromProgramIdle() && synth->received().contains(writeRequest(c.lostAt));
        }));
        ASSERT_FALSE(device->cableToProgramIdle());
        if (c.loss != InputOff) {
            ASSERT_NO_FATAL_FAILURE(quit());
            // The end waits for the write's confirmation, the Wavestation's input open.
            ASSERT_TRUE(velmora::portsSetUp());
            ASSERT_NE(velmora::ports().miins.state(), 0);
            ASSERT_EQ(velmora::ports().moutc.state(), 0);
        }
        if (c.loss == NextRunTookIt) {
            ASSERT_NO_FATAL_FAILURE(runAgain());
            ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Kept"), c.lostAt + 1));
            ASSERT_TRUE(processEventsUntil([&] {
                return device->cableFromProgramIdle() &&
                       synth->received().contains(writeRequest(c.lostAt + 1));
            }));
            ASSERT_FALSE(device->cableToProgramIdle());
            ASSERT_TRUE(carryEverything());
        } else {
            ASSERT_TRUE(carryEverything());
            if (c.loss == ProgramEnded) ASSERT_NO_FATAL_FAILURE(runAgain());
            if (c.loss == InputOff) ASSERT_NO_FATAL_FAILURE(switchTheInput());
            ASSERT_NE(velmora::ports().miins.state(), 0);
            ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Kept"), c.lostAt + 1));
            ASSERT_TRUE(
                processEventsUntil([&] { return synth->received().contains(writeRequest(c.lostAt + 1)); }));
            ASSERT_TRUE(carryEverything());
        }
        device->setWirePaced(false);
        ASSERT_NO_FATAL_FAILURE(quit());
        ASSERT_NO_FATAL_FAILURE(runAgain());
        EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, c.lostAt), QStringLiteral("Lost"));
        EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, c.lostAt + 1), QStringLiteral("Kept"));
        EXPECT_EQ(listedName(velmora::state().comboperf[1], c.lostAt), QString::fromLatin1(c.listedLost));
        EXPECT_EQ(listedName(velmora::state().comboperf[1], c.lostAt + 1), QStringLiteral("Kept"));
        EXPECT_EQ(synth->nameKnownToTheProgram(WsItemKind::Performance, 0, c.lostAt), c.lostKnown);
        EXPECT_EQ(synth->nameKnownToTheProgram(WsItemKind::Performance, 0, c.lostAt + 1), c.keptKnown);
        EXPECT_EQ(leftOut() - leftOutBefore, c.leftOut);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// A performance the Wavestation's panel sends while the program's end waits for a write's
// confirmation reaches the open input and is dropped there untaken. The next run's choice of another
// card performance selects the card bank first: the Wavestation's edit buffer then holds the dropped
// performance's place, but the program never took its name, so the check must not count it known.
TEST_F(RandomUserInVelmora, APerformanceDroppedAtTheEndIsNotTakenByALaterSelection) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x07, 0x00, 0xF7});
    device->setWirePaced(true);
    ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Kept"), 7));
    ASSERT_TRUE(processEventsUntil(
        [&] { return device->cableFromProgramIdle() && synth->received().contains(writeRequest); }));
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Quit"}));
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().f1.isLoaded());
    // The end waits for the confirmation with the Wavestation's input open; the panel's card
    // performance 09 comes behind it.
    ASSERT_TRUE(velmora::portsSetUp());
    ASSERT_NE(velmora::ports().miins.state(), 0);
    synth->sendItemFromThePanel(WsItemKind::Performance, 3, 9);
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
    device->setWirePaced(false);
    velmoratest::openWindow("f1");
    ASSERT_TRUE(shown("f1"));
    velmora::f1& main = *velmora::forms().f1.get();
    ASSERT_TRUE(testsupport::clickListRow(main.comboperf[velmora::CardBankList], 5));
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 7), QStringLiteral("Kept"));
    EXPECT_EQ(listedName(velmora::state().comboperf[velmora::CardBankList], 9), QString());
    EXPECT_FALSE(synth->nameKnownToTheProgram(WsItemKind::Performance, 3, 9));
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
}

// On the SR a newer write ends an older one still waiting, and the older one's confirmation, coming
// after, is taken for the newer write. At the cable's pace, behind a wave sequence bank the
// Wavestation sends from its panel, the user writes the current performance to RAM 1 05 as "Older"
// and then to 06 as "Newer", clicking the SR's hint away each time. The Wavestation stores and
// confirms both; the program names 06 "Newer" on the first confirmation and keeps 05's old name,
// while the Wavestation holds "Older" there. The check leaves 05 out (and 06, whose own
// confirmation finds no write waiting) and agrees on the others.
TEST_F(RandomUserInVelmora, OnTheSrAnOlderWritesLateConfirmationLeavesItsSlotUnknown) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_EQ(velmora::state().SynthModel, 0);
    QTimer hintClickedAway;
    hintClickedAway.callOnTimeout([] {
        if (velmora::forms().srmess.isLoaded() && velmora::forms().srmess->isVisible())
            QTest::mouseClick(velmora::forms().srmess->savp, Qt::LeftButton);
    });
    hintClickedAway.start(1);
    const auto writeRequest = [](int number) {
        return testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, number, 0x00, 0xF7});
    };
    const int endedBefore = agreement->leftOutBy("writes whose confirmation came after");
    const int unwaitedBefore = agreement->leftOutBy("writes whose confirmation reached another run");
    device->setWirePaced(true);
    synth->sendBankFromThePanel(WsItemKind::WaveSequence, 0);
    for (const auto& [name, number] : {std::pair{"Older", 5}, std::pair{"Newer", 6}}) {
        const QByteArray request = writeRequest(number);
        ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QString::fromLatin1(name), number));
        ASSERT_TRUE(processEventsUntil([&] {
            return device->cableFromProgramIdle() && synth->received().contains(request) &&
                   !velmora::forms().srmess.isLoaded();
        }));
    }
    ASSERT_FALSE(device->cableToProgramIdle());
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    device->setWirePaced(false);
    hintClickedAway.stop();
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 5), QStringLiteral("Older"));
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 6), QStringLiteral("Newer"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 5), QStringLiteral("Perf 05"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 6), QStringLiteral("Newer"));
    EXPECT_EQ(agreement->leftOutBy("writes whose confirmation came after") - endedBefore, 1);
    EXPECT_EQ(agreement->leftOutBy("writes whose confirmation reached another run") - unwaitedBefore, 1);
    QStringList compared;
    for (const testsupport::HeldValue& value : agreement->compare())
        if (value.window == QLatin1String("f1 performance list 1")) compared.append(value.what);
    EXPECT_FALSE(compared.contains(QStringLiteral("item 05")));
    EXPECT_FALSE(compared.contains(QStringLiteral("item 06")));
    EXPECT_EQ(compared.size(), 48);
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
}

// An organiser copy stores what the Wavestation's edit buffer holds when its write request comes,
// some 300 ms after the copy chose its source. On the EX the user copies RAM 1 03 over RAM 1 07 in
// the organiser; in between the panel chooses RAM 1 12 and dumps it.
// - At once, the dump reaches the program before the write request goes out, and the program's
//   dump handler selects 12: the Wavestation stores "Perf 12", and the program names 07 so.
// - At the cable's pace, behind a wave sequence bank, the dump reaches the program only after the
//   write request went out: the Wavestation stores "Perf 12" while the program has no message to
//   tell it so and names 07 "Perf 03". The check leaves 07 out by the order rule and agrees on the
//   others.
TEST_F(RandomUserInVelmora, AnOrganiserCopyStoresWhatThePanelChoseBeforeItsWrite) {
    const struct {
        const char* pace;
        bool behindABank;
        const char* listed;
        int leftOut; // by the order rule
    } cases[] = {
        {"at once", false, "Perf 12", 0},
        {"the cable's, behind a bank", true, "Perf 03", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(startAs(2));
        const int leftOutBefore = agreement->leftOutBy("writes after the Wavestation's panel chose");
        velmoratest::openWindow("util");
        ASSERT_TRUE(processEventsUntil([] { return shown("util"); }));
        velmora::util& organiser = *velmora::forms().util.get();
        QTest::mouseClick(organiser.sor[0], Qt::LeftButton);
        QTest::mouseClick(organiser.des[0], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return organiser.srs->count() == 50 && organiser.dst->count() == 50; }));
        ASSERT_TRUE(testsupport::clickListRow(organiser.dst, 7));
        ASSERT_TRUE(testsupport::clickListRow(organiser.srs, 3));
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        // The number, then the bank: the selection of RAM 1 03.
        const QByteArray selection =
            testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x41, 0x00, 0x00, '+', '0', 0x00, 0xF7});
        const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x07, 0x00, 0xF7});
        synth->device().clearReceived();
        device->setWirePaced(c.behindABank);
        // The copy's 300 ms are the test's: on a slow machine they would run out before the panel's
        // messages are sent.
        const testsupport::HandTickedTimers held{organiser.Timer3};
        QTest::mouseClick(organiser.Re, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(selection); }));
        ASSERT_TRUE(organiser.Timer3->isActive());
        if (c.behindABank) synth->sendBankFromThePanel(WsItemKind::WaveSequence, 0);
        synth->sendItemFromThePanel(WsItemKind::Performance, 0, 12);
        // At once the dump is handled before the 300 ms are up; behind the bank it is still on the
        // cable then.
        if (!c.behindABank)
            ASSERT_TRUE(processEventsUntil([&] {
                return device->everythingDelivered() && velmora::ports().miins.queuedCount() == 0 &&
                       device->cableFromProgramIdle() &&
                       velmora::state().TransferState.pending().empty();
            }));
        organiser.Timer3Tick();
        ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(writeRequest); }));
        device->carryEverythingNow();
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        device->setWirePaced(false);
        EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 7), QStringLiteral("Perf 12"));
        EXPECT_EQ(listedName(velmora::state().comboperf[1], 7), QString::fromLatin1(c.listed));
        EXPECT_EQ(agreement->leftOutBy("writes after the Wavestation's panel chose") - leftOutBefore, c.leftOut);
        if (c.leftOut)
            ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(7));
        else
            EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
        ASSERT_TRUE(velmora::forms().util->close());
        testsupport::processPendingEvents();
    }
}

// A performance dump the Wavestation sent before a write stored another performance in its slot
// makes the program's current performance one the Wavestation no longer holds there. On the EX at
// the cable's pace the Wavestation's panel dumps RAM 1 05 behind a wave sequence bank; meanwhile the
// user copies RAM 1 02 over RAM 1 05 in the organiser. The dump then reaches the program, which
// makes 05 current with the parts the dump carried, while the Wavestation, selecting 05, plays the
// parts of 02 stored there: the check leaves the buffer out by its rule.
TEST_F(RandomUserInVelmora, ADumpCrossedByAWriteLeavesTheEditBufferOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("looks at the performance edit buffer after the program took a dump of a "
                                        "performance the Wavestation's memory no longer held");
    velmoratest::openWindow("util");
    ASSERT_TRUE(processEventsUntil([] { return shown("util"); }));
    velmora::util& organiser = *velmora::forms().util.get();
    QTest::mouseClick(organiser.sor[0], Qt::LeftButton);
    QTest::mouseClick(organiser.des[0], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return organiser.srs->count() == 50 && organiser.dst->count() == 50; }));
    ASSERT_TRUE(testsupport::clickListRow(organiser.dst, 5));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    const int before = agreement->leftOutBy(rule);
    device->setWirePaced(true);
    synth->sendBankFromThePanel(WsItemKind::WaveSequence, 0);
    synth->sendItemFromThePanel(WsItemKind::Performance, 0, 5);
    ASSERT_TRUE(testsupport::clickListRow(organiser.srs, 2));
    QTest::mouseClick(organiser.Re, Qt::LeftButton);
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x05, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(writeRequest); }));
    ASSERT_FALSE(device->cableToProgramIdle());
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    device->setWirePaced(false);
    EXPECT_EQ(velmora::state().pnk1, QStringLiteral("05"));
    int compared = 0;
    for (const testsupport::HeldValue& value : agreement->compare())
        compared += value.window == QLatin1String("the current performance");
    EXPECT_EQ(compared, 0);
    EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
    ASSERT_TRUE(organiser.close());
    testsupport::processPendingEvents();
}

// A model chosen from the main window's menu is for the next start, and ends the program: until a
// new run opens the main window the check compares nothing. The run that chose it kept its model,
// the EX, whose patch list 3 showed its ROM bank, never received (blank). The next start takes the
// SR from the settings file, and its patch list 3 is RAM 3's, "Patch 00" .. on the Wavestation,
// whose names agree.
TEST_F(RandomUserInVelmora, TheCheckWaitsForTheProgramAModelChoiceEnded) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    ASSERT_EQ(listedName(velmora::state().combopatch[3], 0), QString());
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Wavestation", "Wavestation SR"}));
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_EQ(velmora::state().SynthModel, 2);
    const auto patchList3 = [](const std::vector<testsupport::HeldValue>& values) {
        QStringList compared;
        for (const testsupport::HeldValue& value : values)
            if (value.window == QLatin1String("f1 patch list 3"))
                compared.append(value.what + QStringLiteral(": ") + value.program + u'/' + value.synthesizer);
        return compared;
    };
    EXPECT_EQ(patchList3(agreement->compare()), QStringList());
    velmora::state() = velmora::VelmoraState{};
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_EQ(velmora::state().SynthModel, 0);
    ASSERT_TRUE(shown("f1"));
    const QStringList compared = patchList3(agreement->compare());
    ASSERT_EQ(compared.size(), 35);
    EXPECT_EQ(compared.front(), QStringLiteral("item 00: Patch 00/Patch 00"));
    EXPECT_EQ(compared.back(), QStringLiteral("item 34: Patch 34/Patch 34"));
}

// The check compares the parts of Velmora's current performance with the performance in the
// Wavestation's edit buffer. On the EX, RAM 1 00 chosen, the user ticks part 3's sustain box off and
// mutes part 4 in the main window's grid: the Wavestation plays part 3 without its pedal and part 4
// at volume 0, and the check agrees on all 8 parts. Then a volume for part 2 reaches the Wavestation
// that the program never put into its tables (a program that changed the synthesizer behind its own
// back): the check fails on part 2.
TEST_F(RandomUserInVelmora, TheCheckComparesTheCurrentPerformanceWithTheEditBuffer) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    velmora::f1& main = *velmora::forms().f1.get();
    ASSERT_TRUE(main.sustain[2]->isChecked());
    QTest::mouseClick(main.sustain[2], Qt::LeftButton);
    QTest::mouseClick(main.partmute[3], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    const auto parts = synth->performanceBuffer().parts();
    EXPECT_EQ(parts[2].sustain, 1);
    EXPECT_EQ(parts[3].volume, 0);
    EXPECT_EQ(parts[4].volume, 4); // as RAM 1 00 stores it
    int compared = 0;
    for (const testsupport::HeldValue& value : agreement->compare())
        compared += value.window == QLatin1String("the current performance");
    EXPECT_EQ(compared, 8);
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    velmora::ports().moutc.sendSysex(testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x41, 0x38, 0x00, '+', '2', 0x00, 0xF7}));
    velmora::ports().moutc.sendSysex(testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x41, 0x3D, 0x00, '9', 0x00, 0xF7}));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    const auto [agrees, failure] = checkAtTheEnd();
    EXPECT_FALSE(agrees);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("the current performance disagrees with the synthesizer on part 2: "
                                                  "the program says \"patch 1:1 volume 1 ")))
        << qPrintable(failure);
    EXPECT_TRUE(failure.contains(QStringLiteral("the synthesizer holds \"patch 1:1 volume 9 "))) << qPrintable(failure);
}

// The check leaves out the edit buffer while it holds a performance the program was not told of, by
// the rule that says why, until the program takes a performance again. Each case on the EX, after
// RAM 1 04 was chosen: then a look compares nothing of the buffer and counts the case's rule once;
// the user chooses RAM 1 04 again in the main window's list, and the check compares its 8 parts and
// agrees. A part muted while the MIDI setup's Stop has closed the output never reaches the
// Wavestation, nor one muted on another global channel or with the sound module as the output: the
// buffer stays out until the program takes a performance once the output is back.
TEST_F(RandomUserInVelmora, TheCheckLeavesOutAnEditBufferTheProgramWasNotTold) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const auto organiserSource = [](bool patches, int row) {
        velmoratest::openWindow("util");
        ASSERT_TRUE(processEventsUntil([] { return shown("util"); }));
        velmora::util& organiser = *velmora::forms().util.get();
        if (patches != organiser.patchMode()) QTest::mouseClick(organiser.Prpc, Qt::LeftButton);
        QTest::mouseClick(organiser.sor[0], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return organiser.srs->count() == (patches ? 35 : 50); }));
        ASSERT_TRUE(testsupport::clickListRow(organiser.srs, row));
        ASSERT_TRUE(organiser.close());
        testsupport::processPendingEvents();
    };
    const QString loaded = home.filePath(QStringLiteral("loaded.wpr"));
    {
        QByteArray dump = wstest::WsDumpBuilder::performance(0, 9).message();
        dump.replace(7, wstest::SimulatedPerformanceBuffer::Length,
                     variedPerformanceBank(1).mid(6 + wstest::SimulatedPerformanceBuffer::Length * 9,
                                                  wstest::SimulatedPerformanceBuffer::Length));
        QFile file(loaded);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(dump), dump.size());
    }
    const struct {
        const char* what;
        std::function<void()> act;
        const char* rule;
    } cases[] = {
        {"the panel's program change", [this] { synth->sendProgramChangeFromThePanel(7); },
         "looks at the performance edit buffer after the Wavestation's panel chose"},
        {"the organiser's choice of a performance copy's source", [&] { organiserSource(false, 3); },
         "looks at the performance edit buffer after the program selected"},
        {"the organiser's choice of a patch copy's source", [&] { organiserSource(true, 5); },
         "looks at the performance edit buffer after the organiser chose the source of a patch copy"},
        {"a performance file loaded",
         [&] {
             testsupport::ScopedFileDialogResponder files;
             files.queueChoice(loaded);
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Load Single Performance"}));
             testsupport::processPendingEvents();
             ASSERT_EQ(files.requests.size(), 1u);
         },
         "looks at the performance edit buffer after the program sent a performance dump into it"},
        {"a patch written",
         [] {
             testsupport::runLater([] {
                 velmora::writec& dialog = *velmora::forms().writec.get();
                 QTest::keyClicks(dialog.sper, QStringLiteral("Kept"));
                 dialog.Combo1->setCurrentIndex(8);
                 testsupport::processPendingEvents();
                 QTest::mouseClick(dialog.oks, Qt::LeftButton);
             });
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Patch to WS"}));
         },
         "looks at the performance edit buffer after a patch write"},
        {"the program's end",
         [this] { ASSERT_NO_FATAL_FAILURE(quitAndOpenAgain()); },
         "looks at the performance edit buffer before the program took a performance in its run"},
        {"a part muted while the output is stopped",
         [this] {
             velmoratest::openWindow("md");
             ASSERT_TRUE(shown("md"));
             velmora::md& setup = *velmora::forms().md.get();
             QTest::mouseClick(setup.cex2, Qt::LeftButton);
             ASSERT_TRUE(processEventsUntil([] { return velmora::ports().moutc.state() == 0; }));
             QTest::mouseClick(velmora::forms().f1->partmute[3], Qt::LeftButton);
             testsupport::processPendingEvents();
             agreement->follow(); // the round's turn that sees the output stopped
             velmoratest::chooseTheWavestation(setup);
             ASSERT_TRUE(processEventsUntil([] { return velmora::ports().moutc.state() != 0; }));
         },
         "looks at the performance edit buffer after the program's output went away"},
        // Away on another channel, or to the sound module: no turn of the round need see it.
        {"a part muted on another channel",
         [] {
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "2"}));
             QTest::mouseClick(velmora::forms().f1->partmute[3], Qt::LeftButton);
             testsupport::processPendingEvents();
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "1"}));
         },
         "looks at the performance edit buffer after the program's output went away"},
        {"a part muted with the sound module as the output",
         [this] {
             velmoratest::openWindow("md");
             ASSERT_TRUE(shown("md"));
             velmora::md& setup = *velmora::forms().md.get();
             velmoratest::chooseDevices(setup, soundModule(), QStringLiteral("Wavestation"));
             ASSERT_TRUE(processEventsUntil([] { return velmora::ports().moutc.state() != 0; }));
             QTest::mouseClick(velmora::forms().f1->partmute[3], Qt::LeftButton);
             ASSERT_TRUE(processEventsUntil([this] { return module->received().size() > 1; }));
             velmoratest::chooseTheWavestation(setup);
             ASSERT_TRUE(processEventsUntil([] { return velmora::ports().moutc.state() != 0; }));
         },
         "looks at the performance edit buffer after the program's output went away"},
        // The panel's dumps of RAM 1 03 and then 06 taken on another channel, their selections
        // unheard: the organiser's later choice of 03 as a source takes neither, and the program
        // shows 06.
        {"a panel's dump taken on another channel, its place chosen later",
         [&] {
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "2"}));
             for (const int number : {3, 6}) {
                 synth->sendItemFromThePanel(WsItemKind::Performance, 0, number);
                 ASSERT_TRUE(processEventsUntil(
                     [&] { return velmora::state().pnk1 == QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }));
             }
             ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "1"}));
             organiserSource(false, 3);
         },
         "looks at the performance edit buffer after the program's output went away"},
    };
    const auto chooseRamOne04 = [this] {
        ASSERT_TRUE(testsupport::clickListRow(velmora::forms().f1->comboperf[1], 4));
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    };
    const auto bufferValues = [this] {
        int compared = 0;
        for (const testsupport::HeldValue& value : agreement->compare())
            compared += value.window == QLatin1String("the current performance");
        return compared;
    };
    ASSERT_NO_FATAL_FAILURE(chooseRamOne04());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = agreement->leftOutBy(QString::fromLatin1(c.rule));
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        EXPECT_EQ(bufferValues(), 0);
        EXPECT_EQ(agreement->leftOutBy(QString::fromLatin1(c.rule)) - before, 1);
        ASSERT_NO_FATAL_FAILURE(chooseRamOne04());
        EXPECT_EQ(bufferValues(), 8);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// A copy from a bank the program never received names its destination blank, while the Wavestation
// stores the source's name there. On the EX the user copies the card's 03 (its bank never preloaded)
// over RAM 1 07 in the organiser: the check leaves the write out by its rule, and agrees on RAM 1's
// other names.
TEST_F(RandomUserInVelmora, ACopyFromABankNeverReceivedLeavesItsDestinationOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("writes of an item the program selected by its place without knowing its name");
    const int before = agreement->leftOutBy(rule);
    velmoratest::openWindow("util");
    ASSERT_TRUE(processEventsUntil([] { return shown("util"); }));
    velmora::util& organiser = *velmora::forms().util.get();
    QTest::mouseClick(organiser.sor[3], Qt::LeftButton);
    QTest::mouseClick(organiser.des[0], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return organiser.srs->count() == 50 && organiser.dst->count() == 50; }));
    ASSERT_TRUE(testsupport::clickListRow(organiser.dst, 7));
    ASSERT_TRUE(testsupport::clickListRow(organiser.srs, 3));
    QTest::mouseClick(organiser.Re, Qt::LeftButton);
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x07, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(writeRequest); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, 7), QStringLiteral("Perf 03"));
    EXPECT_EQ(listedName(velmora::state().comboperf[1], 7), QString());
    EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
    ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(7));
    ASSERT_TRUE(organiser.close());
    testsupport::processPendingEvents();
}

// A write of an edit buffer that no message of the program's named: on the EX the user opens the
// write dialog for the current performance, the Wavestation's panel meanwhile chooses a performance
// by a program change (which the program follows not), and the user writes to RAM 1 08 with the
// name the dialog shows, which the program sent before. What the Wavestation stores there the
// program cannot know: the check leaves the write out by its rule, and agrees on RAM 1's other names;
// so it does after the user saves the current performance, 08, to a file: the dump the Wavestation
// sends for it the program saves without listing its name.
TEST_F(RandomUserInVelmora, AWriteOfAnEditBufferNoMessageNamedIsLeftOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("writes of an edit buffer no message of the program's named");
    const int before = agreement->leftOutBy(rule);
    testsupport::runLater([this] {
        synth->sendProgramChangeFromThePanel(12);
        processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); });
        velmora::writec& dialog = *velmora::forms().writec.get();
        dialog.Combo1->setCurrentIndex(8);
        testsupport::processPendingEvents();
        QTest::mouseClick(dialog.oks, Qt::LeftButton);
    });
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Performance to WS"}));
    const QByteArray writeRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x1A, 0x00, 0x08, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(writeRequest); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
    ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(8));
    testsupport::ScopedFileDialogResponder files;
    files.queueChoice(home.filePath(QStringLiteral("saved.wpr")));
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"File", "Save Performance to HD"}));
    const QByteArray saveRequest = testsupport::bytes({0xF0, 0x42, 0x30, 0x28, 0x19, 0x00, 0x08, 0x00, 0xF7});
    ASSERT_TRUE(processEventsUntil([&] { return synth->received().contains(saveRequest); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth) && !files.requests.empty(); }));
    ASSERT_NO_FATAL_FAILURE(expectRamOneComparedBut(8));
}

// The wave sequence editor whose bank never came shows no steps, which the check leaves out. On the
// EX the Wavestation leaves the next request unanswered and the user opens the editor on RAM 1's
// first sequence: its request gives way after the silence, the editor shows no steps while the
// Wavestation edits that sequence, and the check counts its rule at its look and agrees.
TEST_F(RandomUserInVelmora, TheCheckLeavesOutTheStepsOfAnEditorWhoseBankNeverCame) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("wave sequence steps of an editor whose bank has not arrived");
    const int before = agreement->leftOutBy(rule);
    synth->leaveRequestsUnanswered(1);
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([] { return shown("waveseq"); }));
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
    letTheSilencePass();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    const velmora::VelmoraState& s = velmora::state();
    ASSERT_TRUE(s.WaveSequenceSteps.isEmpty());
    ASSERT_EQ(synth->waveSequences().editedPlace(), std::make_pair(s.OpenWaveSequenceBank, s.OpenWaveSequenceNumber));
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
}

// The wave sequence editor closed and opened again at the cable's pace, its bank on the cable.
void openTheEditorAgainWithItsBankOnTheCable(MidiioLib::VirtualMidiDevice& device, WavestationAgreement& agreement) {
    device.setWirePaced(true);
    ASSERT_TRUE(velmora::forms().waveseq->close());
    testsupport::processPendingEvents();
    agreement.follow();
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([] { return shown("waveseq"); }));
    ASSERT_TRUE(processEventsUntil([&] { return !device.cableToProgramIdle(); }));
}

// Steps the editor edited while their bank was on its way are compared once the bank has arrived:
// the program knows the edits it sent and applies them again to the bank they crossed. On the EX the
// user opens the editor on RAM 1's first sequence, closes it, opens it again and moves the fine tune
// while the answer is still on the cable. Once everything has arrived, the check compares the steps
// the editor shows with the Wavestation's, which carry the edit: a rule that left them out, or one
// that waited for another bank, fails here.
TEST_F(RandomUserInVelmora, StepsEditedBehindABankAreComparedOnceTheBankArrives) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    velmoratest::openWindow("waveseq");
    const velmora::VelmoraState& s = velmora::state();
    ASSERT_TRUE(processEventsUntil([&] { return shown("waveseq") && !s.WaveSequenceSteps.isEmpty(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    ASSERT_NO_FATAL_FAILURE(openTheEditorAgainWithItsBankOnTheCable(*device, *agreement));
    QSlider* fine = velmora::forms().waveseq->stepSliders[4];
    const int fineBefore = fine->value();
    QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, fine->height() - 4));
    ASSERT_NE(fine->value(), fineBefore);
    ASSERT_TRUE(processEventsUntil(
        [&] { return synth->waveSequences().edited()->steps.value(0).fine != fineBefore; }));
    ASSERT_GT(synth->waveSequenceEditsBehindABank(), 0);
    device->carryEverythingNow();
    // The bank carried at once is handled in one go, which a loaded machine under the sanitizers
    // may take seconds for.
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }, 10000));
    device->setWirePaced(false);
    std::optional<testsupport::HeldValue> steps;
    for (const testsupport::HeldValue& value : agreement->compare())
        if (value.window == QLatin1String("waveseq")) steps = value;
    ASSERT_TRUE(steps.has_value());
    // The first step as level/duration/crossfade/semitone/fine: the Wavestation's carries the edit.
    const int edited = synth->waveSequences().edited()->steps.value(0).fine;
    EXPECT_TRUE(steps->synthesizer.section(u' ', 0, 0).endsWith(QStringLiteral("/%1").arg(edited)))
        << qPrintable(steps->synthesizer);
}

// Steps edited away from the Wavestation agree again once the editor takes a bank the Wavestation
// made after those edits, also one an edit it heard crossed: the program does that edit again to the
// bank. On the EX the user moves the first step's fine tune on global channel 2, comes back to 1,
// opens the editor again at the cable's pace and moves the fine tune while its bank is on the cable:
// once the bank has come the steps are compared, and agree (a rule that waited for a bank no edit
// crossed fails here).
TEST_F(RandomUserInVelmora, StepsEditedAwayAgreeAgainWithABankAnEditTheWavestationHeardCrossed) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("wave sequence steps after the program sent a wave sequence edit or bank");
    const velmora::VelmoraState& s = velmora::state();
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([&] { return shown("waveseq") && !s.WaveSequenceSteps.isEmpty(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    const auto moveTheFineTune = [] {
        QSlider* fine = velmora::forms().waveseq->stepSliders[4];
        const int before = fine->value();
        QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, before > fine->minimum() ? fine->height() - 4 : 4));
        ASSERT_NE(fine->value(), before);
    };
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "2"}));
    ASSERT_NO_FATAL_FAILURE(moveTheFineTune());
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
    ASSERT_GT(synth->waveSequenceEditsNotHeard(), 0);
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "1"}));
    agreement->follow();
    const int before = agreement->leftOutBy(rule);
    ASSERT_NO_FATAL_FAILURE(openTheEditorAgainWithItsBankOnTheCable(*device, *agreement));
    ASSERT_NO_FATAL_FAILURE(moveTheFineTune());
    ASSERT_TRUE(processEventsUntil([&] { return synth->waveSequenceEditsBehindABank() > 0; }));
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }, 10000));
    device->setWirePaced(false);
    int stepsAgreeing = 0;
    for (const testsupport::HeldValue& value : agreement->compare())
        stepsAgreeing += value.window == QLatin1String("waveseq") && value.program == value.synthesizer;
    EXPECT_EQ(stepsAgreeing, 1);
    EXPECT_EQ(agreement->leftOutBy(rule), before);
    EXPECT_EQ(s.WaveSequenceSteps.value(velmora::StepColumn::Fine, 0), synth->waveSequences().edited()->steps.value(0).fine);
}

// On the A/D and EX the step commands (insert, delete, reset) are the synthesizer's panel's alone: the
// editor asks the user to press them there (insert and delete in its panel instruction, reset in a
// message) and shows them done, and nobody presses the panel in a round. On the SR, where the
// Wavestation takes them from MIDI, the user inserts a step: the steps are compared at once, and the
// rule counts nothing (a rule that left out every command fails here). Then on the EX the user
// presses each command on the editor's first step: the Wavestation's sequence stays as it was, and
// the check leaves the steps out by its rule (a rule that started with the instruction panel alone
// fails at the reset). The editor closed and opened again while the Wavestation leaves its request
// unanswered shows the steps it held: still left out (a rule that ended at the closing fails here).
// Closed and opened again with its bank, it shows the Wavestation's steps, which agree again. Last,
// at the cable's pace, the reset's bank (asked for again, as the reset crossed the editor's) comes
// while the reset's message is up: the editor takes a bank made after the reset, then shows the
// reset done over it as the message closes; still left out (a rule that ended at the bank fails).
TEST_F(RandomUserInVelmora, StepsAfterAStepCommandLeftToThePanelAreLeftOutUntilTheEditorTakesABankMadeAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString rule = QStringLiteral("wave sequence steps on the A/D and EX after the Wavestation heard");
    // The steps compared at a look, and how many of them agreed.
    const auto look = [this] {
        std::pair<int, int> steps;
        for (const testsupport::HeldValue& value : agreement->compare())
            if (value.window == QLatin1String("waveseq")) {
                ++steps.first;
                steps.second += value.program == value.synthesizer;
            }
        return steps;
    };
    const auto openTheEditor = [this](bool bankComes) {
        if (velmora::forms().waveseq.isLoaded()) ASSERT_TRUE(velmora::forms().waveseq->close());
        testsupport::processPendingEvents();
        agreement->follow();
        if (!bankComes) synth->leaveRequestsUnanswered(1);
        velmoratest::openWindow("waveseq");
        ASSERT_TRUE(processEventsUntil([] { return shown("waveseq"); }));
        if (!bankComes) {
            ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
            letTheSilencePass();
        }
        ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
        ASSERT_FALSE(velmora::state().WaveSequenceSteps.isEmpty());
    };
    // The command pressed on the editor's first step, once its button is back; what the Wavestation
    // holds of the sequence then.
    const auto press = [this](QPushButton* velmora::waveseq::*command) {
        velmora::waveseq& editor = *velmora::forms().waveseq.get();
        EXPECT_TRUE(processEventsUntil([&] { return (editor.*command)->isVisible(); }));
        testsupport::clickListRow(editor.sq, 0);
        QTest::mouseClick(editor.*command, Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device); }));
        return *synth->waveSequences().edited();
    };

    ASSERT_NO_FATAL_FAILURE(openTheEditor(true));
    const int stepsOnTheSr = int(synth->waveSequences().edited()->steps.size());
    EXPECT_EQ(int(press(&velmora::waveseq::ins).steps.size()), stepsOnTheSr + 1);
    EXPECT_EQ(look(), std::make_pair(1, 1));
    EXPECT_EQ(agreement->leftOutBy(rule), 0);

    ASSERT_NO_FATAL_FAILURE(startAs(2));
    ASSERT_NO_FATAL_FAILURE(openTheEditor(true));
    ASSERT_GE(velmora::forms().waveseq->sq->count(), 2); // one to delete
    const struct {
        const char* what;
        QPushButton* velmora::waveseq::*command;
        const char* asked; // where the program asks for it on the panel
        bool bankUnderTheMessage; // the editor's bank comes, is taken, while the message is up
    } cases[] = {{"insert", &velmora::waveseq::ins, "adex", false},
                 {"delete", &velmora::waveseq::ds, "adex", false},
                 {"reset", &velmora::waveseq::rcom, " Press 'Reset Wave Sequence' on WS KB/EX", false},
                 {"reset, its bank taken under the message", &velmora::waveseq::rcom,
                  " Press 'Reset Wave Sequence' on WS KB/EX", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(look(), std::make_pair(1, 1));
        const int before = agreement->leftOutBy(rule);
        const wstest::SimulatedSequence held = *synth->waveSequences().edited();
        const QString levels = velmora::state().WaveSequenceSteps.text(velmora::StepColumn::Level);
        // At the cable's pace the editor, opened again, waits for its bank; the message lets it
        // in, with the bank asked for again after the reset it crossed.
        if (c.bankUnderTheMessage) {
            ASSERT_NO_FATAL_FAILURE(openTheEditorAgainWithItsBankOnTheCable(*device, *agreement));
            messages.onShown = [this](const forms::MessageRequest&) {
                QObject listener;
                bool decoded = false;
                velmora::stateChanges().listen(&listener, velmora::StateChange::WaveSequenceDecoded,
                                               [&decoded](auto) { decoded = true; });
                EXPECT_TRUE(processEventsUntil([&] {
                    device->carryEverythingNow();
                    return decoded && !WavestationAgreement::waveSequenceBankAskedFor();
                }));
            };
        }
        EXPECT_EQ(press(c.command), held);
        messages.onShown = nullptr;
        device->setWirePaced(false);
        EXPECT_TRUE(c.asked == std::string("adex") ? shown("adex") : messages.texts().contains(QString::fromLatin1(c.asked)));
        // The editor shows the command done.
        EXPECT_NE(velmora::state().WaveSequenceSteps.text(velmora::StepColumn::Level), levels);
        EXPECT_EQ(look(), std::make_pair(0, 0));
        EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
        ASSERT_NO_FATAL_FAILURE(openTheEditor(false));
        EXPECT_EQ(look(), std::make_pair(0, 0));
        EXPECT_EQ(agreement->leftOutBy(rule) - before, 2);
        ASSERT_NO_FATAL_FAILURE(openTheEditor(true));
        EXPECT_EQ(agreement->leftOutBy(rule) - before, 2);
    }
    EXPECT_EQ(look(), std::make_pair(1, 1));
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
}

// Steps the editor edited while the program's output was away from the Wavestation never reached
// it. On the EX the user opens the editor on RAM 1's first sequence and moves the fine tune of its
// first step: on global channel 2 (Midi / Global Channel, then 1 again), with the sound module as
// the output (MIDI setup, Start; then the Wavestation again), with the output stopped (MIDI setup,
// Stop; then Start), and on the Wavestation's channel.
// Away, the Wavestation keeps the step as it was: the check leaves the steps out by its rule and
// agrees, and the editor opened again takes the Wavestation's bank and is compared again. Heard,
// the edit is compared at once, and the rule counts nothing.
TEST_F(RandomUserInVelmora, StepsEditedAwayFromTheWavestationAreLeftOutUntilTheEditorTakesABank) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("wave sequence steps after the program sent a wave sequence edit or bank");
    const velmora::VelmoraState& s = velmora::state();
    const auto settled = [this] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); };
    const auto channel = [&](int shown) {
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(),
                                                {"Midi", "Global Channel", QString::number(shown)}));
        ASSERT_EQ(s.GlobalChannel, shown - 1);
    };
    const auto output = [&](const QString& name) {
        velmoratest::openWindow("md");
        ASSERT_TRUE(shown("md"));
        velmoratest::chooseDevices(*velmora::forms().md.get(), name, QStringLiteral("Wavestation"));
        ASSERT_TRUE(processEventsUntil(settled));
    };
    const auto stop = [&] {
        velmoratest::openWindow("md");
        ASSERT_TRUE(shown("md"));
        testsupport::clickIfShown(velmora::forms().md->cex2);
        ASSERT_TRUE(processEventsUntil([&] { return settled() && !forms::aPortControlWaits(); }));
        ASSERT_EQ(velmora::ports().moutc.state(), 0);
    };
    const auto openTheEditor = [&] {
        velmoratest::openWindow("waveseq");
        ASSERT_TRUE(processEventsUntil([&] { return shown("waveseq") && !s.WaveSequenceSteps.isEmpty() && settled(); }));
    };
    const auto stepsCompared = [this] {
        int compared = 0;
        for (const testsupport::HeldValue& value : agreement->compare())
            compared += value.window == QLatin1String("waveseq") && value.program == value.synthesizer;
        return compared;
    };
    const struct {
        const char* what;
        std::function<void()> away, back;
    } cases[] = {
        {"on channel 2", [&] { channel(2); }, [&] { channel(1); }},
        {"to the sound module", [&] { output(soundModule()); }, [&] { output(QStringLiteral("Wavestation")); }},
        {"with the output stopped", [&] { stop(); }, [&] { output(QStringLiteral("Wavestation")); }},
        {"heard", [] {}, [] {}},
    };
    ASSERT_NO_FATAL_FAILURE(openTheEditor());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool heard = QLatin1String(c.what) == QLatin1String("heard");
        const int before = agreement->leftOutBy(rule);
        ASSERT_NO_FATAL_FAILURE(c.away());
        agreement->follow();
        QSlider* fine = velmora::forms().waveseq->stepSliders[4];
        const int fineBefore = s.WaveSequenceSteps.value(velmora::StepColumn::Fine, 0);
        const bool down = fine->value() > fine->minimum();
        QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(fine->width() / 2, down ? fine->height() - 4 : 4));
        ASSERT_NE(s.WaveSequenceSteps.value(velmora::StepColumn::Fine, 0), fineBefore);
        ASSERT_TRUE(processEventsUntil(settled));
        ASSERT_NO_FATAL_FAILURE(c.back());
        agreement->follow();
        EXPECT_EQ(synth->waveSequences().edited()->steps.value(0).fine != fineBefore, heard);
        EXPECT_EQ(stepsCompared(), heard ? 1 : 0);
        EXPECT_EQ(agreement->leftOutBy(rule) - before, heard ? 0 : 1);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
        // Opened again, the editor shows the Wavestation's bank, and the steps are compared.
        ASSERT_TRUE(velmora::forms().waveseq->close());
        testsupport::processPendingEvents();
        agreement->follow();
        ASSERT_NO_FATAL_FAILURE(openTheEditor());
        EXPECT_EQ(stepsCompared(), 1);
        EXPECT_EQ(s.WaveSequenceSteps.value(velmora::StepColumn::Fine, 0), synth->waveSequences().edited()->steps.value(0).fine);
    }
}

// A name that went on another channel never reached the Wavestation's edit buffer. On the EX the
// program is set to global channel 2 from the Midi menu, and the user opens "Write Performance to
// WS" and types "Unheard", which goes on channel 2; then the Wavestation's own channel is set to 2 on
// its panel, and OK writes RAM 1 10 sending no name (the program holds it sent): the Wavestation
// stores the name its buffer kept, the program lists "Unheard", and the check leaves the write out
// by its rule and agrees. Typed once the Wavestation listens on channel 2, "Heard" reaches it, and
// the write to RAM 1 11 is compared.
TEST_F(RandomUserInVelmora, ANameTypedOnAnotherChannelLeavesTheWriteOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule =
        QStringLiteral("writes after the program's last name, selection or item message of that kind went");
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", "2"}));
    ASSERT_EQ(velmora::state().GlobalChannel, 1);
    const struct {
        const char* typed;
        int number;
        bool elsewhere;
    } cases[] = {{"Unheard", 10, true}, {"Heard", 11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = agreement->leftOutBy(rule);
        const QString held = synth->editedPerformance()->name;
        bool written = false;
        testsupport::runLater([&] {
            velmora::writec& dialog = *velmora::forms().writec.get();
            QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.sper, QString::fromLatin1(c.typed));
            dialog.Combo1->setCurrentIndex(c.number);
            testsupport::processPendingEvents();
            ASSERT_TRUE(processEventsUntil([&] { return device->cableFromProgramIdle(); }));
            synth->globalChannel = 1;
            QTest::mouseClick(dialog.oks, Qt::LeftButton);
            written = true;
        });
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Write", "Write Performance to WS"}));
        ASSERT_TRUE(processEventsUntil([&] { return written && !velmoraTransferRunning(*device, *synth); }));
        EXPECT_EQ(synth->itemName(WsItemKind::Performance, 0, c.number), c.elsewhere ? held : QString::fromLatin1(c.typed));
        EXPECT_EQ(listedName(velmora::state().comboperf[1], c.number), QString::fromLatin1(c.typed));
        EXPECT_EQ(agreement->leftOutBy(rule) - before, c.elsewhere ? 1 : 0);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// A bank the organiser sends from a file goes into the program's lists as it leaves. On the EX the
// user loads a patch bank file that names its first two patches "Pad Zero" and "Pad One" and sends
// it to RAM 1 ("Dump Bank to WS") on global channel 2, chosen from the Midi menu and left for 1
// again after: the Wavestation never heard it, the program lists the file's names, and the check
// leaves RAM 1's patch entries out by its rule and agrees. Sent on the Wavestation's channel, the
// same bank is stored there, and the entries are compared.
TEST_F(RandomUserInVelmora, ABankSentOnAnotherChannelLeavesItsListEntriesOut) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString rule = QStringLiteral("list entries of a bank the program sent whole on another channel");
    const auto channel = [](const char* shown) {
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", shown}));
    };
    const auto ramOnePatchesCompared = [this] {
        int compared = 0;
        for (const testsupport::HeldValue& value : agreement->compare())
            compared += value.window == QLatin1String("f1 patch list 1");
        return compared;
    };
    for (const bool elsewhere : {true, false}) {
        SCOPED_TRACE(elsewhere ? "on channel 2" : "heard");
        velmora::util* organiser = nullptr;
        ASSERT_NO_FATAL_FAILURE(organiser = &organiserWithPadsForRamOne());
        if (elsewhere) ASSERT_NO_FATAL_FAILURE(channel("2"));
        ASSERT_TRUE(organiser->duo->isEnabled());
        QTest::mouseClick(organiser->duo, Qt::LeftButton);
        if (elsewhere) ASSERT_NO_FATAL_FAILURE(channel("1"));
        ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); }));
        ASSERT_EQ(listedName(velmora::state().combopatch[1], 0), QStringLiteral("Pad Zero"));
        EXPECT_EQ(synth->itemName(WsItemKind::Patch, 0, 1), elsewhere ? QStringLiteral("Patch 01") : QStringLiteral("Pad One"));
        const int before = agreement->leftOutBy(rule);
        EXPECT_EQ(ramOnePatchesCompared(), elsewhere ? 0 : PatchesPerList);
        EXPECT_EQ(agreement->leftOutBy(rule) - before, elsewhere ? PatchesPerList : 0);
        EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    }
}

// The check's own test of a look while a transfer runs: it leaves out what the transfer still
// carries, and compares the rest. At the cable's pace on the EX, the organiser sends a patch bank
// file naming its first patches "Pad Zero" and "Pad One" to RAM 1 ("Dump Bank to WS"): while the
// dump is on the cable the program lists the file's names and the Wavestation holds its own, and a
// look leaves RAM 1's patch entries out by its rule but compares its performance entries; once the
// dump arrived the patch entries are compared and agree. In the wave sequence editor the fine
// slider clicked, then its "Refresh Data": while the edit is on its way, and while the bank request
// waits for its answer, a look leaves the steps out by their rule; once they arrived the steps are
// compared and agree.
TEST_F(RandomUserInVelmora, ALookWhileATransferRunsLeavesOutWhatItStillCarries) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const QString entriesRule = QStringLiteral("list entries of a bank the program sent whole while that dump");
    const QString stepsRule = QStringLiteral("wave sequence steps while a wave sequence edit or bank the program sent");
    const auto comparedIn = [](const std::vector<testsupport::HeldValue>& values, const QString& window) {
        return std::count_if(values.begin(), values.end(), [&](const testsupport::HeldValue& value) {
            return value.window == window && value.program == value.synthesizer;
        });
    };
    const auto differing = [](const std::vector<testsupport::HeldValue>& values) {
        return std::count_if(values.begin(), values.end(),
                             [](const testsupport::HeldValue& value) { return value.program != value.synthesizer; });
    };
    velmora::util* organiser = nullptr;
    ASSERT_NO_FATAL_FAILURE(organiser = &organiserWithPadsForRamOne());
    // The device outlives the test: the next one finds it at once again.
    device->setWirePaced(true);
    const auto atOnceAfter = qScopeGuard([this] { device->setWirePaced(false); });
    ASSERT_TRUE(organiser->duo->isEnabled());
    agreement->follow();
    const int entriesBefore = agreement->leftOutBy(entriesRule);
    QTest::mouseClick(organiser->duo, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !device->cableFromProgramIdle(); }));
    agreement->follow();
    ASSERT_EQ(listedName(velmora::state().combopatch[1], 0), QStringLiteral("Pad Zero"));
    ASSERT_EQ(synth->itemName(WsItemKind::Patch, 0, 0), QStringLiteral("Patch 00"));
    std::vector<testsupport::HeldValue> values = agreement->compare();
    EXPECT_EQ(comparedIn(values, QStringLiteral("f1 patch list 1")), 0);
    EXPECT_EQ(comparedIn(values, QStringLiteral("f1 performance list 1")), 50);
    EXPECT_EQ(differing(values), 0);
    EXPECT_EQ(agreement->leftOutBy(entriesRule) - entriesBefore, PatchesPerList);
    device->carryEverythingNow();
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); }));
    agreement->follow();
    ASSERT_EQ(synth->itemName(WsItemKind::Patch, 0, 1), QStringLiteral("Pad One"));
    values = agreement->compare();
    EXPECT_EQ(comparedIn(values, QStringLiteral("f1 patch list 1")), PatchesPerList);
    EXPECT_EQ(differing(values), 0);
    EXPECT_EQ(agreement->leftOutBy(entriesRule) - entriesBefore, PatchesPerList);

    // The editor's bank carried at once.
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([&] {
        device->carryEverythingNow();
        return shown("waveseq") && !velmora::state().WaveSequenceSteps.isEmpty() && nothingOnItsWay(*device) &&
               !velmoraTransferRunning(*device, *synth);
    }));
    agreement->follow();
    ASSERT_EQ(comparedIn(agreement->compare(), QStringLiteral("waveseq")), 1);
    const int stepsBefore = agreement->leftOutBy(stepsRule);
    QSlider* fine = velmora::forms().waveseq->stepSliders[4];
    QTest::mouseClick(fine, Qt::LeftButton, {},
                      QPoint(fine->width() / 2, fine->value() > fine->minimum() ? fine->height() - 4 : 4));
    ASSERT_FALSE(device->cableFromProgramIdle() && !velmora::ports().moutc.holdsMessages());
    agreement->follow();
    values = agreement->compare();
    EXPECT_EQ(std::count_if(values.begin(), values.end(),
                            [](const testsupport::HeldValue& value) { return value.window == QLatin1String("waveseq"); }),
              0);
    EXPECT_EQ(differing(values), 0);
    EXPECT_EQ(agreement->leftOutBy(stepsRule) - stepsBefore, 1);
    ASSERT_TRUE(processEventsUntil([&] { return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth); }));
    agreement->follow();
    values = agreement->compare();
    EXPECT_EQ(comparedIn(values, QStringLiteral("waveseq")), 1);
    EXPECT_EQ(differing(values), 0);
    EXPECT_EQ(agreement->leftOutBy(stepsRule) - stepsBefore, 1);
    // The editor's "Refresh Data": while its bank request waits for the answer the steps are left
    // out; once the bank arrived they are compared.
    ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().waveseq->menuBar(), {"File", "Refresh Data"}));
    ASSERT_TRUE(processEventsUntil([] { return !velmora::WhatRuns().waiting.empty(); }));
    agreement->follow();
    values = agreement->compare();
    EXPECT_EQ(std::count_if(values.begin(), values.end(),
                            [](const testsupport::HeldValue& value) { return value.window == QLatin1String("waveseq"); }),
              0);
    EXPECT_EQ(agreement->leftOutBy(stepsRule) - stepsBefore, 2);
    ASSERT_TRUE(processEventsUntil([&] {
        device->carryEverythingNow();
        return nothingOnItsWay(*device) && !velmoraTransferRunning(*device, *synth);
    }));
    agreement->follow();
    values = agreement->compare();
    EXPECT_EQ(comparedIn(values, QStringLiteral("waveseq")), 1);
    EXPECT_EQ(differing(values), 0);
}

// What the program asks on another channel goes unanswered, and the round's end does not wait for
// it. On the EX the user chooses global channel 2 from the Midi menu and opens the wave sequence
// editor, whose bank request the Wavestation does not hear: it answers nothing and counts it, the
// request lapses after the program's silence, and the editor closed and the channel set back, the
// check finds nothing running and agrees. On channel 1 the editor opened again gets its bank.
TEST_F(RandomUserInVelmora, ARequestOnAnotherChannelGoesUnansweredAndLapses) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    const velmora::VelmoraState& s = velmora::state();
    const auto channel = [](const char* shown) {
        ASSERT_TRUE(testsupport::chooseMenuPath(velmora::forms().f1->menuBar(), {"Midi", "Global Channel", shown}));
    };
    ASSERT_NO_FATAL_FAILURE(channel("2"));
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([&] { return shown("waveseq") && nothingOnItsWay(*device); }));
    EXPECT_EQ(synth->requestsNotHeard(), 1);
    EXPECT_TRUE(synth->leftUnanswered(testsupport::bytes({0x0C, 0x00})));
    EXPECT_TRUE(velmoraTransferRunning(*device, *synth));
    letTheSilencePass();
    ASSERT_TRUE(processEventsUntil([&] { return !velmoraTransferRunning(*device, *synth); }));
    EXPECT_TRUE(s.WaveSequenceSteps.isEmpty());
    ASSERT_TRUE(velmora::forms().waveseq->close());
    testsupport::processPendingEvents();
    ASSERT_NO_FATAL_FAILURE(channel("1"));
    EXPECT_EQ(checkAtTheEnd(), std::make_pair(true, QString()));
    velmoratest::openWindow("waveseq");
    ASSERT_TRUE(processEventsUntil([&] { return shown("waveseq") && !s.WaveSequenceSteps.isEmpty(); }));
    EXPECT_EQ(synth->requestsNotHeard(), 1);
}

// The patch edit buffer is not compared: a look while the program holds a patch counts the rule and
// gives no value of it; the lists and the performance buffer are compared at the same look.
TEST_F(RandomUserInVelmora, ThePatchEditBufferIsCountedAsNotModelled) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(startAs(2));
    // A patch dumped from the Wavestation's panel, which the program takes.
    synth->sendItemFromThePanel(WsItemKind::Patch, 0, 3);
    ASSERT_TRUE(processEventsUntil(
        [&] { return !velmoraTransferRunning(*device, *synth) && !velmora::state().PatchDumpData.isEmpty(); }));
    const QString rule = QStringLiteral("looks at the patch edit buffer");
    const int before = agreement->leftOutBy(rule);
    QStringList windows;
    for (const testsupport::HeldValue& value : agreement->compare())
        if (!windows.contains(value.window)) windows.append(value.window);
    EXPECT_EQ(agreement->leftOutBy(rule) - before, 1);
    EXPECT_TRUE(windows.contains(QStringLiteral("f1 performance list 1"))) << qPrintable(windows.join(u','));
    EXPECT_FALSE(windows.join(u',').contains(QStringLiteral("patch edit buffer")));
}

// A write the Wavestation did not hear must lapse while its panel keeps sending messages that answer
// no write. On the EX the Wavestation misses the user's write to RAM 1 09, then seconds pass in each
// of which its panel sends a micro-tune dump: the program ends the write by its lapse at the eighth,
// and the check agrees and counts it waited out. On the SR, where a write has no lapse, the same write still
// waits, and the check names it.
TEST_F(RandomUserInVelmora, AWriteTheWavestationMissedMustLapseWhileItsPanelSends) {
    const struct {
        const char* model;
        int setting;
        const char* waits; // what the check says the program does, or nothing
    } cases[] = {
        {"EX", 2, nullptr},
        {"SR", 0, "waits after 10 silent seconds"},
    };
    // The SR's hint to confirm the write on its panel, clicked away.
    QTimer hintClickedAway;
    hintClickedAway.callOnTimeout([] {
        if (velmora::forms().srmess.isLoaded() && velmora::forms().srmess->isVisible())
            QTest::mouseClick(velmora::forms().srmess->savp, Qt::LeftButton);
    });
    hintClickedAway.start(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(startAs(c.setting));
        ASSERT_EQ(agreement->missTheNextWrite(), QString());
        ASSERT_NO_FATAL_FAILURE(writeCurrentPerformance(QStringLiteral("Missed"), 9));
        ASSERT_TRUE(processEventsUntil([&] {
            return synth->unheardWrite().has_value() && nothingOnItsWay(*device) && !velmora::forms().srmess.isLoaded();
        }));
        device->setWirePaced(true);
        EXPECT_EQ(agreement->secondsWhileThePanelSends(),
                  c.waits ? QStringLiteral("10 silent seconds") : QStringLiteral("the write ended after 8 silent seconds"));
        device->setWirePaced(false);
        QStringList waits;
        for (const testsupport::HeldValue& value : agreement->compare())
            if (value.window == QLatin1String("the program's writes")) waits.append(value.program);
        EXPECT_EQ(waits, c.waits ? QStringList{QString::fromLatin1(c.waits)} : QStringList());
        EXPECT_EQ(listedName(velmora::state().comboperf[1], 9), QStringLiteral("Perf 09"));
        if (!c.waits) EXPECT_TRUE(agreement->summary().contains(QStringLiteral("1 of them waited out")));
    }
}

// Every rule of the check, a row each: the self-tests that show the case it leaves out and a case
// it must not (so that a rule widened or narrowed fails one of them). A rule added without its row,
// or a row naming a self-test that is gone, fails here.
TEST(VelmoraRandomUserCheck, EveryRuleOfTheCheckHasItsSelfTests) {
    const struct {
        const char* rule; // the start of its reason
        std::vector<const char*> selfTests;
    } rows[] = {
        {"writes of an edit buffer no message of the program's named", {"AWriteOfAnEditBufferNoMessageNamedIsLeftOut"}},
        {"writes after the Wavestation's panel chose", {"AnOrganiserCopyStoresWhatThePanelChoseBeforeItsWrite"}},
        {"writes of an item the program selected by its place", {"ACopyFromABankNeverReceivedLeavesItsDestinationOut"}},
        {"writes whose confirmation reached no input", {"AConfirmationAnswersItsOwnWriteWhereverItWent"}},
        {"writes whose confirmation reached another run",
         {"AWriteOfAnEndedRunTakesNoConfirmationOfTheNextRun", "AConfirmationAnswersItsOwnWriteWhereverItWent"}},
        {"writes whose confirmation came after the program had ended them",
         {"AWriteEndedBeforeItsConfirmationIsLeftOutOnlyAsItsModelEndsOne",
          "OnTheSrAnOlderWritesLateConfirmationLeavesItsSlotUnknown"}},
        {"writes whose confirmation the program took for an older write",
         {"AWriteWhoseConfirmationAnOlderWriteTookIsComparedOnceOneIsTakenForIt"}},
        {"looks while the main window was closed", {"TheCheckWaitsForTheProgramAModelChoiceEnded"}},
        {"list entries of items the Wavestation never sent nor took",
         {"ACopyFromABankNeverReceivedLeavesItsDestinationOut", "ADumpSentBeforeAWriteLeavesTheWrittenSlotUnknown"}},
        {"wave sequence steps on the A/D and EX after the Wavestation heard",
         {"StepsAfterAStepCommandLeftToThePanelAreLeftOutUntilTheEditorTakesABankMadeAfterIt"}},
        {"wave sequence steps of an editor whose bank has not arrived",
         {"TheCheckLeavesOutTheStepsOfAnEditorWhoseBankNeverCame"}},
        {"looks at the performance edit buffer before the program took",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold", "TheWavestationPlaysThePartParametersItTakes"}},
        {"looks at the performance edit buffer after the program selected",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold"}},
        {"looks at the performance edit buffer after the program sent",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold"}},
        {"looks at the performance edit buffer after the Wavestation's panel chose",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold"}},
        {"looks at the performance edit buffer after the program took a dump",
         {"ADumpCrossedByAWriteLeavesTheEditBufferOut"}},
        {"looks at the performance edit buffer after the organiser chose",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold", "TheWavestationPlaysThePartParametersItTakes"}},
        {"looks at the performance edit buffer after a patch write",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold"}},
        {"looks at the performance edit buffer after the program's output went away",
         {"TheCheckLeavesOutAnEditBufferTheProgramWasNotTold"}},
        {"looks at the patch edit buffer", {"ThePatchEditBufferIsCountedAsNotModelled"}},
        {"wave sequence steps after the program sent a wave sequence edit or bank",
         {"StepsEditedAwayFromTheWavestationAreLeftOutUntilTheEditorTakesABank",
          "StepsEditedAwayAgreeAgainWithABankAnEditTheWavestationHeardCrossed"}},
        {"wave sequence steps while a wave sequence edit or bank the program sent",
         {"ALookWhileATransferRunsLeavesOutWhatItStillCarries"}},
        {"list entries of a bank the program sent whole while that dump",
         {"ALookWhileATransferRunsLeavesOutWhatItStillCarries"}},
        {"writes after the program's last name, selection or item message of that kind went",
         {"ANameTypedOnAnotherChannelLeavesTheWriteOut"}},
        {"list entries of a bank the program sent whole on another channel",
         {"ABankSentOnAnotherChannelLeavesItsListEntriesOut"}},
        {"patch dumps the program asked for to save them to a file",
         {"APatchDumpSavedToAFileIsNotComparedWithItsListEntry"}},
        {"writes after the program's last name, selection or item message of that kind reached",
         {"ANameCrossingThePanelsDumpLeavesTheWriteOut"}},
        {"oscillator, step and part edits the program sent while its output did not reach",
         {"OscillatorStepAndPartEditsAreLeftOutWhereTheWindowOrTheWavestationCannotTell"}},
        {"oscillator, step and part edits the Wavestation did not hear",
         {"OscillatorStepAndPartEditsAreLeftOutWhereTheWindowOrTheWavestationCannotTell",
          "AnEditTheOutputDroppedWhileTheProgramRanIsADifference"}},
        {"oscillator, step and part edits sent outside a user's action",
         {"OscillatorStepAndPartEditsAreLeftOutWhereTheWindowOrTheWavestationCannotTell"}},
    };
    std::set<std::string> selfTests;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int suite = 0; suite < tests.total_test_suite_count(); ++suite)
        for (int test = 0; test < tests.GetTestSuite(suite)->total_test_count(); ++test)
            selfTests.insert(tests.GetTestSuite(suite)->GetTestInfo(test)->name());
    for (const QString& reason : WavestationAgreement::leftOut()) {
        SCOPED_TRACE(qPrintable(reason));
        const auto row = std::find_if(std::begin(rows), std::end(rows),
                                      [&](const auto& r) { return reason.startsWith(QLatin1String(r.rule)); });
        ASSERT_NE(row, std::end(rows)) << "no row for this rule";
        EXPECT_EQ(std::count_if(std::begin(rows), std::end(rows),
                                [&](const auto& r) { return reason.startsWith(QLatin1String(r.rule)); }),
                  1);
        for (const char* selfTest : row->selfTests)
            EXPECT_TRUE(selfTests.contains(selfTest)) << selfTest << " is gone";
    }
    EXPECT_EQ(std::size(rows), WavestationAgreement::leftOut().size());
}

// Runs that once found a fault. Some used a window after it was deleted: "Exit" unloads its window
// once the event loop comes round, and a button clicked before that opened a message or file dialog
// whose own loop ran the unload, while the button's handler waited to go on with its window. One
// waited for good: "Save Bank to HD" asked for a bank, "Exit" had closed the window, and the bank's
// save dialog came up between two openings of the window, where nobody answered it.
class VelmoraRandomUserReplay : public RandomUserInVelmora, public ::testing::WithParamInterface<ReplayedRun> {};

TEST_P(VelmoraRandomUserReplay, TheRunThatFoundAFaultLeavesTheProgramWhole) {
    runIn(GetParam().window, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Found, VelmoraRandomUserReplay,
                         ::testing::Values(
                             // A USER scale's reminder, then the scale chosen on the deleted window.
                             ReplayedRun{"tune", 5300042, 200},
                             // The organiser's "File": the dialog and "not a bank file" message.
                             ReplayedRun{"util", 5300131, 520},
                             // "No performance selected!" from a part of the statistics.
                             ReplayedRun{"wsstat", 5300038, 2000},
                             // The organiser's bank save dialog, come up by itself after "Exit".
                             ReplayedRun{"util", 6100037, 1500},
                             // At the cable's pace: a bank the Wavestation sent before a write it
                             // stored reached the program's next run (its main window closed and
                             // opened again), the write's confirmation behind it for nobody; and
                             // writes waiting on after the user turned the Wavestation's input off
                             // (Midi Setup, Start), their confirmations lost.
                             ReplayedRun{"f1", 393761685, 500, true},
                             // At once: the card's patch bank sent from the panel reached the
                             // program's input while the Midi Setup's test closed it, and was
                             // dropped untaken; the check took its names as known.
                             ReplayedRun{"f1", 561947916, 500, true},
                             // At once, on the EX and on the SR: the editor closed by its close box
                             // while a paste still sent; the rest of the paste never went, and the
                             // editor opened again on that sequence (its bank left unanswered)
                             // showed the pasted values the Wavestation did not hold.
                             ReplayedRun{"waveseq", 10000, 2000, true},
                             // The same, and now and then (as the machine's load moved the paste's
                             // ticks): a step pasted just before "Exit" (which only hides the
                             // editor) still sent when, the editor opened again, another step was
                             // pasted, which cut the first paste off.
                             ReplayedRun{"waveseq", 10002, 2000, true},
                             // At the cable's pace on the SR, on a loaded machine: a write the
                             // program had ended by a newer one was confirmed after, and the
                             // program took that confirmation for the newer write; the check took
                             // the older write's slot (on the card) as known.
                             ReplayedRun{"writec", 10003, 2000, true},
                             // "<< Replace >>", and another source entry chosen before the copy's
                             // write request went out: the Wavestation stored that entry, and the
                             // lists named the slot after the entry highlighted at Replace.
                             ReplayedRun{"util", 391281966, 500, true}),
                         [](const ::testing::TestParamInfo<ReplayedRun>& info) {
                             return std::string(info.param.window) + "_" + std::to_string(info.param.seed);
                         });

} // namespace
