/*
 * Checks how one parameter of a bred program is written to all kids, read back from a kid and put
 * into words. ChangeKidsParameter turns the shown value into stored bytes and also writes bytes
 * that depend on it, ReadKidsParameter does the reverse and adds the range, and KidsParameterLabel
 * gives the text for a shown value. Shown and stored values differ for several bytes, so the cases
 * give both.
 */
#include "halvane/data/ProgramKidsParameter.h"
#include "halvane/models/EditorServices.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

// Builds a 164-byte program of zeros with the given bytes on top; values above 127 are stored as
// the same eight bits.
QByteArray kidWith(std::initializer_list<std::pair<int, int>> bytes) {
    QByteArray kid(164, '\0');
    for (const auto& [k, v] : bytes)
        kid[k] = char(v);
    return kid;
}

// The paths lead nowhere, so the tables hold no card names. They are built once, and the returned
// reference stays valid for the whole run.
const X3NameTables& x3geneticsKidsParameterNames() {
    static const X3NameTables tables = BuildX3NameTables(QStringLiteral("/nonexistent/multicrd.nam"),
                                                         QStringLiteral("/nonexistent/drumcrd.nam"));
    return tables;
}

// A missing label becomes a visible text, so a test can tell it from an empty one.
QString label(int k, int s, std::optional<bool> drums = false) {
    return KidsParameterLabel(k, s, drums, x3geneticsKidsParameterNames(), X3DrumKitNames()).value_or(QStringLiteral("(unchanged)"));
}

} // namespace

// A multisound number spans two bytes: 300 is stored as 44 with bank 1, and 44 sets the bank back
// to 0. Setting the bank byte alone clears the number byte, and choosing DRUMS clears both. Bytes
// 82 and 129 hold the two decimal digits in four bits each, so 35 becomes 35 hex (53). Bytes 85
// and 132 do so with the base-4 digits: 9 = 2 × 4 + 1 becomes 21 hex (33).
TEST(X3KidsParameter, DoStoresTheValueAndItsSideWritesInEveryKid) {
    struct Case {
        int k, s;
        std::vector<std::pair<int, int>> expected; // byte, stored value
        const char* label;
    };
    const Case cases[] = {
        {10, 2, {{10, 2}, {12, 0}, {13, 0}, {15, 7}, {16, 1}}, "DRUMS"},
        {10, 1, {{10, 1}, {12, 9}, {13, 1}}, "DOUBLE"},
        {10, 0, {{10, 0}, {12, 9}, {13, 1}}, "SINGLE"},
        {12, 300, {{12, 44}, {13, 1}}, nullptr},
        {12, 44, {{12, 44}, {13, 0}}, nullptr},
        {13, 1, {{12, 0}, {13, 1}}, "1"},
        {15, 429, {{15, 173}, {16, 1}}, nullptr},
        {16, 0, {{15, 0}, {16, 0}}, "0"},
        {29, 165, {{29, 164}}, "RAN[OSC1][ON]"},
        {41, 135, {{41, 132}}, "RANDOM[ON]"},
        {88, 2, {{88, 2}}, "SAW DOWN[OFF]"},
        {82, 35, {{82, 53}}, "SC:3  -  SD:5"},
        {129, 99, {{129, 0x99}}, "SC:9  -  SD:9"},
        {85, 9, {{85, 33}}, "VF:LOW VA:HIGH"},
        {132, 15, {{132, 0x33}}, "VF:ALL VA:ALL"},
        {14, -1, {{14, 255}}, nullptr},
        {19, -50, {{19, 206}}, "-50"},
        {0, 65, {{0, 65}}, "A"},
    };
    for (const Case& c : cases) {
        QList<QByteArray> kids(3, kidWith({{12, 9}, {13, 1}, {15, 7}, {16, 1}}));
        kids.append(QByteArray(100, 'x')); // not a program: left alone
        ChangeKidsParameter(kids, c.k, c.s);
        for (int n = 0; n < 3; ++n) {
            // The expected kid starts from the same bytes as the input, so any byte changed beyond
            // the listed ones fails the comparison.
            QByteArray expected = kidWith({{12, 9}, {13, 1}, {15, 7}, {16, 1}});
            for (const auto& [k, v] : c.expected)
                expected[k] = char(v);
            EXPECT_EQ(kids[n], expected) << "byte " << c.k << " with " << c.s;
        }
        EXPECT_EQ(kids[3], QByteArray(100, 'x'));
        if (c.label) {
            EXPECT_EQ(label(c.k, c.s), QString::fromLatin1(c.label)) << "byte " << c.k;
        }
    }
}

// Reading joins the two multisound bytes, 100 + 256 = 356, and moves a value beyond the range to
// its nearer end: 200 + 256 = 456 gives 429. With byte 10 at 2, byte 12 is a drum kit and its
// range shrinks to 0..15. Signed bytes are read as such, so 157 in byte 21 is -99.
TEST(X3KidsParameter, AKidsValueIsItsTrueValueWithinTheRange) {
    struct Case {
        int k;
        QByteArray kid;
        int min, max, shown;
        const char* label;
    };
    const Case cases[] = {
        {41, kidWith({{41, 130}}), 0, 132, 130, "SAW DOWN[ON]"},
        {12, kidWith({{12, 100}, {13, 1}}), 0, 429, 356, nullptr},
        {12, kidWith({{12, 100}, {13, 16}}), 0, 429, 356, nullptr}, // a card bank counts as bank 1
        {15, kidWith({{15, 200}, {16, 1}}), 0, 429, 429, nullptr},  // beyond the last: the nearer end
        {12, kidWith({{10, 2}, {12, 12}}), 0, 15, 12, "ROM D.Kit 5"},
        {12, kidWith({{10, 2}, {12, 40}}), 0, 15, 15, "ROM D.Kit 8"},
        {14, kidWith({{14, 255}}), -2, 1, -1, nullptr},
        {29, kidWith({{29, 255}}), 0, 228, 0, "TRI[OFF][OFF]"}, // read as -1, then the nearer end
        {82, kidWith({{82, 0x35}}), 0, 99, 35, "SC:3  -  SD:5"},
        {82, kidWith({{82, 0xFF}}), 0, 99, 99, "SC:9  -  SD:9"},
        {85, kidWith({{85, 0x21}}), 0, 15, 9, "VF:LOW VA:HIGH"},
        {78, kidWith({{78, 0x13}}), 0, 255, 0x13, "| - | + |   |   |"},
        {51, kidWith({{51, 60}}), 0, 127, 60, "C3"},
        {86, kidWith({{86, 15}}), 0, 29, 15, "CNT"},
        {20, kidWith({{20, 42}}), 0, 99, 42, "42"},
        {21, kidWith({{21, 157}}), -99, 99, -99, "-99"},
    };
    for (const Case& c : cases) {
        const KidsParameterReading reading = ReadKidsParameter(c.k, c.kid);
        EXPECT_EQ(reading.min, c.min) << "byte " << c.k;
        EXPECT_EQ(reading.max, c.max) << "byte " << c.k;
        ASSERT_TRUE(reading.value.has_value());
        EXPECT_EQ(*reading.value, c.shown) << "byte " << c.k;
        if (c.label) {
            // The label of byte 12 names a kit or a multisound depending on this mode, so it has
            // to come from the same kid.
            const bool drums = c.kid[10] == 2;
            EXPECT_EQ(label(c.k, c.shown, drums), QString::fromLatin1(c.label)) << "byte " << c.k;
        }
    }

    // Without a kid: the byte's own limits, no value, and byte 12 keeps its label.
    const KidsParameterReading none = ReadKidsParameter(12, QByteArray());
    EXPECT_EQ(none.min, 0);
    EXPECT_EQ(none.max, 429);
    EXPECT_FALSE(none.value.has_value());
    // When it is not known whether the kid plays drums, byte 12 gets no label.
    EXPECT_EQ(label(12, 5, std::nullopt), QStringLiteral("(unchanged)"));
    EXPECT_EQ(label(12, 0, false), x3geneticsKidsParameterNames().MultisoundNames[0]);
    // The name table may end before 356; the number itself is then the expected label.
    EXPECT_EQ(label(15, 356, false), x3geneticsKidsParameterNames().MultisoundNames.value(356, QStringLiteral("356")));
    EXPECT_EQ(label(15, 500, false), QStringLiteral("500")) << "a multisound without a name shows its number";
    // Octaves run from -2, so the first name belongs to -2.
    EXPECT_EQ(label(14, -2), x3geneticsKidsParameterNames().OctaveNames[0]);
}
