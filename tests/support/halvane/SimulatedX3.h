#pragma once

#include "platform/midi/VirtualMidi.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/SeamResponders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>

// A simulated X3 on a virtual MIDI device. It answers the device inquiry and every request the
// program sends with dumps built by the independent builders of X3DumpBuilder.h, takes the dumps
// and selections the program sends into its own memory, and records everything it receives. Its
// memory starts as fixture data: every record carries a readable name and bytes of every bit pattern.
namespace x3test {

// The universal device inquiry as the X3 receives it: F0 7E 7F 06 01 F7.
inline const QByteArray DeviceInquiry = QByteArray::fromHex("F07E7F0601F7");

class SimulatedX3 {
public:
    static constexpr int kProgramBanks = 5; // A, B, C, D, GM
    static constexpr int kCombinationBanks = 4;

    explicit SimulatedX3(MidiioLib::VirtualMidiBackend& backend, const QString& name = QStringLiteral("X3"));
    ~SimulatedX3();
    SimulatedX3(const SimulatedX3&) = delete;
    SimulatedX3& operator=(const SimulatedX3&) = delete;

    std::shared_ptr<MidiioLib::VirtualMidiDevice> device() const { return m_device; }
    // Everything the program sent, as it arrived: SysEx messages whole, short messages as 3 bytes.
    QList<QByteArray> received() const { return m_device->received(); }
    QList<QByteArray> receivedSysex() const;
    void clearReceived() { m_device->clearReceived(); }

    // Its identity: the member (0 X3, 1 X3R, 2 X2, 3 N364, 4 N264), the versions and the global
    // channel. SysEx for another channel is ignored, as the synthesizer does.
    int member = 1;
    int romVersion[2] = {1, 0};
    int softwareVersion[2] = {2, 1};
    int globalChannel = 0;
    // Answers nothing while true (no X3 connected); still records.
    bool silent = false;
    // A stretch in which it answers no request, as when it listens on another channel or its
    // cable is out for a moment: the next `count` requests for dumps go unanswered. Writes and dumps
    // it still takes and confirms.
    void leaveRequestsUnanswered(int count) { m_requestsToLeaveUnanswered = count; }
    // Asked as it takes a request for a dump (its request code: 10, 19, 0D ...) it would answer:
    // true leaves this one unanswered, a silence that follows the program's own requests.
    std::function<bool(int code)> leavesUnanswered;
    // Called as it takes a request for a dump, with whether it answered it.
    std::function<void(int code, bool answered)> onRequest;
    // Asked as it stores a write (function 11 or 1A, its bank and number): true withholds the
    // write completed it otherwise sends, as when its reply is lost on the cable.
    std::function<bool(int function, int bank, int number)> withholdsConfirmation;
    int confirmationsWithheld() const { return m_confirmationsWithheld; }
    // Sends its answers in pieces of this many bytes (0: whole), as the sequencer hands a long
    // message over: the program's input reassembles them and reports the bytes still arriving.
    int chunkSize = 0;

    // Its memory.
    std::array<QList<QByteArray>, kProgramBanks> programs;         // 164-byte records
    std::array<QList<QByteArray>, kCombinationBanks> combinations; // 136-byte records
    QByteArray drumEntries;                                        // 1,680 bytes
    QByteArray global;                                             // 28 bytes
    QList<QByteArray> cardMultisoundNames;                         // 10 characters each
    QList<QByteArray> cardDrumSoundNames;
    QByteArray sequencerData;
    QByteArray allDataFirstPart;  // the data of the 50 message
    QByteArray allDataSecondPart; // the data of the 56 message
    QByteArray editProgram;       // the program edit buffer
    QByteArray editCombination;   // the combination edit buffer
    int mode = 2;                 // program play
    int selectedBank = 0;         // by bank select (CC 32)
    int chosenNumber = -1;        // by the last program change it heard (-1: none yet)
    // The parameter changes it took but placed nowhere: a balance of an effect type that numbers
    // both its balance slots alike (which one the change sets the message does not say), a mix
    // control the effects' placement does not have, or one that arrived in a mode without an edit
    // buffer (multi, global).
    QList<QByteArray> unplacedParameterChanges;
    // The timbre program values it took that two bank groups send alike (GM 100..127 and ROM C
    // 00..27 both send 300..327): it placed them as the group its timbre held reads them.
    int valuesReadTwoWays = 0;
    // Its panel changed its edit buffer (an item chosen or dumped there) since the program last
    // sent it an item: what a write then stores need not be what the program sent. The tests that
    // play its panel set it.
    bool panelUsedSinceTheProgramsItem = false;
    // Whether the program was told what its edit buffers hold: a dump of the buffer it took from the
    // program or sent it (asked for or from its panel). No longer once a program change, its panel
    // or a parameter change it could not place (an effect's balance of two slots, a timbre program
    // value two bank groups send) changed the buffer behind the program's back. The tests that play
    // its panel clear them.
    bool editProgramKnownToTheProgram = true;
    bool editCombinationKnownToTheProgram = false;
    // The dumps of its program or combination edit buffer it sent (asked for or from its panel)
    // that the program has not taken yet: a parameter change it takes meanwhile crossed them, the
    // program takes the buffer as it was before the change. Whoever watches the program's input
    // counts them down as the program takes them.
    int editProgramDumpsOnTheirWay = 0;
    int editCombinationDumpsOnTheirWay = 0;
    // The same for dumps of its drum kits: a drum kit parameter change taken meanwhile crossed them.
    int drumKitsDumpsOnTheirWay = 0;
    // The last messages it took, oldest first, in hex with the mode it was in: what a difference
    // in its edit buffers is traced from.
    QStringList lastTaken;
    // The parameter changes that crossed such a dump: the program takes the buffer without each.
    int parameterChangesCrossingADump = 0;
    // The program and combination parameters it placed in its edit buffers since it last took or
    // sent a dump of them.
    std::set<int> programParametersChanged;
    std::set<int> combinationParametersChanged;
    // Those of them whose change crossed a dump of the buffer on the cable: the program holds them as
    // the dump carried them, the buffer as changed. The other values of the buffer stay known.
    std::set<int> programParametersCrossed;
    std::set<int> combinationParametersCrossed;
    // Those of them whose change it took while that dump, sent by itself without a cable (not at the
    // wire's pace), had not yet reached the program's input (anUndatedDumpOnItsWay).
    std::set<int> programParametersCrossedAtOnce;
    std::set<int> combinationParametersCrossedAtOnce;
    // Whether a whole dump of `function` (40, 49 or 52: its program or combination edit buffer, its
    // drum kits) that it sent by itself without a cable (not at the wire's pace) may not yet have
    // reached the program's input: the virtual device dates such a message as the program's input
    // takes it, after a change it takes now left the program, which cannot tell that the two
    // crossed. (An answer the program tells by its request, which left before the change.)
    bool anUndatedDumpOnItsWay(int function) const;
    // Called once it applied a drum kit parameter change (function 53) of `parameter` to the entry of
    // `note`, with the entry as it was before.
    std::function<void(int note, int parameter, const QByteArray& before)> onDrumParameter;

    // Called as it answers a request for its current program (function 10) or combination (19),
    // with the bank and number the bank select and program change it last heard chose, and the
    // record the answer carries: whose request an answer was, as the X3 itself reads the messages.
    std::function<void(int function, int bank, int number, const QByteArray& record)> onItemAnswered;

    // Called once it stored what the program sent: a write (function 11 or 1A, its bank and number)
    // or a dump of banks or drum kits it took (function 4C, 4D or 52, bank and number -1).
    std::function<void(int function, int bank, int number)> onStored;
    // Called as any message from the program arrives (its last byte in), before it is taken.
    std::function<void(const QByteArray& message)> onArrival;
    // Called as a write (function 11 or 1A, its bank and number) arrives, before it stores it.
    std::function<void(int function, int bank, int number)> onWriteArriving;
    // The next this many items the program sends for its edit buffers (program and combination
    // dumps) are lost on the way, as on a damaged cable: the X3 neither takes nor answers them.
    int itemsToLose = 0;
    // The same for the next this many write requests (function 11 or 1A): the X3 stores nothing.
    int writesToLose = 0;
    // True while it takes a message the program sent: a write is stored at its end.
    bool takingAMessage() const { return m_taking; }
    // Called when it refuses a write (function 11 or 1A) to a place it cannot store: a bank other
    // than A and B, or a number above 99.
    std::function<void(int function, int bank, int number)> onRefused;

    // Sends a message to the program, in pieces when chunkSize says so.
    void send(const QByteArray& message);
    // The dumps as the X3 sends them, on its channel.
    QByteArray programDump(const QByteArray& record) const;
    QByteArray combinationDump(const QByteArray& record) const;
    QByteArray programBanksDump() const;
    QByteArray combinationBanksDump() const;
    QByteArray drumKitsDump() const;
    QByteArray globalDump() const;
    QByteArray identityReply() const;

private:
    void onReceive(const QByteArray& message);
    void onSysex(const QByteArray& message);
    void onShort(const QByteArray& message);
    void answerRequest(int code);
    // A parameter change (function 41) into the edit buffer of its mode; one it cannot place is
    // kept in unplacedParameterChanges.
    void applyParameterChange(const QByteArray& message);
    // A drum kit parameter change (function 53) into the note of its kits it names.
    void applyDrumParameterChange(const QByteArray& message);
    void takeDump(int function, const QByteArray& message);
    void write(bool program, int bank, int number);
    QByteArray header(int function) const;

    std::shared_ptr<MidiioLib::VirtualMidiDevice> m_device;
    bool m_taking = false;
    int m_requestsToLeaveUnanswered = 0;
    // Whether it sends an answer to a request now, and whether its last program and combination dumps
    // were answers.
    bool m_answering = false;
    bool m_lastProgramDumpAnswered = false, m_lastCombinationDumpAnswered = false, m_lastDrumKitsDumpAnswered = false;
    int m_confirmationsWithheld = 0;
};

// The parameters of `record` a program (or combination) parameter change sets, as the X3 reads
// them, with their values and, for an effect parameter, the item's effect block as the program's
// model reads it: "name 12=3 40=-2". The X3 places a value in the bits its own record already had,
// which need not be the program's (a multisound has several codings), and the fixture records hold
// bytes the program's model reads as others: only the values compare.
QString editedValuesText(bool program, const QByteArray& record, const std::set<int>& parameters);

// Of `parameters` (program or combination parameter numbers), those of the item's effect block.
std::set<int> effectParameters(bool program, const std::set<int>& parameters);

// Fixture records: the name "<prefix> <n>" padded to 10 characters, then pattern bytes.
QByteArray fixtureRecord(const QByteArray& prefix, int number, qsizetype length, int seed);

// A fresh Halvane for each test: its own program folder (HALVANE_HOME), virtual MIDI devices only
// with a simulated X3 as the first output and input (output entry 1, input entry 0) and a settings
// file that selects it, a new program state with empty hooks, and a scripted user answering every
// message and file dialog. Every window is unloaded and destroyed afterwards.
class HalvaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString homeFile(const QString& name) const;
    QByteArray readHomeFile(const QString& name) const; // "(missing)" for no file
    void writeHomeFile(const QString& name, const QByteArray& content) const;
    // The settings file of a first run, with the SysEx output on the simulated X3.
    void writeSettingsForX3() const;

    QTemporaryDir home;
    MidiioLib::VirtualMidiBackend* midi = nullptr;
    std::unique_ptr<SimulatedX3> x3;
    testsupport::ScopedMessageResponder messages;
    testsupport::ScopedFileDialogResponder files;
};

} // namespace x3test
