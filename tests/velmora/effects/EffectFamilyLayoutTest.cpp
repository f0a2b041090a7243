/*
 * Checks how the effects editor lays out its panels for a table of effect types, on both effects.
 * One test walks the table, reopens the window for each type and compares places, captions, ranges
 * and parameter addresses, and it requires every slot the table leaves out to be hidden. The other
 * tests receive a performance or set the shared state directly, then open the window to bring that
 * state into the controls. They cover values at or past the end of a control's range, and texts
 * that differ between the effects.
 */
#include "velmora/effects/EffectsEditorFixture.h"

#include "velmora/data/EffectCatalogue.h"

#include <QLabel>
#include <QPushButton>

#include <set>
#include <vector>

namespace {

using effectstest::EffectsEditorFixture;
using velmora::EffectControl;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. GoogleTest
// builds a new fixture object for each test.
class EffectFamilyLayout : public EffectsEditorFixture {};

// One shown panel: its column (1 left, 2 right) and row counted from the first under the type list
// (0: level with the type list),
// its caption, its scroll bar's range (slots 0 .. 8) and the parameters its controls send.
struct Panel {
    // Index into the panel array of either effect and, for 0 .. 8, into its bar array too. It says
    // nothing about the place: in type 37 slot 0 stands in column 2, row 3, while slot 1 is at the
    // top of column 1.
    int slot;
    // The column counts from 1 and the row from 0, so the test subtracts 1 from the column only.
    // Column 2, row 3 is the point (308, 78).
    int column, row;
    // Compared character by character: the leading space of " Feedback", its absence in "Rotor
    // Slow Speed" and the trailing space in type 19's " Dry/Wet Mix " all count.
    const char* caption;
    // Rows for slots from 9 on carry 0, 0 as a filler that is not compared.
    int minimum, maximum;
    // One number for each control of the slot, in the order effectRowControls returns them. Slot 9
    // has two, such as 271 and 318 in type 10, and slot 12 has one. A swapped pair fails.
    std::vector<int> parameters;
    // Null means that both effects carry the same caption. Types 37 and 48 set it, each in one
    // row.
    const char* caption2 = nullptr; // effect 2's caption where it differs
};
// The panels must be the complete set for the type, because a slot without a row is expected to be
// hidden. A panel added to a type in the editor therefore needs a row here too.
struct Family {
    int type;
    std::vector<Panel> panels;
};

// Rows are ordered by place, down column 1 and then column 2, not by slot. Not every type has an
// entry: 11 to 13, for example, are not checked by this table.
const Family Families[] = {
    {10,
     {{1, 1, 1, " Dry/Wet Mix", 0, 100, {296}},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {2, 1, 3, " Pre Delay", 0, 200, {305}},
      {3, 1, 4, " Decay Time", 1, 80, {306}},
      {4, 2, 1, " Equalizer Low", -12, 12, {321}},
      {5, 2, 2, " Equalizer High", -12, 12, {322}}}},
    {14,
     {{1, 1, 1, " Dry/Wet Mix", 0, 100, {296}},
      {2, 1, 2, " Pre Delay", 0, 200, {306}},
      {3, 1, 3, " Decay Time", 1, 80, {307}},
      {4, 1, 4, " Gate Hold Time", 0, 80, {303}},
      {13, 2, 1, " Gate Key Sr", 0, 0, {272}},
      {5, 2, 2, " Gate Threshold", 0, 100, {305}}}},
    {16,
     {{1, 1, 1, " Dry/Wet Mix", 0, 100, {296}},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {10, 1, 3, " Level Mod", 0, 0, {279, 327}},
      {2, 1, 4, " Delay Time", 0, 500, {308}},
      {11, 1, 5, " Dly Mod", 0, 0, {274, 321}},
      {3, 2, 1, " L/R Delay Factor", 0, 42, {289}},
      {4, 2, 2, " Feedback", -100, 100, {329}}}},
    {17,
     {{1, 1, 1, " Dry/Wet Mix Left", 1, 11, {356}},
      {2, 1, 2, " Dry/Wet Mix Right", 1, 11, {357}},
      {3, 1, 3, " Feedback Left", -100, 100, {318}},
      {4, 1, 4, " Feedback Right", -100, 100, {321}},
      {5, 2, 1, " Delay Time Left", 0, 500, {303}},
      {6, 2, 2, " Delay Time Right", 0, 500, {306}}}},
    {19,
     {{1, 1, 1, " Dry/Wet Mix ", 0, 100, {296}},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {10, 1, 3, " Level Mod", 0, 0, {274, 321}},
      {2, 1, 4, " Delay time 1", 0, 500, {308}},
      {3, 1, 5, " Delay time 2", 0, 500, {309}},
      {4, 2, 1, " Feedback", -100, 100, {324}},
      {5, 2, 2, " Equalizer Low", -12, 12, {325}},
      {6, 2, 3, " Equalizer High", -12, 12, {326}}}},
    {23,
     {{1, 1, 1, " Delay Time Left", 0, 500, {305}},
      {2, 1, 2, " Delay Time Right", 0, 500, {306}},
      {3, 1, 3, " LFO Rate - Hz", 1, 100, {283}},
      {9, 1, 4, " LFO Modul", 0, 0, {276, 323}},
      {4, 1, 5, " LFO Depth", 0, 100, {310}},
      {5, 2, 1, " LFO Shape", -21, 20, {270}},
      {6, 2, 2, " Equalizer Low", -12, 12, {326}},
      {7, 2, 3, " Equalizer High", -12, 12, {327}},
      {12, 2, 4, " Footswitch", 0, 0, {268}}}},
    {24,
     {{1, 1, 1, " Delay Time Left", 0, 500, {304}},
      {2, 1, 2, " Delay Time Right", 0, 500, {305}},
      {3, 1, 3, " LFO Rate - Hz", 1, 100, {282}},
      {9, 1, 4, " LFO Modul", 0, 0, {275, 322}},
      {4, 1, 5, " LFO Depth", 0, 100, {309}},
      {10, 2, 1, " Depth Mod", 0, 0, {278, 325}},
      {5, 2, 2, " Split Point", 0, 18, {288}},
      {12, 2, 3, " Footswitch", 0, 0, {268}}}},
    {25,
     {{1, 1, 1, " Top Delay", 0, 200, {305}},
      {2, 1, 2, " LFO Swp Range", 0, 100, {306}},
      {3, 1, 3, " Ramp Speed", 0, 100, {359}},
      {9, 1, 4, " Speed Mod", 0, 0, {276, 323}},
      {4, 1, 5, " Output Mix", -10, 10, {316}},
      {5, 2, 1, " Resonance", -100, 100, {324}},
      {6, 2, 2, " Equalizer Low", -12, 12, {325}},
      {7, 2, 3, " Equalizer High", -12, 12, {326}},
      {12, 2, 4, " Footswitch", 0, 0, {268}}}},
    {28,
     {{1, 1, 1, " Dry/wet Mix", 1, 11, {356}},
      {2, 1, 2, " Excitation", 0, 100, {303}},
      {3, 1, 3, " Hot Spot", 1, 20, {304}},
      {4, 1, 4, " Stereo Width", 0, 100, {305}},
      {5, 1, 5, " Crossover Delay ", 0, 100, {306}},
      {6, 2, 1, " Equalizer Low", -12, 12, {321}},
      {7, 2, 2, " Equalizer High", -12, 12, {322}}}},
    {30,
     {{1, 1, 1, " Dry/wet Mix", 0, 10, {299}},
      {2, 1, 2, " Edge", 1, 111, {304}},
      {3, 1, 3, " Hot Spot", 0, 100, {305}},
      {9, 1, 4, " Hot Sp Mod", 0, 0, {274, 321}},
      {4, 1, 5, " Resonance", 0, 100, {308}},
      {5, 2, 0, " Output Level", 0, 100, {311}},
      {10, 2, 1, " Level Mod", 0, 0, {279, 327}},
      {6, 2, 2, " Equalizer Low", -12, 12, {323}},
      {7, 2, 3, " Equalizer High", -12, 12, {324}},
      {12, 2, 4, " Footswitch", 0, 0, {268}}}},
    {31,
     {{1, 1, 1, " Dry/wet Mix", -10, 10, {299}},
      {2, 1, 2, " Center Frequency", 0, 100, {304}},
      {3, 1, 3, " LFO Rate", 1, 100, {281}},
      {9, 1, 4, " LFO Modul", 0, 0, {274, 321}},
      {4, 1, 5, " LFO Depth", 0, 100, {308}},
      {10, 2, 1, " Depth Mod", 0, 0, {277, 324}},
      {5, 2, 2, " Feedback", -100, 100, {325}},
      {12, 2, 3, " Footswitch", 0, 0, {268}}}},
    {35,
     {{1, 1, 1, " Dry/wet Mix", 1, 11, {356}},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {3, 1, 3, " LFO Rate", 1, 100, {281}},
      {2, 1, 4, " LFO Depth", 0, 10, {306}},
      {10, 1, 5, " LFO Modul", 0, 0, {275, 322}},
      {4, 2, 1, " Equalizer Low", -12, 12, {323}},
      {5, 2, 2, " Equalizer High", -12, 12, {324}}}},
    {36,
     {{1, 1, 1, " High Frequency", 0, 29, {294}},
      {2, 1, 2, " High Eq Level", -12, 12, {324}},
      {3, 1, 3, " Mid Frequency", 1, 100, {304}},
      {4, 1, 4, " Mid Eq Level", -12, 12, {321}},
      {5, 1, 5, " Mid Width", 0, 100, {308}},
      {9, 2, 1, " Mid Modul", 0, 0, {273, 320}},
      {6, 2, 2, " Low Frequency", 0, 29, {292}},
      {7, 2, 3, " Low Level", -12, 12, {317}}}},
    {33,
     {{1, 1, 1, " Dry/wet Mix", 0, 10, {299}},
      {2, 1, 2, " Depth of Vibrato", 0, 15, {304}},
      {3, 1, 3, " Acceleration", 1, 15, {306}},
      {13, 1, 4, " Speed Mod", 0, 0, {275}},
      {4, 2, 1, "Rotor Slow Speed", 1, 100, {284}},
      {5, 2, 2, "Rotor Fast Speed", 1, 100, {285}},
      {12, 2, 3, " Footswitch", 0, 0, {268}}}},
    {37,
     {{1, 1, 1, " Chorus Delay", 0, 50, {302}},
      {3, 1, 2, " LFO Rate", 1, 100, {280}},
      {2, 1, 3, " LFO Depth", 0, 100, {304}, " Lfo Depth"},
      {4, 1, 4, " Chorus Feedback", -100, 100, {319}},
      {5, 1, 5, " Dry/Wet Mix", 0, 100, {298}},
      {6, 2, 0, " Delay Time", 0, 450, {307}},
      {7, 2, 1, " Delay Feedback", -100, 100, {324}},
      {8, 2, 2, " Equalizer Low", -12, 12, {325}},
      {0, 2, 3, " Equalizer High", -12, 12, {326}},
      {12, 2, 4, " Ftsw Sample", 0, 0, {269}}}},
    {38,
     {{1, 1, 1, " Flange Delay", 0, 50, {302}},
      {3, 1, 2, " LFO Rate", 1, 100, {280}},
      {2, 1, 3, " Lfo Depth", 0, 100, {304}},
      {4, 1, 4, " Flange Feedback", -100, 100, {319}},
      {5, 1, 5, " Dry/Wet Mix", 0, 100, {298}},
      {6, 2, 0, " Delay Time", 0, 450, {307}},
      {7, 2, 1, " Delay Feedback", -100, 100, {324}},
      {8, 2, 2, " Equalizer Low", -12, 12, {325}},
      {0, 2, 3, " Equalizer High", -12, 12, {326}},
      {12, 2, 4, " Ftsw Sample", 0, 0, {269}}}},
    {39,
     {{1, 1, 1, " Delay Dry/Wet ", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {3, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Reverb Dry/Wet ", 0, 100, {297}},
      {5, 1, 5, " Reverb Pre-Delay", 0, 150, {306}},
      {6, 2, 1, " Reverb Decay Tm", 0, 99, {307}},
      {7, 2, 2, " High Freq Damp", 0, 99, {308}}}},
    {40,
     {{1, 1, 1, " Delay Dry/Wet ", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {3, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Reverb Dry/Wet", 0, 100, {297}},
      {5, 1, 5, " Reverb Pre-Delay", 0, 250, {306}},
      {6, 2, 1, " Reverb Decay Tm", 0, 99, {307}},
      {7, 2, 2, " High Freq Damp", 0, 99, {308}}}},
    {41,
     {{1, 1, 1, " Delay Dry/Wet", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {5, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Chorus Delay", 0, 500, {305}},
      {3, 1, 5, " LFO Rate", 1, 100, {282}},
      {6, 2, 1, " LFO Depth", 0, 100, {307}},
      {7, 2, 2, " Chorus Feedback", -100, 100, {322}}}},
    {42,
     {{1, 1, 1, " Delay Dry/Wet", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {5, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Flange Delay", 0, 500, {305}},
      {3, 1, 5, " LFO Rate", 1, 100, {282}},
      {6, 2, 1, " LFO Depth", 0, 100, {307}},
      {7, 2, 2, " Flange Feedback", -100, 100, {322}}}},
    {44,
     {{1, 1, 1, " Delay Dry/Wet", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {3, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Edge", 1, 111, {305}},
      {5, 1, 5, " Hot Spot", 1, 100, {306}},
      {6, 2, 1, " Resonance", 0, 100, {307}},
      {7, 2, 2, " Dist Output Level", 0, 100, {308}}}},
    {45,
     {{1, 1, 1, " Delay Dry/Wet ", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {5, 1, 3, " Delay Feedback", -100, 100, {318}},
      {4, 1, 4, " Phase Center", 0, 100, {305}},
      {3, 1, 5, " LFO Rate", 1, 100, {282}},
      {6, 2, 1, " LFO Depth", 0, 100, {307}},
      {7, 2, 2, " Phase Feedback", -100, 100, {322}}}},
    {46,
     {{1, 1, 1, " Delay Dry/Wet", 1, 11, {356}},
      {2, 1, 2, " Delay Time", 0, 500, {303}},
      {3, 1, 3, " Delay Feedback", -100, 100, {318}},
      {6, 1, 4, " Acceleration", 1, 15, {306}},
      {5, 1, 5, " Slow Rotor Speed", 1, 100, {284}},
      {4, 2, 1, " Fast Rotor Speed", 1, 100, {285}},
      {13, 2, 2, " Rotor Modul", 0, 0, {275}}}},
    {47,
     {{1, 1, 1, " Delay Dry/Wet", 1, 11, {356}},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {2, 1, 3, " Delay Left", 0, 500, {306}},
      {3, 1, 4, " Delay Right", 0, 500, {307}},
      {4, 1, 5, " Pitch Shift", 1, 100, {305}}}},
    {48,
     {{1, 1, 1, " Dry/Wet", 1, 11, {356}, " Delay Dry/Wet"},
      {9, 1, 2, " Mix Modul", 0, 0, {271, 318}},
      {2, 1, 3, " Delay Left", 0, 500, {310}},
      {3, 1, 4, " Delay Right", 0, 500, {309}},
      {4, 1, 5, " Feedback", 0, 100, {311}},
      {5, 2, 1, " Max Pitch Shift", -12, 12, {319}},
      {6, 2, 2, " Shift Scaler", 1, 100, {306}},
      {10, 2, 3, " Shift Modul", 0, 0, {275, 322}}}},
    {49,
     {{14, 1, 1, " Control Source", 0, 0, {405}},
      {1, 1, 2, " Control Sensitivity", 0, 100, {303}},
      {2, 1, 3, " Compr Ratio", 0, 100, {304}},
      {3, 1, 4, " Compr Treshold", 0, 100, {305}},
      {4, 2, 1, " Gate Treshold", 0, 100, {306}},
      {5, 2, 2, " Output Level", 0, 100, {307}}}},
    {52,
     {{15, 1, 1, " Modulation Bus", 0, 0, {397}},
      {1, 1, 2, " Modul Sensitivity", 0, 100, {303}},
      {16, 1, 3, " Carrier Bus", 0, 0, {398}},
      {2, 1, 4, " Carrier Sensit", 0, 100, {305}},
      {3, 2, 1, " Sibilance", 0, 10, {306}},
      {9, 2, 2, " Sibil Mod", 0, 0, {275, 322}}}},
    {55,
     {{15, 1, 1, " Modulation Bus", 0, 0, {397}},
      {1, 1, 2, " Modul Sensitivity", 0, 100, {303}},
      {16, 1, 3, " Carrier Bus", 0, 0, {398}},
      {2, 1, 4, " Carrier Sensit", 0, 100, {305}},
      {3, 1, 5, " Sibilance", 0, 10, {306}},
      {9, 2, 0, " Sibil Mod", 0, 0, {275, 322}},
      {4, 2, 1, " Stereo Width", 0, 10, {309}},
      {5, 2, 2, " Delay time", 0, 1000, {310}},
      {6, 2, 3, " Delay Feedback", 0, 100, {311}},
      {7, 2, 4, " Delay Level", 0, 100, {312}}}},
};

// The controls' addresses, by parameter: 41h (or 43h from 384 on), the low seven bits, 02h or 03h.
QByteArray address(int parameter) {
    // Parameter 296 is 128h, with low seven bits 28h, which gives 41 28 02. Parameter 405 is 195h,
    // with low bits 15h, which gives 43 15 03. The last byte equals the parameter divided by 128,
    // so this two-way choice holds only for 256 .. 511; the table stays within 268 .. 405.
    return QByteArray::fromHex(parameter >= 384 ? "43" : "41") + QByteArray(1, char(parameter & 0x7F)) +
           QByteArray::fromHex(parameter >= 384 ? "03" : "02");
}

// Both effects get the same type, so one list of panels serves both. The same window is used
// through the whole table, so each family has to replace the places, captions, ranges and
// visibility left by the one before it.
TEST_F(EffectFamilyLayout, EachFamilyPlacesCaptionsRangesAndAddressesItsPanelsOnBothEffects) {
    const int columnLeft[] = {6, 308};
    // Rows are 22 pixels apart: row 4 lies at 12 + 4 * 22 = 100.
    const int rowTop[] = {12, 34, 56, 78, 100, 122};
    velmora::VelmoraState& s = velmora::state();
    for (const Family& family : Families) {
        // Emptied before the types are settled and the window opened. Otherwise addresses left by
        // the previous family could pass for new ones: slot 1 has parameter 296 in types 10, 14
        // and 16 alike.
        s.Effect1Addresses = {};
        s.Effect2Addresses = {};
        settleTypes(family.type, family.type);
        // Hidden first so that the opening below is a fresh one, which lays the panels out for the
        // new types.
        window->hideForm();
        open();
        for (int effect : {1, 2}) {
            velmora::CaptionPanel** panels = effect == 1 ? window->ip : window->jp;
            QScrollBar** bars = effect == 1 ? window->iv : window->jv;
            const velmora::EffectSlotAddresses& addresses = s.EffectAddresses(effect);
            std::set<int> shown;
            for (const Panel& p : family.panels) {
                const std::string where = "type " + std::to_string(family.type) + " effect " +
                                          std::to_string(effect) + " slot " + std::to_string(p.slot);
                // Collected for the loop further down, which takes each slot missing from this set
                // as one that must be hidden.
                shown.insert(p.slot);
                EXPECT_TRUE(panels[p.slot]->isVisible()) << where;
                EXPECT_EQ(panels[p.slot]->pos(), QPoint(columnLeft[p.column - 1], rowTop[p.row])) << where;
                // The second caption counts on effect 2 only, and only where it is set. In type
                // 48, slot 1 reads " Dry/Wet" on effect 1 and " Delay Dry/Wet" on effect 2.
                EXPECT_EQ(panels[p.slot]->caption(), effect == 2 && p.caption2 ? p.caption2 : p.caption)
                    << where;
                if (p.slot <= 8) {
                    EXPECT_EQ(bars[p.slot]->minimum(), p.minimum) << where;
                    EXPECT_EQ(bars[p.slot]->maximum(), p.maximum) << where;
                }
                const std::vector<EffectControl> controls = velmora::effectRowControls(p.slot);
                // This has to stop the test rather than only record a failure: the loop below
                // indexes the parameters by the number of controls and would read past the end of
                // a shorter list. The families after a mismatch are then not checked in that run.
                ASSERT_EQ(controls.size(), p.parameters.size()) << where;
                for (std::size_t k = 0; k < controls.size(); ++k)
                    EXPECT_EQ(addresses[controls[k]], address(p.parameters[k])) << where;
            }
            for (int slot = 0; slot < velmora::EffectSlotCount; ++slot) {
                // Catches panels left standing from the family before. Type 38 shows slots 0, 8
                // and 12, for example, and type 39, which follows it, must hide all three.
                if (!shown.contains(slot)) {
                    EXPECT_FALSE(panels[slot]->isVisible()) << family.type << " " << effect << " " << slot;
                }
            }
        }
    }
    // A new range can move a bar without the user touching it. Over the whole table, none of that
    // may go out as a message.
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// Type bytes are the type plus 2.
constexpr int TypeByte(int type) {
    // Holds for types up to 47 only, since from 48 on the type no longer fits this byte alone. The
    // tests below pass 21, 33, 39 and 40.
    return type + 2;
}

// Both effects receive the same type and the same block, so a difference in the mix text can come
// only from which effect shows it.
TEST_F(EffectFamilyLayout, RotarySpeakerMixReadsWithASignOnEffect1Only) {
    // p6 = 15h: the footswitch on, the mix 5. p3 = 0: a slow speed outside 1 .. 100.
    receivePerformance(TypeByte(33), {0, 0, 0, 0, 0, 0, 0x15, 0}, TypeByte(33), {0, 0, 0, 0, 0, 0, 0x15, 0});
    open();
    EXPECT_EQ(window->id[1]->text(), "+5/5");
    EXPECT_EQ(window->jd[1]->text(), "5/5");
    EXPECT_EQ(window->is12->text(), "ON");
    EXPECT_EQ(window->js12->text(), "ON");
    // The decoded 0 stays in the state although the bar cannot show it. State and bar may differ
    // in this way, and the bar's move to 1 must not be written back.
    EXPECT_EQ(velmora::state().Effect1Values.Slot4, 0);
    EXPECT_EQ(window->iv[4]->value(), 1); // pulled to the range's start, not to the value
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// Type 39 takes a pre delay of 0 .. 150 and type 40 one of 0 .. 250, so the same 200 fits on
// effect 2 only.
TEST_F(EffectFamilyLayout, APreDelayOf200ShowsOnTheRoomAndNotOnTheHall) {
    // p1 = F4h with p2 = 1: a delay of 500; p5 = 200.
    const std::array<int, 8> p{0x05, 0xF4, 1, 0, 0, 200, 0, 0};
    receivePerformance(TypeByte(39), p, TypeByte(40), p);
    open();
    // 1F4h is 500, the very top of the 0 .. 500 range in both types, so a value equal to the limit
    // still counts as fitting.
    EXPECT_EQ(window->iv[2]->value(), 500);
    EXPECT_EQ(window->jv[2]->value(), 500);
    EXPECT_EQ(window->id[2]->text(), "500 ms");
    EXPECT_EQ(window->jv[5]->value(), 200);
    EXPECT_EQ(window->jd[5]->text(), "200 ms");
    // The state keeps the received value even where the bar refuses it.
    EXPECT_EQ(velmora::state().Effect1Values.Slot5, 200);
    EXPECT_EQ(window->iv[5]->value(), 0); // above the hall's 150: the bar stays where it was
    // The label goes with the bar and not with the stored 200, so what the user reads matches
    // where the bar stands.
    EXPECT_EQ(window->id[5]->text(), "0 ms");
}

// The first opening puts the list on a known entry. Without it, the second check could not tell a
// list that kept its entry from one that was never set.
TEST_F(EffectFamilyLayout, CompressorControlSourceOfSevenLeavesTheBusList) {
    velmora::VelmoraState& s = velmora::state();
    // Type and bus are written straight into the state, with no dump received, so they have to be
    // in place before the window opens.
    s.Effects.Effect1Type = 49;
    s.Effect1Values.Slot14Bus = 3;
    open();
    EXPECT_EQ(window->ic[14]->currentText(), "BUS A");
    // A number that selects no entry. The window must be hidden and opened again for the list to
    // meet it.
    s.Effect1Values.Slot14Bus = 7;
    window->hideForm();
    open();
    EXPECT_EQ(window->ic[14]->currentText(), "BUS A");
}

// Two different families stand side by side, so a layout that spilled from one effect into the
// other would show. The values come from received blocks, which covers the path from the dump to
// the visible texts.
TEST_F(EffectFamilyLayout, ScreenshotWithChorusAndRotarySpeaker) {
    receivePerformance(TypeByte(21), {0x12, 0x05, 40, 0x23, 50, 0x06, 0x9E, 0x13}, TypeByte(33),
                       {0, 0, 30, 40, 0x52, 0x40, 0x15, 0});
    open();
    expectShows("exf1-chorus-rotary.png",
                {"21 Stereo Chorus", " Delay Time Left", "18 ms", "1.59Hz", "SIN-4", "-2 db",
                 "33 Rotary Speakers", " Depth of Vibrato", "Rotor Fast Speed", "0.97hz", "AFTH"});
    // The text list above does not name the caption of slot 13, " Speed Mod" in type 33, so these
    // two panels are checked by slot instead.
    EXPECT_TRUE(window->ip[12]->isVisible());
    EXPECT_TRUE(window->jp[13]->isVisible());
}

TEST_F(EffectFamilyLayout, ScreenshotsWithTenPanelsAndWithBusBars) {
    velmora::VelmoraState& s = velmora::state();
    // Types 37 and 38 each fill slots 0 .. 8 and 12, which makes ten panels on either effect.
    s.Effects.Effect1Type = 37;
    s.Effects.Effect2Type = 38;
    open();
    expectShows("exf1-type37.png",
                {"37 Chorus>Delay", " Chorus Delay", " Ftsw Sample", "38 Flanger>Delay", " Flange Feedback"});
    // In the table above only types 37 and 38 use slot 0, for " Equalizer High", so a layout that
    // starts counting at slot 1 would miss it.
    EXPECT_TRUE(window->ip[0]->isVisible());
    s.Effects.Effect1Type = 54;
    s.Effects.Effect2Type = 55;
    // Buses count from 0 here, so 2 reads "Bus - C". It is set before the window is reopened, as
    // the label is checked right after.
    s.Effect1Values.Slot15 = 2;
    window->hideForm();
    open();
    expectShows("exf1-type54.png",
                {"54 Stereo Vocoder 1", " Modulation Bus", "Bus - C", " Carrier Bus", "55 Stereo Vocoder 2"});
    // The text list does not say where in the window a text stands; this ties "Bus - C" to slot 15
    // of effect 1.
    EXPECT_EQ(window->id[15]->text(), "Bus - C");
}

} // namespace
