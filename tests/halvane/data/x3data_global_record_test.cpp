/*
 * Checks the 28-byte global record: how its accessors turn bytes into values, how setters limit
 * what is stored, and which bytes stay untouched. A record is built from defaults or from given
 * bytes, changed through setters, and then read back through getters or through bytes(). The name
 * lists that give its numbers a text are checked at the end.
 */
#include "halvane/data/GlobalRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace halvane;

TEST(X3GlobalRecord, DefaultRecordReadsAsTheGlobalEditorShowsIt) {
    const X3GlobalRecord global;
    EXPECT_EQ(X3ScaleTypeNames()[global.subScaleType()], "USER SCALE");
    // Curves are stored from 0 and shown from 1, so a stored 2 appears as 3.
    EXPECT_EQ(global.velocityCurve() + 1, 3);
    EXPECT_EQ(global.aftertouchCurve() + 1, 3);
    EXPECT_EQ(global.userScaleOffset(4), -52);  // E
    EXPECT_EQ(global.userScaleOffset(11), -52); // B
    EXPECT_EQ(global.userScaleOffset(0), 0);
}

TEST(X3GlobalRecord, SignedFieldsAreStoredAsTwosComplement) {
    X3GlobalRecord global(QByteArray(28, '\0'));
    global.setKeyTranspose(-24);
    global.setMasterTune(-50);
    global.setUserScaleOffset(0, -99);
    global.setUserScaleOffset(11, 99);
    // A negative value is stored as value + 256: -24 gives 232, -50 gives 206 and -99 gives 157.
    EXPECT_EQ(static_cast<quint8>(global.bytes()[X3GlobalRecord::kKeyTransposeOffset]), 232);
    EXPECT_EQ(static_cast<quint8>(global.bytes()[X3GlobalRecord::kMasterTuneOffset]), 206);
    // The twelve user scale offsets lie in a row from C at 7 to B at 7 + 11 = 18.
    EXPECT_EQ(static_cast<quint8>(global.bytes()[7]), 157);
    EXPECT_EQ(static_cast<quint8>(global.bytes()[18]), 99);
    EXPECT_EQ(global.keyTranspose(), -24);
    EXPECT_EQ(global.userScaleOffset(0), -99);
}

TEST(X3GlobalRecord, SettersKeepValuesInTheirRange) {
    X3GlobalRecord global;
    // One field with the values just outside its limits and the limits they must give. The lambdas
    // capture the same record by reference, so it has to outlive the table, and the rows work on
    // it one after another.
    struct Case {
        const char* field;
        std::function<void(int)> set;
        std::function<int()> get;
        int tooLow, low, tooHigh, high;
    };
    const Case cases[] = {
        {"master tune", [&](int v) { global.setMasterTune(v); }, [&] { return global.masterTune(); }, -51,
         -50, 51, 50},
        {"transpose", [&](int v) { global.setKeyTranspose(v); }, [&] { return global.keyTranspose(); }, -25,
         -24, 25, 24},
        {"pedal", [&](int v) { global.setAssignPedalFunction(v); },
         [&] { return global.assignPedalFunction(); }, -1, 0, 13, 12},
        {"main scale", [&](int v) { global.setMainScaleType(v); }, [&] { return global.mainScaleType(); }, -1,
         0, 11, 10},
        {"main key", [&](int v) { global.setMainScaleKey(v); }, [&] { return global.mainScaleKey(); }, -1, 0,
         12, 11},
        {"velocity", [&](int v) { global.setVelocityCurve(v); }, [&] { return global.velocityCurve(); }, -1,
         0, 8, 7},
        {"aftertouch", [&](int v) { global.setAftertouchCurve(v); }, [&] { return global.aftertouchCurve(); },
         -1, 0, 8, 7},
        {"sub scale", [&](int v) { global.setSubScaleType(v); }, [&] { return global.subScaleType(); }, -1, 0,
         300, 10},
        {"sub key", [&](int v) { global.setSubScaleKey(v); }, [&] { return global.subScaleKey(); }, -1, 0, 12,
         11},
        {"user C", [&](int v) { global.setUserScaleOffset(0, v); }, [&] { return global.userScaleOffset(0); },
         -100, -99, 100, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        c.set(c.tooLow);
        EXPECT_EQ(c.get(), c.low);
        c.set(c.tooHigh);
        EXPECT_EQ(c.get(), c.high);
    }
}

TEST(X3GlobalRecord, UneditedBytesPassThroughAndDamperReadsAnyNonZeroAsUp) {
    QByteArray bytes(28, '\0');
    bytes[2] = 5;
    bytes[4] = '\x7E';
    // Distinct values, 0xB7 to 0xBB, in the last five bytes make a shifted or cleared byte
    // visible.
    for (int i = 23; i < 28; ++i)
        bytes[i] = static_cast<char>(0xA0 + i);
    X3GlobalRecord global(bytes);
    EXPECT_TRUE(global.damperUp());
    EXPECT_EQ(X3DamperPolarityName(static_cast<quint8>(global.bytes()[2])), "UP");
    EXPECT_EQ(X3DamperPolarityName(0), "DOWN");
    // These setters write in front of the checked tail; the damper flag then goes from 5 to a
    // plain 0.
    global.setMasterTune(3);
    global.setSubScaleKey(2);
    global.setDamperUp(false);
    EXPECT_EQ(global.bytes()[2], 0);
    EXPECT_EQ(global.bytes()[4], '\x7E');
    EXPECT_EQ(global.bytes().mid(23), bytes.mid(23));
    EXPECT_EQ(global.userScaleOffset(12), 0); // no such note
}

// A short record is filled up with zeros at the end, and a long one is cut after byte 28.
TEST(X3GlobalRecord, RecordOfAnotherLengthIsFittedTo28Bytes) {
    EXPECT_EQ(X3GlobalRecord(QByteArray(3, '\x01')).bytes(), QByteArray(3, '\x01') + QByteArray(25, '\0'));
    EXPECT_EQ(X3GlobalRecord(QByteArray(40, '\x02')).bytes(), QByteArray(28, '\x02'));
}

// The list sizes match the setter ranges: 13 pedal functions for 0 to 12, 11 scale types for 0 to
// 10, 12 keys for 0 to 11. Each size is asserted first, because an index past the end of a list is
// not allowed.
TEST(X3GlobalRecord, ValueLists) {
    ASSERT_EQ(X3AssignPedalNames().size(), 13);
    EXPECT_EQ(X3AssignPedalNames()[2], "Program dn");
    EXPECT_EQ(X3AssignPedalNames()[4], "Seq Punch In/Out");
    EXPECT_EQ(X3AssignPedalNames()[12], "Data Entry");
    ASSERT_EQ(X3ScaleTypeNames().size(), 11);
    EXPECT_EQ(X3ScaleTypeNames()[3], "PUR MINOR");
    EXPECT_EQ(X3ScaleTypeNames()[6], "WEKMEISTER");
    ASSERT_EQ(X3ScaleKeyNames().size(), 12);
    EXPECT_EQ(X3ScaleKeyNames()[10], "A#");
}

} // namespace
