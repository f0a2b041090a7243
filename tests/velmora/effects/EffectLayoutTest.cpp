#include "velmora/effects/EffectsEditorFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

using effectstest::EffectsEditorFixture;

class EffectLayout : public EffectsEditorFixture {};

// Type byte 3 is type 1 "Small Hall", 9 is type 7 "Wet Plate" (both with parallel routing).
constexpr int SmallHall = 3;
constexpr int WetPlate = 9;

TEST_F(EffectLayout, ReverbPanelsHaveTheirPlacesCaptionsRangesAndAddresses) {
    settleTypes(4, 9);
    open();
    const struct {
        int slot;
        int left, top; // pixels
        const char* caption;
        int minimum, maximum;
    } rows[] = {
        {1, 6, 34, " Dry/Wet Mix", 0, 100},      {9, 6, 56, " Mix Modul", -15, 15},
        {2, 6, 78, " Pre Delay", 0, 400},        {3, 6, 100, " Decay Time", 0, 99},
        {4, 6, 122, " Early Reflection", 1, 10}, {5, 308, 34, " High Freq Damp", 0, 99},
        {6, 308, 56, " Equalizer Low", -12, 12}, {7, 308, 78, " Equalizer High", -12, 12},
    };
    for (int effect : {1, 2}) {
        velmora::CaptionPanel** panels = effect == 1 ? window->ip : window->jp;
        QScrollBar** bars = effect == 1 ? window->iv : window->jv;
        for (const auto& row : rows) {
            EXPECT_TRUE(panels[row.slot]->isVisible()) << effect << " " << row.slot;
            EXPECT_EQ(panels[row.slot]->pos(), QPoint(row.left, row.top)) << effect << " " << row.slot;
            EXPECT_EQ(panels[row.slot]->caption(), row.caption) << effect << " " << row.slot;
            EXPECT_EQ(bars[row.slot]->minimum(), row.minimum) << effect << " " << row.slot;
            EXPECT_EQ(bars[row.slot]->maximum(), row.maximum) << effect << " " << row.slot;
        }
        for (int slot : {0, 8, 10, 11, 12, 13, 14, 15, 16})
            EXPECT_FALSE(panels[slot]->isVisible()) << effect << " " << slot;
    }
    // The early reflections start at 1: the bar moved there, its label followed, nothing was sent.
    EXPECT_EQ(window->iv[4]->value(), 1);
    EXPECT_EQ(window->id[4]->text(), "1");
    EXPECT_EQ(wire(), QList<QByteArray>{});

    drag(window->iv[1], 30);
    EXPECT_EQ(window->id[1]->text(), "70/30");
    pick(window->ic[9], 2);
    drag(window->jv[9], -4);
    drag(window->jv[6], -3);
    EXPECT_EQ(window->jd[6]->text(), "-3 db");
    EXPECT_EQ(wire(), messages({"410a022b31", "4128023330", "410a022b31", "410f0232", "410a022b32",
                                "413e022d34", "410a022b32", "4147022d33"}));
}

// The loaded editor shows a dump's block as it arrives, decoded there once; its activations later
// decode nothing.
TEST_F(EffectLayout, ADumpIsDecodedAsItArrivesAndActivationsShowItWithoutDecoding) {
    window->id[3]->setText("stale");
    // Effect 1: r7 = 140 (so r6 = 8) and r3 = 5. Effect 2: r12 = 7, r13 = 14, r1 = 3.
    receivePerformance(SmallHall, {0x00, 0x05, 0, 140, 0, 0, 0, 0}, WetPlate, {0x03, 0, 0, 0, 0, 0, 0x7E, 0});
    velmora::VelmoraState& s = velmora::state();
    ASSERT_EQ(s.Effects.Effect1Type, 1);
    ASSERT_EQ(s.Effects.Effect2Type, 7);
    open();
    EXPECT_EQ(s.Effect1Values.Slot5, 12);
    EXPECT_EQ(s.Effect1Values.Slot9Amount, -11);
    EXPECT_EQ(window->iv[5]->value(), 12);
    EXPECT_EQ(window->iv[9]->value(), -11);
    EXPECT_EQ(window->id[9]->text(), "-11");
    EXPECT_EQ(window->id[3]->text(), "0 ms"); // relabelled although its value did not change
    EXPECT_EQ(s.Effect2Values.Slot6, -2);
    EXPECT_EQ(s.Effect2Values.Slot1, 51);
    EXPECT_EQ(window->jd[6]->text(), "-2 db");
    EXPECT_EQ(window->jd[1]->text(), "49/51");
    // The decode worked on a copy: the dump's raw values stay as they arrived.
    EXPECT_EQ(s.UnpackedEffects.Effect2RawValues[12], 7);
    EXPECT_EQ(s.UnpackedEffects.EffectBlockLoaded, 0);

    // A second activation decodes nothing: what the user set stays.
    s.Effect1Values.Slot5 = 20;
    window->hideForm();
    open();
    EXPECT_EQ(window->iv[5]->value(), 20);

    // A dump whose dry/wet lies past the bar (r12 = 15) leaves the bar where it was.
    receivePerformance(SmallHall, {0x03, 0, 0, 0, 0, 0, 0xF0, 0}, WetPlate, {});
    window->hideForm();
    const int before = window->iv[1]->value();
    open();
    EXPECT_EQ(s.Effect1Values.Slot1, 123);
    EXPECT_EQ(window->iv[1]->value(), before);
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// The editor not loaded: the program as it starts, before the user opens "Performance Effects".
class EffectsEditorNotLoaded : public EffectsEditorFixture {
protected:
    void SetUp() override { wshandlers::HandlerFixture::SetUp(); }
};

// The effect block is decoded where the performance arrives, not by the editor's display: the
// values are right before the editor exists, the editor then shows them, and showing them again
// changes nothing.
TEST_F(EffectsEditorNotLoaded, APerformanceIsDecodedWithoutTheEditorWhichThenOnlyShowsIt) {
    // Effect 1: r7 = 140 (so r6 = 8) and r3 = 5. Effect 2: r12 = 7, r13 = 14, r1 = 3.
    receivePerformance(SmallHall, {0x00, 0x05, 0, 140, 0, 0, 0, 0}, WetPlate, {0x03, 0, 0, 0, 0, 0, 0x7E, 0});
    ASSERT_FALSE(velmora::forms().exf1.isLoaded());
    const velmora::VelmoraState& s = velmora::state();
    EXPECT_EQ(s.Effects.Effect1Type, 1);
    EXPECT_EQ(s.Effects.Effect2Type, 7);
    EXPECT_EQ(s.Effect1Values.Slot5, 12);
    EXPECT_EQ(s.Effect1Values.Slot9Amount, -11);
    EXPECT_EQ(s.Effect2Values.Slot6, -2);
    EXPECT_EQ(s.Effect2Values.Slot1, 51);
    EXPECT_EQ(s.UnpackedEffects.Effect2RawValues[12], 7); // the block's own values as they arrived
    EXPECT_EQ(s.UnpackedEffects.EffectBlockLoaded, 0);
    // The controls' addresses too: a reverb's mix bar and a plate's low equalizer.
    EXPECT_EQ(s.Effect1Addresses.Slot1, QByteArray::fromHex("412802"));
    EXPECT_EQ(s.Effect2Addresses.Slot6, QByteArray::fromHex("414702"));

    window = velmora::forms().exf1.get();
    open();
    EXPECT_EQ(window->fx1->currentText(), "1 Small Hall");
    EXPECT_EQ(window->iv[5]->value(), 12);
    EXPECT_EQ(window->id[9]->text(), "-11");
    EXPECT_EQ(window->id[3]->text(), "0 ms");
    EXPECT_EQ(window->jd[6]->text(), "-2 db");
    EXPECT_EQ(window->jd[1]->text(), "49/51");

    const velmora::UnpackedEffectBlock block = s.UnpackedEffects;
    const velmora::EffectSettings settings = s.Effects;
    const velmora::EffectSlotValues values1 = s.Effect1Values, values2 = s.Effect2Values;
    const velmora::EffectSlotAddresses addresses1 = s.Effect1Addresses, addresses2 = s.Effect2Addresses;
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(whatShowDataChanges(), QStringList{}) << run;
        EXPECT_EQ(s.UnpackedEffects, block) << run;
        EXPECT_EQ(s.Effects, settings) << run;
        EXPECT_EQ(s.Effect1Values, values1) << run;
        EXPECT_EQ(s.Effect2Values, values2) << run;
        EXPECT_EQ(s.Effect1Addresses, addresses1) << run;
        EXPECT_EQ(s.Effect2Addresses, addresses2) << run;
    }
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLayout, NoEffectOrAnUnknownTypeHidesEveryPanelAndKeepsTheRest) {
    velmora::VelmoraState& s = velmora::state();
    settleTypes(2, 3);
    open();
    s.Effect1Values.Slot3 = 44;
    const velmora::EffectSlotAddresses addresses1 = s.Effect1Addresses;
    const velmora::EffectSlotAddresses addresses2 = s.Effect2Addresses;
    ASSERT_EQ(addresses1.Slot1, velmora::EffectParameterAddress(296));
    for (int type : {0, 60}) {
        settleTypes(type, 3);
        window->hideForm();
        open();
        for (int slot = 0; slot < velmora::EffectSlotCount; ++slot) {
            EXPECT_FALSE(window->ip[slot]->isVisible()) << type << " " << slot;
            if (slot >= 1 && slot <= 7) {
                EXPECT_TRUE(window->jp[slot]->isVisible()) << type << " " << slot;
            }
        }
        EXPECT_EQ(s.Effect1Addresses, addresses1) << type;
        EXPECT_EQ(s.Effect2Addresses, addresses2) << type;
        EXPECT_EQ(s.Effect1Values.Slot3, 44) << type;
    }
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLayout, TypePickRangesAndShowsTheTypeDefaultsWithoutSending) {
    open();
    // Under no effect the bars keep their built range; the value kept is far outside a reverb's.
    drag(window->iv[6], 300);
    EXPECT_EQ(velmora::state().Effect1Values.Slot6, 300);
    EXPECT_EQ(window->id[2]->text(), "0");

    pick(window->fx1, 1);
    EXPECT_EQ(wire(), messages({"410a022b31", "4102022b31"}));
    EXPECT_EQ(window->iv[6]->maximum(), 12);
    EXPECT_EQ(window->iv[6]->value(), -2); // the type's default, shown only
    EXPECT_EQ(window->id[6]->text(), "-2 db");
    EXPECT_EQ(window->id[2]->text(), "55 ms");
    EXPECT_EQ(velmora::state().Effect1Values.Slot6, 300);
    EXPECT_EQ(window->go->text(), "x");

    // Back to no effect: the panels go, their ranges and addresses stay.
    pick(window->fx1, 0);
    EXPECT_EQ(wire(), messages({"410a022b31", "4102022b30"}));
    EXPECT_FALSE(window->ip[6]->isVisible());
    EXPECT_EQ(window->iv[6]->maximum(), 12);
}

// A value that neither the stored values nor the new type's default move leaves its bar where it
// was, so only the rewrite after the choice gives its label the new type's unit.
TEST_F(EffectLayout, TypeChoiceRewritesLabelsWhoseValueStays) {
    open();
    for (QComboBox* list : {window->fx1, window->fx2}) {
        const int effect = list == window->fx1 ? 1 : 2;
        QLabel* const* labels = effect == 1 ? window->id : window->jd;
        QScrollBar* const* bars = effect == 1 ? window->iv : window->jv;
        pick(list, 1); // Small Hall: slot 4 a plain number, 5 by default
        drag(bars[4], 6);
        drag(bars[4], 5); // stored: the layout of the next type puts 5 back
        EXPECT_EQ(labels[4]->text(), "5") << effect;
        pick(list, 12); // Early Reflect 3: slot 4 in db, 5 by default
        EXPECT_EQ(labels[4]->text(), "5 db") << effect;
    }
    wire();
}

TEST_F(EffectLayout, ScreenshotWithReverbsOnBothEffects) {
    receivePerformance(SmallHall, {0x12, 0x05, 40, 140, 50, 0x06, 0x2E, 0x13}, WetPlate,
                       {0x34, 0x02, 80, 30, 20, 0x03, 0x75, 0x22});
    open();
    EXPECT_TRUE(window->ip[1]->isVisible());
    EXPECT_TRUE(window->jp[7]->isVisible());
    expectShows("exf1-reverb.png",
                {"1 Small Hall", "82/18", "40 ms", "WHEEL", "7 Wet Plate", "48/52", "336 ms", "-11 db"});
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

} // namespace
