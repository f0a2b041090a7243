/*
 * Calls the patch sender directly, without operating a window, and compares the exact bytes sent
 * and what the state keeps afterwards. Sending a parameter encodes it by a rule that depends on
 * its number and stores the value in the tables. Parameters that act on the selected oscillator
 * also consult LastOscillatorSelect, and a select goes out first when it names another one.
 * Channel 3 shows in the messages as the third byte, 33.
 */
#include "velmora/patch/wspatch_fixture.h"

#include "velmora/patch/PatchSender.h"

#include <functional>

using namespace velmora;
using wspatch::hex;

namespace {

// The output on channel 3, the main window loaded, nothing sent yet.
class PatchSenderTest : public wspatch::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        state().GlobalChannel = 3;
        // Called only to load the main window; what that sends is cleared on the next line.
        velmora::forms().f1.get();
        synth->clearReceived();
    }
};

// The window form sends a bare digit and two zero bytes, the envelope form a signed "+1" and two
// zero bytes, the sequence form "+0" and a single one. The last takes no argument and selects
// oscillator A. Each updates LastOscillatorSelect.
TEST_F(PatchSenderTest, TheOscillatorSelectsGoOutInTheirThreeForms) {
    SendOscillatorSelectWindowForm(2);
    EXPECT_EQ(state().LastOscillatorSelect, 2);
    SendOscillatorSelectEnvelopeForm(1);
    EXPECT_EQ(state().LastOscillatorSelect, 1);
    SendOscillatorSelectSequenceForm();
    EXPECT_EQ(state().LastOscillatorSelect, 0);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F0423328414F00 32 0000F7"), hex("F0423328414F00 2B31 0000F7"),
                                         hex("F0423328414F00 2B30 00F7")}));
}

// The text sent often differs from the value kept. Slopes are doubled, so 75 goes out as "150";
// mixes are sent as 127 minus the value, so -127 becomes "+254"; the count mode is sent one
// higher, so 2 becomes "+3". Ticked hard sync is "+0".
TEST_F(PatchSenderTest, EachParameterGoesOutByItsRuleAndIsKept) {
    const struct {
        const char* what;
        int number;
        int value;
        // The point for the two mixes and the oscillator for a selected-group parameter; the other
        // cases pass 0.
        int index;
        QByteArray message;
        // Looks at the table after sending. Hard sync and Initialize Patch return true outright,
        // so for them only the message is checked.
        std::function<bool(const VelmoraState&)> kept;
    } cases[] = {
        {"fine tune 5 of B", 159, 5, 0, hex("F0423328411F01 35 00F7"),
         [](const VelmoraState& s) { return s.Osc[1].OscFineTune == 5; }},
        {"semitone -3 of D", 172, -3, 0, hex("F0423328412C01 2D33 00F7"),
         [](const VelmoraState& s) { return s.Osc[3].OscSemitone == -3; }},
        {"slope 75 of A", 153, 75, 0, hex("F0423328411901 313530 00F7"),
         [](const VelmoraState& s) { return s.Osc[0].OscSlope == 75.0f; }},
        {"slope -100 of C", 167, -100, 0, hex("F0423328412701 2D323030 00F7"),
         [](const VelmoraState& s) { return s.Osc[2].OscSlope == -100.0f; }},
        {"A-C mix 0 at point 1", 195, 0, 1, hex("F0423328414301 2B313237 00F7"),
         [](const VelmoraState& s) { return s.Vector.VectorAcMix[1] == 0; }},
        {"B-D mix 127 at point 2", 196, 127, 2, hex("F0423328414401 2B30 00F7"),
         [](const VelmoraState& s) { return s.Vector.VectorBdMix[2] == 127; }},
        {"B-D mix -127 at point 0", 196, -127, 0, hex("F0423328414401 2B323534 00F7"),
         [](const VelmoraState& s) { return s.Vector.VectorBdMix[0] == -127; }},
        {"loop from OFF to mode 0", 201, 0, 0, hex("F0423328414901 2B31 00 00F7"),
         [](const VelmoraState& s) { return s.Vector.VectorLoopMode == 0; }},
        {"loop from mode 5 to OFF", 201, 6, 0, hex("F0423328414901 2B30 00F7"),
         [](const VelmoraState& s) { return s.Vector.VectorLoopMode == 6; }},
        {"bus 3 of B on", 368, 1, 0, hex("F0423328417002 2B31 00F7"),
         [](const VelmoraState& s) { return s.Osc[1].OscBusFlags[2] == 1; }},
        {"four oscillators", 77, 2, 0, hex("F0423328414D00 2B33 00F7"),
         [](const VelmoraState& s) { return s.OscillatorCountMode == 2; }},
        {"hard sync ticked", 78, 1, 0, hex("F0423328414E00 2B30 00F7"), [](const VelmoraState&) { return true; }},
        {"Initialize Patch", 468, 1, 0, hex("F0423328435403 2B31 00F7"), [](const VelmoraState&) { return true; }},
        {"LFO 2 sync off", 138, 0, 0, hex("F0423328410A01 2D31 00F7"),
         [](const VelmoraState& s) { return s.Osc[0].Lfo2Params[7] == 0; }},
    };
    // The state is not reset between cases, so each one runs on what the earlier ones stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state().LastOscillatorSelect = 0; // the selected-group case above needs no select first
        EXPECT_TRUE(SendPatchParameter(WsSending::Send, nullptr, c.number, c.value, c.index));
        EXPECT_EQ(sent(), QList<QByteArray>{c.message});
        EXPECT_TRUE(c.kept(state()));
    }
}

// A selected-group parameter reaches the oscillator it names, whatever select went out last.
TEST_F(PatchSenderTest, ASelectForTheNamedOscillatorGoesFirstWhenTheLastNamedAnother) {
    // Leaves D as the last select, so the edit of B that follows finds the wrong oscillator
    // remembered.
    SendOscillatorSelectEnvelopeForm(3);
    sent();
    state().EditOscillator = 1;
    EXPECT_TRUE(SendPatchParameter(WsSending::Send, nullptr, 85, 13, state().EditOscillator));
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F0423328414F00 31 0000F7"), hex("F0423328415500 2D31 00F7")}));
    EXPECT_EQ(state().Osc[1].PitchParams[5], 13); // "GLB" goes out as -1 and stays 13
    // The call before has already selected B, so this one sends the parameter alone.
    EXPECT_TRUE(SendPatchParameter(WsSending::Send, nullptr, 93, 40, 1));
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423328415D00 3430 00F7")});
    // Numbered and patch parameters need no select.
    EXPECT_TRUE(SendPatchParameter(WsSending::Send, nullptr, 171, 50));
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423328412B01 3530 00F7")});
    // B's level is 157 and numbers of the same kind lie seven apart, so 171 is D's; sending it
    // still leaves the remembered select on B.
    EXPECT_EQ(state().LastOscillatorSelect, 1);
}

TEST_F(PatchSenderTest, NothingIsSentOrKeptWhenTheCallerSaysSoOrForNumbersOutsideTheMap) {
    // StoreOnly makes the sender return false and leave the table alone as well; OscFineTune is
    // checked for 0 below.
    EXPECT_FALSE(SendPatchParameter(WsSending::StoreOnly, nullptr, 159, 5));
    EXPECT_FALSE(SendPatchParameterBytes(WsSending::StoreOnly, 148, "+32"));
    EXPECT_FALSE(SendPatchParameter(WsSending::Send, nullptr, 149, 5));
    EXPECT_FALSE(SendPatchParameter(WsSending::Send, nullptr, 79, 1));  // its text is given by the select builders
    EXPECT_FALSE(SendPatchParameter(WsSending::Send, nullptr, 86, 5, 4)); // no oscillator 4
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(state().Osc[1].OscFineTune, 0);
    // -1 means that no select has been remembered. The refused oscillator 4 must not get in here,
    // or later edits would be compared with it.
    EXPECT_EQ(state().LastOscillatorSelect, -1);
    // A given text goes out as it is, and the tables keep what they had.
    EXPECT_TRUE(SendPatchParameterBytes(WsSending::Send, 157, "+87"));
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423328411D01 2B3837 00F7")});
    // The text "+87" is not turned back into a number, so the level keeps its 0.
    EXPECT_EQ(state().Osc[1].OscLevel, 0);
}

} // namespace
