// Seeds of Velmora's targets, built with the tests' dump and file builders. Each seed starts with
// the choice bytes its target reads first.

#include "seeds/SeedWriter.h"
#include "support/velmora/MultisetBankBuilder.h"
#include "support/velmora/SettingsFileText.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/files/ControllerNames.h"
#include "velmora/files/ControllerSetFile.h"
#include "velmora/data/WaveDirectory.h"

#include <array>

using wstest::bytes;
using wstest::WsDumpBuilder;

namespace {

// Builds one patch dump whose fields differ from oscillator to oscillator, so a reader that mixes
// up two oscillators gets another value. The builder starts from a complete patch for the given
// bank code and number, and fields not set here keep what it put there.
QByteArray samplePatch(int bankCode, int number) {
    WsDumpBuilder patch = WsDumpBuilder::patch(bankCode, number);
    patch.name("Soft Strings   ");
    patch.nibble(180, 2); // four oscillators
    for (int k = 0; k < 4; ++k) {
        // The words are 40, 5, 60 and 70 for k = 0 to 3: oscillator 1 gets the low number 5 in
        // place of the 50 that the formula would give.
        patch.word(WsDumpBuilder::oscillator(k, 7), k == 1 ? 5 : 40 + 10 * k); // a wave sequence on B
        // Gives 99, 98, 97 and 96, counting down from the first oscillator.
        patch.byte(WsDumpBuilder::oscillator(k, 147), 99 - k);
        // A negative value is stored as a two's complement byte: 0xFE is 254, and 254 - 256 = -2.
        patch.byte(WsDumpBuilder::oscillator(k, 1), 0xFE); // semitone -2
    }
    return patch.message();
}

// Builds one performance dump with all eight parts filled, each from its index k, and a few bytes
// of the effect block set. It is used whole by several targets and cut down to its effect block by
// the effect layout seeds.
QByteArray samplePerformance(int bankCode, int number) {
    WsDumpBuilder performance = WsDumpBuilder::performance(bankCode, number);
    performance.name("Big Stack       ");
    performance.byte(WsDumpBuilder::effectByte(0), 5).byte(WsDumpBuilder::effectByte(1), 0xC2);
    performance.nibble(WsDumpBuilder::effectByte(13), 3);
    for (int k = 0; k < 8; ++k) {
        // Patch numbers run 0, 4, 8 up to 28, so no two parts share one.
        performance.byte(WsDumpBuilder::part(k, 3), k * 4); // patch number
        performance.byte(WsDumpBuilder::part(k, 5), 127 - k);
        // 0xF4 is 244, and 244 - 256 = -12 as a signed byte.
        performance.byte(WsDumpBuilder::part(k, 19), 0xF4); // transpose -12
        // Runs from 0 to 1750. From part 2 on (500) the value no longer fits one byte, so both
        // halves of the word are exercised.
        performance.word(WsDumpBuilder::part(k, 33), 250 * k);
    }
    return performance.message();
}

} // namespace

int main(int argc, char** argv) {
    fuzz::SeedWriter seeds(fuzz::seedFolderArgument(argc, argv));
    // The first two patches have filled fields and different bank codes, and the third keeps the
    // builder's own contents. Seeds below pick patches by index, so their order matters.
    const QByteArray patches[] = {samplePatch(0, 7), samplePatch(4, 34),
                                  WsDumpBuilder::patch(3, 0).message()};
    // As with the patches, one filled performance and one as the builder makes it.
    const QByteArray performances[] = {samplePerformance(1, 49), WsDumpBuilder::performance(4, 0).message()};

    // Each of the three patches is paired with each model number 0 to 2, which gives nine seeds.
    for (int model = 0; model < 3; ++model)
        for (const QByteArray& patch : patches)
            seeds.add("velmora_patch_dump_fuzzer", bytes({model, 1}), patch);
    // Here the second choice byte is 0 instead of 1, and the body is limited to the first 860
    // bytes of the patch.
    seeds.add("velmora_patch_dump_fuzzer", bytes({0, 0}), patches[0].left(860));

    for (int model = 0; model < 3; ++model)
        for (const QByteArray& performance : performances)
            seeds.add("velmora_performance_dump_fuzzer", bytes({model}), performance);

    for (const QByteArray& performance : performances)
        seeds.add("velmora_effect_block_fuzzer", bytes({0, 39, 3, 0x45}), performance);
    // Only the first 80 bytes of the performance follow the choice bytes, so the target also
    // starts from a short input.
    seeds.add("velmora_effect_block_fuzzer", bytes({3, 0, 40, 2, 0xC2}), performances[0].left(80));

    // Types of both effects, the number of type picks and each pick (effect, type), then the block.
    const int effectBlockOffset = WsDumpBuilder::effectByte(0) - 1;
    // Reads as types 1 and 7, then three picks: effect 0 to type 21, effect 1 to type 5, effect 0
    // to type 33. The count must match the pairs that follow, or the block after them would start
    // at the wrong byte.
    seeds.add("velmora_effect_layout_fuzzer", bytes({1, 7, 3, 0, 21, 1, 5, 0, 33}),
              performances[0].mid(effectBlockOffset));
    // Types 60 and 0 with two picks: effect 1 to type 9, then effect 0 to type 0.
    seeds.add("velmora_effect_layout_fuzzer", bytes({60, 0, 2, 1, 9, 0, 0}),
              performances[1].mid(effectBlockOffset));
    // The families' edge cases: both effects' parameter bytes p0 .. p7 and their types, one pick of
    // effect 2's type back to its own.
    const struct {
        // The types travel in the choice bytes, while p1 and p2 are written into the dump's effect
        // block, so a row's types and parameters have to be kept together by hand.
        int type1, type2;
        std::array<int, 8> p1, p2;
    } edgeBlocks[] = {
        {10, 12, {0, 0, 0x11, 0, 0, 0x14, 0, 0}, {0, 0, 0, 0, 0, 0x0C, 0, 0}},
        {13, 14, {0x32, 0x28, 6, 77, 120, 0x45, 0, 0}, {0xFF, 0xFF, 20, 255, 255, 0xFF, 0, 0}},
        {15, 16, {0, 0xC0, 0xFA, 0x4C, 101, 0x80, 0x14, 0x19}, {0, 0, 0xE6, 200, 100, 0x3F, 0x14, 0x0D}},
        {17, 17, {0x07, 0xF4, 1, 156, 9, 0x20, 0x01, 0x9C}, {0, 0xF4, 2, 100, 0, 0, 0x02, 0x70}},
        {18, 20, {0, 0x05, 0x32, 30, 40, 0x70, 0x5F, 0xF3}, {0, 0, 0, 30, 40, 0, 0x9F, 0x73}},
        {21, 23, {0x12, 0x10, 40, 0x33, 120, 0x94, 0x9D, 0x92}, {0, 0, 0, 0, 0, 0x34, 0x5D, 0x42}},
        {24, 24, {0x05, 0x20, 40, 30, 0x25, 0x93, 0x92, 0x14}, {0, 0, 0, 0, 0, 0x20, 0x70, 0}},
        {25, 27, {0x31, 0xC4, 50, 0x46, 0xFB, 0x9C, 0x45, 0x16}, {0, 0, 0, 0x32, 0x14, 0, 0, 0}},
        {28, 33, {0x06, 0x50, 12, 70, 40, 0x2E, 0x13, 0}, {0, 0, 90, 0, 0x63, 0x70, 0x15, 0}},
        {39, 40, {0x05, 0xF4, 1, 0x9C, 60, 200, 0x2A, 0x63}, {0x05, 0xF4, 1, 0x64, 0, 200, 0, 0}},
        {46, 47, {0x04, 0xF4, 1, 0x80, 30, 0x50, 0x3C, 0}, {0x03, 0x04, 0xF1, 50, 0xF4, 0x20, 0x01, 0x01}},
        {49, 50, {0x02, 0x07, 10, 20, 30, 40, 50, 0}, {0x62, 0x40, 55, 0x37, 0x1E, 0, 0, 0}},
        {53, 49, {0xF2, 0, 0, 0, 0, 0, 0, 0}, {0x02, 0x03, 0, 0, 0, 0, 0, 0}},
        {29, 30, {0x35, 0x6F, 0x78, 0x35, 0x9F, 0xDF, 0x91, 0x50}, {0, 0, 0, 0x24, 0, 0x40, 0x60, 0}},
        {31, 32, {0x16, 0x92, 70, 0x14, 33, 0x45, 0x13, 0xF6}, {0x26, 0, 0, 0, 0, 0, 0, 0x9C}},
        {34, 36, {0x2B, 0x14, 40, 55, 0x1E, 0x1D, 0x13, 0}, {0x03, 0x85, 0x05, 0x9E, 0x2B, 0x34, 0x1C, 0x14}},
        {37,
         38,
         {0x28, 0x85, 0xF6, 0x2C, 0x32, 0x7A, 0xB3, 0x5E},
         {0, 0x05, 0x10, 0x20, 0x30, 0x4A, 0x42, 0x44}},
        {41, 45, {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C}, {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C}},
        {43, 44, {0x07, 0xC8, 2, 0xEC, 44, 0x1E, 0x32, 0x9C}, {0, 0xF4, 1, 0x64, 200, 100, 99, 0x64}},
        {48,
         54,
         {0x61, 0x35, 0x27, 0xB2, 0xE9, 0x2C, 0x10, 0x46},
         {0x58, 0x4B, 0x9E, 0x63, 0x37, 0xE8, 0xA8, 0x32}},
        {55, 55, {0x58, 0x4B, 0x1E, 0x63, 0x37, 0xE8, 0x28, 0xB2}, {0x08, 0, 0, 0, 0, 0xFF, 0x80, 0x80}},
    };
    for (const auto& edge : edgeBlocks) {
        // A new performance for each row, so no parameter bytes of the row before remain in it.
        WsDumpBuilder performance = WsDumpBuilder::performance();
        for (int i = 0; i < 8; ++i) {
            // Effect 1's parameters take effect bytes 5 to 12 and effect 2's take 13 to 20,
            // without overlap. In the first row p1[2] = 0x11 lands in byte 7 and p2[5] = 0x0C in
            // byte 18.
            performance.byte(WsDumpBuilder::effectByte(5 + i), edge.p1[static_cast<std::size_t>(i)]);
            performance.byte(WsDumpBuilder::effectByte(13 + i), edge.p2[static_cast<std::size_t>(i)]);
        }
        // The first row gives 10, 12, 1, 1, 12: both types, one pick, effect index 1, and type 12
        // again.
        seeds.add("velmora_effect_layout_fuzzer", bytes({edge.type1, edge.type2, 1, 1, edge.type2}),
                  performance.message().mid(effectBlockOffset));
    }

    seeds.add("velmora_nibble_fields_fuzzer", bytes({0x0A, 0x0B, 0x12, 0x03, 4, 0x5D, 0x03}), patches[0]);
    seeds.add("velmora_nibble_fields_fuzzer", bytes({0xFF, 0x7F, 0x00, 0x10, 8, 0x73, 0x01}),
              performances[0]);

    const QByteArray settings = testsupport::firstRunSettingsText("/home/user/.local/share/Velmora");
    seeds.add("velmora_settings_fuzzer", bytes({1, 0, 1}), settings);
    QByteArray edited = settings;
    // The line ends in the pattern make it match three whole lines holding 0, not the last digit
    // of a longer number. If the builder's text had no such run, replace() would change nothing
    // and report nothing.
    edited.replace("\r\n0\r\n0\r\n0\r\n", "\r\n1\r\n2\r\n15\r\n").replace("None", "Filter Sweep");
    // replace() edits in place, so it runs on a temporary copy. This seed gives the edited
    // settings with bare LF line ends, where the one above has CRLF.
    seeds.add("velmora_settings_fuzzer", bytes({0, 1, 1}), QByteArray(edited).replace("\r\n", "\n"));

    // Each text follows its own length byte: 2 for "52" and 12 for "Soft Strings". Changing a text
    // means changing the number before it.
    seeds.add("velmora_sysex_messages_fuzzer",
              bytes({2}) + "52" + bytes({0, 0, 1, 0x2B}) + bytes({12}) + "Soft Strings", patches[0]);
    // The last text is three bytes long but two characters, since C3 A9 is one character in UTF-8.
    // The message after the choices is only its first two bytes.
    seeds.add("velmora_sysex_messages_fuzzer",
              bytes({5}) + "99999" + bytes({0xFF, 0xFF, 0xFF, 0xF2, 3}) + "\xC3\xA9!", bytes({0xF0, 0x42}));

    QByteArray cache;
    // Each record is 18 bytes: two digits, a space, the 11 bytes of "Patch name " and the number
    // padded to four. Record 7 is "07 Patch name 7   ", and the 35 records make 630 bytes.
    for (int i = 0; i < 35; ++i)
        cache += QByteArray::number(i).rightJustified(2, '0') + " " + QByteArray("Patch name ") +
                 QByteArray::number(i).leftJustified(4, ' ');
    // The 18 before the new record is its length, the same as a cache record, and the 5 is the
    // length of "short", which is less than a record.
    seeds.add("velmora_name_cache_fuzzer",
              bytes({4, 2, 18}) + QByteArray("07 Soft Strings   ") + bytes({5}) + "short", cache);
    // 100 bytes hold five whole records (90 bytes) and ten bytes of the sixth, so the cache ends
    // inside a record.
    seeds.add("velmora_name_cache_fuzzer", bytes({40, 1, 3}) + "abc", cache.left(100));
    // The zeros fill the room of 57 records (1026 bytes), so the one readable record sits at index
    // 57, counted from 0. The cache built above goes first as the other list.
    seeds.add("velmora_name_lists_fuzzer", cache, QByteArray(18 * 57, '\0') + "58 Only Record    ");

    QByteArray waves = velmora::placeholderWaveDirectoryFile();
    // Records are 18 bytes, so this overwrites record 484 at byte 8712. The new text is also
    // exactly 18 bytes, padding included; any other length would shift all the records after it.
    waves.replace(18 * 484, 18, QByteArray("S:01:00 Sweeper   "));
    for (int model = 0; model < 3; ++model)
        seeds.add("velmora_wave_directory_fuzzer", bytes({model, 0, 4, 0x03, 0x45, 2, 16}) + "S:03:00 Strings " +
                                                       bytes({7}) + "S:03:01",
                  waves);
    // 9000 bytes are exactly 500 records, including the changed one, so the "R 0" added at the end
    // is a record of three bytes only.
    seeds.add("velmora_wave_directory_fuzzer", bytes({1, 1, 3, 0, 1, 1, 3}) + "R 0", waves.left(9000) + "R 0");

    WsDumpBuilder performanceBank = WsDumpBuilder::performanceBank(0);
    // Fills every seventh performance, 0 to 49, eight in all. Those between keep the builder's
    // contents.
    for (int p = 0; p < 50; p += 7)
        for (int k = 0; k < 8; ++k) {
            // Gives 4 to 11 over the eight parts, which still fits a nibble.
            performanceBank.nibble(WsDumpBuilder::inPerformanceBank(p, WsDumpBuilder::part(k, 9)), 4 + k);
            // Cycles 0 to 3 twice, so parts k and k + 4 share this value but differ in the other
            // two.
            performanceBank.nibble(WsDumpBuilder::inPerformanceBank(p, WsDumpBuilder::part(k, 0)), k % 4);
            performanceBank.byte(WsDumpBuilder::inPerformanceBank(p, WsDumpBuilder::part(k, 2)), 5 * k);
        }
    seeds.add("velmora_statistics_refs_fuzzer", bytes({1}), performanceBank.message());
    WsDumpBuilder patchBank = WsDumpBuilder::patchBank(3);
    for (int q = 0; q < 35; q += 5) {
        // Over the seven patches q % 3 gives 0, 2, 1, 0, 2, 1, 0, so all three values occur. In
        // the second nibble bits 1 and 2 are set, bits 0 and 3 clear.
        patchBank.nibble(WsDumpBuilder::inPatchBank(q, 180), q % 3).nibble(WsDumpBuilder::inPatchBank(q, 184), 0b0110);
        for (int k = 0; k < 4; ++k) {
            // The words are 0, 40, 18 and 27 for k = 0 to 3.
            patchBank.word(WsDumpBuilder::inPatchBank(q, WsDumpBuilder::oscillator(k, 6)), k == 1 ? 40 : k * 9);
            patchBank.nibble(WsDumpBuilder::inPatchBank(q, WsDumpBuilder::oscillator(k, 4)), 3 - k);
            // All four oscillators of a patch carry the patch's own index, so a value shows which
            // patch it came from.
            patchBank.byte(WsDumpBuilder::inPatchBank(q, WsDumpBuilder::oscillator(k, 166)), q);
        }
    }
    seeds.add("velmora_statistics_refs_fuzzer", bytes({2}), patchBank.message());
    // The same bank limited to its first 20000 bytes, under a different choice byte.
    seeds.add("velmora_statistics_refs_fuzzer", bytes({0}), patchBank.message().left(20000));

    const QByteArray controllerNames = velmora::controllerNamesText(velmora::defaultControllerNames());
    // The target subtracts 2 from this byte, so 9 asks for entry 7, and the 0 of the next seed
    // asks for -2.
    seeds.add("velmora_controller_names_fuzzer", bytes({9}), controllerNames);
    // Cutting after 300 bytes can end in the middle of a line, and the added text then joins that
    // line. The file ends without a line end.
    seeds.add("velmora_controller_names_fuzzer", bytes({0}),
              QByteArray(controllerNames).replace("\r\n", "\n").left(300) + "12:Effects Cntr");

    for (int model = 0; model < 3; ++model) {
        for (const QByteArray& patch : patches)
            seeds.add("velmora_item_handlers_fuzzer", bytes({1, model, 0}), patch);
        // The first choice byte is 1 for the patches above and 0 for performances. The comparison
        // turns into 1 for model 1 and 0 for the other two.
        for (const QByteArray& performance : performances)
            seeds.add("velmora_item_handlers_fuzzer", bytes({0, model, model == 1}), performance);
    }

    velmora::ControllerSet set;
    // Controllers go up in steps of seven (1, 8, 15) while channels go down from 15, so swapped or
    // shifted sliders show up as other values.
    for (int slider = 0; slider < velmora::ControllerSetSliders; ++slider) {
        set.controllers[slider] = 7 * slider + 1;
        set.channels[slider] = 15 - slider;
    }
    const QByteArray setText = velmora::controllerSetFileText(set);
    // The target fills its starting set from the leading bytes before it reads the text, so these
    // seeds need them in front.
    seeds.add("velmora_controller_set_fuzzer", QByteArray(32, '\0'), setText);
    // Only the first 60 bytes of the text are kept, with LF line ends. Sliders whose lines are cut
    // off keep the starting set's values.
    seeds.add("velmora_controller_set_fuzzer", QByteArray(32, '\x05'),
              QByteArray(setText).replace("\r\n", "\n").left(60));

    for (int model = 0; model < 3; ++model) {
        // The index is 0, 1, 0 for the three models, so the third patch is not used here.
        seeds.add("velmora_item_files_fuzzer", bytes({1, model, 0}), patches[model % 2]);
        seeds.add("velmora_item_files_fuzzer", bytes({0, model, 0}), performances[model % 2]);
    }

    // A global setup dump: header, a nibble per message byte, F7.
    QByteArray setup = bytes({0xF0, 0x42, 0x30, 0x28, 0x51});
    // The values run 3, 8, 13, 2 and so on, passing through all sixteen nibbles five times. The
    // mask keeps each below 0x10, so none can be taken for a status byte; the finished message is
    // 5 + 80 + 1 = 86 bytes.
    for (int i = 0; i < 80; ++i)
        setup += char((i * 5 + 3) & 0x0F);
    setup += char(0xF7);
    seeds.add("velmora_system_setup_fuzzer", bytes({0}), setup);
    seeds.add("velmora_system_setup_fuzzer", bytes({30}), setup);
    // The same message on the receive path: model 1, tag 0, window open, and a length byte of 0
    // that makes the whole rest one message.
    seeds.add("velmora_dispatch_fuzzer", bytes({1, 0, 1, 0}), setup);

    const QByteArray tuning = wstest::microTuneDump({{0, 0, -99}, {5, 7, 42}, {11, 11, 99}});
    // Effect library files: a capture of two types with a routing change, a foreign entry, a part.
    QByteArray library = QByteArray("Chorus and delay").leftJustified(80, ' ');
    // These 49 numbers take three characters each, 147 in all, which with the 80 characters before
    // them makes an entry of 227. A number wider than three characters would not be cut and would
    // shift the columns after it.
    for (int value : {999, 22,  100, 50,  60,  13,  999, 999, 999, 7,   -3,  999, 999, 999, 2,   4,   999,
                      999, 999, 0,   24,  999, 40,  60,  5,   999, 999, 999, 999, 999, -2,  999, 999, 3,
                      2,   1,   999, 999, 999, 999, 1,   50,  1,   5,   7,   3,   -4,  2,   -1})
        library += QByteArray::number(value).leftJustified(3, ' ');
    // The foreign entry is also 227 characters: 80, then 17, then 130. Read in threes, its numbers
    // begin "100", "0-1", "00a", so the columns hold broken numbers as well as good ones.
    library += QByteArray(80, 'x') + QByteArray("1000-100abc 56 -3") + QByteArray(130, '9');
    seeds.add("velmora_effect_library_fuzzer", library);
    // 300 characters hold the first entry whole and 73 of the second, which ends before its
    // numbers begin.
    seeds.add("velmora_effect_library_fuzzer", library.left(300));
    seeds.add("velmora_micro_tune_fuzzer", tuning);
    // The three letters replace the first three bytes, so the length and the place of all later
    // bytes stay the same.
    seeds.add("velmora_micro_tune_fuzzer", "wsr" + tuning.mid(3));
    // Multiset banks: model, file or message, shape, set, list click.
    const QByteArray srMultisets = wstest::MultisetBankBuilder::sr()
                                       .fxChannel(0, 16)
                                       .part(0, 0, 1, 2, 7, 100)
                                       .routing(0, 0, 105)
                                       .name(5, "Layered Pads")
                                       .part(20, 3, 1, 11, 49, 127)
                                       .message();
    const QByteArray adMultisets = wstest::MultisetBankBuilder::adOrEx().part(3, 15, 1, 4, 12, 64).message();
    seeds.add("velmora_multiset_bank_fuzzer", bytes({0, 0, 0, 2, 6}), srMultisets);
    seeds.add("velmora_multiset_bank_fuzzer", bytes({0, 1, 0, 22, 22}), "wsr" + srMultisets.mid(3));
    seeds.add("velmora_multiset_bank_fuzzer", bytes({1, 1, 0, 5, 4}), adMultisets);
    // The choice bytes equal those of the seed above, so only the bank differs.
    seeds.add("velmora_multiset_bank_fuzzer", bytes({1, 1, 0, 5, 4}),
              wstest::MultisetBankBuilder::adOrEx(0, 0x5E).message());
    seeds.add("velmora_multiset_bank_fuzzer", bytes({2, 0, 0, 5, 0}), adMultisets);
    // This target takes no choice bytes: the whole seed is the file. Both seeds are exactly the
    // forty characters that loading keeps.
    seeds.add("velmora_analog_input_file_fuzzer", QByteArray(40, '0'));
    seeds.add("velmora_analog_input_file_fuzzer", QByteArray("127 9 16 3  1010011099 42 0  7  1abcdefg"));

    // Bank dumps: the kind (patch, performance, wave sequence), the length shape, the model.
    const QByteArray banks[] = {wstest::patchBankDump(0, {"Soft Strings", "Glass Bells"}),
                                wstest::performanceBankDump(4, {"Big Stack"}),
                                wstest::waveSequenceBankDump(3, {"Arpeggio"})};
    // The kind is also used as the model number, so each kind is seeded with one model only.
    for (int kind = 0; kind < 3; ++kind)
        seeds.add("velmora_bank_dumps_fuzzer", bytes({kind, 0, kind}), banks[kind]);

    // The receive path: the model, the transfer tag, the main window open or not, then messages
    // each after its length byte (0: the rest of the input is one message).
    for (int kind = 0; kind < 3; ++kind)
        seeds.add("velmora_dispatch_fuzzer", bytes({kind, kind == 0 ? 3 : 0, 1, 0}), banks[kind]);
    seeds.add("velmora_dispatch_fuzzer", bytes({0, 2, 1, 0}), patches[0]);
    seeds.add("velmora_dispatch_fuzzer", bytes({2, 0, 1, 0}), performances[0]);
    QByteArray replies;
    // The last message lacks its first byte, so it does not begin with F0. A reply has to be 1 to
    // 255 bytes long for its length byte: 0 would mean that the rest is one message.
    for (const QByteArray& reply : {wstest::deviceInquiryReply(3), wstest::statusReply(0x21),
                                    wstest::statusReply(0x22), wstest::statusReply(0x21).mid(1)})
        replies += char(reply.size()) + reply;
    // No 0 follows the window flag here, since each reply already carries its own length byte.
    seeds.add("velmora_dispatch_fuzzer", bytes({1, 5, 1}), replies);

    // Appended bank files: raw (its length in 300-byte steps) or framed (bank count, then each bank's
    // kind, bytes and F7 flag, then a tail), and then a single-bank file to add.
    const QByteArray appended = wstest::performanceBankDump(0, {"Big Stack"}) + wstest::patchBankDump(1);
    // 160 steps of 300 are 48000 bytes, and the zeros fill up what the two banks leave of that.
    // The single 0 after them is the target's flag for the added file, so a change in the banks or
    // the filler would move it.
    seeds.add("velmora_appended_file_fuzzer", bytes({0, 160}),
              appended + QByteArray(64, '\0') + bytes({0}) + wstest::waveSequenceBankDump(3));
    seeds.add("velmora_appended_file_fuzzer", bytes({1, 2, 0}),
              appended.left(18108) + bytes({1, 1}) + appended.mid(18108) + bytes({1, 0, 0}) + banks[0]);

    // The organiser's sources: model, patch mode, bank and item file shapes, item + 1, slot, the item
    // file's length in 4-byte steps, the item file, the bank file.
    seeds.add("velmora_organiser_files_fuzzer", bytes({0, 0, 0, 1, 13, 17, 93}),
              performances[0] + bytes({0x7F}) + wstest::performanceBankDump(1, {"Big Stack"}));
    // Item 5 (6 - 1) goes to slot 3. The length can only be given in steps of four, 216 * 4 = 864
    // bytes, so three zeros follow the patch before the bank file starts.
    seeds.add("velmora_organiser_files_fuzzer", bytes({1, 1, 0, 1, 6, 3, 216}),
              patches[0] + bytes({0, 0, 0}) + banks[0]);

    // Wave-sequence banks: model, sequence + 1, length shape, the bank asked for, then the bank.
    const QByteArray sequences = wstest::WaveSequenceBankBuilder(1)
                                     .chain(9, 1, {{.waveField = 40, .coarse = 60, .level = 99}, {.duration = 500}})
                                     .chain(0, 100, {{.next = 0, .fine = -9, .crossfade = 24}})
                                     .step(101, {.next = 100})
                                     .message();
    // The 10 asks for sequence 9, the one given a chain of two steps above.
    for (int model = 0; model < 3; ++model)
        seeds.add("velmora_wave_sequence_bank_fuzzer", bytes({model, 10, 0, 1}), sequences);
    // Asks for sequence 0, whose chain starts at step 100, from a bank without its first five
    // bytes.
    seeds.add("velmora_wave_sequence_bank_fuzzer", bytes({0, 1, 2, 1}), sequences.mid(5));
    // Fields are five characters wide and padded with spaces, so "Forwa" runs straight into the
    // number after it. Here twelve fields make 60 characters, and the next seed has eighteen in
    // 90.
    seeds.add("velmora_wave_sequence_file_fuzzer", QByteArray("1    Forwa1    1    1    0    032  99   24   24   0    0    "));
    seeds.add("velmora_wave_sequence_file_fuzzer",
              QByteArray("2    Back/1    2    2    127  405  515  0    99   500  0    998  3    -24  24   -99  99   "));
    return 0;
}
