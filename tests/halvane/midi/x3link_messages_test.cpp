/*
 * Pins down the bytes of the messages the program sends to the X3: requests, parameter and mode
 * changes, dumps and write requests. The builders are called directly and no MIDI port is
 * involved. Those that depend on an edit mode, a request kind or a dump's shape return an
 * optional, and an empty one means that nothing may be sent. The tables therefore list refused
 * input beside accepted input, with a null message marking the refusals where a table holds both.
 */
#include "halvane/midi/X3Messages.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

using testsupport::hex;

// `expected` is written as hex digits and turned into bytes for the comparison; `what` names the
// failing row.
struct BytesCase {
    const char* what;
    QByteArray actual;
    const char* expected;
};

TEST(X3Messages, EveryFixedMessageHasItsExactBytes) {
    // The channel fills the low four bits of the third byte, so 16 wraps to 0. Parameter 300 is 2
    // * 128 + 44, hence 2C 02. Field bytes lose their top bit: 80 81 goes out as 00 01, and FF as
    // 7F, because a set top bit would be a status byte inside the sysex.
    const BytesCase cases[] = {
        {"header, channel 0", X3SysexHeader(0), "F0423035"},
        {"header, channel 15", X3SysexHeader(15), "F0423F35"},
        {"header, channel 16 keeps to 16 channels", X3SysexHeader(16), "F0423035"},
        {"parameter 300 = 5, channel 15",
         X3ParameterChangeMessage(15, X3TwoByteField{0x2C, 0x02}, X3TwoByteField{0x05, 0x00}),
         "F0423F35412C020500F7"},
        {"parameter 4 = 5, channel 0", X3ParameterChangeMessage(0, {0x04, 0x00}, {0x05, 0x00}),
         "F04230354104000500F7"},
        {"parameter fields held to 7 bits", X3ParameterChangeMessage(3, {0x80, 0x81}, {0xFF, 0x7F}),
         "F04233354100017F7FF7"},
        {"mode change to program edit, channel 2", X3ModeChangeMessage(2, X3ModeByte::ProgramEdit),
         "F04232354E0300F7"},
        {"mode change to drum kit, channel 9", X3ModeChangeMessage(9, X3ModeByte::DrumKit),
         "F04239354E0600F7"},
        {"current program request", X3CurrentProgramRequest(4), "F042343510F7"},
        {"current combination request", X3CurrentCombinationRequest(4), "F042343519F7"},
        {"drum kits", X3DumpRequest(1, X3RequestCode::DrumKits), "F04231350D00F7"},
        {"global setup", X3DumpRequest(1, X3RequestCode::GlobalSetup), "F04231350E00F7"},
        {"all data", X3DumpRequest(1, X3RequestCode::AllData), "F04231350F00F7"},
        {"card multisound names", X3DumpRequest(1, X3RequestCode::CardMultisoundNames), "F04231351600F7"},
        {"sequencer data", X3DumpRequest(1, X3RequestCode::SequencerData), "F04231351800F7"},
        {"program banks", X3DumpRequest(1, X3RequestCode::ProgramBanks), "F04231351C00F7"},
        {"combination banks", X3DumpRequest(1, X3RequestCode::CombinationBanks), "F04231351D00F7"},
        {"card drum-sound names", X3DumpRequest(1, X3RequestCode::CardDrumSoundNames), "F04231351F00F7"},
        {"device inquiry", X3DeviceInquiry(), "F07E7F0601F7"},
    };
    // Both sides are compared as spaced hex text, so a failure prints bytes that can be read.
    for (const BytesCase& c : cases)
        EXPECT_EQ(c.actual.toHex(' ').toUpper(), hex(c.expected).toHex(' ').toUpper()) << c.what;
}

// Negative values wrap at 16384: -1 becomes 16383, or 7F 7F, and -128 becomes 16256, which is 127
// * 128 and so 00 7F. The pair 127 and 128 shows the carry into the high byte.
TEST(X3Messages, TwoByteFieldIsFourteenBitTwosComplementLowFirst) {
    const struct {
        int value;
        X3TwoByteField field;
    } cases[] = {
        {0, {0x00, 0x00}},   {127, {0x7F, 0x00}}, {128, {0x00, 0x01}}, {300, {0x2C, 0x02}},
        {511, {0x7F, 0x03}}, {512, {0x00, 0x04}}, {-1, {0x7F, 0x7F}},  {-128, {0x00, 0x7F}},
    };
    for (const auto& c : cases) {
        const X3TwoByteField field = X3TwoByteField::fromValue(c.value);
        EXPECT_EQ(field.low, c.field.low) << c.value;
        EXPECT_EQ(field.high, c.field.high) << c.value;
    }
}

// Program and combination have a request of their own; drum kit mode asks for the kits with the
// general dump request, 0D 00. None and Multi yield no request, so there is no status text to show
// either.
TEST(X3Messages, RequestCurrentAsksForTheItemOfTheEditMode) {
    const struct {
        int editMode;
        const char* message; // nullptr: nothing is sent
        const char* status;
    } cases[] = {
        {X3EditModes::Program, "F0423F3510F7", " Requesting Program"},
        {X3EditModes::Combination, "F0423F3519F7", " Requesting Combi"},
        {X3EditModes::DrumKit, "F0423F350D00F7", " Requesting Drum Kits"},
        {X3EditModes::None, nullptr, nullptr},
        {X3EditModes::Multi, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<X3Request> request = X3RequestCurrentMessage(15, c.editMode);
        if (!c.message) {
            EXPECT_FALSE(request.has_value()) << c.editMode;
            // Skips the checks below, which would read through an empty optional.
            continue;
        }
        ASSERT_TRUE(request.has_value()) << c.editMode;
        EXPECT_EQ(request->message, hex(c.message)) << c.editMode;
        EXPECT_EQ(request->status, QString::fromLatin1(c.status)) << c.editMode;
    }
}

TEST(X3Messages, RequestBankSendsTheKindsRequestWithBarAndText) {
    // Kinds 1 and 2 send the same request and differ only in the bar's maximum, 720 against 380,
    // so the kind can't be worked out from the message. Kind 8 is sent but leaves both bar and
    // status alone.
    const struct {
        int kind;
        const char* message; // nullptr: no request for this kind
        int barMaximum;      // 0: bar left alone
        const char* status;  // nullptr: status left alone
    } cases[] = {
        {1, "F04235351C00F7", 720, " Requesting Program Banks..."},
        {2, "F04235351C00F7", 380, " Requesting Program Banks..."},
        {3, "F04235351D00F7", 320, " Requesting Combi Banks..."},
        {4, "F04235350F00F7", 2200, " Requesting All Data...wait!"},
        {5, "F04235351800F7", 2000, " Requesting Sequencer..."},
        {8, "F04235350E00F7", 0, nullptr},
        {0, nullptr, 0, nullptr},
        {6, nullptr, 0, nullptr},
        {7, nullptr, 0, nullptr},
        {9, nullptr, 0, nullptr},
        {-1, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<X3BankRequest> request = X3RequestBankMessage(5, c.kind);
        if (!c.message) {
            EXPECT_FALSE(request.has_value()) << c.kind;
            continue;
        }
        ASSERT_TRUE(request.has_value()) << c.kind;
        EXPECT_EQ(request->message, hex(c.message)) << c.kind;
        // The table's 0 stands for an absent maximum, which is not the same as a maximum of 0: the
        // caller is to leave the bar untouched.
        EXPECT_EQ(request->barMaximum, c.barMaximum ? std::optional<int>(c.barMaximum) : std::nullopt)
            << c.kind;
        EXPECT_EQ(request->status,
                  c.status ? std::optional<QString>(QString::fromLatin1(c.status)) : std::nullopt)
            << c.kind;
    }
}

// A packed dump as a file or the packer gives it, with a header from elsewhere (another channel,
// another function) that the sender must not pass on.
QByteArray storedDump(qsizetype length) {
    // Channel 1 and function code FF match none of the headers expected below, so a header passed
    // on unchanged would show.
    QByteArray dump = hex("F0423135FF");
    // Each filler byte follows from its position and stays below 80, so the data is valid for
    // sysex and a shift by one byte would be noticed.
    for (qsizetype i = dump.size(); i < length - 1; ++i)
        dump.append(char(i % 0x80));
    dump.append(char(0xF7));
    return dump;
}

TEST(X3Messages, CurrentDumpIsResentUnderAFreshHeader) {
    const QByteArray program = storedDump(X3ProgramDump::Length);
    const std::optional<QByteArray> sentProgram = X3SendCurrentDumpMessage(15, X3EditModes::Program, program);
    ASSERT_TRUE(sentProgram.has_value());
    // The five header bytes are replaced and the 188 data bytes kept, so the length stays at 5 +
    // 188 + 1 = 194.
    EXPECT_EQ(*sentProgram, hex("F0423F3540") + program.mid(5, 188) + hex("F7"));

    const QByteArray combination = storedDump(X3CombinationDump::Length);
    const std::optional<QByteArray> sentCombination =
        X3SendCurrentDumpMessage(7, X3EditModes::Combination, combination);
    ASSERT_TRUE(sentCombination.has_value());
    EXPECT_EQ(sentCombination->size(), 162);
    EXPECT_EQ(*sentCombination, hex("F042373549") + combination.mid(5, 156) + hex("F7"));

    // The multi dump's 00 byte after the function code travels with its data.
    const QByteArray multi = X3PackMultiDump(X3MakeDefaultEffectBlock(), 3);
    // The dump was packed for channel 3 and is sent on channel 2, so the channel must come from
    // the argument and not from the stored header.
    const std::optional<QByteArray> sentMulti = X3SendCurrentDumpMessage(2, X3EditModes::Multi, multi);
    ASSERT_TRUE(sentMulti.has_value());
    EXPECT_EQ(sentMulti->size(), 41);
    // Here the data starts at offset 6, after the 00: 5 + 1 + 34 + 1 = 41 bytes.
    EXPECT_EQ(*sentMulti, hex("F04232355500") + multi.mid(6, 34) + hex("F7"));
}

// The same filler dumps, function code FF included, are accepted above when mode and length agree.
// What is refused here is thus the length for the given mode, or a mode such as DrumKit or None
// that takes no dump of these lengths.
TEST(X3Messages, CurrentDumpOfTheWrongLengthOrModeSendsNothing) {
    const struct {
        const char* what;
        int editMode;
        qsizetype length;
    } cases[] = {
        {"combination dump in program mode", X3EditModes::Program, X3CombinationDump::Length},
        {"program dump in combination mode", X3EditModes::Combination, X3ProgramDump::Length},
        {"program dump in drum kit mode", X3EditModes::DrumKit, X3ProgramDump::Length},
        {"combination dump in drum kit mode", X3EditModes::DrumKit, X3CombinationDump::Length},
        {"program dump with no mode", X3EditModes::None, X3ProgramDump::Length},
        {"multi dump in program mode", X3EditModes::Program, X3MultiDump::Length},
        {"program dump in multi mode", X3EditModes::Multi, X3ProgramDump::Length},
        {"multi dump in drum kit mode", X3EditModes::DrumKit, X3MultiDump::Length},
        {"one byte short", X3EditModes::Program, X3ProgramDump::Length - 1},
        {"one byte long", X3EditModes::Combination, X3CombinationDump::Length + 1},
        {"empty", X3EditModes::Program, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(X3SendCurrentDumpMessage(0, c.editMode, storedDump(c.length)).has_value()) << c.what;
}

TEST(X3Messages, CurrentDumpWithAByteAbove7FInItsDataSendsNothing) {
    // An F7 inside the data would end the message early on the wire and the rest would reach the
    // X3 as stray bytes.
    QByteArray damaged = storedDump(X3ProgramDump::Length);
    // Offset 100 lies well inside the data and the length stays right, so only a look at the data
    // bytes can refuse this dump.
    damaged[100] = char(0xF7);
    EXPECT_FALSE(X3SendCurrentDumpMessage(0, X3EditModes::Program, damaged).has_value());
}

// Both records are passed in each call and the edit mode picks the one to send; the other is
// ignored. With no mode, or in drum kit mode, neither is sent.
TEST(X3Messages, EditedCurrentSendsTheRecordOfTheEditModePacked) {
    const QByteArray program = MakeInitProgram(X3MakeDefaultEffectBlock());
    const QByteArray combination = MakeInitCombination(X3MakeDefaultEffectBlock());

    const std::optional<QByteArray> sentProgram =
        X3SendEditedCurrentMessage(3, X3EditModes::Program, program, combination);
    ASSERT_TRUE(sentProgram.has_value());
    EXPECT_EQ(sentProgram->left(5), hex("F042333540"));
    // The expected bytes come from the program's own packer, so this proves which record was
    // chosen and on which channel, not that the packing is right. The header check above stands
    // apart from the packer.
    EXPECT_EQ(*sentProgram, X3PackProgramDump(program, 3));

    const std::optional<QByteArray> sentCombination =
        X3SendEditedCurrentMessage(3, X3EditModes::Combination, program, combination);
    ASSERT_TRUE(sentCombination.has_value());
    EXPECT_EQ(sentCombination->left(5), hex("F042333549"));
    EXPECT_EQ(*sentCombination, X3PackCombinationDump(combination, 3));

    EXPECT_FALSE(X3SendEditedCurrentMessage(3, X3EditModes::DrumKit, program, combination).has_value());
    EXPECT_FALSE(X3SendEditedCurrentMessage(3, X3EditModes::None, program, combination).has_value());
}

// The message carries function code 11 for a program or 1A for a combination, then bank and number
// as one byte each: 99 is 63 and 42 is 2A. Banks 0 and 1 and numbers 0 to 99 are accepted; the
// refused rows sit just outside, at 2 and -1 and at 100 and -1, since a value out of range must
// not be clamped onto a slot the user did not choose.
TEST(X3Messages, WriteRequestStoresIntoTheBankOfTheEditMode) {
    const struct {
        const char* what;
        int editMode;
        int bank;
        int number;
        const char* message; // nullptr: nothing is sent
    } cases[] = {
        {"program B 99", X3EditModes::Program, 1, 99, "F0423035110163F7"},
        {"program A 0", X3EditModes::Program, 0, 0, "F0423035110000F7"},
        {"combination A 42", X3EditModes::Combination, 0, 42, "F04230351A002AF7"},
        {"drum kit mode", X3EditModes::DrumKit, 0, 1, nullptr},
        {"no mode", X3EditModes::None, 0, 1, nullptr},
        {"bank C", X3EditModes::Program, 2, 1, nullptr},
        {"bank -1", X3EditModes::Combination, -1, 1, nullptr},
        {"number 100", X3EditModes::Program, 0, 100, nullptr},
        {"number -1", X3EditModes::Program, 1, -1, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> sent = X3SendWriteRequestMessage(0, c.editMode, c.bank, c.number);
        if (c.message) {
            ASSERT_TRUE(sent.has_value()) << c.what;
            EXPECT_EQ(*sent, hex(c.message)) << c.what;
        } else {
            EXPECT_FALSE(sent.has_value()) << c.what;
        }
    }
}

} // namespace
