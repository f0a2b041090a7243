#pragma once

#include <QByteArray>

#include <optional>

namespace velmora {

// What a request to the synthesizer waits for: the function of the message that answers it and,
// where the request names them, the bank and the number that the answer carries. Another dump (one
// the synthesizer sends by itself from its panel, a sequencer or a dump started on it) is not the
// answer, even when it comes first.
struct AwaitedAnswer {
    quint8 function = 0;
    std::optional<int> bank;
    std::optional<int> number;
    bool operator==(const AwaitedAnswer&) const = default;
};

// The answer to a request given by its operands as the sender sends them after the header: the
// request code, then the bank and the number as far as the request names them (19 01 07 asks for
// performance 07 of bank 01; 1D 01 for performance bank 01; 1A 01 07 writes performance 07 of bank
// 01 and waits for "write completed"). Nothing for operands that ask for nothing known here.
std::optional<AwaitedAnswer> answerToRequest(const QByteArray& request);

// Whether a received message (F0 .. F7) is the awaited answer.
bool isAnswer(const QByteArray& message, const AwaitedAnswer& awaited);

// Whether a message still arriving, of which `head` has come (F0 first), may be the awaited answer:
// its function is awaited's (a write's status, confirmation or error, for a write), or its
// function byte has not come yet. Which bank or number it carries is not asked: the answer of its
// kind queues behind it whatever it is.
bool mayBeAnswer(const QByteArray& head, const AwaitedAnswer& awaited);

// Whether a received message of this function is a dump, which the synthesizer also sends by itself.
bool isDumpFunction(quint8 function);

} // namespace velmora
