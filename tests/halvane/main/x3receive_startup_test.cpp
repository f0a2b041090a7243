/*
 * Runs the start-up sequence against files in a test home folder and a simulated instrument, then
 * reads the results back from the shared program state and the main window. Start-up picks a data
 * file, accepts it only at the exact all-data length, and otherwise fills the banks with default
 * records. The card caches, the editor preload setting and the device inquiry are covered
 * separately. Files and hooks must be in place before X3StartUp is called, because it reads them
 * during the call; the inquiry reply is handled only after it returns.
 */
#include "halvane/main/StartUp.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/main/MainWindow.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/data/X3Banks.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QFile>
#include <QLabel>

namespace {

using halvane::state;
using halvane::X3CombinationBanks;
using halvane::X3ProgramBanks;
using testsupport::waitUntil;

// Two program banks of 16400 bytes, two combination banks of 13600, 1680 bytes of drum entries and
// 28 of global data: 32800 + 27200 + 1680 + 28 = 61708.
constexpr qsizetype kAllDataLength = 61708;

TEST(X3StartupFilePath, TheCommandLineNamesTheFileWhenItIsLongerThanFourCharacters) {
    const QString folder = QStringLiteral("/home/user/halvane");
    const struct {
        QStringList arguments;
        const char* path;
        bool fromCommandLine;
    } cases[] = {
        {{}, "/home/user/halvane/_x3.dat", false},
        {{"a.x3"}, "/home/user/halvane/_x3.dat", false},
        {{"\"a.x3\""}, "/home/user/halvane/_x3.dat", false}, // 4 characters once unquoted
        {{"b.x_3"}, "b.x_3", true},
        {{"\"/data/My Sounds/set 1._x3\""}, "/data/My Sounds/set 1._x3", true},
        {{"/data/My", "Sounds/set", "1._x3"}, "/data/My Sounds/set 1._x3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        const halvane::X3StartupFile file = halvane::X3StartupFilePath(c.arguments, folder);
        EXPECT_EQ(file.path, QString(c.path));
        EXPECT_EQ(file.fromCommandLine, c.fromCommandLine);
    }
}

class X3StartUp : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        writeSettingsForX3();
        halvane::forms().AMAIN->showForm(); // the main window is up before the start-up tick
    }

    // An all-data image whose every part is recognisable.
    static QByteArray allDataImage() { return x3test::patternBytes(kAllDataLength, 42); }

    // The state expected whenever no data file was accepted. A program record is 164 bytes and a
    // combination record 136, so 100 copies make the full 16400 and 13600 bytes of a bank. The
    // kept image must be empty as well, so nothing of a refused file stays behind.
    void expectDefaultBanksAAndB() {
        const QByteArray initProgram = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
        const QByteArray initCombination = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::A), initProgram.repeated(100));
        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::B), initProgram.repeated(100));
        EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::A), initCombination.repeated(100));
        EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::B), initCombination.repeated(100));
        EXPECT_EQ(state().drumEntries.bytes(), QByteArray(1680, '\0'));
        EXPECT_EQ(state().X3CurrentGlobal.bytes(), halvane::MakeDefaultGlobal());
        EXPECT_TRUE(state().X3AllDataImage.isEmpty());
        EXPECT_FALSE(state().StartupDataFileLoaded);
    }

    QString caption() { return halvane::forms().AMAIN->windowTitle(); }
};

TEST_F(X3StartUp, AWholeAllDataFileFillsBanksAAndBDrumsAndGlobal) {
    const QByteArray image = allDataImage();
    writeHomeFile("_x3.dat", image);
    halvane::forms().AMAIN->tbarPrograms->trigger(); // the user chose program mode

    halvane::X3StartUp({});

    // The parts lie back to back in the image, so each offset is the sum of the sizes before it:
    // 16400, 32800, 46400, 60000 and 61680. The global data is whatever remains, 28 bytes.
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::A), image.mid(0, 16400));
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::B), image.mid(16400, 16400));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::A), image.mid(32800, 13600));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::B), image.mid(46400, 13600));
    EXPECT_EQ(state().drumEntries.bytes(), image.mid(60000, 1680));
    EXPECT_EQ(state().X3CurrentGlobal.bytes(), image.mid(61680));
    EXPECT_EQ(state().X3AllDataImage, image);
    EXPECT_TRUE(state().StartupDataFileLoaded);
    EXPECT_EQ(state().StartupDataFilePath, homeFile("_x3.dat"));
    EXPECT_EQ(halvane::forms().AMAIN->Stat[0]->text(), " Loaded - " + homeFile("_x3.dat") + " - All Data");
    EXPECT_EQ(caption(), halvane::X3MainWindowCaption());
    EXPECT_FALSE(halvane::forms().AMAIN->tbarPrograms->isChecked()); // the loaded file releases it

    // The current records are INIT PROG and INIT COMBI carrying the default effect block, and the
    // card banks, without caches, hold INIT records too.
    const QByteArray effect = halvane::X3MakeDefaultEffectBlock();
    EXPECT_EQ(state().X3CurrentEffectBlock, effect);
    // The effect block takes the last 29 bytes of a program (135 + 29 = 164), but sits inside a
    // combination, at bytes 11 to 39.
    EXPECT_EQ(state().X3CurrentProgram.mid(135, 29), effect);
    EXPECT_EQ(state().X3CurrentCombination.mid(11, 29), effect);
    EXPECT_EQ(state().X3CurrentProgram.left(10), "INIT PROG ");
    // The GM bank holds 136 programs, not 100 like banks A and B.
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), state().X3CurrentProgram.repeated(136));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D),
              state().X3CurrentCombination.repeated(100));

    EXPECT_EQ(state().X3EditMode, -1);
    EXPECT_EQ(state().X3PlayVelocity, 100);
    EXPECT_EQ(state().X3PlayBaseNote, 48);
    EXPECT_EQ(state().nameTables.MultisoundNames.size(), 340);
    EXPECT_EQ(state().nameTables.X3EffectTypeNames.size(), 48);
    // Start-up only reads the data file; its bytes must be unchanged afterwards.
    EXPECT_EQ(readHomeFile("_x3.dat"), image);
}

TEST_F(X3StartUp, AMissingOrWrongLengthFileGivesDefaultsAndIsLeftAsItWas) {
    const struct {
        const char* what;
        // nullopt means that no file exists, whereas an empty array means a file of zero length;
        // both must lead to the defaults.
        std::optional<QByteArray> file;
    } cases[] = {
        {"no file", std::nullopt},
        {"one byte short", allDataImage().left(kAllDataLength - 1)},
        {"one byte long", allDataImage() + "x"},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, so that a case without a file really finds none.
        QFile::remove(homeFile("_x3.dat"));
        if (c.file) writeHomeFile("_x3.dat", *c.file);
        halvane::forms().AMAIN->tbarPrograms->trigger(); // the user chose program mode

        halvane::X3StartUp({});

        expectDefaultBanksAAndB();
        // Program mode stays selected here, unlike after a successful load, which releases the
        // button.
        EXPECT_TRUE(halvane::forms().AMAIN->tbarPrograms->isChecked());
        EXPECT_EQ(state().X3EditMode, -1);
        // readHomeFile answers "(missing)" for an absent file, so the first case also proves that
        // start-up doesn't create one.
        EXPECT_EQ(readHomeFile("_x3.dat"), c.file ? *c.file : QByteArray("(missing)"));
        EXPECT_EQ(caption(), halvane::X3MainWindowCaption());
    }
}

// A command-line file that cannot be loaded is refused without a word, and neither names the
// window nor is offered when the data is saved; one that loads does both.
TEST_F(X3StartUp, TheCommandLineFileIsNamedInTheCaptionOnlyWhenItLoads) {
    const QByteArray image = allDataImage();
    // A valid default file with a different pattern. If start-up fell back to it after refusing
    // the broken file, or read it in place of the named one, the bank comparisons below would
    // fail.
    writeHomeFile("_x3.dat", x3test::patternBytes(kAllDataLength, 7));
    writeHomeFile("my set._x3", image);
    writeHomeFile("broken._x3", image.left(kAllDataLength - 1));
    const QString before = caption();
    const QString offeredBefore = halvane::FileX().FileDialAll.FileName;

    halvane::X3StartUp({homeFile("broken._x3")});
    // A refused command-line file gives the default records, not the contents of _x3.dat, yet
    // StartupDataFilePath still holds the path that was tried.
    expectDefaultBanksAAndB();
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(halvane::FileX().FileDialAll.FileName, offeredBefore);
    EXPECT_EQ(state().StartupDataFilePath, homeFile("broken._x3"));

    // A second start-up in the same process replaces the defaults left by the first. The quotes
    // are removed before the path is opened, and neither the caption nor the offered name contains
    // them.
    halvane::X3StartUp({"\"" + homeFile("my set._x3") + "\""});
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::A), image.left(16400));
    EXPECT_TRUE(state().StartupDataFileLoaded);
    EXPECT_EQ(caption(), homeFile("my set._x3"));
    EXPECT_EQ(halvane::FileX().FileDialAll.FileName, homeFile("my set._x3"));
}

TEST_F(X3StartUp, TheCardCachesFillTheCardBanks) {
    // The program cache holds banks C and D at 16400 bytes each, then GM with 136 records of 164
    // bytes: 32800 + 22304 = 55104. The combination cache is two banks of 13600, so D starts at
    // 13600.
    const QByteArray programs = x3test::patternBytes(55104, 3);
    const QByteArray combinations = x3test::patternBytes(27200, 4);
    writeHomeFile("prgcard.dat", programs);
    writeHomeFile("cmbcard.dat", combinations);

    halvane::X3StartUp({});

    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), programs.left(16400));
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), programs.mid(32800));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), combinations.mid(13600));
    // The caches fill only the banks; the current program is still the INIT record.
    EXPECT_EQ(state().X3CurrentProgram.left(10), "INIT PROG ");
}

TEST_F(X3StartUp, TheEditorsArePreloadedOnlyWhenTheSettingSaysZero) {
    for (const int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        halvane::X3Settings settings;
        settings.midiOutSelection = 1;
        settings.noEditorPreload = setting;
        writeHomeFile("Halvane.ini", halvane::SerializeX3Settings(settings));
        // Each pass starts up again in the same process, so the ports are released and pending
        // events processed before the next X3StartUp.
        halvane::X3ReleasePorts();
        testsupport::processPendingEvents();

        QList<int> modesWhilePreloading;
        // The hook records the edit mode at each call, so the list shows both how often preloading
        // ran and in which mode. Setting 0 must give exactly one call with mode 0; 1 and 2 must
        // give none.
        halvane::x3EditorPreloadHook() = [&] { modesWhilePreloading.append(state().X3EditMode); };
        halvane::X3StartUp({});
        EXPECT_EQ(modesWhilePreloading, setting == 0 ? QList<int>{0} : QList<int>{});
    }
}

TEST_F(X3StartUp, TheDeviceInquiryReplyIsHandledAfterTheStartUpHasReturned) {
    bool handledDuringStartUp = false;
    // The hook runs in the middle of start-up, which makes it the place to let events through and
    // see whether the reply gets handled too early. It captures a local by reference, so it must
    // not be called after this test has ended.
    halvane::x3EditorPreloadHook() = [&] {
        // The reply to the inquiry the MIDI window has sent is on its way; let it arrive.
        testsupport::drainEvents();
        handledDuringStartUp = !state().X3ModelName.isEmpty();
    };

    halvane::X3StartUp({});
    EXPECT_FALSE(handledDuringStartUp);
    EXPECT_TRUE(state().X3ModelName.isEmpty());
    // The universal device inquiry, addressed to all devices (7F). value(0) yields an empty array
    // if nothing was received, so a missing inquiry fails the comparison instead of reading out of
    // range.
    EXPECT_EQ(x3->receivedSysex().value(0), QByteArray::fromHex("F07E7F0601F7"));

    // The model name stays empty until the reply is handled, so its first non-empty value marks
    // that moment.
    ASSERT_TRUE(waitUntil([] { return !state().X3ModelName.isEmpty(); }));
    EXPECT_EQ(state().X3ModelName, "Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1");
}

} // namespace
