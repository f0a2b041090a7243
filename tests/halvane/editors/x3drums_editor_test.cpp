#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/editors/DrumSoundChooser.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/midi/X3Ports.h"
#include "platform/midi/PacedSender.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/halvane/X3DumpBuilder.h"
#include "platform/forms/DisplayRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

using halvane::state;
using namespace x3main;

// One entry: sound code, key, group and pan, tune, level, decay, sends.
QByteArray entryOf(const char* text) {
    return QByteArray::fromHex(text);
}

// The drum kit editor in drum kit mode, over kits that hold the simulated X3's drum entries.
class X3DrumEditorTest : public X3MainTest {
protected:
    void SetUp() override {
        X3MainTest::SetUp();
        ASSERT_TRUE(state().drumEntries.setBytes(x3->drumEntries));
        window->tbarDrumkit->trigger();
        editor = halvane::forms().DrumS.get();
        testsupport::processPendingEvents();
    }

    QList<QByteArray> sentNow() {
        testsupport::drainEvents();
        const QList<QByteArray> messages = x3->received();
        x3->clearReceived();
        return messages;
    }

    QByteArray entry(int index) const { return state().drumEntries.entry(index); }
    void setEntry(int index, const char* text) { ASSERT_TRUE(state().drumEntries.setEntry(index, entryOf(text))); }

    // A user drags a slider to `value` and lets it go.
    static void drag(QSlider* slider, int value) {
        slider->setSliderDown(true);
        slider->setSliderPosition(value);
        slider->setSliderDown(false);
    }

    static void clickRow(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    QPoint cellCentre(int row, int column) const {
        editor->GridX->scrollToItem(editor->GridX->item(row, column));
        return editor->GridX->visualItemRect(editor->GridX->item(row, column)).center();
    }

    // Kit button 0 or 1, clicked.
    void clickKit(int button) { QTest::mouseClick(editor->SSPanel1[std::size_t(button)], Qt::LeftButton); }
    // Note `note` of the kit in strip 0.
    void showInFirstStrip(int note) { clickRow(editor->DrumList, note); }

    // The sound chooser, opened from the sound name of note 5 of kit A1 (strip 1) and active.
    halvane::DrumSel* chooserOverNote5OfKitA1() {
        clickKit(0);
        showInFirstStrip(4);
        QTest::mouseClick(editor->DrumH[1]->Drnm, Qt::LeftButton);
        halvane::DrumSel* chooser = halvane::forms().DrumSel.get();
        EXPECT_TRUE(testsupport::activateAndWait(chooser));
        return chooser;
    }

    // Program bank `bank` chosen in program mode, then back to drum kit mode.
    void chooseProgramBank(int bank) {
        window->tbarPrograms->trigger();
        window->BankCom[std::size_t(bank)]->click();
        window->tbarDrumkit->trigger();
        testsupport::processPendingEvents();
        x3->clearReceived();
    }

    static QByteArray drumChange(int note, int parameter, const char* value) {
        return hex("F042303553").append('\0').append(char(note)).append(char(parameter)).append(hex(value)).append(
            hex("F7"));
    }

    halvane::DrumS* editor = nullptr;
};

TEST_F(X3DrumEditorTest, DrumKitModeShowsKitA1InTheStripsAndPutsTheX3IntoDrumKitEdit) {
    EXPECT_EQ(sentNow(), QList<QByteArray>({modeChange(6)}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Drum Kit Edit");
    EXPECT_EQ(state().WindowLoadedFlags[13], 1);
    EXPECT_EQ(state().DrumKitOffset, 0);
    EXPECT_EQ(editor->SSPanel1[0]->text(), "D-KIT A1");
    EXPECT_EQ(editor->SSPanel1[1]->text(), "D-KIT A2");
    EXPECT_FALSE(editor->GridX->isVisibleTo(editor));
    EXPECT_TRUE(editor->HS->isVisibleTo(editor));
    ASSERT_EQ(editor->DrumList->count(), 60);
    const halvane::X3NameTables& names = state().nameTables;
    for (int note : {0, 9, 10, 59})
        EXPECT_EQ(editor->DrumList->item(note)->text(), halvane::X3DrumListLine(names, note, entry(note)));
    const halvane::X3DrumStrip& strip = *editor->DrumH[0];
    const halvane::X3DrumNote first = halvane::X3DrumNote::fromEntry(entry(0));
    EXPECT_EQ(strip.heading->text(), "00");
    EXPECT_EQ(strip.Drnm->text(), halvane::X3DrumSoundName(names, first.soundIndex()));
    EXPECT_EQ(strip.Exc->text(), halvane::X3DrumGroupNames()[first.group]);
    EXPECT_EQ(strip.PanS->value(), std::min(first.pan, 30));
    EXPECT_EQ(strip.PanP->text(), names.PanNames.value(strip.PanS->value()));
}

TEST_F(X3DrumEditorTest, EveryClickOnANoteMovesTheStripsToItAlsoOnTheNoteSelected) {
    sentNow();
    // Right after the window opens, note 00 is the list's selection and the strips' first note.
    editor->HS->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(editor->HS->value(), 10);
    showInFirstStrip(0);
    EXPECT_EQ(editor->HS->value(), 0);
    EXPECT_EQ(editor->DrumH[0]->heading->text(), "00");

    showInFirstStrip(20);
    ASSERT_EQ(editor->HS->value(), 20);
    editor->HS->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(editor->HS->value(), 30);
    ASSERT_EQ(editor->DrumH[0]->heading->text(), "30");
    showInFirstStrip(20);
    EXPECT_EQ(editor->HS->value(), 20);
    EXPECT_EQ(editor->DrumH[0]->heading->text(), "20");
    EXPECT_TRUE(sentNow().isEmpty());
}

// The X3's panel sends its kits (0.6 s on its cable, at the cable's pace) while the user drags
// strip 1's level to -10: the X3 put the dump together before the edit reached it and stores the
// edit over it. Halvane takes the dump with the crossing edit applied again, so its kits, the editor
// and the X3 agree; a later "Transmit Drum Kits" would send the edit, not undo it.
TEST_F(X3DrumEditorTest, AnEditCrossingTheX3sKitsDumpSurvivesIt) {
    x3->device()->setWirePaced(true);
    const int note = state().DrumKitOffset + editor->HS->value();
    ASSERT_NE(quint8(entry(note)[4]), 0xF6);
    sentNow();
    x3->chunkSize = 256;
    x3->send(x3->drumKitsDump());
    x3->chunkSize = 0;
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3SysexInput().messageArriving(); }));

    drag(editor->DrumH[0]->Level, -10);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->received().contains(drumChange(note, 3, "767F")) && !halvane::X3SysexInput().messageArriving();
    }));
    testsupport::drainEvents();

    EXPECT_EQ(quint8(x3->drumEntries[note * 14 + 4]), 0xF6);
    EXPECT_EQ(state().drumEntries.bytes(), x3->drumEntries);
    EXPECT_EQ(editor->DrumH[0]->LevelP->text(), "-10");
    EXPECT_EQ(editor->DrumH[0]->Level->value(), -10);
}

// "Midi Setup": STOP, the user drags strip 1's level to -10, START, and the X3's panel sends its
// kits. The edit went to a closed output and never reached the X3, so it crossed no dump: Halvane
// takes the kits as they came, the old level, as the X3 holds them.
TEST_F(X3DrumEditorTest, AnEditTheClosedOutputDroppedCrossesNoLaterDump) {
    const int note = state().DrumKitOffset + editor->HS->value();
    const QByteArray kits = x3->drumEntries;
    ASSERT_NE(quint8(kits[note * 14 + 4]), 0xF6);
    halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
    setup->showForm();
    QTest::mouseClick(setup->Disable_IO, Qt::LeftButton);
    sentNow();
    drag(editor->DrumH[0]->Level, -10);
    ASSERT_EQ(quint8(entry(note)[4]), 0xF6);
    QTest::mouseClick(setup->Enable_IO, Qt::LeftButton);
    setup->Exit_IO->click();
    testsupport::drainEvents();

    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().drumEntries.bytes() == kits; }))
        << "Halvane keeps the level the X3 never heard";
    EXPECT_EQ(x3->drumEntries, kits);
    EXPECT_NE(editor->DrumH[0]->LevelP->text(), "-10");
}

// "Receive Drum Kits" goes unanswered (the X3 heard it on another channel a moment) while the X3
// sends its global data every second. The user drags strip 1's level to -10 just after; four
// seconds later the X3's own panel puts the level back and sends its kits. Global data cannot
// answer a kits request: they keep its wait from lapsing no longer than its 2 s, so the edit crossed
// no dump of the kits, and Halvane takes them as they came, as the X3 holds them.
TEST_F(X3DrumEditorTest, UnrelatedMessagesOfTheX3KeepAnUnansweredKitsRequestWaitingNoLonger) {
    const int note = state().DrumKitOffset + editor->HS->value();
    const char level = x3->drumEntries[note * 14 + 4];
    ASSERT_NE(quint8(level), 0xF6);
    x3->leaveRequestsUnanswered(1);
    editor->mnuRec->trigger();
    drag(editor->DrumH[0]->Level, -10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return quint8(x3->drumEntries[note * 14 + 4]) == 0xF6; }));
    const int64_t asked = MidiioLib::steadyMicros();
    for (int second = 1; second <= 4; ++second) {
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return MidiioLib::steadyMicros() >= asked + second * 1'000'000; }, 1500));
        x3->send(x3->globalDump());
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return MidiioLib::steadyMicros() >= asked + 4'500'000; }, 1000));
    x3->drumEntries[note * 14 + 4] = level;
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }))
        << "Halvane applied the edit again, as if it had crossed the panel's dump";
    EXPECT_NE(editor->DrumH[0]->LevelP->text(), "-10");
}

TEST_F(X3DrumEditorTest, AStripEditStoresTheNoteAndSendsItsParameterChange) {
    setEntry(65, "00000000000000");
    setEntry(66, "00000000000035");
    x3->drumEntries = state().drumEntries.bytes(); // the X3's kits hold the same notes
    sentNow();
    clickKit(1);
    EXPECT_EQ(state().DrumKitOffset, 60);
    showInFirstStrip(5);
    EXPECT_EQ(editor->HS->value(), 5);
    EXPECT_EQ(editor->DrumH[0]->heading->text(), "05");
    EXPECT_TRUE(sentNow().isEmpty());

    const QByteArray before = entry(65);
    drag(editor->DrumH[0]->Level, -10);
    EXPECT_EQ(sentNow(), QList<QByteArray>({hex("F042303553004103767FF7")}));
    EXPECT_EQ(entry(65), QByteArray(before).replace(4, 1, "\xF6"));
    EXPECT_EQ(editor->DrumH[0]->LevelP->text(), "-10");

    struct Case {
        QSlider* halvane::X3DrumStrip::*slider;
        int value;
        int parameter;
        const char* coded;
    };
    const Case cases[] = {
        {&halvane::X3DrumStrip::Tune, -120, 2, "087F"},   {&halvane::X3DrumStrip::Tune, 120, 2, "7800"},
        {&halvane::X3DrumStrip::Decy, 99, 4, "6300"},     {&halvane::X3DrumStrip::SendC, 9, 7, "0900"},
        {&halvane::X3DrumStrip::SendD, 0, 8, "0000"},     {&halvane::X3DrumStrip::PanS, 30, 6, "1E00"},
    };
    for (const Case& c : cases) {
        drag(editor->DrumH[1]->*c.slider, c.value);
        EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(66, c.parameter, c.coded)})) << c.parameter;
    }
    const halvane::X3DrumNote stored = halvane::X3DrumNote::fromEntry(entry(66));
    EXPECT_EQ(stored.tune, 120);
    EXPECT_EQ(stored.decay, 99);
    EXPECT_EQ(stored.sendC, 9);
    EXPECT_EQ(stored.sendD, 0);
    EXPECT_EQ(stored.pan, 30);
    EXPECT_EQ(editor->DrumH[1]->PanP->text(), "B15");
    EXPECT_EQ(x3->drumEntries, state().drumEntries.bytes()); // the X3's notes took every change
}

TEST_F(X3DrumEditorTest, PanAndExclusiveGroupKeepEachOthersBits) {
    setEntry(3, "0A23A400000000"); // group 5, pan 4
    x3->drumEntries = state().drumEntries.bytes();
    editor->HS->setValue(3);
    sentNow();
    halvane::X3DrumStrip& strip = *editor->DrumH[0];
    EXPECT_EQ(strip.Exc->text(), "EX 5 ");

    drag(strip.PanS, 15);
    EXPECT_EQ(entry(3)[2], char(0xAF)); // group 5, pan 15
    EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(3, 6, "0F00")}));

    QTest::mouseClick(strip.Exc, Qt::LeftButton);
    EXPECT_TRUE(editor->mnuEXCL->isVisible());
    EXPECT_TRUE(editor->mnuExc[5]->isChecked());
    EXPECT_FALSE(editor->mnuExc[0]->isChecked());
    editor->mnuEXCL->hide();
    editor->mnuExc[7]->trigger();
    EXPECT_EQ(strip.Exc->text(), "SELF");
    EXPECT_EQ(entry(3)[2], char(0xEF)); // group 7, pan 15
    EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(3, 5, "0700")}));
    drag(strip.PanS, 0);
    EXPECT_EQ(entry(3)[2], char(0xE0));
    EXPECT_EQ(x3->drumEntries.mid(3 * 7, 7), entry(3)); // the X3 keeps both fields apart as well
}

// The group menu and the note menu serve the note they were opened for, here note 00 of kit A2.
// Drum kits the X3 sends while one is up make the editor show kit A1: a menu whose note they
// replaced closes, and one whose note they left as it was still acts on that note, not on note 00
// of A1 that its strip shows by then.
TEST_F(X3DrumEditorTest, AMenuOpenOnANoteActsOnItOrClosesWhenTheX3ReplacesIt) {
    constexpr int kNote00OfA2 = 60;
    const struct {
        const char* what;
        bool groupMenu;
        bool replaced;
    } cases[] = {
        {"the group menu, its note left as it was", true, false},
        {"the group menu, its note replaced", true, true},
        {"the note menu, its note replaced", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setEntry(0, "0A232400000000");           // group 1
        setEntry(kNote00OfA2, "0B244500000000"); // group 2
        x3->drumEntries = state().drumEntries.bytes();
        x3->drumEntries[7 * 7] = char(0x11); // the dump changes another note in any case
        if (c.replaced) x3->drumEntries[kNote00OfA2 * 7] = char(0x22);
        const QByteArray clipboard = entryOf("01020304050607");
        state().DrumSoundClipboard = clipboard;
        clickKit(1);
        ASSERT_EQ(state().DrumKitOffset, kNote00OfA2);
        showInFirstStrip(0);
        sentNow();

        QMenu* menu = c.groupMenu ? editor->mnuEXCL : editor->mnuE2;
        QAction* item = c.groupMenu ? editor->mnuExc[3] : editor->mnuCDS;
        if (c.groupMenu)
            QTest::mouseClick(editor->DrumH[0]->Exc, Qt::LeftButton);
        else
        {
            QTest::mousePress(editor->DrumH[0]->LevelP, Qt::RightButton);
    testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
            testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }));
        const QPoint itemAt = menu->actionGeometry(item).center();

        x3->send(x3->drumKitsDump());
        ASSERT_TRUE(testsupport::waitUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
        ASSERT_EQ(state().DrumKitOffset, 0);
        EXPECT_EQ(editor->DrumH[0]->Exc->text(), "EX 1 ");
        sentNow();
        EXPECT_EQ(menu->isVisible(), !c.replaced);
        // The user clicks the item where the menu showed it.
        if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, itemAt);
        testsupport::drainEvents();

        QByteArray note00OfA2 = x3->drumEntries.mid(kNote00OfA2 * 7, 7);
        if (!c.replaced) note00OfA2[2] = char(0x65); // group 3, pan 5
        EXPECT_EQ(entry(kNote00OfA2), note00OfA2);
        EXPECT_EQ(entry(0), x3->drumEntries.left(7));
        EXPECT_EQ(editor->DrumH[0]->Exc->text(), "EX 1 ");
        EXPECT_EQ(sentNow(),
                  c.replaced ? QList<QByteArray>{} : QList<QByteArray>{drumChange(kNote00OfA2, 5, "0300")});
        EXPECT_EQ(state().DrumSoundClipboard, clipboard);
        menu->hide();
    }
}

TEST_F(X3DrumEditorTest, OffLineEditsAndEditsOfNotesAbove127AreStoredButNotSent) {
    for (int index : {127, 128, 182})
        setEntry(index, "00000000000000");
    chooseProgramBank(1);
    EXPECT_EQ(state().DrumKitOffset, 120);
    clickKit(1);
    EXPECT_EQ(state().DrumKitOffset, 180);
    EXPECT_EQ(editor->SSPanel1[1]->text(), "D-KIT B2");
    showInFirstStrip(2);
    drag(editor->DrumH[0]->Level, 44);
    EXPECT_EQ(halvane::X3DrumNote::fromEntry(entry(182)).level, 44);
    EXPECT_EQ(stat0(), " Note 182 stored - Transmit Drum Kits sends it");
    EXPECT_TRUE(sentNow().isEmpty());

    clickKit(0); // B1: its first eight notes travel, the rest cannot
    showInFirstStrip(7);
    drag(editor->DrumH[0]->Level, 1);
    drag(editor->DrumH[1]->Level, 2);
    EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(127, 3, "0100")}));
    EXPECT_EQ(halvane::X3DrumNote::fromEntry(entry(128)).level, 2);

    window->mnuOL->trigger();
    ASSERT_TRUE(window->mnuOL->isChecked());
    sentNow();
    drag(editor->DrumH[0]->Level, -50);
    EXPECT_EQ(halvane::X3DrumNote::fromEntry(entry(127)).level, -50);
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(X3DrumEditorTest, TheProgramBankChoosesThePairTheKitButtonTheKit) {
    clickKit(1);
    chooseProgramBank(1); // kit A2 being edited, bank B current: B2
    EXPECT_EQ(state().DrumKitOffset, 180);
    EXPECT_EQ(editor->SSPanel1[0]->text(), "D-KIT B1");
    EXPECT_EQ(editor->SSPanel1[1]->text(), "D-KIT B2");
    EXPECT_EQ(editor->property("Tag").toString(), "180");
    chooseProgramBank(1); // B2 stays B2
    EXPECT_EQ(state().DrumKitOffset, 180);
    chooseProgramBank(0);
    EXPECT_EQ(state().DrumKitOffset, 60);
    EXPECT_EQ(editor->SSPanel1[1]->text(), "D-KIT A2");
}

// Drum kits the X3 sends while the sound chooser stays active show there: it marks the sound the
// note now plays.
TEST_F(X3DrumEditorTest, TheSoundChooserFollowsTheKitsTheX3Sends) {
    clickKit(0);
    showInFirstStrip(4);
    QTest::mouseClick(editor->DrumH[1]->Drnm, Qt::LeftButton); // note 5, entry 5
    halvane::DrumSel* chooser = halvane::forms().DrumSel.get();
    ASSERT_TRUE(testsupport::activateAndWait(chooser));
    ASSERT_NE(chooser->ll->currentRow(), 163);

    x3->drumEntries[5 * 7] = char(0xBE); // " 162 Metronome 1"
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return entry(5)[0] == char(0xBE); }));
    EXPECT_EQ(chooser->windowTitle(), "Select Drum Sound [5]");
    EXPECT_EQ(chooser->ll->currentRow(), 163);
    EXPECT_EQ(chooser->ll->currentItem()->text(), " 162 Metronome 1");
}

// A change of the kits costs each window that shows them one display: a drum kits dump (which
// also chooses the kit to edit) and a kit button alike. The kit editor renames the lines of its
// note list in place, never emptying it (the line picked and the scroll stay), the sound chooser up
// over a strip shows its note once.
TEST_F(X3DrumEditorTest, AChangeOfTheKitsIsShownOnceInEachWindow) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a drum kits dump",
         [this] {
             x3->drumEntries[5 * 7] = char(0xBE); // " 162 Metronome 1"
             x3->send(x3->drumKitsDump());
             ASSERT_TRUE(testsupport::waitUntil([&] { return entry(5)[0] == char(0xBE); }));
         }},
        {"the other kit button", [this] { clickKit(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        halvane::DrumSel* chooser = nullptr;
        ASSERT_NO_FATAL_FAILURE(chooser = chooserOverNote5OfKitA1());
        testsupport::drainEvents();
        int refills = 0;
        const QMetaObject::Connection counting =
            QObject::connect(editor->DrumList->model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
        const unsigned long long editorShown = forms::displaysRun(editor), chooserShown = forms::displaysRun(chooser);

        c.make();
        testsupport::drainEvents();
        EXPECT_EQ(forms::displaysRun(editor) - editorShown, 1u);
        EXPECT_EQ(forms::displaysRun(chooser) - chooserShown, 1u);
        EXPECT_EQ(refills, 0);
        ASSERT_EQ(editor->DrumList->count(), halvane::X3DrumEntries::kKitSize);
        for (int note = 0; note < halvane::X3DrumEntries::kKitSize; ++note)
            ASSERT_EQ(editor->DrumList->item(note)->text(),
                      halvane::X3DrumListLine(state().nameTables, note, entry(state().DrumKitOffset + note)))
                << note;
        EXPECT_EQ(chooser->ll->currentRow(),
                  halvane::X3DrumNote::fromEntry(entry(state().DrumKitOffset + 5)).soundIndex());
        QObject::disconnect(counting);
        halvane::forms().DrumSel.unload();
    }
}

// The card's drum-sound names, asked for with "Request PCM Names", name the card sounds the kit's
// notes play at once: in the note list and in the strips.
TEST_F(X3DrumEditorTest, TheCardsDrumNamesThatArriveNameTheNotesShown) {
    const int note = 53; // the simulated X3's kit plays its card sound 2 here
    showInFirstStrip(note);
    const halvane::X3DrumStrip& strip = *editor->DrumH[0];
    ASSERT_EQ(strip.heading->text(), "53");
    ASSERT_FALSE(editor->DrumList->item(note)->text().contains("Card DR"));
    sentNow();

    window->mnuPcmNames->trigger();
    // The multisound names come last.
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return !state().nameTables.MultisoundNames.filter("Card MS").isEmpty(); }));
    EXPECT_EQ(editor->DrumList->item(note)->text(), "53   C02  Card DR 2 ");
    EXPECT_EQ(strip.Drnm->text(), " C02  Card DR 2 ");
}

// On a full disk the names that arrive name the card sounds all the same, for this run; the name
// files keep what they held, and each one's failure is said once however often the names come.
TEST_F(X3DrumEditorTest, CardNamesThatCannotBeStoredNameTheNotesForThisRunAndAreSaidOnce) {
    const int note = 53; // the simulated X3's kit plays its card sound 2 here
    showInFirstStrip(note);
    const halvane::X3DrumStrip& strip = *editor->DrumH[0];
    writeHomeFile(QStringLiteral("drumcrd.nam"), "Old DR 0\r\nOld DR 1\r\n");
    writeHomeFile(QStringLiteral("multicrd.nam"), "Old MS 0\r\nOld MS 1\r\n");
    const QString notWritten = QStringLiteral("\r\nFile could not be written!");
    messages.requests.clear();

    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        state().nameTables = halvane::BuildX3NameTables(QString(), QString());
        const testsupport::FullDisk full(0);
        window->mnuPcmNames->trigger();
        ASSERT_TRUE(testsupport::waitUntil(
            [] { return !state().nameTables.MultisoundNames.filter("Card MS").isEmpty(); }));
        testsupport::drainEvents();
        EXPECT_EQ(window->Stat[0]->text(), " PCM CARD Multisound Names received!");
        EXPECT_EQ(editor->DrumList->item(note)->text(), "53   C02  Card DR 2 ");
        EXPECT_EQ(strip.Drnm->text(), " C02  Card DR 2 ");
    }

    EXPECT_EQ(messages.texts(), (QStringList{homeFile(QStringLiteral("drumcrd.nam")) + notWritten,
                                             homeFile(QStringLiteral("multicrd.nam")) + notWritten}));
    EXPECT_EQ(readHomeFile(QStringLiteral("drumcrd.nam")), "Old DR 0\r\nOld DR 1\r\n");
    EXPECT_EQ(readHomeFile(QStringLiteral("multicrd.nam")), "Old MS 0\r\nOld MS 1\r\n");
}

// The chooser serves a strip. Up over note 5, it follows the strip to the note the strip shows after
// a change under it (the editor scrolled, or another strip's sound name clicked), and its pick
// edits that note, not the one it showed before.
TEST_F(X3DrumEditorTest, TheSoundChooserShowsAndEditsTheNoteOfItsStripAfterAChange) {
    const struct {
        const char* change;
        std::function<void(halvane::DrumS*)> make;
        int note;
    } cases[] = {
        {"a scroll to note 7", [this](halvane::DrumS*) { showInFirstStrip(7); }, 8},
        {"another strip's name clicked",
         [](halvane::DrumS* kits) { QTest::mouseClick(kits->DrumH[3]->Drnm, Qt::LeftButton); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        halvane::DrumSel* chooser = nullptr;
        ASSERT_NO_FATAL_FAILURE(chooser = chooserOverNote5OfKitA1());
        ASSERT_EQ(chooser->windowTitle(), "Select Drum Sound [5]");

        c.make(editor);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select Drum Sound [%1]").arg(c.note));
        EXPECT_EQ(chooser->ll->currentRow(), halvane::X3DrumNote::fromEntry(entry(c.note)).soundIndex());
        sentNow();
        clickRow(chooser->ll, 163);
        EXPECT_EQ(entry(c.note)[0], char(0xBE));
        EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(c.note, 0, "2301")}));
        halvane::forms().DrumSel.unload();
    }
}

TEST_F(X3DrumEditorTest, ChoosingASoundStoresItsCodeSendsItsIndexAndEveryViewNamesIt) {
    // The card's names follow the ROM's: sounds from index 229 on would need a code above FF.
    for (int card = 0; card < 100; ++card)
        state().nameTables.DrumSoundNames.append(halvane::cardNameEntry(card, "Card"));
    clickKit(1);
    showInFirstStrip(4);
    sentNow();
    halvane::X3DrumStrip& strip = *editor->DrumH[1]; // note 5, entry 65
    QTest::mouseClick(strip.Drnm, Qt::LeftButton);
    halvane::DrumSel* chooser = halvane::forms().DrumSel.get();
    testsupport::processPendingEvents();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Select Drum Sound [5]");
    EXPECT_EQ(state().WindowLoadedFlags[17], 1);
    EXPECT_EQ(chooser->ll->count(), 265);
    EXPECT_EQ(chooser->ll->currentRow(), halvane::X3DrumNote::fromEntry(entry(65)).soundIndex());
    EXPECT_TRUE(strip.Drnm->font().bold());
    EXPECT_TRUE(sentNow().isEmpty());

    clickRow(chooser->ll, 163);
    EXPECT_EQ(entry(65)[0], char(0xBE));
    EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(65, 0, "2301")}));
    const QString metronome = QStringLiteral(" 162 Metronome 1");
    EXPECT_EQ(strip.Drnm->text(), metronome);
    EXPECT_EQ(editor->DrumList->item(5)->text(), "05  " + metronome);
    EXPECT_EQ(chooser->ll->currentItem()->text(), metronome);

    // A sound whose code would not fit one byte cannot be chosen.
    EXPECT_TRUE(chooser->ll->item(228)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(chooser->ll->item(229)->flags() & Qt::ItemIsEnabled);
    clickRow(chooser->ll, 229);
    EXPECT_EQ(entry(65)[0], char(0xBE));
    clickRow(chooser->ll, 228);
    EXPECT_EQ(entry(65)[0], char(0xFF));
    EXPECT_EQ(sentNow(), QList<QByteArray>({drumChange(65, 0, "6401")}));

    // Another strip's name clicked while the chooser is up: the chooser serves that strip, and
    // only that strip stands out.
    halvane::X3DrumStrip& next = *editor->DrumH[2];
    QTest::mouseClick(next.Drnm, Qt::LeftButton);
    testsupport::processPendingEvents();
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Select Drum Sound [6]");
    EXPECT_TRUE(next.Drnm->font().bold());
    EXPECT_FALSE(strip.Drnm->font().bold());
    QTest::mouseClick(strip.Drnm, Qt::LeftButton);
    testsupport::processPendingEvents();
    sentNow();

    QTest::mouseClick(chooser->SSPanel1, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    testsupport::processPendingEvents();
    EXPECT_FALSE(strip.Drnm->font().bold());
    sentNow(); // the editor, active again, puts the X3 into drum kit mode again

    // A reopened chooser selects the stored sound without sending; the editor, active again in
    // between, still shows the same notes.
    QTest::mouseClick(strip.Drnm, Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Select Drum Sound [5]");
    EXPECT_EQ(chooser->ll->currentRow(), 228);
    EXPECT_TRUE(sentNow().isEmpty());
    clickRow(chooser->ll, 163);
    sentNow();
    editor->mnuList->trigger();
    EXPECT_EQ(editor->GridX->item(6, 1)->text(), metronome);
}

TEST_F(X3DrumEditorTest, TheGridShowsTheKitWithItsHeadingsAndAuditionsANote) {
    setEntry(62, "BE28F6F6816359");
    clickKit(1);
    editor->mnuList->trigger();
    EXPECT_TRUE(editor->GridX->isVisibleTo(editor));
    EXPECT_FALSE(editor->HS->isVisibleTo(editor));
    const QStringList headings = {"   Group/Voice", "Key", "Tune", "Level", "Decay", "Pan", "Exc", "SendC", "SendD", "A"};
    for (int column = 1; column <= 10; ++column) {
        EXPECT_EQ(editor->GridX->item(0, column)->text(), headings[column - 1]);
        EXPECT_EQ(editor->GridX->item(0, column)->foreground().color(), QColor(0, 0, 0xC0));
    }
    EXPECT_EQ(editor->GridX->columnWidth(0), 18);
    EXPECT_EQ(editor->GridX->columnWidth(1), 146);
    EXPECT_EQ(editor->GridX->columnWidth(5), 37);
    EXPECT_EQ(editor->GridX->columnWidth(10), 18);
    QStringList row;
    for (int column = 0; column < 10; ++column)
        row.append(editor->GridX->item(3, column)->text());
    EXPECT_EQ(row, QStringList({"2", " 162 Metronome 1", "E1", "-10", "-127", "99", "B 7", "SELF", "5", "9"}));
    EXPECT_EQ(editor->GridX->item(3, 0)->foreground().color(), QColor(0, 0, 0xC0));
    EXPECT_EQ(editor->GridX->item(3, 2)->foreground().color(), QColor(0x80, 0x80, 0x80));

    state().X3PlayChannel = 3;
    state().X3PlayVelocity = 90;
    sentNow();
    QTest::mouseClick(editor->GridX->viewport(), Qt::LeftButton, {}, cellCentre(3, 10));
    EXPECT_EQ(sentNow(), QList<QByteArray>({shortMessage(0x93, 0x28, 90), shortMessage(0x83, 0x28, 0)}));
    setEntry(62, "BEC8F6F6816359"); // a key above 127 is not played
    QTest::mouseClick(editor->GridX->viewport(), Qt::LeftButton, {}, cellCentre(3, 10));
    EXPECT_TRUE(sentNow().isEmpty());

    editor->mnuCont->trigger();
    EXPECT_FALSE(editor->GridX->isVisibleTo(editor));
    EXPECT_TRUE(editor->HS->isVisibleTo(editor));
}

TEST_F(X3DrumEditorTest, AStripAuditionEndsTheNoteItStartedAndPlaysNothingAbove127) {
    setEntry(0, "0A280000000000"); // key 40
    setEntry(1, "0A6E0000000000"); // key 110
    editor->HS->setValue(0);
    state().X3PlayChannel = 2;
    editor->corV->setValue(1);
    EXPECT_EQ(editor->OctCor->text(), "1 OCT");
    EXPECT_EQ(editor->DrumH[0]->NoteNo->text(), "E2"); // 52
    sentNow();

    QTest::mousePress(editor->DrumH[0]->SSND, Qt::LeftButton);
    EXPECT_EQ(editor->DrNot->text(), "E2");
    state().X3PlayChannel = 5; // changed while the note sounds
    editor->corV->setValue(2);
    QTest::mouseRelease(editor->DrumH[0]->SSND, Qt::LeftButton);
    EXPECT_EQ(sentNow(), QList<QByteArray>({shortMessage(0x92, 52, 100), shortMessage(0x82, 52, 0)}));
    EXPECT_TRUE(editor->DrNot->text().isEmpty());

    QTest::mousePress(editor->DrumH[1]->SSND, Qt::LeftButton); // 110 + 24
    QTest::mouseRelease(editor->DrumH[1]->SSND, Qt::LeftButton);
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(X3DrumEditorTest, HS57ShowsThreeStrips) {
    editor->HS->setValue(57);
    for (int strip = 0; strip < 6; ++strip)
        EXPECT_EQ(editor->DrumH[std::size_t(strip)]->isVisibleTo(editor), strip < 3) << strip;
    EXPECT_EQ(editor->DrumH[0]->heading->text(), "57");
    EXPECT_EQ(editor->DrumH[2]->heading->text(), "59");
}

TEST_F(X3DrumEditorTest, InitializeKitChangesTheKitBeingEditedOnlyAndSendsNothing) {
    chooseProgramBank(1);
    clickKit(0);
    const QByteArray before = state().drumEntries.bytes();
    sentNow();
    editor->mnuIK->trigger();
    const QByteArray after = state().drumEntries.bytes();
    EXPECT_EQ(after.left(120 * 7), before.left(120 * 7));
    EXPECT_EQ(after.mid(180 * 7), before.mid(180 * 7));
    EXPECT_EQ(entry(120), entryOf("00230000000000"));
    EXPECT_EQ(entry(179), entryOf("005E0000000000"));
    EXPECT_EQ(editor->DrumList->item(0)->text(), "00   --- No Assign");
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(X3DrumEditorTest, NoteMenuCopiesPastesAndExchangesWithoutSending) {
    setEntry(62, "BE28F6F6816359");
    setEntry(64, "0A2C0102030405");
    clickKit(1);
    editor->mnuList->trigger();
    sentNow();
    QWidget* viewport = editor->GridX->viewport();

    QTest::mousePress(viewport, Qt::RightButton, {}, cellCentre(3, 4));
    testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
    EXPECT_TRUE(editor->mnuE2->isVisible());
    EXPECT_EQ(editor->mnuCDS->text(), "&Copy Drum Sound 2");
    EXPECT_FALSE(editor->mnuPTL->isEnabled()); // no drum sound library loaded
    editor->mnuE2->hide();
    editor->mnuCDS->trigger();
    EXPECT_EQ(state().DrumSoundClipboard, entry(62));
    EXPECT_EQ(editor->mnuPDS->text(), "&Paste Drum Sound 2");

    QTest::mousePress(viewport, Qt::RightButton, {}, cellCentre(5, 1));
    testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
    EXPECT_TRUE(editor->mnuPDS->isEnabled());
    EXPECT_EQ(editor->mnuExch->text(), "&Exchange 2 <> 4");
    editor->mnuE2->hide();
    editor->mnuPDS->trigger();
    EXPECT_EQ(entry(64), entryOf("BE2CF6F6816359")); // the note keeps its key
    EXPECT_EQ(editor->GridX->item(5, 2)->text(), "G#1");
    EXPECT_EQ(editor->DrumList->item(4)->text(), "04   162 Metronome 1");

    setEntry(64, "0A2C0102030405");
    editor->mnuExch->trigger();
    EXPECT_EQ(entry(62), entryOf("0A280102030405"));
    EXPECT_EQ(entry(64), entryOf("BE2CF6F6816359"));
    EXPECT_EQ(editor->GridX->item(3, 1)->text(), state().nameTables.DrumSoundNames[10]);

    // From a strip the copy caption has two spaces.
    editor->mnuCont->trigger();
    editor->HS->setValue(7);
    QTest::mousePress(editor->DrumH[0]->LevelP, Qt::RightButton);
    testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
    EXPECT_EQ(editor->mnuCDS->text(), "&Copy Drum Sound  7");
    editor->mnuE2->hide();
    editor->mnuCDS->trigger();
    EXPECT_EQ(editor->mnuPDS->text(), "&Paste Drum Sound  7");
    EXPECT_TRUE(sentNow().isEmpty());

    // "Paste To Librarian" copies the note and hands it to the library while the library is loaded.
    halvane::forms().DrLib.get();
    QTest::mousePress(viewport, Qt::RightButton, {}, cellCentre(3, 4));
    testsupport::releaseMouse(nullptr, Qt::RightButton); // the menu the press opened takes the release
    editor->mnuE2->hide();
    EXPECT_TRUE(editor->mnuPTL->isEnabled());
    editor->mnuPTL->trigger();
    EXPECT_EQ(state().DrumSoundClipboard, entry(62));
}

TEST_F(X3DrumEditorTest, ALeftPressAtTheGridsLeftEdgeTakesThatNoteForItsDrag) {
    editor->mnuList->trigger();
    sentNow();
    QWidget* viewport = editor->GridX->viewport();
    const QPoint edge(5, cellCentre(4, 0).y());
    testsupport::runLater([&] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge); });
    QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
    EXPECT_EQ(editor->GridX->currentRow(), 4);
    EXPECT_EQ(editor->GridX->currentColumn(), 0);
    EXPECT_EQ(editor->GridX->currentItem()->text(), "3");
    for (const QByteArray& message : sentNow())
        EXPECT_EQ(message, modeChange(6)); // at most the editor's activation again
}

TEST_F(X3DrumEditorTest, CopyKitAndPasteKitMoveAWholeKitWithoutSending) {
    emit editor->mnuEdit->aboutToShow();
    EXPECT_FALSE(editor->mnuPK->isEnabled());
    editor->mnuCK->trigger();
    const QByteArray kitA1 = state().drumEntries.bytes().left(420);
    EXPECT_EQ(state().DrumKitClipboard, kitA1);
    clickKit(1);
    emit editor->mnuEdit->aboutToShow();
    EXPECT_TRUE(editor->mnuPK->isEnabled());
    sentNow();
    editor->mnuPK->trigger();
    EXPECT_EQ(state().drumEntries.bytes().mid(420, 420), kitA1);
    EXPECT_EQ(editor->DrumList->item(0)->text(), halvane::X3DrumListLine(state().nameTables, 0, entry(0)));
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(X3DrumEditorTest, TransmitSendsAllKitsAsOneDumpAndReceiveAsksForThem) {
    setEntry(200, "BE28F6F6816359");
    sentNow();
    editor->mnuTra->trigger();
    const QList<QByteArray> sent = sentNow();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].size(), 1927);
    EXPECT_EQ(sent[0], halvane::X3PackDrumKitsDump(state().drumEntries, 0));
    EXPECT_EQ(stat0(), " Done");
    EXPECT_EQ(x3->drumEntries, state().drumEntries.bytes());

    // The X3's own kits come back and the editor shows kit B1 while program bank B is current.
    x3->drumEntries = x3test::patternBytes(1680, 4242);
    chooseProgramBank(1);
    clickKit(1);
    editor->mnuRec->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
    EXPECT_EQ(state().DrumKitOffset, 120);
    EXPECT_EQ(editor->DrumList->item(3)->text(), halvane::X3DrumListLine(state().nameTables, 3, entry(123)));
}

TEST_F(X3DrumEditorTest, KitFilesLoadIntoTheKitBeingEditedAndSaveBack) {
    const QByteArray kit = x3test::patternBytes(420, 77);
    const QString kitFile = homeFile("kit.drk");
    writeHomeFile("kit.drk", kit);
    clickKit(1);
    editor->mnuList->trigger();
    files.queueChoice(kitFile);
    sentNow();
    editor->mnuLoad->trigger();
    EXPECT_EQ(state().drumEntries.bytes().mid(420, 420), kit);
    EXPECT_EQ(editor->GridX->item(1, 3)->text(), halvane::X3DrumGridTexts(state().nameTables, kit.left(7))[2]);
    EXPECT_EQ(editor->DrumList->item(59)->text(), halvane::X3DrumListLine(state().nameTables, 59, kit.mid(413)));
    EXPECT_TRUE(sentNow().isEmpty());

    const QByteArray all = state().drumEntries.bytes();
    files.queueChoice(homeFile("saved.drk"));
    editor->mnuSave->trigger();
    EXPECT_EQ(readHomeFile("saved.drk"), kit);
    files.queueChoice(homeFile("saved.x_d"));
    editor->mnuSave->trigger();
    EXPECT_EQ(readHomeFile("saved.x_d"), halvane::X3PackDrumKitsDump(state().drumEntries, 0));

    editor->mnuIK->trigger();
    files.queueChoice(homeFile("saved.x_d"));
    editor->mnuLoad->trigger();
    EXPECT_EQ(state().drumEntries.bytes(), all);
    clickKit(0);
    editor->mnuIK->trigger();
    files.queueChoice(homeFile("saved.drk"));
    editor->mnuLoad->trigger();
    EXPECT_EQ(state().drumEntries.bytes().left(420), kit);
}

TEST_F(X3DrumEditorTest, ExitUnloadsTheEditorAndItsChooser) {
    QTest::mouseClick(editor->DrumH[0]->Drnm, Qt::LeftButton);
    ASSERT_TRUE(halvane::forms().DrumSel.isLoaded());
    editor->mnuExit->trigger();
    EXPECT_FALSE(halvane::forms().DrumS.isLoaded());
    EXPECT_FALSE(halvane::forms().DrumSel.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[13], 0);
    EXPECT_EQ(state().WindowLoadedFlags[17], 0);

    // Drum kit mode chosen again brings it back; its close box unloads it as well.
    window->tbarDrumkit->trigger();
    ASSERT_TRUE(halvane::forms().DrumS.isLoaded());
    EXPECT_TRUE(halvane::forms().DrumS->isVisible());
    halvane::forms().DrumS->close();
    EXPECT_FALSE(halvane::forms().DrumS.isLoaded());
}

TEST_F(X3DrumEditorTest, InstrumentLibShowsTheDrumSoundLibrary) {
    editor->mnuInst->trigger();
    EXPECT_TRUE(halvane::forms().DrLib.isLoaded());
    EXPECT_TRUE(halvane::forms().DrLib->isVisible());
    EXPECT_EQ(state().WindowLoadedFlags[19], 1);
}

// The six strips and the note list fit a screen 1280 pixels wide (they once needed 1544), and
// each value label still shows the widest value of its slider whole.
TEST_F(X3DrumEditorTest, TheStripsFitAUsualScreenAndShowTheirWidestValues) {
    testsupport::processPendingEvents();
    EXPECT_LE(editor->minimumSizeHint().width(), 1280);
    const halvane::X3DrumStrip& strip = *editor->DrumH[0];
    const std::pair<QLabel*, const char*> widest[] = {{strip.LevelP, "-99"}, {strip.DecyP, "-99"},
                                                      {strip.TuneP, "-120"}, {strip.PanP, "CNT"},
                                                      {strip.SendPC, "9"},   {strip.SendPD, "9"}};
    for (const auto& [label, text] : widest)
        EXPECT_GE(label->contentsRect().width(),
                  label->fontMetrics().horizontalAdvance(QString::fromLatin1(text)))
            << text;
}

// Pictures of the two views and the chooser in x3editors-screenshots/ beside the test program.
TEST_F(X3DrumEditorTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto shoot = [&](QWidget* shown, const char* name) {
        testsupport::processPendingEvents();
        testsupport::expectPicture(shown, folder + QLatin1Char('/') + QLatin1String(name), {});
    };
    editor->HS->setValue(10);
    shoot(editor, "drums-controls.png");
    editor->mnuList->trigger();
    shoot(editor, "drums-list.png");
    editor->mnuCont->trigger();
    QTest::mouseClick(editor->DrumH[0]->Drnm, Qt::LeftButton);
    shoot(halvane::forms().DrumSel.get(), "drumsel.png");
}

} // namespace
