#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/ProgramChooser.h"
#include "halvane/editors/ZonesWindow.h"
#include "halvane/editors/x3combination_fixture.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/play/x3play_fixture.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace {

using halvane::forms;
using halvane::state;
using x3combination::at;
using x3combination::change;
using x3main::hex;

// Halvane in combination mode with the combination editor shown: every timbre on, on channel 1,
// key zone 0..127 and velocity zone 1..127 but timbre 1's: keys 36..72, velocities 40..100.
class X3ZonesAndChooser : public x3main::X3MainTest {
protected:
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        halvane::installZonesCallPoints(); // as the program's start-up does
        window->tbarCombis->trigger();
        QByteArray record = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
        for (int t = 0; t < 8; ++t)
            record[at(t, 11)] = char(0x00);
        record[at(0, 6)] = char(72);
        record[at(0, 7)] = char(36);
        record[at(0, 8)] = char(100);
        record[at(0, 9)] = char(40);
        state().X3CurrentCombination = record;
        halvane::ApplyCombinationRecord(record);
        editor = forms().Combi.get();
        editor->showForm();
        x3->clearReceived();
    }

    // Opens the zones window with `button` as the user does and runs `whileOpen` in it, its blink
    // ticked by hand only; the window is closed with its close box afterwards.
    void withZones(QPushButton* button, const std::function<void(halvane::Zones&)>& whileOpen) {
        bool ran = false;
        testsupport::runLater([&] {
            halvane::Zones& zones = *forms().Zones.get();
            EXPECT_TRUE(zones.isShownModally());
            testsupport::HandTickedTimers blink{zones.Timer1};
            whileOpen(zones);
            ran = true;
            zones.close();
        });
        button->click();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(forms().Zones.isLoaded());
        EXPECT_EQ(state().WindowLoadedFlags[20], 0);
    }

    // The combination edited anew with timbre 5 (index 4) on ROM D program 50 at volume 66.
    void editTimbre4OnRomD50() {
        QByteArray record = state().X3CurrentCombination;
        record[at(4, 0)] = char(150);
        record[at(4, 1)] = char(66);
        record[at(4, 10)] = char(0x40); // ROM D 50
        state().X3CurrentCombination = record;
        halvane::ApplyCombinationRecord(record);
    }

    // The keyboard plays `note` (a note-on as hex) on the X3's global channel; back once the
    // receive path took it.
    void play(const char* note) {
        const QByteArray message = hex(note);
        x3->device()->sendToProgram(message);
        ASSERT_TRUE(
            testsupport::processEventsUntil([&] { return state().LastMidiStatus[1] == message.at(1); }));
    }

    // Timbre `t`'s key zone as stored, and as the zones window labels it.
    static void expectKeyZone(const halvane::Zones& zones, int t, int bottom, int top, const char* lower,
                              const char* upper) {
        const std::size_t i = std::size_t(t);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][i], bottom);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][i], top);
        EXPECT_EQ(zones.InsLK[i]->text(), QString(lower));
        EXPECT_EQ(zones.InsHK[i]->text(), QString(upper));
    }

    halvane::PrgSel& openChooser(int timbre) {
        QTest::mouseClick(editor->InsNam[std::size_t(timbre)], Qt::LeftButton);
        halvane::PrgSel& chooser = *forms().PrgSel.get();
        EXPECT_TRUE(chooser.isVisible());
        return chooser;
    }

    halvane::Combi* editor = nullptr;
};

TEST_F(X3ZonesAndChooser, TwoNotesInEitherOrderSetTheKeyZoneFromLowerToHigher) {
    withZones(editor->SSCommand2, [&](halvane::Zones& zones) {
        EXPECT_EQ(zones.windowTitle(), "Keyboard Zones");
        EXPECT_EQ(zones.InsLK[0]->text(), "C2");
        EXPECT_EQ(zones.InsHK[0]->text(), "C5");
        const struct {
            int first, second, lower, upper;
        } cases[] = {{50, 60, 50, 60}, {70, 40, 40, 70}, {45, 30, 30, 45}, {90, 100, 90, 100}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
            zones.Set_Kval(c.first, 100);
            zones.Set_Kval(c.second, 100);
            EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][0], c.lower);
            EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][0], c.upper);
            EXPECT_EQ(zones.KbdPic->bar(0).x1, c.lower);
            EXPECT_EQ(zones.KbdPic->bar(0).x2, c.upper);
            EXPECT_EQ(editor->KbdPic->bar(0).x1, c.lower);
        }
        // A note on an edge changes nothing and keeps the toggle: the next two notes still set a
        // whole zone.
        zones.Set_Kval(100, 64);
        zones.Set_Kval(90, 64);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][0], 90);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][0], 100);
        zones.Set_Kval(20, 64);
        zones.Set_Kval(30, 64);
        EXPECT_EQ(zones.InsLK[0]->text(), "G#0");
        EXPECT_EQ(zones.InsHK[0]->text(), "F#1");
        EXPECT_EQ(editor->InsHK[0]->text(), "F#1");
        // Another row: pressed on its lower label.
        QTest::mousePress(zones.InsLK[3], Qt::LeftButton);
        QTest::mouseRelease(zones.InsLK[3], Qt::LeftButton);
        EXPECT_EQ(zones.selectedRow(), 3);
        zones.Set_Kval(64, 1);
        zones.Set_Kval(62, 1);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][3], 62);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][3], 64);
    });
    // Learning sends nothing: the zones reach the X3 by "Send To X3" only. The combination window,
    // active again, puts the X3 into combination edit.
    EXPECT_EQ(x3->received(), QList<QByteArray>{x3main::modeChange(1)});
}

TEST_F(X3ZonesAndChooser, TheVelocityTopNeverFallsUnderTheBottom) {
    withZones(editor->SSCommand1, [&](halvane::Zones& zones) {
        EXPECT_EQ(zones.windowTitle(), "Velocity Zones");
        EXPECT_EQ(zones.InsLK[0]->text(), "40");
        EXPECT_EQ(zones.InsHK[0]->text(), "100");
        QTest::mouseClick(zones.InsHK[0], Qt::LeftButton); // the top edge
        zones.Set_Kval(60, 20);
        EXPECT_EQ(zones.InsHK[0]->text(), "40");
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreVelocityTop][0], 40);
        QTest::mousePress(zones.InsLK[0], Qt::LeftButton); // the bottom edge
        zones.Set_Kval(60, 10);
        QTest::mouseRelease(zones.InsLK[0], Qt::LeftButton);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreVelocityBottom][0], 10);
        EXPECT_EQ(editor->InsLV[0]->text(), "10");
        EXPECT_EQ(editor->VelPic->bar(0).x1, 10);
        // The blink switches only the selected edge's label.
        const QColor before = zones.InsLK[0]->palette().color(QPalette::Window);
        zones.Timer1_Timer();
        EXPECT_NE(zones.InsLK[0]->palette().color(QPalette::Window), before);
        EXPECT_EQ(zones.InsHK[0]->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(zones.Timer1->interval(), 500);
        EXPECT_TRUE(zones.Timer1->isActive());
    });
    EXPECT_EQ(x3->received(), QList<QByteArray>{x3main::modeChange(1)});
}

TEST_F(X3ZonesAndChooser, SendToX3SendsBottomThenTopOfEachTimbreInOrder) {
    const struct {
        QPushButton* halvane::Combi::*button;
        QList<QByteArray> first, last;
    } cases[] = {
        {&halvane::Combi::SSCommand2, {change("20002400"), change("18004800")},
         {change("27000000"), change("1F007F00")}},
        {&halvane::Combi::SSCommand1, {change("30002800"), change("28006400")},
         {change("37000100"), change("2F007F00")}},
    };
    for (const auto& c : cases) {
        x3->clearReceived();
        withZones(editor->*c.button, [&](halvane::Zones& zones) { QTest::mouseClick(zones.SSCommand1, Qt::LeftButton); });
        // The 16 edges, then the mode change of the combination window active again.
        const QList<QByteArray> sent = x3->received();
        ASSERT_EQ(sent.size(), 17);
        EXPECT_EQ(sent.last(), x3main::modeChange(1));
        EXPECT_EQ(sent.mid(0, 2), c.first);
        EXPECT_EQ(sent.mid(14, 2), c.last);
    }
}

TEST_F(X3ZonesAndChooser, TheReceivePathTeachesOnlyANoteOnWithVelocityOnTheGlobalChannel) {
    state().X3GlobalChannel = 2;
    withZones(editor->SSCommand2, [&](halvane::Zones& zones) {
        // The receive path teaches the last message of what it drains: one message at a time.
        const struct {
            const char* message;
            int bottom, top;
        } steps[] = {
            {"923000", 36, 72}, // velocity 0: a note-off
            {"913C64", 36, 72}, // another channel
            {"92407F", 36, 64},
            {"92347F", 52, 64},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.message);
            const QByteArray message = hex(step.message);
            x3->device()->sendToProgram(message);
            ASSERT_TRUE(testsupport::processEventsUntil([&] {
                return state().LastMidiStatus ==
                       std::array<int, 3>{quint8(message[0]), quint8(message[1]), quint8(message[2])};
            }));
            EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][0], step.bottom);
            EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][0], step.top);
        }
        EXPECT_EQ(zones.KbdPic->bar(0).x1, 0x34);
    });
}

// The X3 reports program mode while Keyboard Zones is up over the combination editor: both close,
// and nothing of the combination reaches the X3, where its parameter numbers would now name the
// program's (timbre 1's key top would be oscillator 1's level).
TEST_F(X3ZonesAndChooser, ProgramModeTheX3ReportsClosesKeyboardZonesWithTheCombinationEditor) {
    bool ran = false;
    testsupport::runLater([&] {
        x3->send(x3main::modeChange(2));
        const bool closed = testsupport::processEventsUntil(
            [] { return !forms().Zones.isLoaded() || !forms().Zones->isVisible(); });
        EXPECT_TRUE(closed);
        if (!closed) {
            // What a user still finds on the screen: "Send To X3".
            QTest::mouseClick(forms().Zones->SSCommand1, Qt::LeftButton);
            forms().Zones->close();
        }
        ran = true;
    });
    editor->SSCommand2->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(state().X3EditMode, halvane::X3EditModes::Program);
    EXPECT_FALSE(forms().Zones.isLoaded());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(x3->received(), QList<QByteArray>{});
}

// Keyboard Zones open on timbre 1 at 36..72; the X3 sends a combination whose timbre 1 is 48..96:
// the window shows it, and the note played next (84) moves the top edge only.
TEST_F(X3ZonesAndChooser, ACombinationTheX3SendsMeanwhileIsShownAndANoteSetsOnlyTheEdgeItSets) {
    QByteArray arrived = state().X3CurrentCombination;
    arrived[at(0, 6)] = char(96);
    arrived[at(0, 7)] = char(48);
    withZones(editor->SSCommand2, [&](halvane::Zones& zones) {
        ASSERT_EQ(zones.InsLK[0]->text(), "C2");
        x3->send(x3test::buildDump(0x49, false, arrived));
        ASSERT_TRUE(testsupport::processEventsUntil(
            [] { return state().X3TimbreBytes[halvane::TimbreKeyTop][0] == 96; }));
        EXPECT_EQ(zones.InsLK[0]->text(), "C3");
        EXPECT_EQ(zones.InsHK[0]->text(), "C7");
        EXPECT_EQ(zones.KbdPic->bar(0).x1, 48);
        EXPECT_EQ(zones.KbdPic->bar(0).x2, 96);

        x3->device()->sendToProgram(hex("90547F"));
        ASSERT_TRUE(testsupport::processEventsUntil([] {
            return state().LastMidiStatus == std::array<int, 3>{0x90, 0x54, 0x7F};
        }));
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyBottom][0], 48);
        EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreKeyTop][0], 84);
        EXPECT_EQ(zones.InsLK[0]->text(), "C3");
        EXPECT_EQ(zones.InsHK[0]->text(), "C6");

        x3->clearReceived();
        QTest::mouseClick(zones.SSCommand1, Qt::LeftButton);
        EXPECT_EQ(x3->received().mid(0, 2), (QList<QByteArray>{change("20003000"), change("18005400")}));
    });
}

// Keyboard Zones open on timbre 1 at 36..72: each note the keyboard sends on the global channel
// moves the edge the older of the last two notes set, so the zone always runs between the last two
// notes played, and both labels name its edges.
TEST_F(X3ZonesAndChooser, TheKeyZoneRunsBetweenTheLastTwoNotesPlayed) {
    withZones(editor->SSCommand2, [&](halvane::Zones& zones) {
        const struct {
            const char* note;
            int bottom, top;
            const char *lower, *upper;
        } steps[] = {
            {"90327F", 36, 50, "C2", "D3"},
            {"903C7F", 50, 60, "D3", "C4"},
            {"90467F", 60, 70, "C4", "A#4"},
            {"90377F", 55, 70, "G3", "A#4"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.note);
            ASSERT_NO_FATAL_FAILURE(play(step.note));
            expectKeyZone(zones, 0, step.bottom, step.top, step.lower, step.upper);
            EXPECT_EQ(zones.KbdPic->bar(0).x1, step.bottom);
            EXPECT_EQ(zones.KbdPic->bar(0).x2, step.top);
        }
    });
}

// The X3 holds byte 200 as timbre 8's bottom key, a byte that names no note, and 87 (D#6) as its
// top: the window shows no name for the bottom. A note that leaves 200 as the top edge shows no
// name there either (not the D#6 it showed before), and a second note names both edges again.
TEST_F(X3ZonesAndChooser, AnEdgeAtAByteThatNamesNoNoteShowsNoNameAfterANote) {
    QByteArray arrived = state().X3CurrentCombination;
    arrived[at(7, 6)] = char(87);
    arrived[at(7, 7)] = char(200);
    withZones(editor->SSCommand2, [&](halvane::Zones& zones) {
        x3->send(x3test::buildDump(0x49, false, arrived));
        ASSERT_TRUE(testsupport::processEventsUntil(
            [] { return state().X3TimbreBytes[halvane::TimbreKeyBottom][7] == 200; }));
        ASSERT_EQ(zones.InsLK[7]->text(), "");
        ASSERT_EQ(zones.InsHK[7]->text(), "D#6");
        QTest::mouseClick(zones.InsHK[7], Qt::LeftButton);
        const struct {
            const char* note;
            int bottom, top;
            const char *lower, *upper;
        } cases[] = {
            {"903C7F", 60, 200, "C4", ""},
            {"90647F", 60, 100, "C4", "E7"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.note);
            ASSERT_NO_FATAL_FAILURE(play(c.note));
            expectKeyZone(zones, 7, c.bottom, c.top, c.lower, c.upper);
        }
    });
}

TEST_F(X3ZonesAndChooser, ChoosingExternalSendsModeTwoAtOnceAndThenTheProgramChangeNumber) {
    halvane::PrgSel& chooser = openChooser(0);
    EXPECT_EQ(chooser.windowTitle(), "Program Select Chn: 1");
    EXPECT_EQ(chooser.Combo1->itemText(0), "Chn 1 - " + window->InsNam[0]->text());
    EXPECT_TRUE(x3->received().isEmpty());
    QTest::mouseClick(chooser.BnCom[5], Qt::LeftButton);
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("00010200")});
    EXPECT_EQ(chooser.PrList->count(), 128);
    EXPECT_EQ(chooser.PrList->item(127)->text(), "P: 127");
    EXPECT_EQ(chooser.mods->text(), "EXT");
    x3->clearReceived();
    chooser.PrList->scrollToItem(chooser.PrList->item(100));
    QTest::mouseClick(chooser.PrList->viewport(), Qt::LeftButton, {},
                      chooser.PrList->visualItemRect(chooser.PrList->item(100)).center());
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("00010200"), change("00006400")}));
    EXPECT_EQ(window->InsNam[0]->text(), " P:100  E X T");
    EXPECT_EQ(chooser.Combo1->itemText(0), "Chn 1 -  P:100  E X T");
}

// A timbre whose byte 11 names a bank group the X3 does not have, put on the external bank and
// switched off with the mode switch (which leaves it on the external bank: its program names no
// internal one), then a program chosen in the external list: the timbre plays that program change
// number externally, and the X3 is told so (mode 2 and the number), not the mode the switch left.
TEST_F(X3ZonesAndChooser, AnExternalProgramChosenAfterTheModeSwitchSendsTheExternalMode) {
    QByteArray record = state().X3CurrentCombination;
    record[at(0, 10)] = char(0xC0);
    state().X3CurrentCombination = record;
    halvane::ApplyCombinationRecord(record);
    halvane::PrgSel& chooser = openChooser(0);
    QTest::mouseClick(chooser.BnCom[5], Qt::LeftButton);
    QTest::mouseClick(chooser.mods, Qt::LeftButton);
    ASSERT_EQ(chooser.mods->text(), "OFF");
    x3->clearReceived();
    QTest::mouseClick(chooser.PrList->viewport(), Qt::LeftButton, {},
                      chooser.PrList->visualItemRect(chooser.PrList->item(9)).center());
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("00010200"), change("00000900")}));
    EXPECT_EQ(chooser.mods->text(), "EXT");
    EXPECT_EQ(window->InsNam[0]->text(), " P:09   E X T");
}

TEST_F(X3ZonesAndChooser, ChoosingRomDEntry5StoresProgram105InTheRomGroupAndSends505) {
    halvane::PrgSel& chooser = openChooser(2);
    QTest::mouseClick(chooser.BnCom[3], Qt::LeftButton);
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("02010100")});
    EXPECT_EQ(chooser.PrList->item(5)->text(), "05  PD 5      ");
    x3->clearReceived();
    QTest::mouseClick(chooser.PrList->viewport(), Qt::LeftButton, {},
                      chooser.PrList->visualItemRect(chooser.PrList->item(5)).center());
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("02010100"), change("02007903")}));
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreProgram][2], 105);
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreFilters][2] / 64, 1);
    EXPECT_EQ(editor->InsNam[2]->text(), " D:05   PD 5      ");
    // The volume slider moves the combination window's, which sends.
    x3->clearReceived();
    QTest::mouseClick(chooser.InsVol, Qt::LeftButton); // 100 is not 0: down to 0
    EXPECT_EQ(editor->volp[2]->value(), 0);
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("0A000000")});
}

TEST_F(X3ZonesAndChooser, SwitchingTheTimbreListShowsTheTimbreAndSendsNothing) {
    editTimbre4OnRomD50();
    halvane::PrgSel& chooser = openChooser(0);
    // The user works in the chooser: the combination window's activation is over.
    ASSERT_TRUE(testsupport::activateAndWait(&chooser));
    x3->clearReceived();
    testsupport::chooseComboRow(chooser.Combo1, 4);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().CurrentTimbre, 4);
    EXPECT_TRUE(chooser.BnCom[3]->isChecked());
    EXPECT_EQ(chooser.PrList->currentRow(), 50);
    EXPECT_EQ(chooser.volp->value(), 66);
    EXPECT_EQ(chooser.InsVol->text(), "66");
    EXPECT_EQ(chooser.windowTitle(), "Program Select Chn: 5");
    EXPECT_EQ(editor->InsNam[4]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(editor->InsNam[0]->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    // The main window's timbre panel marks it too.
    EXPECT_EQ(window->InsNam[4]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(window->InsNam[0]->palette().color(QPalette::WindowText), QColor(0, 255, 255));
}

// A combination the X3 sends while the chooser stays active moves its volume slider: one step goes
// on from the volume that arrived.
TEST_F(X3ZonesAndChooser, TheChoosersVolumeFollowsACombinationFromTheX3) {
    halvane::PrgSel& chooser = openChooser(0);
    ASSERT_TRUE(testsupport::activateAndWait(&chooser));
    QByteArray incoming = state().X3CurrentCombination;
    incoming[at(0, 1)] = char(90);
    ASSERT_NE(chooser.volp->value(), 90);
    x3->send(x3->combinationDump(incoming));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentCombination == incoming; }));
    EXPECT_EQ(chooser.volp->value(), 90);
    EXPECT_EQ(chooser.InsVol->text(), "90");
    x3->clearReceived();
    chooser.volp->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(x3->received(), QList<QByteArray>{change("08005B00")});
    EXPECT_EQ(editor->volp[0]->value(), 91);
    EXPECT_EQ(chooser.InsVol->text(), "91");
}

// The chooser's list of timbres follows a timbre switched off, in the chooser or in the combination
// window, at once.
TEST_F(X3ZonesAndChooser, ATimbreSwitchedOffShowsOffInTheChoosersList) {
    const struct {
        const char* where;
        int timbre;
        std::function<QWidget*(halvane::PrgSel&)> modeSwitch;
        QList<QByteArray> sent;
    } cases[] = {
        {"in the chooser", 0, [](halvane::PrgSel& chooser) -> QWidget* { return chooser.mods; },
         {change("00010000"), change("00000000")}},
        {"in the combination window", 1, [this](halvane::PrgSel&) -> QWidget* { return editor->mods[1]; },
         {change("01010000"), change("01000000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        halvane::PrgSel& chooser = openChooser(c.timbre);
        ASSERT_TRUE(testsupport::activateAndWait(&chooser));
        x3->clearReceived();
        QTest::mouseClick(c.modeSwitch(chooser), Qt::LeftButton);
        EXPECT_EQ(x3->received(), c.sent);
        EXPECT_EQ(window->InsNam[std::size_t(c.timbre)]->text(), " OFF");
        EXPECT_EQ(chooser.Combo1->itemText(c.timbre), QStringLiteral("Chn %1 -  OFF").arg(c.timbre + 1));
        chooser.hideForm();
    }
}

// A press on a timbre's row of the combination's key or velocity picture makes it the current
// timbre: the chooser up beside it shows that timbre, whose program its list then chooses.
TEST_F(X3ZonesAndChooser, APressOnTheZonePicturesTimbreIsTheOneTheChooserShows) {
    for (halvane::X3ZoneBarPicture* picture : {editor->KbdPic, editor->VelPic}) {
        halvane::PrgSel& chooser = openChooser(0);
        ASSERT_TRUE(testsupport::activateAndWait(&chooser));
        ASSERT_EQ(chooser.windowTitle(), "Program Select Chn: 1");
        const QPoint row5 = picture->toPixels(picture->bar(5).x1, 5).toPoint();
        QTest::mousePress(picture, Qt::RightButton, {}, row5);
        QTest::mouseRelease(picture, Qt::RightButton, {}, row5);
        EXPECT_EQ(state().CurrentTimbre, 5);
        EXPECT_EQ(chooser.windowTitle(), "Program Select Chn: 6");
        EXPECT_EQ(chooser.Combo1->currentIndex(), 5);
        chooser.hideForm();
    }
}

TEST_F(X3ZonesAndChooser, ChoosingTheTimbreShownAgainShowsItsProgramAfterAnotherBank) {
    editTimbre4OnRomD50();
    halvane::PrgSel& chooser = openChooser(4);
    ASSERT_TRUE(testsupport::activateAndWait(&chooser));
    ASSERT_EQ(chooser.PrList->currentRow(), 50);
    // The B list, where program 150 is entry 50: the bank the user clicks shows the program the
    // timbre holds, as the chooser's display routine does.
    QTest::mouseClick(chooser.BnCom[1], Qt::LeftButton);
    ASSERT_EQ(chooser.PrList->selectedItems().size(), 1);
    EXPECT_EQ(chooser.PrList->currentRow(), 50);
    x3->clearReceived();

    testsupport::chooseComboRow(chooser.Combo1, 4);
    EXPECT_TRUE(chooser.BnCom[1]->isChecked());
    ASSERT_EQ(chooser.PrList->selectedItems().size(), 1);
    EXPECT_EQ(chooser.PrList->currentRow(), 50);
    EXPECT_EQ(chooser.PrList->currentItem()->text(), "50  PB 50     ");
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreProgram][4], 150)
        << "choosing the timbre stores no program";
}

// Banks the X3 sends while the chooser lists another bank than the one its timbre plays from rename
// the list it shows, the timbre's entry and the combination window's caption at once. Nothing goes
// out.
TEST_F(X3ZonesAndChooser, BanksTheX3SendsRenameTheChoosersListWhateverBankItShows) {
    halvane::PrgSel& chooser = openChooser(0);
    ASSERT_TRUE(testsupport::activateAndWait(&chooser));
    const int played = state().X3TimbreBytes[halvane::TimbreProgram][0];
    ASSERT_LT(played, 100); // bank A
    QTest::mouseClick(chooser.BnCom[1], Qt::LeftButton);
    ASSERT_EQ(chooser.PrList->item(20)->text(), "20  PB 20     ");
    x3->clearReceived();

    x3->programs[1][20].replace(0, 10, "Fresh B20 ");
    x3->programs[0][played].replace(0, 10, "Fresh A   ");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(1, 20).startsWith("Fresh B20"); }));
    EXPECT_TRUE(chooser.BnCom[1]->isChecked());
    EXPECT_EQ(chooser.PrList->item(20)->text(), "20  Fresh B20 ");
    const QString caption = QStringLiteral(" A:%1   Fresh A   ").arg(played, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(chooser.Combo1->itemText(0), QStringLiteral("Chn 1 - ") + caption);
    EXPECT_EQ(editor->InsNam[0]->text(), caption);
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3ZonesAndChooser, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [button, file] : {std::pair{editor->SSCommand2, "zones-key.png"},
                                       std::pair{editor->SSCommand1, "zones-vel.png"}})
        withZones(button, [&, file = file](halvane::Zones& zones) {
            testsupport::processPendingEvents();
            testsupport::expectPicture(&zones, folder + QLatin1Char('/') + QString::fromLatin1(file), {});
        });
    halvane::PrgSel& chooser = openChooser(1);
    QTest::mouseClick(chooser.BnCom[2], Qt::LeftButton);
    testsupport::processPendingEvents();
    testsupport::expectPicture(&chooser, folder + QStringLiteral("/prgsel.png"), {});
}

// The zones window learning from the external keyboard with "Midi Channel Thru" off: the keyboard's
// notes go on to the X3 on the play channel, and only a note-on sent on the X3's global channel
// (channel 1) teaches a zone, whatever channel it is passed on to.
class X3ZonesFromTheKeyboard : public x3play::X3PlayTest {
protected:
    bool withKeyboard() const override { return true; }
    void SetUp() override {
        x3play::X3PlayTest::SetUp();
        halvane::installZonesCallPoints();
        halvane::MIDI_IOI* midiWindow = forms().MIDI_IOI.get();
        midiWindow->showForm();
        ASSERT_TRUE(midiWindow->CheckThru->isChecked());
        QTest::mouseClick(midiWindow->CheckThru, Qt::LeftButton, {},
                          QPoint(6, midiWindow->CheckThru->height() / 2));
        ASSERT_EQ(state().KeyboardChannelThru, 0);
        midiWindow->hideForm();
        forms().AMAIN->tbarCombis->trigger();
        state().X3CurrentCombination = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
        halvane::ApplyCombinationRecord(state().X3CurrentCombination);
        editor = forms().Combi.get();
        editor->showForm();
        sent();
    }
    halvane::Combi* editor = nullptr;
};

TEST_F(X3ZonesFromTheKeyboard, ANoteOnTheGlobalChannelAsSentTeachesTheZone) {
    const struct {
        const char* what;
        int channelKeys; // "*" presses: the play channel is 1 + channelKeys
        int channel;     // the keyboard's
        int low, high;   // the two notes played
        bool teaches;
    } cases[] = {
        {"channel 1, played on channel 2", 1, 0, 50, 60, true},
        {"channel 2, the play channel", 1, 1, 40, 70, false},
        {"channel 4, played on channel 1", 0, 3, 41, 71, false},
        {"channel 1, played on channel 1", 0, 0, 40, 70, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state().X3PlayChannel = 0;
        for (int press = 0; press < c.channelKeys; ++press) {
            int code = 106; // the keypad's "*"
            halvane::X3PlayComputerKeyDown(code);
            code = 106;
            halvane::X3PlayComputerKeyUp(code);
        }
        const int play = c.channelKeys;
        ASSERT_EQ(state().X3PlayChannel, play);
        sent();
        const int bottom = state().X3TimbreBytes[halvane::TimbreKeyBottom][0];
        const int top = state().X3TimbreBytes[halvane::TimbreKeyTop][0];
        QList<QByteArray> passedOn;
        bool ran = false;
        testsupport::runLater([&] {
            ASSERT_TRUE(forms().Zones.isLoaded());
            for (const int note : {c.low, c.high}) {
                keyboard->sendToProgram(x3main::shortMessage(0x90 | c.channel, note, 100));
                ASSERT_TRUE(testsupport::waitUntil([&] { return !x3->received().isEmpty(); }));
                passedOn += sent();
            }
            ran = true;
            forms().Zones->close();
        });
        editor->SSCommand2->click();
        ASSERT_TRUE(ran);
        EXPECT_EQ(passedOn, (QList<QByteArray>{x3main::shortMessage(0x90 | play, c.low, 100),
                                               x3main::shortMessage(0x90 | play, c.high, 100)}));
        // "Send To X3" carries the zone.
        editor->mnuTrn->trigger();
        QList<QByteArray> dumps = sent();
        dumps.removeIf([](const QByteArray& message) { return message.size() != 162; });
        ASSERT_EQ(dumps.size(), 1);
        const auto sentRecord = halvane::X3UnpackCombinationDump(dumps[0]);
        ASSERT_TRUE(sentRecord.ok());
        EXPECT_EQ(quint8(sentRecord->at(at(0, 7))), c.teaches ? c.low : bottom);
        EXPECT_EQ(quint8(sentRecord->at(at(0, 6))), c.teaches ? c.high : top);
    }
}

} // namespace
