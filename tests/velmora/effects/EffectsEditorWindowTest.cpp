/*
 * These tests drive the effects editor the way a user does, through clicks, bar drags, list picks
 * and key presses, and compare the widgets, the stored settings and the bytes the virtual
 * synthesizer received. Most tests store values in the shared state, open the window, act, then
 * call wire(), which also empties the record, so each expectation covers what was sent since the
 * previous call. Three places can disagree by design: a control may show something the state does
 * not hold, and a change may be stored and sent or merely shown. The text of the "go" button
 * decides much of this: with "x" the controls send, with "n" many of them just rewrite their
 * label.
 */
#include "velmora/effects/EffectsEditorFixture.h"

#include "velmora/data/EffectSlots.h"
#include "velmora/data/EffectValueFormat.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <set>

namespace {

using effectstest::EffectsEditorFixture;
using velmora::EffectControl;
using velmora::EffectParameterAddress;

// The empty subclass gives the tests their suite name, since TEST_F uses the fixture's class name;
// all the set-up and helpers come from the base.
class EffectsEditor : public EffectsEditorFixture {};

// Collects the entries in row order, so one comparison with a catalogue list checks their texts,
// their order and their number together.
QStringList listEntries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// The checks before open() see the form as loading left it, with "go" still on the button and no
// list selected. Activation then turns the button to "x". The single wire() at the end covers both
// stages, as nothing emptied the record in between.
TEST_F(EffectsEditor, LoadFillsTheListsSelectsNothingAndNeitherLoadNorActivationSends) {
    EXPECT_EQ(window->windowTitle(), "Effects Editor");
    EXPECT_EQ(window->fxx1->title(), QString(29, ' ') + "EFFECT 1");
    EXPECT_EQ(window->fxx2->title(), QString(29, ' ') + "EFFECT 2");
    EXPECT_EQ(window->mixmmod1->caption(), " Mix Mode 1");
    EXPECT_EQ(window->mixmmod2->caption(), " Mix Mode 2");
    EXPECT_EQ(window->Command3D1->text(), "Exit");
    EXPECT_EQ(window->go->text(), "go");

    for (QComboBox* types : {window->fx1, window->fx2}) {
        EXPECT_EQ(listEntries(types), velmora::EffectTypeNames());
        // The entry text starts with its own row number and keeps its trailing space, so row and
        // type code agree here at 31.
        EXPECT_EQ(types->itemText(31), "31 Phaser 1 ");
    }
    // Slots 9, 10, 11 and 13 of both effects share one source list with the two mix sources; slot
    // 14 is the exception and offers buses.
    for (QComboBox* sources : {window->ic[9], window->ic[10], window->ic[11], window->ic[13], window->jc[9],
                               window->jc[10], window->jc[11], window->jc[13], window->mod3, window->mod4})
        EXPECT_EQ(listEntries(sources), velmora::EffectModSourceNames());
    for (QComboBox* buses : {window->ic[14], window->jc[14]})
        EXPECT_EQ(listEntries(buses), velmora::EffectBusNames());
    // A selection made while filling would show up here. Index -1 means that no entry is chosen,
    // which differs from row 0, a real entry.
    for (QComboBox* list : window->findChildren<QComboBox*>())
        EXPECT_EQ(list->currentIndex(), -1) << list->itemText(0).toStdString();

    open();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->go->text(), "x");
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// Starts from settings that differ from what the switch writes, so each reset is visible. Going
// parallel sets the levels to 1 and 11 and going back sets both to 11; the routing itself is sent
// last in both directions.
TEST_F(EffectsEditor, RoutingToggleSendsLevelsSourcesAndThenTheRouting) {
    velmora::EffectSettings& e = velmora::state().Effects;
    e.EffectRoutingParallel = 0;
    e.Mix3Level = 5;
    e.Mix4Level = 7;
    e.Mix3ModSource = 3;
    e.Mix4ModSource = 4;
    e.Mix3ModAmount = -5;
    e.Mix4ModAmount = 9;
    open();
    EXPECT_EQ(wire(), QList<QByteArray>{});
    EXPECT_FALSE(window->routingShowsParallel());
    EXPECT_EQ(window->mxp3->text(), "-5");

    // The first click goes from serial to parallel. Both levels are sent as 0 before their new
    // values, and the mod sources follow as 0.
    QTest::mouseClick(window->Command3D2, Qt::LeftButton);
    // In each body the parameter number follows the first byte, low seven bits first, and the
    // value is text. For example 04 02 is 2 * 128 + 4 = 260, and 2b 31 31 reads "+11". The closing
    // 01 02 2b 30 sends routing "+0", although the stored flag for parallel is 1: the wire carries
    // the opposite of the flag.
    EXPECT_EQ(wire(), messages({"4104022b30", "4105022b30", "4104022b31", "4105022b3131", "4106022b30",
                                "4107022b30", "4101022b30"}));
    EXPECT_TRUE(window->routingShowsParallel());
    EXPECT_EQ(e.EffectRoutingParallel, 1);
    EXPECT_EQ(window->mix3d->text(), "LEFT");
    EXPECT_EQ(window->mix4d->text(), "RIGHT");
    // The amount labels and their bars read 0, moved without sending; the amounts keep their values.
    EXPECT_EQ(window->mxp3->text(), "0");
    EXPECT_EQ(window->mxp4->text(), "0");
    // The stored amounts stay at -5 and 9 and no amount message appears above, so here the display
    // and the data differ on purpose.
    EXPECT_EQ(e.Mix3ModAmount, -5);
    EXPECT_EQ(e.Mix4ModAmount, 9);
    EXPECT_EQ(window->mx3->value(), 0);
    EXPECT_EQ(window->mx4->value(), 0);

    QTest::mouseClick(window->Command3D2, Qt::LeftButton);
    // Going back sends no sources, since the five messages are the two zeroed levels, the two
    // levels at "+11" and the routing at "+1". The sources checked below are still 0 from the
    // first switch.
    EXPECT_EQ(wire(), messages({"4104022b30", "4105022b30", "4104022b3131", "4105022b3131", "4101022b31"}));
    EXPECT_FALSE(window->routingShowsParallel());
    EXPECT_EQ(e.EffectRoutingParallel, 0);
    EXPECT_EQ(window->mix3a->value(), 11);
    EXPECT_EQ(window->mix4a->value(), 11);
    EXPECT_EQ(window->mix3d->text(), "WET");
    EXPECT_EQ(e.Mix3Level, 11);
    EXPECT_EQ(e.Mix4Level, 11);
    EXPECT_EQ(e.Mix3ModSource, 0);
    EXPECT_EQ(e.Mix4ModSource, 0);
}

// Follows one stored source through a change of type. A pick sends two messages, first the
// effect's number to parameter 266 (0a 02), then the value to the control's own parameter.
TEST_F(EffectsEditor, TypeChoiceSendsTheEffectAndTheTypeAndClearsTheSlotLists) {
    velmora::VelmoraState& s = velmora::state();
    // The address is given by hand so that the slot can send before any type is picked: 271 is 2 *
    // 128 + 15, which the wire shows as 0f 02.
    s.Effect1Addresses.Slot9Source = EffectParameterAddress(271);
    open();
    pick(window->ic[9], 3);
    EXPECT_EQ(wire(), messages({"410a022b31", "410f0233"}));
    EXPECT_EQ(s.Effect1Values.Slot9Source, 3);

    // Stored straight into the state, so the list does not show it yet. The type choice below has
    // to bring it to the screen.
    s.Effect1Values.Slot13Source = 5;
    pick(window->fx1, 21);
    EXPECT_EQ(wire(), messages({"410a022b31", "4102022b3231"}));
    EXPECT_EQ(s.Effects.Effect1Type, 21);
    EXPECT_EQ(window->ic[13]->currentIndex(), 5); // cleared, then the stored value pushed
    EXPECT_EQ(window->ic[9]->currentIndex(), 0);  // the type's default "NONE", shown only
    EXPECT_EQ(s.Effect1Values.Slot9Source, 3);    // neither the cleared list nor the default stores
    EXPECT_EQ(window->go->text(), "x");

    pick(window->fx2, 55);
    EXPECT_EQ(wire(), messages({"410a022b32", "4103022b3535"}));
    EXPECT_EQ(s.Effects.Effect2Type, 55);
}

// The user picks the entry a list already shows, twice: each time the list acts as on a pick of
// another entry. A type list runs the whole type choice (the layout and the type's defaults shown),
// a source or bus list sends its parameter.
TEST_F(EffectsEditor, EveryListActsOnEachPickOfTheEntryItShows) {
    velmora::VelmoraState& s = velmora::state();
    // The entries the lists show once the editor opens: slots 9, 10, 11, 13, 14 of each effect.
    const EffectControl slotLists[] = {EffectControl::Slot9Source, EffectControl::Slot10Source,
                                       EffectControl::Slot11Source, EffectControl::Slot13Source,
                                       EffectControl::Slot14Bus};
    const int effect1Entries[] = {3, 4, 5, 4, 2};
    const int effect2Entries[] = {7, 8, 9, 10, 6};
    // The stored entries of one effect differ from the other's in the same slot, so a pick that
    // reached the wrong effect would show a different value on the wire.
    for (std::size_t k = 0; k < std::size(slotLists); ++k) {
        s.Effect1Values[slotLists[k]] = effect1Entries[k];
        s.Effect2Values[slotLists[k]] = effect2Entries[k];
    }
    s.Effects.Mix3ModSource = 11;
    s.Effects.Mix4ModSource = 12;
    using List = std::function<QComboBox*(velmora::exf1&)>;
    // The lists are looked up when a case runs, not when the table is built, so one accessor
    // serves both to pick and to read the result.
    const auto ic = [](int slot) -> List { return [slot](velmora::exf1& w) { return w.ic[slot]; }; };
    const auto jc = [](int slot) -> List { return [slot](velmora::exf1& w) { return w.jc[slot]; }; };
    // One row describes a list, the entry it shows on opening, the messages one pick must send,
    // and a list to inspect afterwards. For the two type lists the inspected list is another one,
    // because the type choice changes the slots.
    struct Case {
        const char* name;
        int type1, type2; // the stereo delay shows the lists of slots 9 .. 11, the gated reverb 13,
                          // the compressor 14
        List list;
        int shown;
        QList<QByteArray> sent;
        List after; // a list and the entry it shows after the pick
        int afterEntry;
    };
    // Types are chosen so that the list under test lies on a visible panel. In the ic14 row, 15 03
    // is 3 * 128 + 21 = 405 and 32 is the text "2"; bus messages begin with 43 where the source
    // messages begin with 41.
    const Case cases[] = {
        {"fx1", 15, 13, [](velmora::exf1& w) { return w.fx1; }, 15, messages({"410a022b31", "4102022b3135"}),
         ic(9), 0}, // the type's default source, where the stored 3 stood
        {"fx2", 15, 13, [](velmora::exf1& w) { return w.fx2; }, 13, messages({"410a022b32", "4103022b3133"}),
         jc(13), 6},
        {"ic9", 15, 15, ic(9), 3, messages({"410a022b31", "410f0233"}), ic(9), 3},
        {"ic10", 15, 15, ic(10), 4, messages({"410a022b31", "41170234"}), ic(10), 4},
        {"ic11", 15, 15, ic(11), 5, messages({"410a022b31", "41120235"}), ic(11), 5},
        {"ic13", 13, 49, ic(13), 4, messages({"410a022b31", "41100234"}), ic(13), 4},
        {"ic14", 49, 13, ic(14), 2, messages({"410a022b31", "43150332"}), ic(14), 2},
        {"jc9", 15, 15, jc(9), 7, messages({"410a022b32", "410f0237"}), jc(9), 7},
        {"jc10", 15, 15, jc(10), 8, messages({"410a022b32", "41170238"}), jc(10), 8},
        {"jc11", 15, 15, jc(11), 9, messages({"410a022b32", "41120239"}), jc(11), 9},
        {"jc13", 49, 13, jc(13), 10, messages({"410a022b32", "4110023130"}), jc(13), 10},
        {"jc14", 13, 49, jc(14), 6, messages({"410a022b32", "43150336"}), jc(14), 6},
        {"mod3", 15, 15, [](velmora::exf1& w) { return w.mod3; }, 11, messages({"4106022b3131"}),
         [](velmora::exf1& w) { return w.mod3; }, 11},
        {"mod4", 15, 15, [](velmora::exf1& w) { return w.mod4; }, 12, messages({"4107022b3132"}),
         [](velmora::exf1& w) { return w.mod4; }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The types and addresses must be settled before the window opens, because opening lays
        // out the panels from them and a pick needs the address to send to.
        settleTypes(c.type1, c.type2);
        // Hiding first makes open() a fresh show that brings the stored entries back. Without it
        // the fx1 row would leave ic[9] on the default 0, while the ic9 row expects the stored 3.
        if (window->isVisible()) window->hideForm();
        open();
        EXPECT_EQ(wire(), QList<QByteArray>{});
        QComboBox* list = c.list(*window);
        // These two are assertions because the picks mean nothing otherwise: the user cannot reach
        // a hidden list, and a different shown entry would turn the pick into an ordinary change.
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->currentIndex(), c.shown);
        // Two rounds are needed because the first pick could succeed just by changing some
        // remembered state; the second one starts from exactly what the first left.
        for (int pickNumber = 1; pickNumber <= 2; ++pickNumber) {
            pick(list, c.shown);
            EXPECT_EQ(wire(), c.sent) << "pick " << pickNumber;
            EXPECT_EQ(c.after(*window)->currentIndex(), c.afterEntry) << "pick " << pickNumber;
            EXPECT_EQ(window->go->text(), "x");
        }
    }
}

// Type 24 is used because its defaults include positive values, a negative amount, sources and a
// footswitch, so several kinds of control are covered by one pick.
TEST_F(EffectsEditor, TypeDefaultsAreShownOnTheirEffectOnlyAndNeitherSentNorStored) {
    velmora::VelmoraState& s = velmora::state();
    open();
    // The label is set by hand and the flag stored as 1, so the default "OFF" has something to
    // overwrite on screen while the stored 1 must survive.
    window->is12->setText("ON");
    s.Effect1Values.Slot12Switch = 1;
    // These are copies, so later changes to the state cannot alter what the final comparisons are
    // made against.
    const velmora::EffectSlotValues effect1Before = s.Effect1Values;
    const velmora::EffectSlotValues effect2Before = s.Effect2Values;

    pick(window->fx1, 24);
    EXPECT_EQ(wire(), messages({"410a022b31", "4102022b3234"})); // the type and nothing else
    const struct {
        int slot;
        int value;
    } bars[] = {{1, 22}, {2, 46}, {3, 35}, {4, 100}, {5, 1}, {9, 7}, {10, -7}};
    for (const auto& bar : bars) {
        EXPECT_EQ(window->iv[bar.slot]->value(), bar.value) << bar.slot;
        // Slots 9 and 10 carry plain signed amounts, so their label is the bare number, such as
        // "-7". The lower slots are worded by type, slot and value, so the expected text comes
        // from the same formatter.
        const QString label = bar.slot >= 9 ? QString::number(bar.value)
                                            : *velmora::effectValueText(24, bar.slot, 1, bar.value);
        EXPECT_EQ(window->id[bar.slot]->text(), label) << bar.slot;
    }
    EXPECT_EQ(window->ic[9]->currentText(), "AFTH");
    EXPECT_EQ(window->ic[10]->currentText(), "AFTH");
    EXPECT_EQ(window->is12->text(), "OFF");
    EXPECT_EQ(s.Effect1Values, effect1Before); // the footswitch flag stays on too
    EXPECT_EQ(window->go->text(), "x");

    // Effect 2's defaults land on effect 2's controls and leave effect 1's alone.
    const int effect1Slot1 = window->iv[1]->value();
    pick(window->fx2, 24);
    EXPECT_EQ(wire(), messages({"410a022b32", "4103022b3234"}));
    EXPECT_EQ(window->jv[10]->value(), -7);
    EXPECT_EQ(window->jc[10]->currentText(), "AFTH");
    EXPECT_EQ(window->jv[4]->value(), 100);
    EXPECT_EQ(window->iv[1]->value(), effect1Slot1);
    EXPECT_EQ(s.Effect2Values, effect2Before);

    // Type 0 has none: every control stays as it was.
    pick(window->fx1, 0);
    EXPECT_EQ(wire(), messages({"410a022b31", "4102022b30"}));
    EXPECT_EQ(window->iv[3]->value(), 35);
    EXPECT_EQ(window->iv[10]->value(), -7);
    EXPECT_EQ(s.Effect1Values, effect1Before);
}

// The synthesizer holds some values the effect data does not: a picked type's defaults and the
// mix amounts a routing switch shows as 0. The window's display keeps them until a value is stored
// there or the effect data changes from elsewhere, a performance the synthesizer sends.
TEST_F(EffectsEditor, DisplayKeepsWhatOnlyTheWindowShowsUntilAPerformanceArrives) {
    velmora::VelmoraState& s = velmora::state();
    open();
    // The order of these steps matters. The amounts are stored before the routing switch shows
    // them as 0, the footswitch is stored as on before type 24 shows it off, and slot 3 is dragged
    // after its default 35 is shown, so 40 is both shown and stored.
    drag(window->mx3, -5);
    drag(window->mx4, 9);
    pick(window->fx1, 21);
    QTest::mouseClick(window->is12, Qt::LeftButton); // stored "ON"
    pick(window->fx1, 24);
    pick(window->fx2, 24);
    drag(window->iv[3], 40); // stored over its default
    QTest::mouseClick(window->Command3D2, Qt::LeftButton);
    // Discards what the set-up sent, so that the later empty check speaks for the redisplay alone.
    wire();
    const velmora::EffectSlotValues effect1 = s.Effect1Values;
    const velmora::EffectSlotValues effect2 = s.Effect2Values;

    // An empty list means that running the display routine moved no control, even where the window
    // and the data disagree, such as slot 1 showing 22 without having stored it.
    EXPECT_EQ(whatShowDataChanges(), QStringList{});
    EXPECT_EQ(wire(), QList<QByteArray>{});
    EXPECT_EQ(window->iv[1]->value(), 22);
    EXPECT_EQ(window->id[1]->text(), *velmora::effectValueText(24, 1, 1, 22));
    EXPECT_EQ(window->iv[3]->value(), 40);
    EXPECT_EQ(window->iv[10]->value(), -7);
    EXPECT_EQ(window->ic[9]->currentText(), "AFTH");
    EXPECT_EQ(window->is12->text(), "OFF");
    EXPECT_EQ(window->jv[4]->value(), 100);
    EXPECT_EQ(window->mxp3->text(), "0");
    EXPECT_EQ(window->mx4->value(), 0);
    EXPECT_EQ(s.Effect1Values, effect1);
    EXPECT_EQ(s.Effect1Values.Slot12Switch, 1);
    EXPECT_EQ(s.Effect1Values.Slot3, 40);
    EXPECT_EQ(s.Effect2Values, effect2);
    EXPECT_EQ(s.Effects.Mix3ModAmount, -5);
    EXPECT_EQ(s.Effects.Mix4ModAmount, 9);

    // Chorus and delay on both effects, mix amounts 5 and 3.
    const std::array<int, 8> chorusAndDelay{0x28, 0x85, 0xF6, 0x2C, 0x32, 0x7A, 0xB3, 0x5E};
    // Type byte 39 selects row 37 in both lists, so the byte in a dump is not the list row. The
    // amounts' byte 0x35 gives 5 to mix 3 from the low nibble and 3 to mix 4 from the high one.
    receivePerformance(39, chorusAndDelay, 39, chorusAndDelay, 0x35);
    EXPECT_EQ(window->fx1->currentIndex(), 37);
    EXPECT_EQ(window->fx2->currentIndex(), 37);
    const struct {
        int slot;
        int value;
        const char* label;
    } shown[] = {{1, 23, "23 ms"}, {2, 5, "5"}, {4, -10, "-10"}, {6, 300, "300 ms"}};
    for (const auto& slot : shown) {
        EXPECT_EQ(window->iv[slot.slot]->value(), slot.value) << slot.slot;
        EXPECT_EQ(window->jv[slot.slot]->value(), slot.value) << slot.slot;
        EXPECT_EQ(window->jd[slot.slot]->text(), slot.label) << slot.slot;
    }
    EXPECT_EQ(window->is12->text(), "ON");
    EXPECT_EQ(window->mxp3->text(), "5");
    EXPECT_EQ(window->mx3->value(), 5);
    EXPECT_EQ(window->mxp4->text(), "3");
    // After the performance the window shows the data throughout, so the kept defaults and zeros
    // are gone and a further redisplay finds nothing to move.
    EXPECT_EQ(whatShowDataChanges(), QStringList{});
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectsEditor, MixAmountBarsSendEvenWithSendingOff) {
    open();
    // Writing the button's text is enough to turn sending off, because the controls go by that
    // text.
    window->go->setText("n");
    drag(window->mx3, 7);
    // Amounts are sent without a plus sign: 37 is "7" and 2d 31 32 is "-12". The levels and
    // sources of the mixes do carry one, as in "+11".
    EXPECT_EQ(wire(), messages({"41080237"}));
    drag(window->mx4, -12);
    EXPECT_EQ(wire(), messages({"4109022d3132"}));
    EXPECT_EQ(window->mxp3->text(), "7");
    EXPECT_EQ(window->mxp4->text(), "-12");
    EXPECT_EQ(velmora::state().Effects.Mix3ModAmount, 7);
    EXPECT_EQ(velmora::state().Effects.Mix4ModAmount, -12);
    // Sending off keeps the mix level and source controls quiet.
    drag(window->mix3a, 4);
    pick(window->mod4, 2);
    EXPECT_EQ(wire(), QList<QByteArray>{});
    // The label follows the bar although nothing was stored, so with sending off the window shows
    // 7/3 while the state still holds level 0.
    EXPECT_EQ(window->mix3d->text(), "7/3");
    EXPECT_EQ(velmora::state().Effects.Mix3Level, 0);
    EXPECT_EQ(velmora::state().Effects.Mix4ModSource, 0);
}

// Checks the whole chain for each kind of slot control: the effect number goes out first, then the
// value to the address, and then label and state agree with it. Effect 2 is named by "+2", as 2b
// 32.
TEST_F(EffectsEditor, SlotControlsNameTheirEffectThenSendTheirValueToTheirAddress) {
    struct Case {
        const char* name;
        int effect;
        EffectControl control;
        // The parameter number that the wire splits into two seven-bit parts. For example 296 is 2
        // * 128 + 40 and appears as 28 02, and 397 is 3 * 128 + 13 and appears as 0d 03.
        int parameter;
        std::function<void(velmora::exf1&)> act;
        QList<QByteArray> sent;
        std::function<QString(velmora::exf1&)> label;
        const char* labelText;
        int stored;
    };
    const Case cases[] = {
        {"jv1 at 40", 2, EffectControl::Slot1, 296, [](velmora::exf1& w) { drag(w.jv[1], 40); },
         messages({"410a022b32", "4128023430"}), [](velmora::exf1& w) { return w.jd[1]->text(); }, "40", 40},
        {"iv9 amount at -7", 1, EffectControl::Slot9Amount, 318, [](velmora::exf1& w) { drag(w.iv[9], -7); },
         messages({"410a022b31", "413e022d37"}), [](velmora::exf1& w) { return w.id[9]->text(); }, "-7", -7},
        {"bus bar iv15 at 2", 1, EffectControl::Slot15, 397, [](velmora::exf1& w) { drag(w.iv[15], 2); },
         messages({"410a022b31", "430d0332"}), [](velmora::exf1& w) { return w.id[15]->text(); }, "Bus - C",
         2},
        {"bus bar jv16 at 3", 2, EffectControl::Slot16, 398, [](velmora::exf1& w) { drag(w.jv[16], 3); },
         messages({"410a022b32", "430e0333"}), [](velmora::exf1& w) { return w.jd[16]->text(); }, "Bus - D",
         3},
        {"jc13 source 14", 2, EffectControl::Slot13Source, 275, [](velmora::exf1& w) { pick(w.jc[13], 14); },
         messages({"410a022b32", "4113023134"}), [](velmora::exf1& w) { return w.jc[13]->currentText(); },
         "JOYBD", 14},
        {"ic14 bus 5", 1, EffectControl::Slot14Bus, 405, [](velmora::exf1& w) { pick(w.ic[14], 5); },
         messages({"410a022b31", "43150335"}), [](velmora::exf1& w) { return w.ic[14]->currentText(); },
         "BUS C", 5},
    };
    open();
    for (const Case& c : cases) {
        // Each case addresses its own control, so the result does not depend on which effect type
        // is set.
        velmora::state().EffectAddresses(c.effect)[c.control] = EffectParameterAddress(c.parameter);
        c.act(*window);
        EXPECT_EQ(wire(), c.sent) << c.name;
        EXPECT_EQ(c.label(*window), c.labelText) << c.name;
        EXPECT_EQ(velmora::state().EffectValues(c.effect)[c.control], c.stored) << c.name;
    }
}

TEST_F(EffectsEditor, SlotBarsWithSendingOffOrWithoutAnAddressOnlyRewriteTheirLabel) {
    open();
    // Moving the thumb sends nothing until it is let go.
    velmora::state().Effect1Addresses.Slot2 = EffectParameterAddress(305);
    // The drag is split into its steps here, because the value may go out just once, at the
    // release, and not for each position on the way.
    window->iv[2]->setSliderDown(true);
    window->iv[2]->setSliderPosition(30);
    EXPECT_EQ(wire(), QList<QByteArray>{});
    window->iv[2]->setSliderDown(false);
    EXPECT_EQ(wire(), messages({"410a022b31", "4131023330"}));

    window->go->setText("n");
    drag(window->iv[2], 12);
    drag(window->jv[16], 1);
    EXPECT_EQ(window->id[2]->text(), "12");
    EXPECT_EQ(window->jd[16]->text(), "Bus - B");
    EXPECT_EQ(wire(), QList<QByteArray>{});
    // The value stays at the 30 that was sent, not the 12 on the label, so the state keeps
    // matching the synthesizer while sending is off.
    EXPECT_EQ(velmora::state().Effect1Values.Slot2, 30);
    EXPECT_EQ(velmora::state().Effect2Values.Slot16, 0);

    // A control that no layout has addressed yet puts nothing on the wire.
    window->go->setText("x");
    drag(window->jv[4], 9);
    pick(window->jc[10], 2);
    EXPECT_EQ(window->jd[4]->text(), "9");
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// The footswitch stores and sends with "n" on the button too, unlike the slot bars. Both clicks
// name the effect first, then send "+1" or "+0" to parameter 268, seen as 0c 02.
TEST_F(EffectsEditor, FootswitchTogglesAndSendsWhateverTheSwitch) {
    velmora::state().Effect1Addresses.Slot12Switch = EffectParameterAddress(268);
    open();
    EXPECT_EQ(window->is12->text(), "OFF");
    QTest::mouseClick(window->is12, Qt::LeftButton);
    EXPECT_EQ(wire(), messages({"410a022b31", "410c022b31"}));
    EXPECT_EQ(window->is12->text(), "ON");
    EXPECT_EQ(velmora::state().Effect1Values.Slot12Switch, 1);

    window->go->setText("n");
    QTest::mouseClick(window->is12, Qt::LeftButton);
    EXPECT_EQ(wire(), messages({"410a022b31", "410c022b30"}));
    EXPECT_EQ(window->is12->text(), "OFF");
    EXPECT_EQ(velmora::state().Effect1Values.Slot12Switch, 0);
}

// Covers the edges of each control's range. A value outside leaves both control and label as they
// were, and is neither clamped nor reported; a list takes -1 as well, which clears it.
TEST_F(EffectsEditor, PushPutsValuesThatFitAndLeavesTheRest) {
    open();
    velmora::VelmoraState& s = velmora::state();
    // Every control starts from a known value, its label showing it.
    s.Effect2Values = {};
    s.Effect2Values.Slot3 = 5;
    s.Effect2Values.Slot9Source = 4;
    s.Effect2Values.Slot10Amount = 6;
    s.Effect2Values.Slot14Bus = 2;
    s.Effect2Values.Slot15 = 1;
    window->PushEffectValues(2);
    ASSERT_EQ(window->jv[3]->value(), 5);
    ASSERT_EQ(window->jd[3]->text(), "5");

    // The rows run in order and build on each other: "one below" expects 0 because the row before
    // it put 0, and "an amount at 16" expects the -15 put just before.
    struct Case {
        const char* name;
        EffectControl control;
        int value;
        std::function<int(velmora::exf1&)> shown; // the control's value or selection afterwards
        int expected;
        std::function<QString(velmora::exf1&)> label;
        const char* labelText;
    };
    const auto bar = [](int slot) { return [slot](velmora::exf1& w) { return w.jv[slot]->value(); }; };
    const auto list = [](int slot) {
        return [slot](velmora::exf1& w) { return w.jc[slot]->currentIndex(); };
    };
    const auto label = [](int slot) { return [slot](velmora::exf1& w) { return w.jd[slot]->text(); }; };
    const auto entry = [](int slot) {
        return [slot](velmora::exf1& w) { return w.jc[slot]->currentText(); };
    };
    const Case cases[] = {
        {"the maximum is put", EffectControl::Slot3, 32767, bar(3), 32767, label(3), "32767"},
        {"the minimum is put", EffectControl::Slot3, 0, bar(3), 0, label(3), "0"},
        {"one below leaves the bar and its label", EffectControl::Slot3, -1, bar(3), 0, label(3), "0"},
        {"one above leaves the bar and its label", EffectControl::Slot3, 32768, bar(3), 0, label(3), "0"},
        {"an amount at -15 is put", EffectControl::Slot10Amount, -15, bar(10), -15, label(10), "-15"},
        {"an amount at 16 is left", EffectControl::Slot10Amount, 16, bar(10), -15, label(10), "-15"},
        {"a bus bar at 3 is put", EffectControl::Slot15, 3, bar(15), 3, label(15), "Bus - D"},
        {"a bus bar at 4 is left", EffectControl::Slot15, 4, bar(15), 3, label(15), "Bus - D"},
        {"source 14 is selected", EffectControl::Slot9Source, 14, list(9), 14, entry(9), "JOYBD"},
        {"source 15 leaves the list", EffectControl::Slot9Source, 15, list(9), 14, entry(9), "JOYBD"},
        {"source -1 clears the list", EffectControl::Slot9Source, -1, list(9), -1, entry(9), ""},
        {"bus 6 is selected", EffectControl::Slot14Bus, 6, list(14), 6, entry(14), "BUS D"},
        {"bus 7 leaves the list", EffectControl::Slot14Bus, 7, list(14), 6, entry(14), "BUS D"},
        {"footswitch 2 shows ON", EffectControl::Slot12Switch, 2,
         [](velmora::exf1& w) { return w.js12->text() == "ON" ? 1 : 0; }, 1,
         [](velmora::exf1& w) { return w.js12->text(); }, "ON"},
        {"footswitch 0 shows OFF", EffectControl::Slot12Switch, 0,
         [](velmora::exf1& w) { return w.js12->text() == "ON" ? 1 : 0; }, 0,
         [](velmora::exf1& w) { return w.js12->text(); }, "OFF"},
    };
    wire();
    for (const Case& c : cases) {
        // Rejected values such as 32768 remain in the state during the later rows, and each later
        // push must leave them off the screen again.
        s.Effect2Values[c.control] = c.value;
        window->PushEffectValues(2);
        EXPECT_EQ(c.shown(*window), c.expected) << c.name;
        EXPECT_EQ(c.label(*window), c.labelText) << c.name;
    }
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// The values stay at 0 throughout, so no bar moves and a label updated merely on a bar's change
// would keep "stale". Repeating the show proves that the rewriting does not depend on a first
// display.
TEST_F(EffectsEditor, EveryShowRewritesEveryValueLabel) {
    open();
    for (int show = 0; show < 3; ++show) {
        window->id[0]->setText("stale");
        window->id[11]->setText("stale");
        window->jd[0]->setText("stale");
        window->showData();
        EXPECT_EQ(window->id[0]->text(), "0") << show;
        EXPECT_EQ(window->id[11]->text(), "0") << show;
        EXPECT_EQ(window->jd[0]->text(), "0") << show;
    }
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// Between the ends the text is a ratio of 11 - level to level - 1: level 4 gives 7/3 and level 10
// gives 1/9. Levels 1 and 11 have words that depend on the routing, and 0 is "OFF" in both.
TEST_F(EffectsEditor, MixLevelTextsFollowTheRouting) {
    const struct {
        int parallel;
        int level;
        const char* text;
    } cases[] = {
        {0, 0, "OFF"},    {1, 0, "OFF"}, {0, 1, "DRY"}, {1, 1, "LEFT"}, {0, 11, "WET"},
        {1, 11, "RIGHT"}, {0, 4, "7/3"}, {1, 6, "5/5"}, {0, 2, "9/1"},  {1, 10, "1/9"},
    };
    open();
    for (const auto& c : cases) {
        // The flag is changed behind the window's back, so the label takes up the new routing when
        // the bar next moves.
        velmora::state().Effects.EffectRoutingParallel = c.parallel;
        drag(window->mix4a, c.level == 0 ? 1 : 0); // away first, so that the level is a change
        drag(window->mix4a, c.level);
        EXPECT_EQ(window->mix4d->text(), c.text) << c.parallel << " " << c.level;
    }
    // Each level that changed was sent, the last one 10 on mix 4.
    EXPECT_EQ(wire().last(), messages({"4105022b3130"}).first());
    EXPECT_EQ(velmora::state().Effects.Mix4Level, 10);
}

// Feeds the display values that its controls cannot hold. The shown value is limited or left
// unselected, while the state keeps what it was given.
TEST_F(EffectsEditor, ActivationShowsTheSettingsAndSendsNothing) {
    velmora::VelmoraState& s = velmora::state();
    s.Effects = {.Effect1Type = 60, // a code the synthesizer does not use
                 .Effect2Type = 33,
                 .EffectRoutingParallel = 1,
                 .Mix3Level = 13, // a level nibble past the bar
                 .Mix4Level = 4,
                 .Mix3ModSource = 15, // a source nibble past the list
                 .Mix4ModSource = 14,
                 .Mix3ModAmount = -16,
                 .Mix4ModAmount = 15};
    open();
    EXPECT_EQ(window->fx1->currentIndex(), 0);
    EXPECT_EQ(window->fx2->currentIndex(), 33);
    EXPECT_TRUE(window->routingShowsParallel());
    // Level 13 is shown at the bar's end, 11, which reads "RIGHT" in parallel. The source is
    // treated differently: 15 has no entry, so nothing is selected instead of the last row.
    EXPECT_EQ(window->mix3a->value(), 11);
    EXPECT_EQ(window->mix3d->text(), "RIGHT");
    EXPECT_EQ(window->mix4d->text(), "7/3");
    EXPECT_EQ(window->mod3->currentIndex(), -1);
    EXPECT_EQ(window->mod4->currentIndex(), 14);
    EXPECT_EQ(window->mxp3->text(), "-16");
    EXPECT_EQ(window->mxp4->text(), "15");
    // The bars stand where the labels say, moved without sending.
    EXPECT_EQ(window->mx3->value(), -16);
    EXPECT_EQ(window->mx4->value(), 15);
    // No panel for the unknown type; the rotary speaker's seven on effect 2.
    const std::set<int> rotarySlots{1, 2, 3, 4, 5, 12, 13};
    for (int slot = 0; slot < velmora::EffectSlotCount; ++slot) {
        EXPECT_FALSE(window->ip[slot]->isVisible()) << slot;
        EXPECT_EQ(window->jp[slot]->isVisible(), rotarySlots.contains(slot)) << slot;
    }
    // What the dump said stays.
    EXPECT_EQ(s.Effects.Mix3Level, 13);
    EXPECT_EQ(s.Effects.Effect1Type, 60);
    EXPECT_EQ(window->go->text(), "x");
    EXPECT_EQ(wire(), QList<QByteArray>{});

    // Exit hides the window; showing it again activates it again with the settings of then.
    QTest::mouseClick(window->Command3D1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Exit must hide the form without unloading it, because the fixture's window pointer is used
    // again below.
    EXPECT_TRUE(velmora::forms().exf1.isLoaded());
    s.Effects.Effect1Type = 5;
    s.Effects.EffectRoutingParallel = 0;
    open();
    EXPECT_EQ(window->fx1->currentIndex(), 5);
    EXPECT_FALSE(window->routingShowsParallel());
    // The stored level is still 13 and is limited to 11 again; with serial routing that end now
    // reads "WET".
    EXPECT_EQ(window->mix3d->text(), "WET");
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

// A combo box normally jumps to the entry that starts with a typed letter, which here would change
// a setting by accident. The keys must leave the lists alone, yet the note keys still have to play
// while a list has the focus.
TEST_F(EffectsEditor, TypedLettersChangeNoListAndNoteKeysPlay) {
    velmora::state().PlayVelocity = 100;
    velmora::state().PlayBaseNote = 48;
    open();
    // Focus is given to widgets of the active window, so the setFocus() calls below depend on this
    // step.
    ASSERT_TRUE(testsupport::activateAndWait(window));
    // sendEvent() delivers at once and leaves the event with the caller, so both events can live
    // on the stack. The release is needed as well, since it ends the note.
    const auto type = [](QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    };
    window->mod3->setFocus();
    type(window->mod3, Qt::Key_A, "a"); // would choose "AFTH"
    window->fx1->setFocus();
    type(window->fx1, Qt::Key_3, "3"); // would choose "3 Large Hall"
    EXPECT_EQ(window->mod3->currentIndex(), 0);
    EXPECT_EQ(window->fx1->currentIndex(), 0);
    type(window->fx1, Qt::Key_V, "v");
    // The key V plays base note 48 plus 4, which is 52 or 0x34, at velocity 100 or 0x64; the
    // release sends the note off. As wire() was not called before, this also shows that the A and
    // 3 keys sent nothing.
    EXPECT_EQ(wire(), (QList<QByteArray>{QByteArray::fromHex("903464"), QByteArray::fromHex("803400")}));
    EXPECT_EQ(window->fx1->currentIndex(), 0);
}

TEST_F(EffectsEditor, MenusShowThePadWindows) {
    open();
    QAction* joystick1 = nullptr;
    QAction* joystick2 = nullptr;
    // The actions are found by their menu text, wherever they sit below the window, and the
    // assertion after the loop guards the pointers before they are used.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == "Joystick 1") joystick1 = action;
        if (action->text() == "Joystick 2") joystick2 = action;
    }
    ASSERT_TRUE(joystick1 && joystick2);
    EXPECT_EQ(joystick1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(joystick2->shortcut(), QKeySequence(Qt::Key_F4));
    joystick2->trigger();
    EXPECT_TRUE(velmora::forms().jsk2->isVisible());
    EXPECT_EQ(window->mnuel->text(), "Effect Library");
}

// Renders the editor once for each routing with the same types and levels, so the mix 4 text and
// the routing button are what should differ. Mix 3 at level 6 reads "5/5" in both.
TEST_F(EffectsEditor, ScreenshotsOfBothRoutings) {
    // Mix 4 at its most reads "WET" after the two effects in a row, "RIGHT" beside them.
    const struct {
        int parallel;
        const char* file;
        const char* mix4;
    } routings[] = {{0, "exf1-serial.png", "WET"}, {1, "exf1-parallel.png", "RIGHT"}};
    QList<QImage> buttons;
    for (const auto& [parallel, file, mix4] : routings) {
        velmora::state().Effects.EffectRoutingParallel = parallel;
        velmora::state().Effects.Mix3Level = 6;
        velmora::state().Effects.Mix4Level = 11;
        velmora::state().Effects.Effect1Type = 21;
        velmora::state().Effects.Effect2Type = 1;
        open();
        EXPECT_EQ(window->routingShowsParallel(), parallel == 1);
        const QImage picture = expectShows(file, {"21 Stereo Chorus", "1 Small Hall", "5/5", mix4});
        // Maps the button's corner into window coordinates to cut it out of the picture, which
        // relies on one picture pixel standing for one unit of the window.
        const QPoint button = window->Command3D2->mapTo(window, QPoint(0, 0));
        buttons.append(picture.copy(QRect(button, window->Command3D2->size())));
        // The next round changes the state directly, so the window is hidden to make the next
        // open() activate it afresh.
        window->hideForm();
    }
    // The routing button's picture, and the two pictures where the button is, differ.
    EXPECT_NE(window->serx.toImage(), window->parx.toImage());
    // Must hold before the two entries are indexed below.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_NE(buttons[0], buttons[1]);
    EXPECT_EQ(window->serx.size(), QSize(96, 51));
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

} // namespace
