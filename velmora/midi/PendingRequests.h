#pragma once

// What the synthesizer's replies are for: the one list of the requests that wait for their answers.
// Each request says what it asked for, the answer it waits for (its kind, bank and number) and what
// that answer does, by its four-character tag. Several requests wait together: a bank asked for to
// be saved, a write waiting for its confirmation and a preload chain each get their own answer,
// whatever was asked for after them. A message no request waits for is one the synthesizer sent by
// itself and is handled with the tag idle.
//
// The list also keeps the tag as it was last set (what `state().TransferState` reads and what the
// windows that mark a request of no answer of their own set), so that the code that reads and sets
// "the tag" stays as simple as a string: while a message is handled, reading gives the tag of the
// request it answers, and setting a tag ends that request.

#include "velmora/midi/RequestAnswers.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace velmora {

// The tags: what the answer to a request is for.
namespace tag {
inline const QByteArray Idle = "xxxx";
inline const QByteArray Blank = "    ";
inline const QByteArray Save = "save";
inline const QByteArray Preload = "prel";
inline const QByteArray WritePerformance = "svpr";
inline const QByteArray WritePatch = "svph";
inline const QByteArray OrganiserPerformance = "ulpr";
inline const QByteArray OrganiserPatch = "ulpc";
inline const QByteArray WaveSequenceEdit = "wdat";
} // namespace tag

// How long a request waits beside its answer.
enum class RequestWait {
    // Until its answer comes, however long: a write waits for its confirmation, the wave-sequence
    // editor for its bank, a bank asked for saving until its silence lapses (the save request's own
    // timer ends it).
    UntilAnswered,
    // Shown in the dump-wait window: its "Cancel" ends it, and so does its time limit for a bank
    // asked for saving; a request with the tag idle (a card bank from the menu) waits only as long as
    // the window.
    DumpWaitWindow,
};

struct PendingRequest {
    int id = 0;
    QByteArray asked; // the function and data bytes as sent
    // None: the tag was set with no request of a known answer; the next message the synthesizer
    // sends while no other request waits answers it, and it waits until a handler sets another tag.
    std::optional<AwaitedAnswer> answer;
    QByteArray tag;
    RequestWait wait = RequestWait::UntilAnswered;
};

class PendingRequests {
    // The message being handled: the request it answers and the tag its handlers read.
    struct Handling {
        std::optional<int> id; // the request answered; none for a message no request waits for
        bool unasked = false;  // while other requests wait
        QByteArray tag;
    };

public:
    // A request just put on the wire (`asked`: its function and data bytes), whose answer does what
    // `tag` says. A write replaces a write still unconfirmed (the synthesizer confirms one write at a
    // time); the same request asked again with the same tag stays one request; any other request
    // waits on beside it. A request of the tag idle does not change the tag as it was set.
    void await(const QByteArray& tag, const QByteArray& asked, RequestWait wait = RequestWait::UntilAnswered);

    // Sets the tag as a single tag would be set. While a message is handled, it ends the request
    // that message answers (the tag idle from a dump the synthesizer sent by itself changes nothing).
    // Otherwise it is a mark with no request of its own: idle takes it away, any other tag waits for
    // the next message no request waits for.
    PendingRequests& operator=(const QByteArray& tag);
    // While a message is handled: the tag of the request it answers (idle for a message no request
    // waits for). Otherwise the tag as it was set last.
    QByteArray tag() const;
    operator QByteArray() const { return tag(); }
    friend bool operator==(const PendingRequests& requests, const QByteArray& tag) {
        return requests.tag() == tag;
    }
    friend bool operator==(const PendingRequests& requests, const char* tag) { return requests.tag() == tag; }

    // Ends every request of `tag` (of the given wait only, when one is given); the tag as set goes
    // back to idle when it named them. Whether any request ended.
    bool end(const QByteArray& tag, std::optional<RequestWait> wait = std::nullopt);
    // Whether a request of `tag` waits.
    bool waits(const QByteArray& tag) const;
    const std::vector<PendingRequest>& pending() const { return m_requests; }

    // A message from the synthesizer being handled: picks the request it answers. Reading the tag
    // meanwhile gives that request's tag. Handled messages nest (a handler may open a modal window
    // under which more messages arrive).
    class Answering {
    public:
        Answering(PendingRequests& requests, const QByteArray& message);
        ~Answering();
        // The message was usable as its request's answer: that request has ended once it is handled.
        void answered() { m_answered = true; }
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

    private:
        PendingRequests& m_requests;
        bool m_answered = false;
        std::optional<Handling> m_outer;
    };
    // Whether the message being handled answers none of the requests waiting: their windows stay.
    bool handlingUnasked() const { return m_handling && m_handling->unasked; }

private:
    std::optional<Handling> answerOf(const QByteArray& message) const;
    void setMark(const QByteArray& tag);
    void remove(int id);
    PendingRequest* find(int id);

    std::vector<PendingRequest> m_requests;
    std::optional<Handling> m_handling;
    QByteArray m_setTag = tag::Idle;
    int m_nextId = 1;
};

} // namespace velmora
