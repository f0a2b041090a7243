/*
 * Checks the conversion between the list of controller names and its text file, which holds one
 * entry per line. Entry zero is special: reading drops its first character, and saving writes "
 * None" in its place whatever the list holds. The other entries carry their own number as a
 * prefix, and the rename box strips it.
 */
#include "support/common/QtGtestPrinters.h"
#include "velmora/files/ControllerNames.h"

#include <gtest/gtest.h>

namespace {

using velmora::controllerNamesText;
using velmora::defaultControllerNames;
using velmora::parseControllerNames;
using velmora::savedControllerNamesText;

TEST(ControllerNames, TheDefaultFileIsOneHundredLinesOf1303Bytes) {
    const QByteArray text = controllerNamesText(defaultControllerNames());
    EXPECT_EQ(text.size(), 1303);
    EXPECT_EQ(text.count("\r\n"), 100);
    // As many LFs as CR LF pairs, so no line ends in a bare LF.
    EXPECT_EQ(text.count('\n'), 100);
    EXPECT_TRUE(text.startsWith(" None\r\n1:Modulation\r\n2:BreathCnt\r\n3:Control 3\r\n4:Foot Cntr\r\n"));
    EXPECT_TRUE(text.endsWith("95:Phaser Dep\r\n96:Control\r\n97:Control\r\n98:Control\r\n99:Control\r\n"));
    // The one entry with a trailing double quote, between plain numbered entries.
    EXPECT_TRUE(text.contains("\r\n12:Effects Cntr\r\n13:Control\r\n14:Control\r\n15:Control\r\n"
                              "16:GenPurp1\"\r\n17:GenPurp2\r\n"));
}

TEST(ControllerNames, EveryDefaultEntryReadsItsNumberAndName) {
    const QStringList entries = defaultControllerNames();
    // Asserted, not expected, because at() below must not be called with an index past the end.
    ASSERT_EQ(entries.size(), 100);
    struct Case {
        int entry;
        const char* text;
    };
    const Case cases[] = {
        {0, " None"},          {1, "1:Modulation"},     {7, "7:MainVolume"},
        {10, "10:Pan"},        {12, "12:Effects Cntr"}, {13, "13:Control"},
        {16, "16:GenPurp1\""}, {31, "31:Control"},      {32, "32:BankSelLSB"},
        {35, "35:Control"},    {48, "48:Gen.P.1 LSB"},  {64, "64:Damper Ped"},
        {68, "68:Control"},    {69, "69:Hold 2"},       {70, "70:Control"},
        {74, "74:Brightness"}, {84, "84:PortaCtrl"},    {85, "85:Control"},
        {91, "91:ExtEffDep"},  {95, "95:Phaser Dep"},   {99, "99:Control"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries.at(c.entry), QString::fromLatin1(c.text)) << c.entry;
}

// The first character goes without a look at what it is, so "None" with no blank before it becomes
// "one". An empty line stays as an empty entry, since dropping it would shift the later names to
// wrong numbers. A line end at the very end of the text adds no entry, and an empty text gives an
// empty list.
TEST(ControllerNames, ReadingSplitsLinesAndDropsTheFirstLinesFirstCharacter) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList entries;
    };
    const Case cases[] = {
        {"as the program writes it",
         " None\r\n1:Modulation\r\n2:Wind\r\n",
         {"None", "1:Modulation", "2:Wind"}},
        {"lines ended by LF only", " None\n1:Modulation\n2:Wind\n", {"None", "1:Modulation", "2:Wind"}},
        {"lines ended by CR only", " None\r1:Modulation\r", {"None", "1:Modulation"}},
        {"a last line without its end",
         " None\r\n1:Modulation\r\n2:Wind",
         {"None", "1:Modulation", "2:Wind"}},
        {"an empty line keeps its place", " None\r\n\r\n2:Wind\r\n", {"None", "", "2:Wind"}},
        {"a first line that has no blank", "None\r\n1:Mod\r\n", {"one", "1:Mod"}},
        {"Latin-1 names",
         QByteArray(" None\r\n1:Gr\xfc\xdf\r\n"),
         {"None", QString::fromLatin1("1:Gr\xfc\xdf")}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseControllerNames(c.text), c.entries) << c.name;
}

// Entry zero is replaced, not copied: "0:Nothing at all" comes out as " None". Even an empty list
// gives that one line.
TEST(ControllerNames, SavingWritesNoneFirstWhateverEntryZeroReads) {
    EXPECT_EQ(savedControllerNamesText({"0:Nothing at all", "1:Mod", QString::fromLatin1("2:Gr\xfc\xdf")}),
              QByteArray(" None\r\n1:Mod\r\n2:Gr\xfc\xdf\r\n"));
    EXPECT_EQ(savedControllerNamesText({}), QByteArray(" None\r\n"));
}

TEST(ControllerNames, ALongFileIsReadWholeAndWrittenBackUnchanged) {
    // Far beyond 2,000 characters: every line survives a read and a save.
    QStringList entries = defaultControllerNames();
    // Adds 300 lines of 35 bytes each, line end included. With the 1303 bytes of the default list
    // the text is 11803 bytes long.
    for (int entry = 100; entry < 400; ++entry)
        entries.append(QString::number(entry) + ":A rather long controller name");
    const QByteArray text = controllerNamesText(entries);
    ASSERT_GT(text.size(), 10000);
    // The text survives unchanged because saving puts back the blank that reading took from the
    // first line.
    EXPECT_EQ(savedControllerNamesText(parseControllerNames(text)), text);
}

// The length of the prefix follows from the entry number, not from a search for the colon: two
// characters for 7, three for 42, four for 120. Entry 0 therefore loses " N".
TEST(ControllerNames, TheRenameBoxShowsTheNameWithoutTheNumber) {
    struct Case {
        const char* entryText;
        int entry;
        const char* name;
    };
    const Case cases[] = {
        {" None", 0, "one"}, // the number prefix is two characters for entries 0 .. 9
        {"1:Modulation", 1, "Modulation"},
        {"42:Pan LSB", 42, "Pan LSB"},
        {"120:Extra", 120, "Extra"},
        {"7:", 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velmora::controllerNameWithoutNumber(c.entryText, c.entry), QString::fromLatin1(c.name))
            << c.entryText;
}

} // namespace
