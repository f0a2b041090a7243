/*
 * Checks the two halves of pairing a request with its reply. answerToRequest turns the bytes of a
 * request, without message framing, into an AwaitedAnswer of kind, bank and number, and isAnswer
 * decides whether an incoming message satisfies such a value. Both tests walk tables of hex
 * strings.
 */
#include "velmora/midi/RequestAnswers.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QByteArray requestAnswersBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

} // namespace

TEST(RequestAnswers, EachRequestWaitsForItsKindBankAndNumber) {
    // An empty answer means there is nothing to wait for, whereas an AwaitedAnswer with an empty
    // bank or number still waits and just makes no demand on that field.
    struct Case {
        const char* request;
        std::optional<AwaitedAnswer> answer;
    };
    // The kinds follow no single offset: 19h gives 49h, 30h higher, while 0Ch gives 54h. 1Ah and
    // 11h carry operands, yet wait for 21h without bank or number.
    const Case cases[] = {
        {"19 01 07", AwaitedAnswer{0x49, 1, 7}},
        {"10 03 22", AwaitedAnswer{0x40, 3, 0x22}},
        {"1D 04", AwaitedAnswer{0x4D, 4, std::nullopt}},
        {"1C 00", AwaitedAnswer{0x4C, 0, std::nullopt}},
        {"0C 01", AwaitedAnswer{0x54, 1, std::nullopt}},
        {"0E", AwaitedAnswer{0x51, std::nullopt, std::nullopt}},
        {"08", AwaitedAnswer{0x5A, std::nullopt, std::nullopt}},
        {"1A 03 11", AwaitedAnswer{0x21, std::nullopt, std::nullopt}},
        {"06", AwaitedAnswer{0x55, std::nullopt, std::nullopt}},
        {"11 01 05", AwaitedAnswer{0x21, std::nullopt, std::nullopt}},
        // Cut short, or asking for nothing known here: no answer to wait for.
        {"19 01", std::nullopt},
        {"1D", std::nullopt},
        {"41 02 00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(answerToRequest(requestAnswersBytes(c.request)), c.answer);
    }
}

TEST(RequestAnswers, OnlyTheDumpOfTheKindBankAndNumberAskedForAnswers) {
    const AwaitedAnswer performance{0x49, 1, 7};
    const AwaitedAnswer bank{0x4D, 0, std::nullopt};
    const AwaitedAnswer write{0x21, std::nullopt, std::nullopt};
    const AwaitedAnswer multisets{0x55, std::nullopt, std::nullopt};
    // Kind, bank and number sit at byte offsets 4, 5 and 6 of the message. Against {49h, 1, 7},
    // the bytes 49 01 07 match, while 49 01 08 fails on the number alone.
    struct Case {
        const char* message;
        const AwaitedAnswer& awaited;
        bool answers;
    };
    const Case cases[] = {
        {"F0 42 30 28 49 01 07 00 F7", performance, true},
        {"F0 42 30 28 49 00 03 00 F7", performance, false},
        {"F0 42 30 28 49 01 08 00 F7", performance, false},
        {"F0 42 30 28 40 01 07 00 F7", performance, false},
        {"F0 42 30 28 49 01", performance, false}, // cut short before its number
        {"F0 42 30 28 4D 00 00 F7", bank, true},
        {"F0 42 30 28 4D 01 00 F7", bank, false},
        {"F0 42 30 28 4C 00 00 F7", bank, false},
        {"F0 42 30 28 21 F7", write, true},
        {"F0 42 30 28 22 F7", write, true},        // the write error ends the write too
        {"F0 42 30 28 62 00 F7", multisets, true}, // the SR's multisets
        {"F0 42 30 28 55 00 F7", multisets, true},
        {"F0 42 30 28 21 F7", multisets, false},
        {"F0 42 30 28 49 01 07 00 F7", write, false},
        {"F0 42 30", write, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(isAnswer(requestAnswersBytes(c.message), c.awaited), c.answers);
    }
}
