// Seeds of Halvane's targets, built with the tests' X3 dump builders and the program's own record
// makers. Each seed starts with the choice bytes its target reads first.

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/DrumLibrary.h"
#include "halvane/play/DrumKeyCalibration.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/files/SongSetupFile.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "seeds/SeedWriter.h"
#include "support/common/HexBytes.h"
#include "support/halvane/X3DumpBuilder.h"

using namespace halvane;
using x3test::buildDump;
using x3test::patternBytes;

namespace {

using testsupport::bytes;

QByteArray namedRecord(const char* name, qsizetype length, int seed) {
    QByteArray record = patternBytes(length, seed);
    record.replace(0, kX3NameLength, QByteArray(name).leftJustified(kX3NameLength, ' '));
    return record;
}

QByteArray records(const char* name, qsizetype length, int count, int seed) {
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += namedRecord(name, length, seed + i);
    return all;
}

QByteArray cardNames(int count) {
    QByteArray names;
    for (int i = 0; i < count; ++i)
        names += QByteArray("Card ") + QByteArray::number(i).rightJustified(5, '0');
    return names;
}

} // namespace

int main(int argc, char** argv) {
    fuzz::SeedWriter seeds(fuzz::seedFolderArgument(argc, argv));

    const QByteArray program = namedRecord("Warm Pad", X3ProgramRecord::Length, 1);
    const QByteArray combination = namedRecord("Big Split", X3CombinationRecord::Length, 2);
    const QByteArray programDump = buildDump(X3ProgramDump::Function, false, program, 3);
    const QByteArray combinationDump = buildDump(X3CombinationDump::Function, false, combination);
    const QByteArray globalDump = buildDump(X3GlobalDump::Function, true, MakeDefaultGlobal());
    const QByteArray drumDump = buildDump(X3DrumKitsDump::Function, true, patternBytes(1680, 3));
    const QByteArray programBanks =
        buildDump(X3ProgramBanksDump::Function, true, records("BANK PROG", X3ProgramRecord::Length, 200, 100));
    const QByteArray combinationBanks = buildDump(
        X3CombinationBanksDump::Function, true, records("BANK COMBI", X3CombinationRecord::Length, 200, 500));
    const QByteArray multisoundNames =
        x3test::buildCardNamesDump(X3CardNamesDump::MultisoundFunction, 3, cardNames(3));
    const QByteArray drumSoundNames =
        x3test::buildCardNamesDump(X3CardNamesDump::DrumSoundFunction, 2, cardNames(2));
    const QByteArray allDataFirst = buildDump(X3AllDataDump::FirstPartFunction, true, patternBytes(300, 4));
    const QByteArray allDataSecond = buildDump(X3AllDataDump::SecondPartFunction, true, patternBytes(200, 5));
    const QByteArray sequencer = buildDump(X3SequencerDump::Function, true, patternBytes(100, 6));
    const QByteArray inquiryReply = QByteArray::fromHex("F07E0306024235000100010102F7");
    const QByteArray modeChange = QByteArray::fromHex("F04230354E02F7").insert(6, char(0));
    const QByteArray statusReplies[] = {QByteArray::fromHex("F042303521F7"),
                                        QByteArray::fromHex("F042303523F7"),
                                        QByteArray::fromHex("F04230352600F7")};

    seeds.add("halvane_seven_in_eight_fuzzer", patternBytes(50, 7));
    seeds.add("halvane_seven_in_eight_fuzzer", x3test::referencePack(program));

    const QByteArray kindDumps[] = {programDump, combinationDump, globalDump,
                                    drumDump,    programBanks,    combinationBanks};
    for (int kind = 0; kind < 6; ++kind)
        seeds.add("halvane_x3_dumps_fuzzer", bytes({kind, 0, 0}), kindDumps[kind]);
    seeds.add("halvane_x3_dumps_fuzzer", bytes({0, 3, 1}), multisoundNames.chopped(1));
    seeds.add("halvane_x3_dumps_fuzzer", bytes({0, 0, 0}), drumSoundNames);
    seeds.add("halvane_x3_dumps_fuzzer", bytes({2, 0, 0}), allDataSecond);

    const QByteArray effects = X3MakeDefaultEffectBlock();
    X3ProgramBanks programs(MakeInitProgram(effects));
    X3CombinationBanks combinations(MakeInitCombination(effects));
    programs.setBankBytes(X3ProgramBanks::A, records("IMAGE PROG", X3ProgramRecord::Length, 100, 900));
    combinations.setBankBytes(X3CombinationBanks::B,
                              records("IMAGE CMB", X3CombinationRecord::Length, 100, 1200));
    X3DrumEntries drums;
    drums.setBytes(patternBytes(1680, 8));
    const QByteArray image =
        X3BuildAllDataImage(programs, combinations, drums, X3GlobalRecord(MakeDefaultGlobal()));
    seeds.add("halvane_all_data_image_fuzzer", bytes({1}), image);
    seeds.add("halvane_all_data_image_fuzzer", bytes({0}), image.left(1000));

    X3Settings settings;
    const QByteArray firstSettings = SerializeX3Settings(settings);
    seeds.add("halvane_settings_fuzzer", firstSettings);
    settings.globalChannel = 9;
    settings.midiInBufferStep = -1;
    settings.setTextLine(X3SettingsLine::CubaseScriptPath, QStringLiteral("C:\\Cubase\\x3.ins"));
    settings.setTextLine(X3SettingsLine::CombinationLoaderFolder, QStringLiteral("/home/user/combis"));
    seeds.add("halvane_settings_fuzzer", SerializeX3Settings(settings).replace("\r\n", "\n"));
    seeds.add("halvane_settings_fuzzer", QByteArray("[Korg editor]\r\n\r\n\r\n 2.5 \r\n-0.5\r\n1e3\r\n"));

    QByteArray nameFile;
    for (int i = 0; i < 12; ++i)
        nameFile += "Card " + QByteArray::number(i).rightJustified(5, '0') + "\r\n";
    seeds.add("halvane_card_name_file_fuzzer", bytes({200}), nameFile);
    seeds.add("halvane_card_name_file_fuzzer", bytes({7}),
              QByteArray(nameFile).replace("\r\n", "\n").chopped(1));

    seeds.add("halvane_card_caches_fuzzer", bytes({1, 0}),
              records("CARD PROG", X3ProgramRecord::Length, 336, 40));
    seeds.add("halvane_card_caches_fuzzer", bytes({0, 0}),
              records("CARD CMB", X3CombinationRecord::Length, 150, 60));

    X3DrumKitFile drumKit;
    for (int key = 0; key < X3DrumKeyCount; ++key) {
        drumKit.names[key] = QStringLiteral("Drum %1").arg(key + 1);
        drumKit.noteTexts[key] = QString::number(36 + key);
        drumKit.channels[key] = 9;
    }
    const QByteArray drumKitText = X3SerializeDrumKitFile(drumKit);
    seeds.add("halvane_drum_kit_file_fuzzer", drumKitText);
    seeds.add("halvane_drum_kit_file_fuzzer",
              QByteArray(drumKitText).replace("\r\n", "\n").replace(" 9 ", "9.5"));

    // The receive path: context bytes, then chunks (a length byte of 0 takes the rest whole).
    const QByteArray context = bytes({1, 1, 0, 0x0B, 0xB8});
    QByteArray stream = context;
    for (const QByteArray& message :
         {inquiryReply, statusReplies[0], modeChange, programDump, multisoundNames, drumSoundNames,
          allDataFirst, allDataSecond, sequencer})
        stream += char(message.size()) + message;
    // The receive path reads the zones window's kind, row and edge first.
    const QByteArray zonesChoice = bytes({1, 0, 0});
    seeds.add("halvane_receive_path_fuzzer", zonesChoice + stream);
    QByteArray cut = context;
    for (qsizetype at = 0; at < combinationDump.size(); at += 40)
        cut += char(qMin<qsizetype>(40, combinationDump.size() - at)) + combinationDump.mid(at, 40);
    seeds.add("halvane_receive_path_fuzzer", zonesChoice + cut);
    for (const QByteArray& whole : {programBanks, combinationBanks, drumDump, globalDump})
        seeds.add("halvane_receive_path_fuzzer", zonesChoice + context + char(0), whole);

    // Note-ons among the chunks teach the zones window: key zones (flag 1) of row 2, then velocity
    // zones of row 0; the context bytes follow.
    QByteArray notes = bytes({1, 2, 0});
    for (int note : {60, 48, 72, 72, 30})
        notes += char(3) + bytes({0x90, note, 100});
    seeds.add("halvane_receive_path_fuzzer", notes.left(3) + context + notes.mid(3));
    QByteArray velocities = bytes({0, 0, 1});
    for (int velocity : {20, 90, 0, 127})
        velocities += char(3) + bytes({0x90, 64, velocity});
    seeds.add("halvane_receive_path_fuzzer", velocities.left(3) + context + velocities.mid(3));

    // The handlers with windows take the same streams.
    seeds.add("halvane_dispatch_fuzzer", stream);
    seeds.add("halvane_dispatch_fuzzer", cut);
    for (const QByteArray& whole : {programBanks, drumDump, globalDump, statusReplies[2]})
        seeds.add("halvane_dispatch_fuzzer", context + char(0), whole);

    seeds.add("halvane_list_file_fuzzer",
              QByteArray("/home/user/x3/_x3.dat\r\n/home/user/x3/live set.dat\r\n"));
    seeds.add("halvane_list_file_fuzzer", QByteArray("C:\\X3\\ALL.DAT\n\nlast"));
    seeds.add("halvane_list_file_fuzzer", QByteArray(" 5 \r\n-3 \r\n 127 \r\n"));

    // Song setup files: a whole one as "Save" writes it after a reset, a short one, and lines
    // beyond every range.
    QByteArray songSetup;
    for (int number : X3SongSetupFileNumbers(X3ResetSongSetupChannels()))
        songSetup += X3NumberText(number).toLatin1() + "\r\n";
    seeds.add("halvane_song_setup_fuzzer", songSetup);
    seeds.add("halvane_song_setup_fuzzer", QByteArray(" 107 \r\n 530 \r\n 999 \r\n-1 \r\n"));
    seeds.add("halvane_song_setup_fuzzer", QByteArray(" 237 \n 3.6 \nabc\n 70000 \n-99999999999999999999 \n"));

    // Patch view lists: a program and a combination fill record, then records and drum entries.
    seeds.add("halvane_patch_view_lists_fuzzer", QByteArray(164, 'P') + QByteArray(136, 'C') +
                                                     bytes({3, 0, 7, 10}) + QByteArray("Named\0One") +
                                                     QByteArray(1680, char(193)));

    // Dropped files: the place (4: the program editor, 5: the combination editor), the edit mode + 1, the length shape (5 keeps the file), the function byte.
    seeds.add("halvane_file_drop_fuzzer", bytes({1, 1, 5, 0}), programBanks);
    seeds.add("halvane_file_drop_fuzzer", bytes({2, 2, 5, 0}), combinationBanks);
    seeds.add("halvane_file_drop_fuzzer", bytes({0, 0, 5, 0}), image);
    seeds.add("halvane_file_drop_fuzzer", bytes({3, 1, 5, 0}), programDump);
    seeds.add("halvane_file_drop_fuzzer", bytes({3, 2, 5, 0}), combinationDump);
    seeds.add("halvane_file_drop_fuzzer", bytes({4, 1, 5, 0}), programDump); // onto the program editor
    seeds.add("halvane_file_drop_fuzzer", bytes({5, 2, 5, 0}), combinationDump); // onto the combination editor

    // Library files: programs or not, the place (0 library, 1 source grid, 2 background), the length
    // shape (6 keeps the file), the record to send.
    seeds.add("halvane_combination_loader_fuzzer", bytes({0}), combination + records("LOADED", 164, 8, 30));
    seeds.add("halvane_combination_loader_fuzzer", bytes({1}), patternBytes(1448, 31));
    seeds.add("halvane_combination_loader_fuzzer", bytes({2}), patternBytes(1447, 32));
    seeds.add("halvane_organiser_fuzzer", bytes({0}), records("ORGANISED", 136, 12, 40));
    seeds.add("halvane_organiser_fuzzer", bytes({1}), patternBytes(2000, 41));
    seeds.add("halvane_library_files_fuzzer", bytes({1, 0, 6, 1}), patternBytes(328, 21));
    seeds.add("halvane_library_files_fuzzer", bytes({0, 2, 6, 0}), patternBytes(272, 22));
    seeds.add("halvane_library_files_fuzzer", bytes({0, 1, 5, 7}), image);
    seeds.add("halvane_library_files_fuzzer", bytes({1, 0, 4, 99}), patternBytes(500, 23));

    // The effect library: the place (0 load, 1 list, 2 drop on the library, 3 on the source), the
    // length shape (6 keeps the file), the edit mode + 1, the entry to send.
    const QByteArray effectEntry =
        QByteArray("FXP: 07  INIT PROG  SERIAL FX1: 01  Hall FX2: 19  Chorus 1").leftJustified(80, ' ') +
        X3MakeDefaultEffectBlock();
    seeds.add("halvane_effect_library_fuzzer", bytes({0, 6, 1, 0}), effectEntry + effectEntry);
    seeds.add("halvane_effect_library_fuzzer", bytes({2, 6, 2, 1}), patternBytes(327, 31));
    seeds.add("halvane_effect_library_fuzzer", bytes({1, 6, 3, 250}), image);
    seeds.add("halvane_effect_library_fuzzer", bytes({3, 4, 4, 3}), patternBytes(200, 32));

    seeds.add("halvane_global_file_fuzzer", bytes({0}), globalDump);
    X3GlobalRecord tuned(MakeDefaultGlobal());
    tuned.setMasterTune(-37);
    tuned.setKeyTranspose(12);
    tuned.setUserScaleOffset(4, -99);
    seeds.add("halvane_global_file_fuzzer", bytes({0}), X3PackGlobalDump(tuned, 5));

    // The drum kit editor: button, bank, channels, view, octave, first note, strip, sound (two
    // bytes), slider, its value, card names, another note; then the 1,680 entry bytes.
    seeds.add("halvane_drum_kit_editor_fuzzer", bytes({1, 1, 0, 3, 0, 2, 57, 2, 0, 163, 0, 0xF6, 70, 5}),
              patternBytes(1680, 5));
    const QByteArray initialKit = X3InitialDrumKit();
    seeds.add("halvane_drum_kit_editor_fuzzer", bytes({0, 0, 5, 9, 1, 0, 0, 0, 0, 228, 3, 0x1E, 0, 59}),
              initialKit + initialKit + initialKit + initialKit);

    // The drum sound library: kit, channels, note, row, "A" or "Dump", the target note's 7 bytes,
    // then the library file.
    seeds.add("halvane_drum_library_fuzzer", bytes({0, 0, 0, 0, 0, 1}) + initialKit.left(7),
              X3JoinDrumLibrary({QByteArray::fromHex("BE2C4BF6800559"), QByteArray::fromHex("0123F6000000FF")}));
    seeds.add("halvane_drum_library_fuzzer", bytes({2, 3, 9, 17, 5, 0}) + QByteArray::fromHex("FFFFFFFFFFFFFF"),
              QByteArray("Other!") + patternBytes(30, 8));

    // The bank pull: programs or combinations, the bank, then one dump per chunk.
    QByteArray pulledPrograms = bytes({1, 2});
    for (int number = 0; number < X3ProgramBanks::kBankSize; ++number)
        pulledPrograms +=
            char(X3ProgramDump::Length) +
            buildDump(X3ProgramDump::Function, false, namedRecord("PULLED", X3ProgramRecord::Length, number));
    seeds.add("halvane_bank_pull_fuzzer", pulledPrograms);
    QByteArray pulledCombinations = bytes({0, 3});
    for (int number = 0; number < X3CombinationBanks::kBankSize; ++number)
        pulledCombinations += char(X3CombinationDump::Length) +
                              buildDump(X3CombinationDump::Function, false,
                                        namedRecord("PULLED", X3CombinationRecord::Length, number));
    seeds.add("halvane_bank_pull_fuzzer", pulledCombinations);
    seeds.add("halvane_bank_pull_fuzzer", bytes({1, 4}) + stream.mid(context.size()));

    // The file loaders: the loader, the length shape (7 keeps the file as it is), the drum kit.
    for (const QByteArray& file : {programBanks, combinationBanks, image})
        seeds.add("halvane_file_loading_fuzzer", bytes({0, 7, 0}), file);
    seeds.add("halvane_file_loading_fuzzer", bytes({1, 7, 2}), patternBytes(420, 9));
    seeds.add("halvane_file_loading_fuzzer", bytes({1, 7, 0}), drumDump);
    seeds.add("halvane_file_loading_fuzzer", bytes({2, 7, 0}), programDump);
    seeds.add("halvane_file_loading_fuzzer", bytes({3, 7, 0}), combinationDump);
    seeds.add("halvane_file_loading_fuzzer", bytes({4, 7, 0}), sequencer);

    // The program model: the record's length (two bytes), the record, then edits (a setter with its
    // oscillator and byte, a parameter entry, a refresh, the no-send flag).
    seeds.add("halvane_program_record_fuzzer", bytes({0, 164}) + program,
              bytes({0, 30, 1, 200, 1, 2, 29, 251, 1, 2, 0, 1, 0, 120, 3, 0, 0, 3, 7, 9}));
    seeds.add("halvane_program_record_fuzzer", bytes({0, 120}), program.left(120));

    // Edits applied again: the record's length (two bytes), the record, then messages, each its
    // length and its bytes (a parameter change, a drum kit parameter change).
    seeds.add("halvane_crossing_edits_fuzzer", bytes({0, 164}) + program,
              bytes({10, 0xF0, 0x42, 0x30, 0x35, 0x41, 0x35, 0x00, 0x7F, 0x7F, 0xF7, 11, 0xF0, 0x42, 0x30, 0x35,
                     0x53, 0x00, 0x05, 0x03, 0x76, 0x7F, 0xF7}));

    // Program genetics: the seed (8 bytes), the mode, the genes, 17 bytes of excluded bytes, the
    // mother list's length, the mother and the father, then a rename text, an effect clipboard,
    // the oscillators to randomize, and a kid for the kids parameter section.
    const QByteArray father = namedRecord("Bright Pad", X3ProgramRecord::Length, 4);
    for (int mode = 0; mode < 5; ++mode)
        seeds.add("halvane_genetics_fuzzer",
                  bytes({0, 0, 0, 0, 0, 0, 0, mode + 1, mode, mode * 23}) + QByteArray(1, char(0x08)) +
                      QByteArray(16, '\0') + bytes({100}) + program + father,
                  bytes({4, 'K', 'i', 'd', 's', 1}) + QByteArray(80, ' ') + X3MakeDefaultEffectBlock() +
                      QByteArray(11, ' ') + bytes({2}) + father);

    // The effect block: the edit mode, then the 29 bytes.
    for (int mode = 0; mode < 4; ++mode)
        seeds.add("halvane_effect_block_fuzzer", bytes({mode}), X3MakeDefaultEffectBlock());
    QByteArray delays = X3MakeDefaultEffectBlock();
    delays[0] = char(43);
    delays[1] = char(44);
    delays[8] = char(0x3F);
    seeds.add("halvane_effect_block_fuzzer", bytes({2}), delays);

    // The effects editor: mode, channel, processor, type, slot, value (2 bytes), placement, mix
    // control, paste, the hand-over buffer's length, the buffer, then the clipboard.
    const QByteArray entry = QByteArray("SERIAL   FX1:1 Hall  -  FX2:19 Chorus 1").leftJustified(80, ' ');
    for (int mode = 0; mode < 4; ++mode)
        seeds.add("halvane_effects_window_fuzzer", bytes({mode, 0, 1, 14, 1, 0, 40, 4, 2, 1, 29}),
                  X3MakeDefaultEffectBlock() + entry + delays);
    // The combination model: the mode flag, the record's length (two bytes), the record, then edits
    // (a setter with its field, timbre + 1 and byte, a redisplay, the no-send flag).
    const QByteArray edited = namedRecord("Combi", X3CombinationRecord::Length, 31);
    seeds.add("halvane_combination_record_fuzzer", bytes({1, 0, 136}) + edited,
              bytes({0, 0, 1, 150, 0, 2, 3, 232, 0, 4, 8, 255, 0, 10, 2, 0x4A, 0, 11, 1, 0x30, 1, 2, 1, 0, 6, 0, 60}));
    seeds.add("halvane_combination_record_fuzzer", bytes({0, 0, 100}), edited.left(100));
    // Combination genetics: a draw seed, the parent's length (two bytes), the parent, the timbres,
    // the genes (two bytes), the channel, designed limits with one limit moved, then the parent lists.
    seeds.add("halvane_combination_genetics_fuzzer",
              bytes({0, 0, 136}) + combination + bytes({0x24, 0x07, 0xFF, 6, 0, 1, 3, 0xFF, 0xFE, 4}) +
                  bytes({100, 40}) + combination.left(40) + bytes({3, 20}) + combination.mid(20, 20));
    seeds.add("halvane_combination_genetics_fuzzer", bytes({9, 0, 20}) + combination.left(20) + bytes({0xFF, 0, 1, 0, 1}));
    return 0;
}
