#pragma once

// A Wavestation on a virtual MIDI device: it answers the device inquiry, the dump requests and the
// write requests the way the synthesizer does, with fixture dumps, and records everything it
// receives (the device's received()). Replies go to the program through the event loop.

#include "platform/midi/VirtualMidi.h"
#include "support/velmora/SimulatedPerformanceBuffer.h"
#include "support/velmora/SimulatedWaveSequences.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace wstest {

// Whole bank dumps as the synthesizer sends them: header, function, bank code, the items' data
// nibble-packed with item k's name first, checksum, F7. Items past the given names are named
// "<prefix> <number>" ("Patch 07"). Data other than the names is 0.
QByteArray patchBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);
QByteArray performanceBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);
QByteArray waveSequenceBankDump(int bankCode, const QList<QByteArray>& names = {}, int channel = 0);

// F0 7E <channel> 06 02 42 28 00 .. F7, the identity reply.
QByteArray deviceInquiryReply(int channel);
// F0 42 3n 28 21 F7 (write completed) or 22 (write error).
QByteArray statusReply(int function, int channel = 0);

// The kinds of item its banks hold.
enum class WsItemKind { Patch, Performance, WaveSequence };

class SimulatedWavestation {
public:
    explicit SimulatedWavestation(std::shared_ptr<MidiioLib::VirtualMidiDevice> device,
                                  int globalChannel = 0);
    ~SimulatedWavestation();

    // Requests on another channel than this one are ignored, as the synthesizer does.
    int globalChannel = 0;
    // Off: it records but answers nothing (a dump that never comes).
    bool answering = true;
    // The reply to write requests: 21 (completed) or 22 (error).
    int writeReply = 0x21;
    // The name of the program's input port that takes its dumps: what reaches another input of the
    // program (an external keyboard's chosen on this device) tells it nothing. Empty: any input.
    QString programInput;
    // A slot of one of its banks.
    struct Slot {
        WsItemKind kind;
        int bankCode;
        int number;
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    // The slot of the write the program took the confirmation for that began to cross the cable at
    // `beganMicros` (its own record of what answered its writes); none when it took it for no write.
    // Asked once the program has taken that confirmation from its input and handled it: what it
    // waits for may change between the confirmation's arrival and its handling (the user writes
    // again meanwhile). A confirmation tells the program the name its write stored only when the
    // program takes it for that write. A write is left out of the check only when its confirmation
    // reaches another run of the program (its run ended since), comes after the program ended the
    // write as its model lets one end, or is taken for no write once the program waits for this
    // one no longer: one the same run takes for a newer write leaves the write compared unless its
    // model lets the program end it so, and one it takes for an older write still waiting
    // (programWaitsForAWriteTo) leaves it waiting behind that one, compared once the program takes a
    // later confirmation for it. One taken for no write while the program still waits for this
    // write leaves it compared: the program should have taken it.
    // Unset: it takes each for its write as it arrives.
    std::function<std::optional<Slot>(int64_t beganMicros)> writeTheProgramTookTheConfirmationFor;
    // Whether the program still waits for a write into `slot`: one it has ended (a newer write on the
    // SR, a silence on the A/D and EX) learns nothing from a confirmation that comes after, which
    // the program takes for the write it waits for then. Unset: every write waits until answered.
    std::function<bool(const Slot& slot)> programWaitsForAWriteTo;
    // Whether the program ended its write into `slot` in a way its model allows before the
    // confirmation (the SR: a newer write; the A/D and EX: only its lapse): only such a write, whose
    // confirmation the program then takes for a newer one, is left out. A write the program no longer
    // waits for that it ended otherwise is compared. Unset: any end counts.
    std::function<bool(const Slot& slot)> programEndedTheWriteAsItsModelEndsOne;
    // How many of the messages that reached the program's input it has not taken yet.
    std::function<int()> messagesWaitingInTheProgram;
    // Whether the program takes nothing but its writes' confirmations now (its end, the windows
    // gone): what it takes from its input then is dropped, and no dump tells it a name. Unset: never.
    std::function<bool()> programTakesOnlyConfirmations;
    // Whether the program takes `message`, a patch dump that reached its input, for a request of its
    // own that saves what it gets to a file: it shows the patch's place and name and offers it to the
    // save dialog, but neither lists nor decodes it, so the dump tells it no listed name. Unset: never.
    std::function<bool(const QByteArray& message)> programSavesTheDump;

    // The selects it applies the next edits to, as the messages it heard on its channel left them:
    // the oscillator (parameter 79, counted from 0), the wave-sequence step (178, counted from 1; 0
    // when none is, as after a sequence select or a delete), the performance part (56, counted from
    // 0). None before a message selected an oscillator or a part.
    struct Selects {
        std::optional<int> oscillator;
        int step = 0;
        std::optional<int> part;
    };
    // Called on every parameter change (function 41) it takes on its channel, the whole message,
    // with the selects as they stood before it.
    std::function<void(const QByteArray& message, const Selects& before)> parameterHeard;
    // Called on every message it receives, as it reaches it (at the cable's pace when the device is
    // wire-paced), before it takes it.
    std::function<void(const QByteArray& message)> messageHeard;

    // Replaces the reply to one request; the request is matched by its function byte and its
    // operand bytes up to the final 00 F7 (e.g. {0x1C, 0x04} for patch bank 4).
    void setReply(const QByteArray& requestOperands, const QByteArray& reply);

    // The System Exclusive messages received, in order.
    QList<QByteArray> received() const;
    MidiioLib::VirtualMidiDevice& device() { return *m_device; }
    // The wave sequences as the messages received have edited them.
    const SimulatedWaveSequences& waveSequences() const { return m_waveSequences; }
    // How many wave-sequence edits it took while a wave sequence bank it sent was on its way to the
    // program or waited in its input: the bank carries the steps as they were before them.
    int waveSequenceEditsBehindABank() const { return m_editsBehindABank; }
    // Whether the wave sequence bank of its own the program takes now was made after every wave
    // sequence edit the program sent that it did not hear (waveSequenceEditsNotHeard): the program
    // cannot know it lacks one made before such an edit. Edits it heard while that bank was on its
    // way, or waited in the program's input, the bank lacks too, but the program knows them. The
    // bank taken is the last that reached the program and no longer waits in its input (later
    // banks may wait there behind it).
    bool waveSequenceBankTakenMadeAfterEveryEditNotHeard() const;
    // Whether that bank was made after every step command it left to its panel
    // (stepCommandsLeftToThePanel): the program shows each as done, and only a bank made after it
    // shows the steps without it.
    bool waveSequenceBankTakenMadeAfterEveryStepCommandLeftToThePanel() const;

    // On the A/D and EX the wave sequence step commands (insert, delete, reset) are the panel's
    // alone: those it hears it leaves undone, and counts. The program asks the user to do each on the
    // panel and shows it done, which nobody does in the tests.
    void takeStepCommandsFromThePanelAlone() { m_stepCommandsFromThePanelAlone = true; }
    int stepCommandsLeftToThePanel() const { return m_stepCommandsLeftToThePanel; }

    // Keeps a memory of its own, as the synthesizer does: each bank holds at first the dump it answers
    // with; a bank dump received replaces it, a confirmed write stores the edit buffer's name in the
    // item written, a name change renames the edit buffer, and every bank dump and item dump it sends
    // comes from it (the item dumps then carry the bank's names). Off: it answers with its fixture
    // dumps.
    void keepMemory() { m_keepsMemory = true; }
    // The name its memory holds for item `number` of the bank `bankCode` (16 characters, or 8 for a
    // wave sequence, trailing blanks taken off).
    QString itemName(WsItemKind kind, int bankCode, int number);
    // Whether it told the program the item's name or the program stored it there: a bank dump or
    // an item dump it sent that reached the program's input (a performance's once the program
    // selected it, as it does with one it shows and lists; one sent while that input was closed,
    // or another, never reached it) with the name the item still has (not one a write stored since
    // it was sent changed, none while a write it stored there waits for its confirmation behind the
    // dump), a bank dump it received, a write it stored once its
    // confirmation reached the program waiting for it; no longer after a write of an item its
    // panel chose after the program's last word on that buffer.
    // A dump's names count once the program took the dump from its input: not while it waits
    // there, nor when the input closed (the program's end, another port chosen) before it was taken,
    // nor when the program took it only to drop it (its end, which takes only confirmations). Seen
    // taken only during the end, a dump's names count as dropped: the program may have taken it
    // just before its end began, which this cannot tell, and a name left out of the check is
    // never a false alarm.
    bool nameKnownToTheProgram(WsItemKind kind, int bankCode, int number) {
        settleNamesInTheInput();
        return m_known.contains({kind, bankCode, number});
    }
    // The performance in its edit buffer: where it was chosen from (bank code and number) and its
    // name; nothing before one was chosen, and after a program change from its own panel (the program
    // follows none) until the program sends a name (its place then -1).
    struct EditedItem {
        int bankCode = 0;
        int number = 0;
        QString name;
        // Whether the program knew the name where it selected the item (a selection by its place).
        bool nameKnownToTheProgram = true;
    };
    std::optional<EditedItem> editedPerformance() const { return m_editedPerformance; }
    // The data of the performance in its edit buffer, as the program's part changes left it, and
    // whether the program was told what it holds: a selection, a dump it took or sent, its panel's
    // choice put a performance there as its memory stores it, and only a dump the program took as
    // its current performance (or sent) tells the program.
    const SimulatedPerformanceBuffer& performanceBuffer() const { return m_performanceBuffer; }
    // The program's output does not reach it now: what the program edits is not heard.
    void programOutputAway() { m_performanceBuffer.outputAway(); }
    // A message the running program handed to an output that reaches no device (the user's Stop): it
    // never heard it, as one the program sent to another device.
    void programSentNowhere(const QByteArray& message) { sentElsewhere(message); }
    // What the program was told ends with its run.
    void programEnded() { m_performanceBuffer.programEnded(); }
    // Its own panel: the item chosen (it becomes the edit buffer) and dumped, a whole bank dumped,
    // a performance chosen by a program change: sent to the program.
    void sendItemFromThePanel(WsItemKind kind, int bankCode, int number);
    void sendBankFromThePanel(WsItemKind kind, int bankCode);
    void sendProgramChangeFromThePanel(int number);
    // A write's status sent from its panel (a write page's YES, a write it refused): 21 or 22. On a
    // busy cable it may reach the program behind a write the program sent meanwhile.
    void sendStatusFromThePanel(int function);

    // A name put into its edit buffer that no message of the program's gave, as if typed on its own
    // panel: for the check's own test, a program that lost track of the name the Wavestation holds.
    void nameTheEditBufferUnseen(WsItemKind kind, const QString& name);

    // A stretch in which it answers no request, as when it listens on another channel: the next
    // `count` dump requests go unanswered. Writes and parameter changes it still takes and
    // confirms: a write never lapses, so one lost would wait for good. Nor does the multiset bank's
    // request, which keeps its wait however long.
    void leaveRequestsUnanswered(int count) { m_requestsToLeaveUnanswered = count; }
    // A stretch in which it does not hear the program, as when a cable drops a message: the next
    // write request it gets goes unheard (nothing stored, nothing confirmed), while its panel may
    // send on. The slot of the last write left so, until `forgetTheUnheardWrite`.
    void leaveTheNextWriteUnheard() { m_leaveTheNextWriteUnheard = true; }
    std::optional<Slot> unheardWrite() const { return m_unheardWrite; }
    void forgetTheUnheardWrite() { m_unheardWrite.reset(); }
    // Whether a status it sent is still on its way to the program (neither reached nor lost).
    bool statusOnItsWay() const { return !m_unconfirmed.empty(); }
    int requestsLeftUnanswered() const { return int(m_requestsLeftUnanswered.size()); }
    // Whether a request of these operands (its function and data bytes) went unanswered, or went
    // where it did not hear it: a request of the program's asking so may wait on for good.
    bool leftUnanswered(const QByteArray& operands) const {
        return m_requestsLeftUnanswered.contains(operands) || m_requestsNotHeard.contains(operands);
    }

    // Another device on the program's ports, which hears nothing of the Wavestation's and sends
    // nothing: what the program sends there the Wavestation does not hear.
    void besideAnotherDevice(std::shared_ptr<MidiioLib::VirtualMidiDevice> other);
    // What the program sent that it did not hear (on another channel, or to the other device), as
    // the check reads it: the dump requests (never answered), the wave-sequence edits (its sequences
    // lack them), and whether the program's last name, selection or item message of a kind went so.
    int requestsNotHeard() const { return int(m_requestsNotHeard.size()); }
    int waveSequenceEditsNotHeard() const { return m_waveSequenceEditsNotHeard; }
    // Whether the program sent the item's bank whole where it did not hear it since the check last
    // compared the item's name (`nameCompared`): the program lists that bank's names.
    bool nameSentElsewhere(WsItemKind kind, int bankCode, int number) const {
        return m_namesSentElsewhere.contains({kind, bankCode, number});
    }
    void nameCompared(WsItemKind kind, int bankCode, int number) {
        m_namesSentElsewhere.erase({kind, bankCode, number});
    }
    // The head of each message it sent that reached no input of the program's (none was open, or
    // those open closed before it was whole), up to its bank and number: what a request's answer is
    // told by.
    const QList<QByteArray>& lostOnTheWayToTheProgram() const { return m_lostOnTheWay; }

    // Whether `message` is one it sends in answer to the request `asked` (the request's function and
    // data bytes as they went out): the single dump of the patch or performance asked for, the bank
    // dump of the bank asked for, the system setup, the micro-tune scales, the multisets (in the
    // A/D and EX's function or the SR's), a write's status (completed or error). Read by the
    // messages' own bytes, as it answers them, not by the program's reading.
    static bool answers(const QByteArray& asked, const QByteArray& message);

    // Why the check leaves out a write it stored: what it stored, or that it stored it, the program
    // could not know.
    enum class WriteLeftOut {
        // Its edit buffer held what no message of the program's named: nothing chose an item yet,
        // or its panel's program change chose one (which bank that takes is not modelled).
        EditBufferNeverNamed,
        // Its panel chose the edit buffer's item after the program's last name, selection or item
        // message of that kind: the two crossed on the cables.
        PanelChoseAfterTheProgram,
        // The program's last name, selection or item message of that kind reached it while its
        // panel's dump of the item it had chosen before was on its way to the program or waited
        // untaken in its input: the program takes that dump after its own message and holds the
        // dump's name for the buffer's.
        ProgramNamedCrossingAPanelDump,
        // The program selected the item by its place without knowing the name there.
        NameUnknownWhereSelected,
        // Its confirmation reached no input of the program's (the program ended, or its input was off).
        ConfirmationReachedNoInput,
        // Its confirmation reached another run of the program, or one with no write waiting for it.
        ConfirmationReachedNoWaitingWrite,
        // Its confirmation came after the program had ended the write, and the program took it for
        // a newer one.
        ConfirmationCameAfterItsWriteEnded,
        // Its confirmation the program took for an older write still waiting (one the Wavestation did
        // not hear), and the program never took a later one for it while the slot held what it
        // stored: it lapsed, or another write was stored there first.
        ConfirmationTakenForAnOlderWrite,
        // The program's last name, selection or item message of that kind went to another channel
        // or device: the edit buffer holds what it held before, which the program takes for what it
        // sent.
        ProgramNamedElsewhere,
    };
    // The writes it confirmed and stored, and those of them the check leaves out for `why`.
    int writesStored() const { return m_writesStored; }
    // The patch dumps that reached the program for a request that saves them (programSavesTheDump).
    int patchDumpsSaved() const { return m_patchDumpsSaved; }
    // Counted once the confirmations the program has handled are judged.
    int writesLeftOut(WriteLeftOut why) {
        settleNamesInTheInput();
        const auto found = m_writesLeftOut.find(why);
        return found == m_writesLeftOut.end() ? 0 : found->second;
    }

private:
    void onReceive(const QByteArray& message);
    // A message of the program's it did not hear, sent to another device or to none.
    void sentElsewhere(const QByteArray& message);
    QByteArray replyTo(const QByteArray& operands) const;
    // What it answers to `operands` from its memory: a bank or item dump, a write's status.
    QByteArray replyFromMemory(const QByteArray& operands);
    // The dump its memory holds for a bank, read from the fixture's reply the first time.
    QByteArray& bank(WsItemKind kind, int bankCode);
    QByteArray itemDump(WsItemKind kind, int bankCode, int number);
    // A bank dump as it sends it: its wave sequences with their edits packed in.
    QByteArray sentBank(WsItemKind kind, int bankCode);
    void takeDump(const QByteArray& message);
    // A message of its own that reached the program: a bank or item dump makes its names known.
    void delivered(const MidiioLib::MidiMessage& message);
    // The name of an item a dump that reached the program carried.
    void deliveredName(WsItemKind kind, int bankCode, int number, const QByteArray& name);
    struct UnconfirmedWrite {
        WsItemKind kind;
        int bankCode;
        int number;
        bool knowable;
        // The program's inputs closed on the device when it stored the write: once one more has
        // closed, its confirmation reaches another run of the program (every run opens its own).
        int inputsClosed;
    };
    // A confirmation of its own that reached the program's input, and the write it confirms (none: a
    // write error), when it began to cross the cable and how many of the program's inputs had
    // closed when it came.
    struct DeliveredConfirmation {
        std::optional<UnconfirmedWrite> write;
        int64_t beganMicros;
        int inputsClosed;
    };
    void confirmationDelivered(int64_t beganMicros);
    // What the confirmation told the program, once it took it for the write in `taken` (none: for no
    // write); `judged`: the program's record says so, rather than every confirmation being taken for
    // its own write.
    void confirmationTaken(const DeliveredConfirmation& confirmation, bool judged, std::optional<Slot> taken);
    // Whether a wave sequence bank it sent waits in the program's input, untaken.
    bool waveSequenceBankWaitingInTheProgram() const;
    // A status it sent reached no input of the program's (none open, or only another one): the
    // write it answers is one the program never heard confirmed.
    void confirmationLost();
    void takeParameter(const QByteArray& operands);
    // The oscillator and part selects among the operands of a message it took.
    void takeSelect(const QByteArray& operands);
    // The performance a selection by bank and number puts into the edit buffer.
    EditedItem selectedPerformance(int bankCode, int number);
    // The data of a performance as its memory stores it, and its choice into the edit buffer.
    QByteArray performanceData(int bankCode, int number);
    void choosePerformance(int bankCode, int number, SimulatedPerformanceBuffer::Apart why);
    // A selection of the program's that names the place of a dump that reached it: it took that dump.
    void selectedByTheProgram(int bankCode, int number);
    void performanceSelectedElsewhere();
    // The program named, selected or asked for an item of the kind: its last word on that buffer.
    void programNamed(WsItemKind kind);
    // The patch the current part's patch selection puts into the patch edit buffer.
    void selectPatch(int bankCode, int number);
    void markBankKnown(WsItemKind kind, int bankCode);
    // The program no longer knows the slot's name, nor will a dump waiting in its input tell it.
    void forget(WsItemKind kind, int bankCode, int number);
    // The messages the program took from its input since: their names become known, unless the
    // input closed after they reached it.
    // A confirmation is settled only once the program's handling of it is over.
    void settleNamesInTheInput();

    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
    QMap<QByteArray, QByteArray> m_replies;
    SimulatedWaveSequences m_waveSequences;
    bool m_keepsMemory = false;
    QMap<std::pair<WsItemKind, int>, QByteArray> m_banks;
    mutable std::set<std::tuple<WsItemKind, int, int>> m_known;
    // For each message that reached the program's input and was not seen taken yet, oldest first:
    // the slots whose names it tells, and how many of the program's inputs had closed when it came.
    struct NamesInTheInput {
        std::vector<std::tuple<WsItemKind, int, int>> tellsNamesOf;
        int inputsClosedBefore = 0;
        // The performance dump it is, if any (its serial): dropped untaken, it is forgotten.
        std::optional<int> performanceDump;
        // The confirmation it is, if any, judged once the program has handled it.
        std::optional<DeliveredConfirmation> confirmation = std::nullopt;
    };
    mutable std::deque<NamesInTheInput> m_namesInTheInput;
    // The names the message being delivered tells, and the confirmation it is.
    std::vector<std::tuple<WsItemKind, int, int>> m_namesDelivered;
    std::optional<DeliveredConfirmation> m_confirmationDelivered;
    // The performance dumps that reached the program's input, oldest first: the program takes one as
    // its current performance, and lists its name, by selecting its place (a dump asked for its file
    // it neither selects nor lists). Whether its name still tells the program the slot's name.
    // A dump the program dropped untaken (at its end, or as its input closed) leaves the list.
    struct PerformanceThatReachedTheProgram {
        std::pair<int, int> place;
        QByteArray data;
        bool tellsItsName;
        int serial;
    };
    mutable std::deque<PerformanceThatReachedTheProgram> m_performancesThatReachedTheProgram;
    // The serial of the performance dump being delivered, and how many were.
    std::optional<int> m_performanceDelivered;
    int m_performancesDelivered = 0;
    SimulatedPerformanceBuffer m_performanceBuffer;
    // Where the performance in the edit buffer was chosen from (its bank code and number).
    std::optional<std::pair<int, int>> m_performancePlace;
    // The order of what set an edit buffer: the program's messages that name or select its item (a
    // name, a selection, an item dump or request) against its panel's choices, per kind. A write
    // stores what the later of the two put there; the program knows it only when that was its own.
    int m_order = 0;
    std::map<WsItemKind, int> m_programNamed;
    std::map<WsItemKind, int> m_panelChose;
    // Whether the program's last word on the kind's buffer came while a panel dump of that kind was
    // on its way to the program (m_panelItemDumpsOnTheWay) or waited untaken in its input (the
    // program takes it only after its word all the same).
    std::map<WsItemKind, bool> m_programNamedCrossingAPanelDump;
    QList<QByteArray> m_panelItemDumpsOnTheWay;
    std::optional<EditedItem> m_editedPerformance;
    std::optional<QByteArray> m_editedPatchName; // nothing while no message named its patch
    // Where the patch in its edit buffer came from: nothing while no message named it.
    std::optional<std::pair<int, int>> m_editedPatchPlace;
    // Whether the program knew the name of the patch in the edit buffer where it selected it by
    // its place (the part's patch); a name it sent or a dump it got it knows.
    bool m_editedPatchNameKnown = true;
    int m_selectedPerformanceBank = 0;           // the bank the last bank select named
    // The part's patch as its last bank and number selects named it.
    int m_selectedPatchBank = 0;
    int m_selectedPatchNumber = 0;
    std::optional<int> m_oscillatorSelected;
    std::optional<int> m_partSelected;
    int m_requestsToLeaveUnanswered = 0;
    bool m_leaveTheNextWriteUnheard = false;
    std::optional<Slot> m_unheardWrite;
    QList<QByteArray> m_requestsLeftUnanswered;
    QList<QByteArray> m_lostOnTheWay;
    // The statuses sent whose answer has not reached the program's input yet, nor was lost on the
    // way, in the order sent: for a write answered, the slot stored and whether the program could
    // know its name (none: a write error, or a status of its panel's, which answers no write of its
    // own but the program takes for the write it waits for, if any).
    std::deque<std::optional<UnconfirmedWrite>> m_unconfirmed;
    // The program's writes waiting ahead of the confirmations still to come, oldest first: one it
    // did not hear (nothing stored), and those stored whose confirmation the program took for an
    // older write still waiting, with the name stored (a write it did not hear shifts every later
    // confirmation onto the write before). The program names such a slot only when it takes a later
    // confirmation for that write, never once the write lapsed.
    struct WriteAhead {
        Slot slot;
        std::optional<QString> stored;
        int inputsClosed;
    };
    std::deque<WriteAhead> m_writesAhead;
    // What its wave sequences lack that the program cannot know, as counts: the edits it did not
    // hear, the step commands it left to its panel.
    struct SequenceEditsUnknown {
        int notHeard = 0;
        int leftToThePanel = 0;
    };
    SequenceEditsUnknown sequenceEditsUnknown() const {
        return {m_waveSequenceEditsNotHeard, m_stepCommandsLeftToThePanel};
    }
    // What the wave sequence bank of its own the program takes now lacked when it was sent; nothing
    // when the program has taken none.
    std::optional<SequenceEditsUnknown> unknownWhenTheBankTakenWasSent() const;
    // Whether each message that reached the program's input was a status or a wave sequence bank,
    // the latest last (as many as its input could hold untaken).
    struct Reached {
        bool status;
        bool waveSequenceBank;
        // A wave sequence bank of its own: what it lacked that the program cannot know when it sent it.
        std::optional<SequenceEditsUnknown> unknownWhenSent;
        // An item dump its panel sent: of which kind.
        std::optional<WsItemKind> panelItemDump = std::nullopt;
    };
    // Whether a panel dump of the kind is on its way to the program or waits untaken in its input.
    bool panelItemDumpNotTakenYet(WsItemKind kind) const;
    std::deque<Reached> m_reachedTheProgram;
    // The first of those still waiting in the program's input, untaken.
    std::deque<Reached>::const_iterator firstWaitingInTheProgram() const;
    QList<QByteArray> m_waveSequenceBanksOnTheWay;
    // What each bank on its way lacked that the program cannot know when it was sent, in the same order.
    QList<SequenceEditsUnknown> m_unknownWhenSent;
    int m_editsBehindABank = 0;
    int m_writesStored = 0;
    int m_patchDumpsSaved = 0;
    std::map<WriteLeftOut, int> m_writesLeftOut;
    // What the program sent that it did not hear: on another channel, or to the other device.
    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_otherDevice;
    QList<QByteArray> m_requestsNotHeard;
    int m_waveSequenceEditsNotHeard = 0;
    bool m_stepCommandsFromThePanelAlone = false;
    int m_stepCommandsLeftToThePanel = 0;
    // Per kind, the order (m_order) of the program's last name, selection or item message it did not hear.
    std::map<WsItemKind, int> m_programNamedElsewhere;
    std::set<std::tuple<WsItemKind, int, int>> m_namesSentElsewhere;
};

} // namespace wstest
