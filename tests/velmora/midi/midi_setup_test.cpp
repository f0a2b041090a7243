/*
 * Drives the MIDI setup window by its controls and checks the outcome on virtual devices: the
 * bytes they received, how many of their inputs and outputs are open, the messages shown, the
 * settings file and the program state. A test puts the saved choices into the shared state first,
 * because the first use of the window, or of the ports, reads them and opens the chosen devices.
 * After that, clicks change the choices, stop and start the ports or send the device inquiry.
 * Replies and errors from a device come in through the event loop, so a test lets it run before it
 * looks.
 */
#include "support/common/HeadlessWindow.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/librarian/MainWindow.h"
#include "support/common/MidiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

namespace {

using MidiioLib::VirtualMidiDevice;
using testsupport::shownMessages;

// The universal MIDI identity request: 7E marks a non-realtime message, 7F addresses every device
// whatever its channel, and 06 01 asks for its identity.
const QByteArray Inquiry = QByteArray::fromHex("F07E7F0601F7");

QStringList entries(const QComboBox* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->itemText(i));
    return names;
}

class MidiSetupTest : public testsupport::VelmoraFixture {
protected:
    // The first call loads the window, and the ports with it if nothing has set them up yet. Saved
    // choices must therefore be in the state before that call; after an unload the next call loads
    // the window afresh.
    velmora::md* setup() { return velmora::forms().md.get(); }
};

TEST_F(MidiSetupTest, TestSendsTheDeviceInquiryAndWaitsWithNoCommunicationInTheCaption) {
    auto synth = addSynth();
    // Entry 0 of the output list is the system's default output, so 1 is the first device added.
    velmora::state().MidiOutSelection = 1;
    EXPECT_EQ(setup()->windowTitle(), " Midi Setup");
    setup()->comtst->click();
    EXPECT_EQ(setup()->windowTitle(), " NO MIDI COMMUNICATION");
    // Exactly one inquiry is the click's own: loading the window without showing it sends none.
    EXPECT_EQ(synth->received(), QList<QByteArray>{Inquiry});
}

// The output selection is left as the fixture gives it, so the inquiry must reach the default
// output and leave the Wavestation with nothing.
TEST_F(MidiSetupTest, OutputEntryZeroIsTheSystemsDefaultOutputAndIsAlwaysClosed) {
    auto synth = addSynth();
    EXPECT_EQ(entries(setup()->cbo[0]), (QStringList{"Virtual default output", "Wavestation"}));
    setup()->Test();
    EXPECT_EQ(midi->defaultOutput()->received(), QList<QByteArray>{Inquiry});
    EXPECT_TRUE(synth->received().isEmpty());
    velmora::CloseMidiOut();
    EXPECT_EQ(midi->defaultOutput()->openOutputCount(), 0);
    EXPECT_EQ(velmora::ports().moutc.state(), 0);
}

// With no input device there is nothing to fall back to, so each of the two input lists gives its
// message with no name after "Default to".
TEST_F(MidiSetupTest, WithoutInputDevicesTheListsStayEmptyAndStartStopTestAreDisabled) {
    setup()->comtst->show();
    EXPECT_EQ(shownMessages(messages),
              (QStringList{"WS Velmora - Midi Setup|Midi IN Interface not set! Default to ",
                           "WS Velmora - Midi Setup|Midi IN Interface not set! Default to "}));
    EXPECT_EQ(setup()->cbi[0]->count(), 0);
    EXPECT_EQ(setup()->cbi[1]->count(), 0);
    EXPECT_FALSE(setup()->che[1]->isChecked());
    setup()->showForm();
    EXPECT_FALSE(setup()->okwc->isEnabled());
    EXPECT_FALSE(setup()->cex2->isEnabled());
    EXPECT_FALSE(setup()->comtst->isEnabled());
    // The button that closes the window stays enabled, or a user without MIDI inputs could not
    // leave the setup.
    EXPECT_TRUE(setup()->welcl->isEnabled());
    // Activation ran the test on the default output.
    EXPECT_EQ(setup()->windowTitle(), " NO MIDI COMMUNICATION");
    EXPECT_EQ(midi->defaultOutput()->received(), QList<QByteArray>{Inquiry});
}

// Each case makes one direction of the same device fail. The ports are opened one by one, and a
// failure is reported without stopping the rest: with the output failing, both inputs still open,
// and with the inputs failing, the output does.
TEST_F(MidiSetupTest, APortThatCannotBeOpenedIsReportedByItsTagAndTheOthersStillOpen) {
    const struct {
        const char* what;
        VirtualMidiDevice::Role failing;
        QStringList shown;
        // The keyboard and the synthesizer inputs are separate ports that may share one device,
        // which then counts two open inputs.
        int inputsOpen, outputsOpen;
    } cases[] = {
        {"output",
         VirtualMidiDevice::Output,
         {"WS Velmora - WS Midi Setup|Midi OUT - WS Sysex\nInterface could not be set!"},
         2,
         0},
        {"inputs",
         VirtualMidiDevice::Input,
         {"WS Velmora - WS Midi Setup|Midi In External Keyboard\nInterface could not be set!",
          "WS Velmora - WS Midi Setup|Midi In - WS Sysex\nInterface could not be set!"},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Devices and messages of the case before are dropped, so that the counts and texts
        // checked below belong to this case alone.
        midi->clear();
        messages.requests.clear();
        auto synth = addSynth();
        synth->setFailToOpen(true, c.failing);
        velmora::state().MidiOutSelection = 1;
        velmora::state().SavedPortEnables = {true, true, true};
        setup();
        EXPECT_EQ(shownMessages(messages), c.shown);
        EXPECT_EQ(synth->openInputCount(), c.inputsOpen);
        EXPECT_EQ(synth->openOutputCount(), c.outputsOpen);
        // Without the unload the next case would find the window loaded and the ports set up, and
        // its failing device would never be tried.
        velmora::forms().md.unload();
    }
}

TEST_F(MidiSetupTest, SavedChoicesAreSelectedAndOnlyEnabledPortsOpen) {
    auto first = addSynth("First");
    auto second = addSynth("Second");
    velmora::state().MidiOutSelection = 2;     // Second
    // The input lists have no default entry in front, so index 1 is Second here, while the output
    // needs 2 for the same device.
    velmora::state().MidiInSelection = {0, 1}; // keyboard First, synthesizer Second
    // The order is output, keyboard input, synthesizer input, as the three boxes checked below
    // show.
    velmora::state().SavedPortEnables = {true, false, true};
    EXPECT_EQ(setup()->cbo[0]->currentIndex(), 2);
    EXPECT_EQ(setup()->cbi[0]->currentText(), "First");
    EXPECT_EQ(setup()->cbi[1]->currentText(), "Second");
    EXPECT_TRUE(setup()->chea[0]->isChecked());
    EXPECT_FALSE(setup()->che[0]->isChecked());
    EXPECT_TRUE(setup()->che[1]->isChecked());
    // First is chosen for the keyboard, but its box is off, so choosing a device does not open it.
    EXPECT_EQ(first->openInputCount(), 0);
    EXPECT_EQ(second->openInputCount(), 1);
    EXPECT_EQ(second->openOutputCount(), 1);
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(MidiSetupTest, ChoicesBeyondTheListsFallBackToTheFirstEntry) {
    addSynth("First");
    addSynth("Second");
    // Two devices make three output entries, 0 to 2, and two input entries, 0 and 1, so 7, 9 and 5
    // all lie past the end.
    velmora::state().MidiOutSelection = 7;
    velmora::state().MidiInSelection = {9, 5};
    velmora::state().SavedPortEnables = {true, true, true};
    setup();
    EXPECT_EQ(shownMessages(messages),
              (QStringList{
                  "WS Velmora - Midi Setup|Midi IN Interface not set! Default to First",
                  "WS Velmora - Midi Setup|Midi IN Interface not set! Default to First",
                  "WS Velmora - Midi Setup|Midi OUT Interface not set! Default to Virtual default output"}));
    const velmora::VelmoraState& s = velmora::state();
    // The fallback is written back to the state, so the state and the lists agree on entry 0.
    EXPECT_EQ(s.MidiOutSelection, 0);
    EXPECT_EQ(s.MidiInSelection, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(setup()->cbi[0]->currentIndex(), 0);
    EXPECT_EQ(setup()->cbi[1]->currentIndex(), 0);
    EXPECT_EQ(setup()->cbo[0]->currentIndex(), 0);
    // The synthesizer input is not opened on a device the user never chose; the keyboard's box stays.
    EXPECT_FALSE(setup()->che[1]->isChecked());
    EXPECT_TRUE(setup()->che[0]->isChecked());
    EXPECT_EQ(velmora::ports().miins.state(), 0);
    EXPECT_GT(velmora::ports().miin[0].state(), 0);
}

// The ports are a service of their own: reached first (a message sent before any window loaded),
// they set themselves up with the saved choices, saying once what fell back; the setup window, loaded
// later, shows the devices, the choices taken and the boxes, and asks nothing again.
TEST_F(MidiSetupTest, PortsReachedBeforeTheSetupWindowTakeTheSavedChoicesAndTheWindowShowsThem) {
    auto first = addSynth("First");
    auto second = addSynth("Second");
    velmora::VelmoraState& s = velmora::state();
    s.MidiOutSelection = 2;     // Second
    s.MidiInSelection = {9, 1}; // the keyboard beyond the list, the synthesizer Second
    s.SavedPortEnables = {true, true, true};
    // Sending is what sets the ports up here, and the message has to go out on the saved output,
    // Second, with no window loaded.
    velmora::SendSysexMessage(QByteArray::fromHex("0C"), QByteArray::fromHex("00"));
    EXPECT_FALSE(velmora::forms().md.isLoaded());
    EXPECT_EQ(second->received(), QList<QByteArray>{QByteArray::fromHex("F04230280C0000F7")});
    EXPECT_EQ(shownMessages(messages),
              QStringList{"WS Velmora - Midi Setup|Midi IN Interface not set! Default to First"});
    EXPECT_EQ(first->openInputCount(), 1); // the keyboard's input fell back to First
    EXPECT_EQ(second->openInputCount(), 1);

    velmora::md* window = setup();
    EXPECT_EQ(entries(window->cbo[0]), (QStringList{"Virtual default output", "First", "Second"}));
    EXPECT_EQ(entries(window->cbi[1]), (QStringList{"First", "Second"}));
    EXPECT_EQ(window->cbo[0]->currentText(), "Second");
    EXPECT_EQ(window->cbi[0]->currentText(), "First");
    EXPECT_EQ(window->cbi[1]->currentText(), "Second");
    EXPECT_TRUE(window->chea[0]->isChecked());
    EXPECT_TRUE(window->che[0]->isChecked());
    EXPECT_TRUE(window->che[1]->isChecked());
    EXPECT_EQ(messages.requests.size(), 1u);
    // A box unticked by the user is what Start goes by, and what the settings file keeps.
    window->che[0]->click();
    window->okwc->click();
    EXPECT_EQ(first->openInputCount(), 0);
    // Indexes count from 0, so 9 is the tenth line. Lines end in CR LF, and splitting at the line
    // feed leaves the carriage return on each value.
    EXPECT_EQ(readHomeFile("wavestat.ini").split('\n').value(9), "False\r"); // line 9
}

// A new choice in a list reaches the state at once, but the settings file is written by Start
// only: after Stop the state already holds 2 while no file exists.
TEST_F(MidiSetupTest, StopClosesThePortsWithoutSavingAndStartReopensAndSaves) {
    auto first = addSynth("First");
    auto second = addSynth("Second");
    velmora::state().MidiOutSelection = 1;
    setup();
    ASSERT_EQ(first->openOutputCount(), 1);
    // Both choices move from First to Second, so the counts after Start tell the new choices from
    // the old.
    setup()->cbo[0]->setCurrentIndex(2);
    setup()->cbi[1]->setCurrentIndex(1);

    setup()->cex2->click();
    EXPECT_FALSE(setup()->cex2->isEnabled());
    EXPECT_TRUE(setup()->okwc->isEnabled());
    EXPECT_EQ(first->openOutputCount() + first->openInputCount() + second->openOutputCount(), 0);
    EXPECT_TRUE(first->received().isEmpty()); // the test went to a closed output
    EXPECT_EQ(setup()->windowTitle(), " NO MIDI COMMUNICATION");
    EXPECT_FALSE(QFile::exists(homeFile("wavestat.ini")));
    EXPECT_EQ(velmora::state().MidiOutSelection, 2);

    setup()->okwc->click();
    EXPECT_TRUE(setup()->cex2->isEnabled());
    EXPECT_FALSE(setup()->okwc->isEnabled());
    EXPECT_EQ(second->openOutputCount(), 1);
    EXPECT_EQ(second->openInputCount(), 1);
    // Start runs the test on the newly opened output. One inquiry also shows that the test run at
    // Stop was not kept and sent later.
    EXPECT_EQ(second->received(), QList<QByteArray>{Inquiry});
    const QList<QByteArray> saved = readHomeFile("wavestat.ini").split('\n');
    // Guards the indexes up to 11 used below; a shorter file ends the test here.
    ASSERT_GT(saved.size(), 11);
    EXPECT_EQ(saved[6], "2\r");
    EXPECT_EQ(saved[10], "1\r");
    EXPECT_EQ(saved[11], "True\r");
}

TEST_F(MidiSetupTest, APortsErrorEventIsShownWithItsTagAsTitle) {
    auto synth = addSynth();
    velmora::state().MidiOutSelection = 1;
    setup();
    synth->raiseError("The device went away.");
    // The error is raised on the device, and each port open on it, here one input and one output,
    // reports it by an event of its own.
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return messages.requests.size() >= 2; }));
    QStringList shown = shownMessages(messages);
    // The order in which the two ports report is not part of the test; sorted, "Midi In" comes
    // before "Midi OUT".
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"WS Velmora - Midi In - WS Sysex|The device went away.",
                                  "WS Velmora - Midi OUT - WS Sysex|The device went away."}));
}

TEST_F(MidiSetupTest, ChannelThruFollowsItsBoxAndStartsOff) {
    EXPECT_FALSE(setup()->Check1->isChecked());
    setup()->Check1->setChecked(true);
    EXPECT_EQ(velmora::state().ChannelThru, 1);
    setup()->Check1->setChecked(false);
    EXPECT_EQ(velmora::state().ChannelThru, 0);
}

TEST_F(MidiSetupTest, PointingAtAControlWritesItsHint) {
    // The state counts channels from 0 and the hint from 1, so 4 is shown as 5.
    velmora::state().GlobalChannel = 4;
    velmora::md* window = setup();
    const struct {
        QWidget* control;
        const char* hint;
    } cases[] = {
        {window->Label5, "Press F1 for Help"},
        {window->Label2, "Interface that Receives sysex data from WS"},
        {window->Label1, "Interface that Transmits sysex data to WS"},
        {window->Label3, "Interface used for playing notes - routed to MidiOut"},
        {window->che[0], "Mark to enable Interface"},
        {window->che[1], "Mark to enable Interface"},
        {window->comtst, "The WS Basic Chn has to be the same as Velmora's global channel (now set to 5 )"},
    };
    for (const auto& c : cases) {
        // Two neighbouring cases expect the same hint; without clearing, the second would pass on
        // the text left by the first.
        window->Label5->clear();
        testsupport::hover(c.control);
        EXPECT_EQ(window->Label5->text(), c.hint);
    }
}

TEST_F(MidiSetupTest, UnloadingTheSetupWindowUnloadsThePortHostAndClosesThePorts) {
    auto synth = addSynth();
    velmora::state().MidiOutSelection = 1;
    velmora::state().SavedPortEnables = {true, true, true};
    setup();
    // Both inputs are enabled and on the one device, hence two.
    ASSERT_EQ(synth->openInputCount(), 2);
    ASSERT_EQ(synth->openOutputCount(), 1);
    velmora::forms().md.unload();
    EXPECT_FALSE(velmora::portsSetUp());
    EXPECT_EQ(synth->openInputCount(), 0);
    EXPECT_EQ(synth->openOutputCount(), 0);
}

// The window system's close (the close box, Alt+F4) hides the MIDI setup as "Exit" does: it stays
// loaded and every port stays open, so what the Wavestation sends afterwards is still heard.
TEST_F(MidiSetupTest, TheWindowSystemsCloseHidesTheWindowAndLeavesThePortsOpen) {
    auto synth = addSynth();
    velmora::state().MidiOutSelection = 1;
    velmora::state().SavedPortEnables = {true, true, true};
    setup()->showForm();
    ASSERT_TRUE(setup()->isVisible());
    // Qt's close() gives false when the window refuses the close event; the window hides itself
    // instead.
    EXPECT_FALSE(setup()->close());
    testsupport::processPendingEvents();
    EXPECT_FALSE(setup()->isVisible());
    EXPECT_TRUE(velmora::forms().md.isLoaded());
    EXPECT_TRUE(velmora::portsSetUp());
    EXPECT_EQ(synth->openInputCount(), 2);
    EXPECT_EQ(synth->openOutputCount(), 1);
    EXPECT_EQ(shownMessages(messages), QStringList{});
}

// Moved and closed with "Exit", the setup window comes back where it was: opened from the main
// window's Midi / "Midi Setup" (Ctrl+M), which shows it modally, as from the controller window.
TEST_F(MidiSetupTest, ShownAgainTheWindowComesBackWhereItWas) {
    velmora::f1& main = *velmora::forms().f1.get();
    main.showForm();
    QAction* midiSetup = nullptr;
    for (QAction* action : main.mnuMidi->actions())
        if (action->text() == "Midi Setup") midiSetup = action;
    // Ends the test before a missing menu entry is used through a null pointer.
    ASSERT_TRUE(midiSetup);
    EXPECT_EQ(midiSetup->shortcut(), QKeySequence("Ctrl+M"));
    setup()->showForm();
    testsupport::processPendingEvents();
    const QPoint place(230, 140);
    setup()->move(place);
    // Lets the move take effect before the window is hidden, so that the place is there to be
    // kept.
    testsupport::processPendingEvents();
    setup()->welcl->click();
    ASSERT_FALSE(setup()->isVisible());

    QPoint shownAt;
    bool shownModally = false;
    // Triggering the action shows the window modally and does not return until it is closed. The
    // look at it is therefore queued beforehand, runs while the window is up, and its last click
    // closes the window and lets the test go on.
    testsupport::runLater([&] {
        shownAt = setup()->pos();
        shownModally = setup()->isShownModally();
        setup()->welcl->click();
    });
    midiSetup->trigger();
    EXPECT_TRUE(shownModally);
    EXPECT_EQ(shownAt, place);

    // Shown without being modal, it must come back to the same place too.
    setup()->showForm();
    testsupport::processPendingEvents();
    EXPECT_EQ(setup()->pos(), place);
    setup()->welcl->click();
}

// The inquiry goes to every device on the port. Only a reply that names Korg and the Wavestation
// family sets the global channel; another device's reply leaves the channel, the setup's caption and
// the Global Channel menu's tick as they were.
TEST_F(MidiSetupTest, OnlyTheWavestationsIdentityReplyNamesTheGlobalChannel) {
    // In an identity reply, 06 02 is followed by the maker, 42 for Korg, and then the family, low
    // byte first: 28 00 for the Wavestation. The byte after 7E is the channel, counted from 0, so
    // 05 sets channel 5 and the caption says 6.
    const struct {
        const char* who;
        const char* reply;
        int channel;
        QString caption;
    } cases[] = {
        {"another maker", "F0 7E 05 06 02 41 28 00 00 00 01 00 00 00 F7", 0, " NO MIDI COMMUNICATION"},
        {"another Korg family", "F0 7E 05 06 02 42 35 00 00 00 01 00 00 00 F7", 0, " NO MIDI COMMUNICATION"},
        {"the Wavestation", "F0 7E 05 06 02 42 28 00 00 00 01 00 00 00 F7", 5,
         "MIDI OK - Korg WaveStation Glb Chn: 6"},
    };
    auto synth = addSynth();
    velmora::state().MidiOutSelection = 1;
    velmora::state().MidiInSelection = {0, 0};
    // The keyboard's input is off, so the reply can come in only by the synthesizer's.
    velmora::state().SavedPortEnables = {true, false, true};
    velmora::f1& main = *velmora::forms().f1.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // Puts the channel back to 0 through the menu, so that each case starts from the same
        // channel and tick.
        main.GlobalChannelItems[0]->trigger();
        // The test puts the caption at " NO MIDI COMMUNICATION", which a reply from another device
        // must leave standing.
        setup()->comtst->click();
        synth->sendToProgram(QByteArray::fromHex(QByteArray(c.reply).replace(' ', "")));
        testsupport::drainEvents();
        EXPECT_EQ(velmora::state().GlobalChannel, c.channel);
        EXPECT_EQ(setup()->windowTitle(), c.caption);
        // Exactly one of the sixteen items may be ticked, the one of the current channel.
        for (int item = 0; item < 16; ++item)
            EXPECT_EQ(main.GlobalChannelItems[item]->isChecked(), item == c.channel) << item;
    }
}

} // namespace
