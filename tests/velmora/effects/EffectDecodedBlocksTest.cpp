// Whole effect blocks of a received performance, as the editor shows them on both effects: every
// decoded value that fits its control is shown with its label; one outside its control's range or
// list leaves the control where it was.

#include "velmora/effects/EffectsEditorFixture.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

using effectstest::EffectsEditorFixture;

class EffectDecodedBlocks : public EffectsEditorFixture {};

// A shown slot: the scroll bar's value (for slots 9 .. 11 the amount's) and its label, where given.
struct Shown {
    int slot;
    int value;
    const char* label = nullptr;
};
// A list of a slot and the entry it shows.
struct Listed {
    int slot;
    const char* entry;
};
struct Block {
    const char* name;
    int type;
    std::array<int, 8> p;
    std::vector<Shown> shown;
    std::vector<Listed> listed;
    const char* footswitch; // null: the type has none
    std::vector<int> notPushed;
};

const Block Blocks[] = {
    {"chorus and delay",
     37,
     {0x28, 0x85, 0xF6, 0x2C, 0x32, 0x7A, 0xB3, 0x5E},
     {{0, -2, "-2 db"},
      {1, 23, "23 ms"},
      {2, 5, "5"},
      {3, 40},
      {4, -10, "-10"},
      {5, 42, "58/42"},
      {6, 300, "300 ms"},
      {7, 50, "50"}},
     {},
     "ON",
     {8}},
    {"pitch shift",
     48,
     {0x61, 0x35, 0x27, 0xB2, 0xE9, 0x2C, 0x10, 0x46},
     {{1, 6, "5/5"},
      {2, 272, "272 ms"},
      {3, 300, "300 ms"},
      {4, 70, "70"},
      {5, -9, "-9"},
      {6, 50, "50 %"},
      {9, -13, "-13"},
      {10, 9, "9"}},
     {{9, "ENV"}, {10, "AFTH"}},
     nullptr,
     {}},
    {"vocoder, delay 488",
     55,
     {0x58, 0x4B, 0x9E, 0x63, 0x37, 0xE8, 0xA8, 0x32},
     {{1, 30, "30"},
      {2, 75, "75"},
      {3, 5, "5"},
      {4, 3, "3"},
      {5, 488, "488 ms"},
      {6, 40, "40"},
      {7, 50, "50"},
      {9, -9, "-9"},
      {15, 2, "Bus - C"},
      {16, 1, "Bus - B"}},
     {{9, "VEL"}},
     nullptr,
     {}},
    {"vocoder, delay 744",
     55,
     {0x58, 0x4B, 0x1E, 0x63, 0x37, 0xE8, 0x28, 0xB2},
     {{1, 30, "30"}, {5, 744, "744 ms"}, {6, 40, "40"}, {7, 50, "50"}, {9, 7, "7"}},
     {},
     nullptr,
     {}},
    {"vocoder, delay 1023",
     55,
     {0x08, 0, 0, 0, 0, 0xFF, 0x80, 0x80},
     {{6, 0, "0"}, {7, 0, "0"}},
     {},
     nullptr,
     {5}},
    {"delay and phaser",
     45,
     {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C},
     {{1, 7, "4/6"},
      {2, 456, "456 ms"},
      {3, 30},
      {4, 44, "44"},
      {5, -20, "-20"},
      {6, 50, "50"},
      {7, -100, "-100"}},
     {},
     nullptr,
     {}},
    {"delay and chorus",
     41,
     {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C},
     {{2, 456, "456 ms"}, {5, -20, "-20"}, {7, -100, "-100"}},
     {},
     nullptr,
     {}},
    {"delay and distortion",
     43,
     {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C},
     {{2, 456, "456 ms"}, {3, -20, "-20"}, {4, 44, "44"}, {5, 30, "30"}, {6, 50, "50"}},
     {},
     nullptr,
     {7}},
    {"delay and hall",
     39,
     {0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C},
     {{2, 456, "456 ms"}, {3, -20, "-20"}, {4, 44, "56/44"}},
     {},
     nullptr,
     {7}},
    {"delay and hall, a carry of 2", 39, {0x0B, 0xF4, 2, 0, 0, 0, 0, 0}, {{1, 11, "WET"}}, {}, nullptr, {2}},
    {"delay and chorus, a carry of 2 and a dry/wet of 0",
     41,
     {0x00, 0x10, 2, 0, 0, 0, 0, 0},
     {{2, 16, "16 ms"}},
     {},
     nullptr,
     {1}},
    {"delay and flanger, dry/wet 6", 42, {0x06, 0, 0, 0, 0, 0, 0, 0}, {{1, 6, "5/5"}}, {}, nullptr, {}},
    {"delay and phaser, dry/wet 1", 45, {0x01, 0, 0, 0, 0, 0, 0, 0}, {{1, 1, "DRY"}}, {}, nullptr, {}},
};

// Type bytes are the type plus 2 up to 47; from 48 on the byte is 2 and p0's low nibble gives the
// type past 47.
constexpr int EffectDecodedBlocksTestTypeByte(int type) {
    return type < 48 ? type + 2 : 2;
}

TEST_F(EffectDecodedBlocks, EachBlockShowsItsFittingValuesOnBothEffectsAndLeavesTheRest) {
    for (const Block& block : Blocks) {
        // Where the bars not pushed stood: a new range pulls them to its nearer end, no further.
        std::vector<std::pair<int, int>> before;
        for (int slot : block.notPushed)
            before.emplace_back(window->iv[slot]->value(), window->jv[slot]->value());
        receivePerformance(EffectDecodedBlocksTestTypeByte(block.type), block.p, EffectDecodedBlocksTestTypeByte(block.type), block.p);
        window->hideForm();
        open();
        ASSERT_EQ(velmora::state().Effects.Effect1Type, block.type) << block.name;
        for (int effect : {1, 2}) {
            QScrollBar** bars = effect == 1 ? window->iv : window->jv;
            QLabel** labels = effect == 1 ? window->id : window->jd;
            QComboBox** lists = effect == 1 ? window->ic : window->jc;
            const std::string where = std::string(block.name) + ", effect " + std::to_string(effect);
            for (const Shown& s : block.shown) {
                EXPECT_EQ(bars[s.slot]->value(), s.value) << where << " slot " << s.slot;
                if (s.label) {
                    EXPECT_EQ(labels[s.slot]->text(), s.label) << where << " slot " << s.slot;
                }
            }
            for (const Listed& l : block.listed)
                EXPECT_EQ(lists[l.slot]->currentText(), l.entry) << where << " slot " << l.slot;
            if (block.footswitch) {
                EXPECT_EQ((effect == 1 ? window->is12 : window->js12)->text(), block.footswitch) << where;
            }
            for (std::size_t k = 0; k < block.notPushed.size(); ++k) {
                QScrollBar* bar = bars[block.notPushed[k]];
                const int was = effect == 1 ? before[k].first : before[k].second;
                EXPECT_EQ(bar->value(), std::clamp(was, bar->minimum(), bar->maximum()))
                    << where << " slot " << block.notPushed[k];
            }
        }
    }
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

} // namespace
