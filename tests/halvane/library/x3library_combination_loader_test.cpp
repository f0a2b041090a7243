#include "halvane/data/BankLists.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/library/CombinationLoaderWindow.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/main/TransferWindow.h"
#include "halvane/main/TransmitWindow.h"
#include "halvane/main/x3edit_fixture.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/models/CombinationModel.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "support/common/ScrollBarClicks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

using halvane::CombiLoad;
using halvane::forms;
using halvane::state;
using namespace x3edit;

// A timbre as the test writes it into a combination: program byte, byte 11, byte 12.
struct Timbre {
    int program, group, mode;
};

QByteArray withTimbres(QByteArray record, const std::array<Timbre, 8>& timbres) {
    for (int t = 0; t < 8; ++t) {
        record[40 + 12 * t] = char(timbres[std::size_t(t)].program);
        record[50 + 12 * t] = char(timbres[std::size_t(t)].group);
        record[51 + 12 * t] = char(timbres[std::size_t(t)].mode);
    }
    return record;
}

// Timbres 1 (A:10) and 3 (B:37) play RAM programs; the others ROM C, ROM D, GM and external ones.
const std::array<Timbre, 8> kTwoRamTimbres = {{
    {10, 0x00, 0x00}, {5, 0x40, 0x01}, {137, 0x00, 0x02}, {20, 0x80, 0x03},
    {5, 0x00, 0x24}, {105, 0x40, 0x05}, {30, 0x40, 0x06}, {110, 0x40, 0x07},
}};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The combination loader opened with "Combi + Programs Loader" in combination mode, over
// combination A:03 of the simulated X3 given the timbres of each test.
class X3CombinationLoaderTest : public X3EditTest {
protected:
    CombiLoad* open(const std::array<Timbre, 8>& timbres) {
        x3->combinations[0][3] = withTimbres(x3->combinations[0][3], timbres);
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        selectCombination(0, 3);
        EXPECT_TRUE(window->mnuCombiLoader->isEnabled());
        window->mnuCombiLoader->trigger();
        CombiLoad* loader = forms().CombiLoad.get();
        EXPECT_TRUE(loader->isVisible());
        sendTimer.hold(halvane::x3TransferTimers().TimSyx);
        testsupport::processPendingEvents();
        x3->clearReceived();
        return loader;
    }
    // A pick in a drop-down list, as the user makes it.
    static void choose(QComboBox* list, int position) {
        list->setCurrentIndex(position);
        emit list->activated(position);
    }
    static void click(QWidget* panel) {
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    }
    // The send queue's timer, ticked by hand only.
    testsupport::HandTickedTimers sendTimer;
    // Runs one tick and gives back what reached the X3 during it.
    QList<QByteArray> tick() {
        const qsizetype before = x3->receivedSysex().size();
        halvane::x3TransferTimers().TimSyx_Timer();
        testsupport::processPendingEvents();
        return x3->receivedSysex().mid(before);
    }
    QByteArray program(int bank, int number) const { return x3->programs[std::size_t(bank)][number]; }
    // The messages of the loader's send in flight; none while none is.
    static QList<QByteArray> sendQueue() {
        const halvane::X3LoaderSendRun* send = state().InFlight.find<halvane::X3LoaderSendRun>();
        return send ? send->queue : QList<QByteArray>{};
    }
    static QString name(const QByteArray& record) { return QString::fromLatin1(record.left(10)); }
    QString output(const QString& file) const {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + file;
    }
};

TEST_F(X3CombinationLoaderTest, SendMovesTwoProgramsAndTheCombinationThenHandsTheQueueOverTickByTick) {
    CombiLoad* loader = open(kTwoRamTimbres);
    const QByteArray shown = loader->CombiLoaderSet.ShownCombination;
    ASSERT_EQ(quint8(shown[40]), 10);
    ASSERT_EQ(quint8(shown[64]), 137);
    EXPECT_EQ(loader->Dest[0]->text(), " A:10  " + name(program(0, 10)));
    EXPECT_EQ(loader->Dest[2]->text(), " B:37  " + name(program(1, 37)));
    EXPECT_EQ(loader->InsNam[2]->text(), loader->Dest[2]->text());

    click(loader->Dest[0]);
    EXPECT_TRUE(loader->Combo1->isVisible());
    EXPECT_EQ(loader->Combo1->currentIndex(), 10);
    choose(loader->Combo1, 50);
    EXPECT_FALSE(loader->Combo1->isVisible());
    click(loader->Dest[2]);
    choose(loader->Combo1, 105);
    choose(loader->Combo2, 105);
    EXPECT_EQ(loader->Dest[0]->text(), " A:50  " + name(program(0, 50)));
    EXPECT_EQ(loader->Dest[2]->text(), " B:05  " + name(program(1, 5)));
    const int programBank = state().CurrentProgramBank, programNumber = state().CurrentProgramNumber;
    ASSERT_NE(programBank, 1);
    loader->tbSend->trigger();

    // Memory is updated before the first message leaves.
    QByteArray sentCombination = shown;
    sentCombination[40] = char(50);
    sentCombination[64] = char(105);
    halvane::HalvaneState& s = state();
    EXPECT_EQ(s.programBanks.record(0, 50), program(0, 10));
    EXPECT_EQ(s.programBanks.record(1, 5), program(1, 37));
    EXPECT_EQ(s.combinationBanks.record(1, 5), sentCombination);
    EXPECT_EQ(s.X3CurrentCombination, sentCombination);
    EXPECT_EQ(s.CurrentCombinationBank, 1);
    EXPECT_EQ(s.CurrentCombinationNumber, 5);
    EXPECT_EQ(s.X3EditMode, 1);
    EXPECT_EQ(window->CombList->currentRow(), 5);
    EXPECT_EQ(window->CombList->item(5)->text(), "05  " + name(shown));
    EXPECT_EQ(halvane::X3ProgramListLines(state().programBanks, 1).at(5), "05  " + name(program(1, 37)));
    // The writes made each destination current in turn; the program current before is current
    // again, and the main window's program list shows its bank with it selected.
    EXPECT_EQ(s.CurrentProgramBank, programBank);
    EXPECT_EQ(s.CurrentProgramNumber, programNumber);
    EXPECT_EQ(window->ProgList->item(5)->text(), halvane::X3ProgramListLines(state().programBanks, programBank).at(5));
    EXPECT_EQ(window->ProgList->currentRow(), programNumber);
    EXPECT_EQ(s.X3TimbreBytes[halvane::TimbreProgram][0], 50);
    EXPECT_EQ(s.X3TimbreBytes[halvane::TimbreProgram][2], 105);
    EXPECT_EQ(loader->Combo1->itemText(50), " A:50  " + name(program(0, 10)));
    EXPECT_EQ(loader->Combo2->currentIndex(), 105);
    // The sent combination is the shown one now, with the places just written.
    EXPECT_EQ(loader->CombiLoaderSet.ShownCombination, sentCombination);
    EXPECT_EQ(loader->Dest[2]->text(), " B:05  " + name(program(1, 37)));
    ASSERT_EQ(sendQueue().size(), 10);
    EXPECT_FALSE(loader->isEnabled());
    EXPECT_TRUE(x3->receivedSysex().isEmpty());

    const QByteArray programDumpA10 = halvane::X3PackProgramDump(program(0, 10), 0);
    const QByteArray programDumpB37 = halvane::X3PackProgramDump(program(1, 37), 0);
    const struct {
        QByteArray message; // empty: nothing reaches the X3
        QString status;
    } ticks[] = {
        {hex("F04230354E0200F7"), " Change To Program Mode"},
        {{}, ""},
        {programDumpA10, " Sending Program Chn: 1 " + name(program(0, 10))},
        {hex("F04230351100" "32F7"), " Writing Program Chn: 1 " + name(program(0, 10))},
        {programDumpB37, " Sending Program Chn: 3 " + name(program(1, 37))},
        {hex("F04230351101" "05F7"), " Writing Program Chn: 3 " + name(program(1, 37))},
        {hex("F04230354E0000F7"), " Change To Combination Mode"},
        {{}, ""},
        {combinationDump(sentCombination), " Sending Combination 9 " + name(shown)},
        {hex("F0423035" "1A0105F7"), " Writing Combination 9 " + name(shown)},
        {{}, ""}, // " Done...", emptied in the same tick
    };
    for (std::size_t i = 0; i < std::size(ticks); ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << i + 1);
        EXPECT_FALSE(loader->isEnabled());
        const QList<QByteArray> arrived = tick();
        if (ticks[i].message.isEmpty())
            EXPECT_TRUE(arrived.isEmpty());
        else
            EXPECT_EQ(arrived, QList<QByteArray>{ticks[i].message});
        EXPECT_EQ(loader->Stat->text(), ticks[i].status);
    }
    EXPECT_EQ(programDumpA10.size(), 194);
    EXPECT_EQ(programDumpB37.size(), 194);
    ASSERT_EQ(ticks[8].message.size(), 162);
    const QByteArray unpacked = halvane::X3UnpackCombinationDump(ticks[8].message).value();
    EXPECT_EQ(quint8(unpacked[40]), 50);
    EXPECT_EQ(quint8(unpacked[64]), 105);
    EXPECT_TRUE(loader->isEnabled());
    EXPECT_FALSE(halvane::x3TransferTimers().TimSyx->isActive());
}

// The X3's banks arriving while the loader stays active rename its lists and the destinations
// chosen: Send writes over the program the window names, and the choices stay as they were.
TEST_F(X3CombinationLoaderTest, TheListsAndDestinationsFollowTheBanksTheX3Sends) {
    CombiLoad* loader = open(kTwoRamTimbres);
    click(loader->Dest[0]);
    choose(loader->Combo1, 50);
    choose(loader->Combo2, 105);
    ASSERT_TRUE(testsupport::activateAndWait(loader));
    ASSERT_EQ(loader->Dest[0]->text(), " A:50  " + name(program(0, 50)));

    x3->programs[0][50] = renamed(program(0, 50), "Fresh Pad");
    x3->combinations[1][5] = renamed(x3->combinations[1][5], "New Combi");
    x3->send(x3->programBanksDump());
    x3->send(x3->combinationBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return state().programBanks.record(0, 50) == program(0, 50) &&
               state().combinationBanks.record(1, 5) == x3->combinations[1][5];
    }));
    EXPECT_EQ(loader->Dest[0]->text(), " A:50  Fresh Pad ");
    EXPECT_EQ(loader->Combo1->itemText(50), " A:50  Fresh Pad ");
    EXPECT_FALSE(loader->Combo1->isVisible());
    EXPECT_EQ(loader->Combo2->currentIndex(), 105);
    EXPECT_EQ(loader->Combo2->currentText(), "B:05  New Combi ");
    EXPECT_EQ(loader->Dest[2]->text(), " B:37  " + name(program(1, 37)));
    EXPECT_EQ(loader->InsNam[0]->text(), " A:10  " + name(program(0, 10))) << "the set taken stays";
}

// While the loader sends, its controls take no clicks; a bank the X3 sends meanwhile shows all the same.
TEST_F(X3CombinationLoaderTest, ADestinationFollowsABankArrivingWhileTheLoaderSends) {
    CombiLoad* loader = open(kTwoRamTimbres);
    loader->tbSend->trigger();
    ASSERT_TRUE(halvane::x3TransferTimers().TimSyx->isActive());
    ASSERT_FALSE(loader->isEnabled());

    x3->programs[1][37] = renamed(program(1, 37), "Fresh Pad");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(1, 37) == program(1, 37); }));
    EXPECT_EQ(loader->Dest[2]->text(), " B:37  Fresh Pad ");
    for (int ticks = 0; halvane::x3TransferTimers().TimSyx->isActive() && ticks < 100; ++ticks) tick();
    EXPECT_EQ(loader->Dest[2]->text(), " B:37  Fresh Pad ");
}

TEST_F(X3CombinationLoaderTest, WithoutRamTimbresOnlyTheCombinationTravelsInSixEntriesAndSevenTicks) {
    // On the X3's global channel, whichever it is.
    for (const int channel : {0, 5}) {
        SCOPED_TRACE("global channel " + std::to_string(channel + 1));
        ASSERT_NO_FATAL_FAILURE(moveX3ToGlobalChannel(channel));
        CombiLoad* loader = open({{{5, 0x40, 0x00}, {105, 0x40, 0x01}, {7, 0x80, 0x02}, {120, 0x80, 0x03},
                                   {5, 0x00, 0x24}, {99, 0x00, 0x35}, {5, 0xC0, 0x06}, {200, 0x00, 0x07}}});
        const char* texts[] = {" ROM C", " ROM D", " ROM G", " ROM G", " EXT", " OFF", "", ""};
        for (int t = 0; t < 8; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(loader->Dest[std::size_t(t)]->text(), texts[t]);
            EXPECT_EQ(loader->InsNam[std::size_t(t)]->text(), texts[t]);
            EXPECT_FALSE(loader->Dest[std::size_t(t)]->isEnabled());
            EXPECT_FALSE(loader->CheckX[std::size_t(t)]->isChecked());
        }
        click(loader->Dest[0]); // a disabled panel offers no list
        EXPECT_FALSE(loader->Combo1->isVisible());
        const QByteArray shown = loader->CombiLoaderSet.ShownCombination;
        const QByteArray programsBefore =
            state().programBanks.bankBytes(0) + state().programBanks.bankBytes(1);
        loader->tbSend->trigger();
        EXPECT_EQ(sendQueue().size(), 6);
        EXPECT_EQ(state().programBanks.bankBytes(0) + state().programBanks.bankBytes(1), programsBefore);
        EXPECT_EQ(state().combinationBanks.record(0, 0), shown); // Combo2 stayed on A:00
        QList<QByteArray> arrived;
        for (int i = 0; i < 7; ++i)
            arrived += tick();
        const auto onChannel = [channel](QByteArray message) {
            message[2] = char(0x30 + channel);
            return message;
        };
        EXPECT_EQ(arrived,
                  (QList<QByteArray>{onChannel(hex("F04230354E0200F7")), onChannel(hex("F04230354E0000F7")),
                                     x3test::buildDump(0x49, false, shown, channel),
                                     onChannel(hex("F04230351A0000F7"))}));
        EXPECT_TRUE(loader->isEnabled());
        EXPECT_TRUE(tick().isEmpty());
        loader->hideForm();
    }
}

TEST_F(X3CombinationLoaderTest, TheScrollBarPlacesTheRamTimbresOnConsecutivePlaces) {
    CombiLoad* loader = open({{{10, 0x00, 0x00}, {5, 0x40, 0x01}, {137, 0x00, 0x02}, {3, 0x00, 0x13},
                               {5, 0x00, 0x24}, {150, 0x00, 0x05}, {30, 0x40, 0x06}, {110, 0x40, 0x07}}});
    EXPECT_EQ(loader->Dest[3]->text(), " OFF"); // an off RAM timbre is never moved
    EXPECT_FALSE(loader->Dest[3]->isEnabled());
    loader->CheckX[0]->setChecked(false);
    const struct {
        int value;
        const char* places[3];
    } cases[] = {{95, {" A:95", " A:96", " A:97"}}, {98, {" A:98", " A:99", " B:00"}}, {192, {" B:92", " B:93", " B:94"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        loader->VScroll1->setValue(c.value);
        int k = 0;
        for (int t : {0, 2, 5}) {
            EXPECT_TRUE(loader->Dest[std::size_t(t)]->text().startsWith(c.places[k])) << t;
            EXPECT_TRUE(loader->CheckX[std::size_t(t)]->isChecked());
            EXPECT_EQ(loader->CombiLoaderSet.DestinationBank[std::size_t(t)] * 100 +
                          loader->CombiLoaderSet.DestinationNumber[std::size_t(t)],
                      c.value + k);
            ++k;
        }
        EXPECT_EQ(loader->Dest[3]->text(), " OFF");
    }
    loader->SSrestor->click();
    EXPECT_TRUE(loader->Dest[5]->text().startsWith(" B:50"));
    EXPECT_EQ(loader->CombiLoaderSet.DestinationNumber[5], 50);
}

TEST_F(X3CombinationLoaderTest, AnUntickedTimbreKeepsItsProgramOutOfTheSend) {
    CombiLoad* loader = open(kTwoRamTimbres);
    click(loader->Dest[0]);
    choose(loader->Combo1, 60);
    QTest::mouseClick(loader->CheckX[0], Qt::LeftButton);
    ASSERT_FALSE(loader->CheckX[0]->isChecked());
    const QByteArray before = state().programBanks.record(0, 60);
    loader->tbSend->trigger();
    EXPECT_EQ(sendQueue().size(), 8);
    EXPECT_EQ(state().programBanks.record(0, 60), before);
    EXPECT_EQ(quint8(state().X3CurrentCombination[40]), 10);
    EXPECT_EQ(quint8(state().X3CurrentCombination[64]), 137);
}

TEST_F(X3CombinationLoaderTest, SaveThenOpenRoundTripsTheSetAndBadLengthsOrACancelChangeNothing) {
    CombiLoad* loader = open(kTwoRamTimbres);
    state().settings.setTextLine(halvane::X3SettingsLine::CombinationLoaderFolder, home.path());
    const QString saved = output(QStringLiteral("loader.ncp"));
    QFile::remove(saved);
    files.queueChoice(saved);
    loader->tbSave->trigger();
    const forms::FileDialogRequest& asked = files.requests.back();
    EXPECT_EQ(asked.title, "Save Combination with Programs");
    EXPECT_EQ(asked.defaultExt, "ncp");
    EXPECT_EQ(asked.fileName, name(loader->CombiLoaderSet.ShownCombination));
    EXPECT_EQ(asked.initialDir, home.path());
    QByteArray expected = loader->CombiLoaderSet.ShownCombination;
    for (int t = 0; t < 8; ++t)
        expected += t == 0 ? program(0, 10) : t == 2 ? program(1, 37) : QByteArray(164, ' ');
    EXPECT_EQ(readAll(saved), expected);
    EXPECT_EQ(loader->Stat->text(), " Saved " + saved);

    // Another combination is taken, then the file brings the set back.
    selectCombination(1, 7);
    loader->tbGet->trigger();
    ASSERT_NE(loader->CombiLoaderSet.ShownCombination, expected.left(136));
    files.queueChoice(saved);
    loader->tbOpen->trigger();
    EXPECT_EQ(files.requests.back().title, "Load Combination with Programs");
    EXPECT_EQ(files.requests.back().defaultExt, "ncp");
    EXPECT_EQ(loader->Stat->text(), " Loaded " + saved);
    EXPECT_EQ(halvane::X3CombinationWithProgramsBytes(loader->CombiLoaderSet), expected);
    EXPECT_EQ(loader->scnam->text(), name(expected));

    // Wrong lengths and a cancelled dialog leave the set and the status line alone.
    for (qsizetype length : {1447, 1449, -1}) {
        SCOPED_TRACE(length);
        const QString file = output(QStringLiteral("loader_%1.ncp").arg(length));
        if (length < 0) {
            files.queueCancel();
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(length, '\x01'));
            f.close();
            files.queueChoice(file);
        }
        loader->tbOpen->trigger();
        EXPECT_EQ(halvane::X3CombinationWithProgramsBytes(loader->CombiLoaderSet), expected);
        EXPECT_EQ(loader->Stat->text(), " Loaded " + saved);
    }
    files.queueCancel();
    loader->tbSave->trigger();
    EXPECT_EQ(loader->Stat->text(), " Loaded " + saved);
    EXPECT_EQ(readAll(saved), expected);
}

TEST_F(X3CombinationLoaderTest, AFileOfAnyBytesOpensAndSendsOnlySevenBitData) {
    CombiLoad* loader = open(kTwoRamTimbres);
    QByteArray bytes;
    for (int i = 0; i < 1448; ++i)
        bytes.append(char((i * 37 + 255) % 256));
    for (int t = 0; t < 8; ++t) { // every timbre a RAM, a damaged or an off one
        bytes[40 + 12 * t] = char(t * 40);
        bytes[50 + 12 * t] = char(t % 2 ? 0xC0 : 0x00);
        bytes[51 + 12 * t] = char(t == 6 ? 0x10 : 0x00);
    }
    bytes[11] = char(200); // effect types without names
    bytes[12] = char(48);
    bytes[19] = char(0xF0);
    const QString file = output(QStringLiteral("loader_any.ncp"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    files.queueChoice(file);
    loader->tbOpen->trigger();
    EXPECT_EQ(halvane::X3CombinationWithProgramsBytes(loader->CombiLoaderSet), bytes);
    EXPECT_EQ(loader->FXLab[0]->text(), "200");
    EXPECT_EQ(loader->FXLab[1]->text(), "48");
    EXPECT_EQ(loader->FXLab[2]->text(), state().nameTables.X3EffectPlacementNames[3]);
    const char* texts[] = {"RAM A", "", "RAM A", "", "RAM B", "", " OFF", ""};
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(loader->CombiLoaderSet.SourceText[std::size_t(t)], texts[t]) << t;
    loader->tbSend->trigger();
    EXPECT_EQ(sendQueue().size(), 12);
    for (const QByteArray& message : sendQueue())
        for (qsizetype i = 1; i + 1 < message.size(); ++i)
            ASSERT_LT(quint8(message[i]), 0x80);
}

TEST_F(X3CombinationLoaderTest, TheCloseBoxHidesTheActiveWindowAndUnloadsAnInactiveOne) {
    CombiLoad* loader = open(kTwoRamTimbres);
    ASSERT_TRUE(testsupport::activateAndWait(loader));
    EXPECT_EQ(state().WindowLoadedFlags[14], 1);
    loader->close();
    EXPECT_TRUE(forms().CombiLoad.isLoaded());
    EXPECT_FALSE(loader->isVisible());
    loader->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(window));
    loader->close();
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().CombiLoad.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[14], 0);
}

// The send's writes store whatever the X3's edit buffer holds when each arrives, over banks the
// memory already holds with the send's items: until the last one went out, neither the bank pull
// (which chooses item after item on the X3) nor a transmission or a receive run starts, and the
// close box of the inactive window hides it with the send running on.
TEST_F(X3CombinationLoaderTest, WhileTheLoaderSendsTheTransfersWaitAndTheCloseBoxLetsTheSendFinish) {
    CombiLoad* loader = open(kTwoRamTimbres);
    loader->tbSend->trigger();
    ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    tick();
    ASSERT_TRUE(testsupport::activateAndWait(window));
    loader->close();
    testsupport::processPendingEvents();
    EXPECT_TRUE(forms().CombiLoad.isLoaded());
    EXPECT_FALSE(loader->isVisible());

    halvane::PullB* pull = forms().PullB.get();
    x3->clearReceived();
    pull->SSPanel1->click();
    testsupport::processPendingEvents();
    EXPECT_EQ(x3->received(), QList<QByteArray>{});
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    EXPECT_EQ(pull->SSRec->text(), halvane::X3WaitForTheLoaderText);
    EXPECT_EQ(pull->SSPanel1->text(), "Start");
    halvane::MidiTran* transmit = forms().MidiTran.get();
    halvane::MidiRec* receive = forms().MidiRec.get();
    const struct {
        const char* window;
        QRadioButton* option;
        halvane::X3TransferWindow* transfer;
    } transfers[] = {{"transmit", transmit->CheckMidi[0], transmit}, {"receive", receive->CheckMidi[1], receive}};
    for (const auto& t : transfers) {
        SCOPED_TRACE(t.window);
        t.option->click();
        t.transfer->SStart->click();
        testsupport::processPendingEvents();
        EXPECT_EQ(x3->received(), QList<QByteArray>{}); // not even the device inquiry
        EXPECT_EQ(t.transfer->Stat->text(), halvane::X3WaitForTheLoaderText);
        t.transfer->unloadForm();
    }
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));

    QList<QByteArray> sent;
    for (int ticks = 0; halvane::x3TransferTimers().TimSyx->isActive() && ticks < 100; ++ticks) sent += tick();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), hex("F0423035" "1A0000F7")); // the combination written to A:00 at last
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));

    // Once it is done, Start pulls: bank A's first combination is chosen on the X3.
    x3->clearReceived();
    pull->SSPanel1->click();
    testsupport::processPendingEvents();
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    EXPECT_EQ(x3->received().value(0), hex("B02000"));
    pull->unloadForm();
}

// While the loader sends, every port control of "Midi Setup" is refused with the loader's message:
// cut after its first write, the X3 would keep other items than Halvane's banks. Each control shows
// again what it showed (STOP still offered, the keyboard's box clear, the bar where it was), the
// ports stay open, and the send goes on to its last write, which reaches the X3.
TEST_F(X3CombinationLoaderTest, WhileTheLoaderSendsThePortControlsAreRefusedAndShowWhatTheyShowed) {
    CombiLoad* loader = open(kTwoRamTimbres);
    loader->tbSend->trigger();
    ASSERT_FALSE(tick().isEmpty()); // the first program's dump and write
    halvane::MIDI_IOI* setup = forms().MIDI_IOI.get();
    setup->showForm();
    testsupport::processPendingEvents();
    messages.requests.clear();
    const int barBefore = setup->vat->value();
    const QString captionBefore = setup->vap->text();
    const bool startOffered = setup->Enable_IO->isEnabled();
    const struct {
        const char* control;
        std::function<void()> use;
    } controls[] = {
        {"STOP", [&] { QTest::mouseClick(setup->Disable_IO, Qt::LeftButton); }},
        {"Activate", [&] { setup->ChKbd->click(); }},
        {"Buffer Size",
         [&] {
             setup->vap->click();
             testsupport::clickArrow(setup->vat, QStyle::SC_ScrollBarAddLine);
         }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        messages.requests.clear();
        c.use();
        testsupport::processPendingEvents();
        EXPECT_EQ(messages.texts(),
                  QStringList{QString("Combination Loader is sending: %1 again when it is done").arg(c.control)});
        EXPECT_EQ(halvane::X3Output().state(), 2);
        EXPECT_TRUE(setup->Disable_IO->isEnabled());
        EXPECT_EQ(setup->Enable_IO->isEnabled(), startOffered);
        EXPECT_FALSE(setup->ChKbd->isChecked());
        EXPECT_EQ(setup->vat->value(), barBefore);
        EXPECT_EQ(setup->vap->text(), captionBefore);
    }
    QList<QByteArray> sent;
    for (int ticks = 0; halvane::x3TransferTimers().TimSyx->isActive() && ticks < 100; ++ticks) sent += tick();
    ASSERT_FALSE(sent.isEmpty());
    // The setup window's activation asked the X3 who it is: the inquiry waited behind the loader.
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.last(), halvane::X3DeviceInquiry());
    EXPECT_EQ(sent[sent.size() - 2], hex("F0423035" "1A0000F7")); // the combination written to A:00 at last
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    setup->Exit_IO->click();
}

// The X3's interface fails during the loader's send: the entry it dropped never reached the X3, so
// the send ends there, not as sent, and the user is told which entry did not arrive besides the
// port's own report.
TEST_F(X3CombinationLoaderTest, AnEntryAFailingInterfaceDroppedEndsTheSendAndIsNamed) {
    CombiLoad* loader = open(kTwoRamTimbres);
    loader->tbSend->trigger();
    ASSERT_FALSE(tick().isEmpty()); // the change to program mode
    tick();                         // the spacer
    messages.requests.clear();
    x3->device()->setFailsToTake(true);
    EXPECT_TRUE(tick().isEmpty()); // the first program's dump, dropped
    testsupport::drainEvents();
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 2) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].startsWith("Combination Loader: Sending Program Chn: ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(" did not reach the X3!")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith("MIDI data could not be sent: the device is gone.")) << shown[1].toStdString();
    x3->device()->setFailsToTake(false);
}

// However a send ends, the window that started it hears how, once: a stop after the end, or the
// timer's next tick, is not heard again, and a send stopped half way is heard as stopped.
TEST_F(X3CombinationLoaderTest, ASendEndsOnceAndItsWindowHearsHow) {
    using halvane::X3LoaderSendEnd;
    selectCombination(0, 3);
    sendTimer.hold(halvane::x3TransferTimers().TimSyx);
    const struct {
        const char* name;
        std::function<void()> end;
        X3LoaderSendEnd heard;
    } cases[] = {
        {"every entry sent",
         [&] {
             for (int ticks = 0; halvane::x3TransferTimers().TimSyx->isActive() && ticks < 10; ++ticks) tick();
         },
         X3LoaderSendEnd::AllSent},
        {"stopped half way",
         [&] {
             tick();
             halvane::X3StopLoaderSend();
         },
         X3LoaderSendEnd::Stopped},
        // Last: the failing device leaves its port reporting.
        {"an entry dropped",
         [&] {
             x3->device()->setFailsToTake(true);
             tick();
             testsupport::drainEvents();
             x3->device()->setFailsToTake(false);
         },
         X3LoaderSendEnd::EntryDropped},
    };
    const QByteArray combinationPlay = modeChange(halvane::X3ModeByte::CombinationPlay);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject window;
        QList<X3LoaderSendEnd> heard;
        ASSERT_TRUE(halvane::X3StartLoaderSend({combinationPlay, {}, combinationPlay}, {" one", "", " two"}, &window,
                                               {{}, [&heard](X3LoaderSendEnd how) { heard.append(how); }}));
        c.end();
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
        tick();
        halvane::X3StopLoaderSend();
        EXPECT_EQ(heard, QList<X3LoaderSendEnd>{c.heard});
    }
}

// A combination chosen in the main window while the loader sends would become the X3's edit buffer
// between the loader's dump and its write: it is chosen on the X3 once the last write went out.
TEST_F(X3CombinationLoaderTest, AnItemChosenWhileTheLoaderSendsIsChosenAfterItsLastWrite) {
    CombiLoad* loader = open(kTwoRamTimbres);
    loader->tbSend->trigger();
    tick();
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(window->CombList, 7));
    testsupport::processPendingEvents();
    EXPECT_EQ(x3->received(), QList<QByteArray>{});

    QList<QByteArray> sent;
    for (int ticks = 0; halvane::x3TransferTimers().TimSyx->isActive() && ticks < 100; ++ticks) {
        const qsizetype before = x3->received().size();
        tick();
        sent += x3->received().mid(before);
    }
    const qsizetype write = sent.indexOf(hex("F0423035" "1A0000F7"));
    ASSERT_GE(write, 0);
    // Bank A, combination 7, in combination play: after the write, never before it.
    const QList<QByteArray> selection = sent.mid(write + 1);
    EXPECT_TRUE(selection.contains(hex("B02000"))) << selection.size();
    EXPECT_TRUE(selection.contains(hex("C00700")));
    EXPECT_FALSE(sent.mid(0, write).contains(hex("C00700")));
    EXPECT_EQ(state().CurrentCombinationNumber, 7);
}

TEST_F(X3CombinationLoaderTest, Screenshot) {
    CombiLoad* loader = open(kTwoRamTimbres);
    click(loader->Dest[2]);
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    testsupport::processPendingEvents();
    testsupport::expectPicture(loader, shots + QStringLiteral("/combiload.png"), {});
}

} // namespace
