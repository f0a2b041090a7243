#pragma once

#include "platform/midi/AnswerLimitHold.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <list>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// What is in flight between Halvane and the X3: one list (the state's InFlight), one entry for each
// thing, holding all it is. An entry is added where its thing begins and leaves the list where it
// ends, so what runs, waits or is owed is read from the list alone (X3WhatRuns).
namespace halvane {

// ---- The runs

// The combination loader's send (X3LoaderSend.cpp): its messages in order, an empty one a spacer
// that reaches no port, with the status text of each; how many were handed over; and the status
// of the last that went to the X3, which the user is told when the output drops it.
struct X3LoaderSendRun {
    QList<QByteArray> queue;
    QStringList statuses;
    qsizetype position = 0;
    QString lastSentStatus;
};

// The bank pull (X3BankPullRun.cpp): the edit mode whose items it pulls (-1 once it has ended, while
// it stores its bank and tells its window), the bank, the items that make it complete, the number
// taken so far and the records taken, in order; and whether its request for the current item went
// out, so that the next answer of the item's kind is its item.
struct X3BankPullRun {
    int mode = -1;
    int bank = 0;
    int itemCount = 0;
    int Pull_T = 0;
    QList<QByteArray> pulledItems;
    bool awaitingAnswer = false;
};

// The drum library's dump (X3DrumDump.cpp): the next of its steps, and what it puts where (taken at
// its first step): the library entry, the kit note (-1 none) and whether the note is played after
// the last step.
struct X3DrumDumpRun {
    int DumpStep = 0;
    QByteArray entry;
    int target = -1;
    bool audition = false;
};

// The selection sequence (X3SelectionRun.cpp): its next step (Timer2Tag: 1 and 3 put the X3 into
// the mode's edit, 2 asks for the item), whether a holding transfer started it (its steps are then
// the transfer's own), and the edit mode it was started in.
struct X3SelectionRun {
    int Timer2Tag = 0;
    bool forTransfer = false;
    int mode = -1;
};

// The start handshake of a receive run or a transmission (X3Handshake.cpp), from its device inquiry
// until the X3's answer and the start delay start the run, or it ends otherwise: the run's kind (an
// X3TransferKind).
struct X3StartHandshake {
    int transferKind = 0;
};

// A receive run, from its Start until its last reply or its limit (X3Handshake.cpp, ReceivePath.cpp).
struct X3ReceiveRun {};

// A transmission, from its Start until its last byte has left on the cable: once it has handed
// everything to the output, the start of another transfer waits for that (X3CableWait.h).
struct X3TransmissionRun {
    bool onTheCable = false;
};

// ---- What waits behind a transfer that holds the X3 (X3Gate.h)

// The choice of the current item of an edit mode, with the place it was made at.
struct X3HeldChoice {
    int mode = -1;
    int bank = 0;
    int number = 0;
    bool operator==(const X3HeldChoice&) const = default;
};
// A held message (System Exclusive, or a channel message of three bytes): `editedBuffer` is the
// buffer (X3EditedBuffer) an edit changes, -1 for any other message (an edit is noted as it goes
// out, CrossingEdits.h); `asksForTheCurrentItem`: it asks for the X3's edit buffer, whose answer
// is owed once it has gone out.
struct X3HeldMessage {
    QByteArray bytes;
    int editedBuffer = -1;
    bool asksForTheCurrentItem = false;
};
// One thing held whole, released in the order made: a message alone; the choice alone of an item;
// or a unit Halvane has stored (a write with the dumps that fill the edit buffer it stores, a kit
// change, the drum library's dump into a note), which keeps the choice of the place that waited in
// its mode as it was held. `modeReports` is X3ModeReportsTaken when it was made, or -1 for what
// belongs to no mode (the globals, a dump request): what was made for a mode goes only while the X3
// has not left that mode since, except a stored unit, which goes whole into the mode it was made in.
// `madeInMode`: the edit mode (X3EditModes) Halvane was in when it was made.
struct X3HeldUnit {
    QList<X3HeldMessage> messages;
    std::optional<X3HeldChoice> choice;
    int modeReports = -1;
    int madeInMode = -1;
    bool storedInHalvane = false;
    // The choice of an item, nothing else.
    bool choiceAlone() const { return messages.isEmpty() && choice.has_value(); }
};
// A unit Halvane stores while X3StoredUnit scopes live (how deeply they nest): what the gate holds
// meanwhile joins it, and it waits whole once the outermost scope ends.
struct X3UnitBeingStored {
    int nesting = 0;
    X3HeldUnit unit;
};

// ---- Requests and the answers they are owed

// A request for the current item that went out while no bank pull ran, still owed its answer
// (X3OwedAnswers.cpp): which request it is, and since when it has left on the cable (invalid while
// it is on its way).
struct X3OwedAnswer {
    quint64 request = 0;
    QElapsedTimer sinceLeft;
};

// A request owed a dump of its buffer, in the order sent (CrossingEdits.cpp): its buffer
// (X3EditedBuffer), which request it is, when it left (the largest qint64 until it has) and when
// the X3's cable last ended a message after it (-1 before), from which its answer limit counts.
struct X3BufferRequest {
    int buffer = 0;
    quint64 request = 0;
    qint64 leftAt = -1;
    qint64 heardAt = -1;
    MidiioLib::QueuedBehind queuedBehind;
};

// An edit sent lately, which may cross a dump of its buffer (CrossingEdits.cpp): the buffer
// (X3EditedBuffer), the message, which edit it is, and when it left on the cable (-1 while it has not).
struct X3SentEdit {
    int buffer = 0;
    QByteArray message;
    quint64 sent = 0;
    qint64 leftAt = -1;
};

// The message being taken from the X3, from its end until it has been handled (CrossingEdits.cpp):
// when it began, and the request it answers, whoever takes it.
struct X3MessageBeingTaken {
    qint64 began = -1;
    std::optional<X3BufferRequest> answers;
};

// ---- The list

class X3InFlight {
public:
    using Entry = std::variant<X3LoaderSendRun, X3BankPullRun, X3DrumDumpRun, X3SelectionRun, X3StartHandshake,
                               X3ReceiveRun, X3TransmissionRun, X3HeldUnit, X3UnitBeingStored, X3OwedAnswer,
                               X3BufferRequest, X3SentEdit, X3MessageBeingTaken>;

    // The first entry of `Kind` (that `picks`), or null. It stays where it is until it ends.
    template <class Kind> Kind* find() { return firstOf<Kind>(m_entries, everyOne); }
    template <class Kind> const Kind* find() const { return firstOf<const Kind>(m_entries, everyOne); }
    template <class Kind, class Picks> Kind* find(Picks picks) { return firstOf<Kind>(m_entries, picks); }
    template <class Kind> bool has() const { return find<Kind>() != nullptr; }
    // The last entry of `Kind`, or null.
    template <class Kind> Kind* findLast() {
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
            if (Kind* kind = std::get_if<Kind>(&*entry)) return kind;
        return nullptr;
    }
    // Every entry of `Kind`, in the order added.
    template <class Kind> QList<Kind*> all() { return allOf<Kind>(m_entries); }
    template <class Kind> QList<const Kind*> all() const { return allOf<const Kind>(m_entries); }
    template <class Kind> qsizetype count() const {
        qsizetype counted = 0;
        for (const Entry& entry : m_entries)
            counted += std::holds_alternative<Kind>(entry);
        return counted;
    }
    // A new entry, after every other.
    template <class Kind> Kind& add(Kind kind) {
        return std::get<Kind>(m_entries.emplace_back(std::in_place_type<Kind>, std::move(kind)));
    }
    // The entries of `Kind` that `ends` picks leave the list; they are handed back in the order added.
    template <class Kind, class Ends> QList<Kind> end(Ends ends) {
        QList<Kind> ended;
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            Kind* kind = std::get_if<Kind>(&*entry);
            if (kind && ends(std::as_const(*kind))) {
                ended.append(std::move(*kind));
                entry = m_entries.erase(entry);
            } else {
                ++entry;
            }
        }
        return ended;
    }
    // The first entry of `Kind` leaves the list and is handed back; none when there is none.
    template <class Kind> std::optional<Kind> endFirst() {
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (Kind* kind = std::get_if<Kind>(&*entry)) {
                std::optional<Kind> ended(std::move(*kind));
                m_entries.erase(entry);
                return ended;
            }
        return std::nullopt;
    }

private:
    static constexpr auto everyOne = [](const auto&) { return true; };
    // `Kind` may be const, for a const list.
    template <class Kind, class Entries, class Picks> static Kind* firstOf(Entries& entries, Picks picks) {
        for (auto& entry : entries)
            if (Kind* kind = std::get_if<std::remove_const_t<Kind>>(&entry); kind && picks(std::as_const(*kind)))
                return kind;
        return nullptr;
    }
    template <class Kind, class Entries> static QList<Kind*> allOf(Entries& entries) {
        QList<Kind*> kinds;
        for (auto& entry : entries)
            if (Kind* kind = std::get_if<std::remove_const_t<Kind>>(&entry)) kinds.append(kind);
        return kinds;
    }

    // A list: an entry found stays where it is while others are added and end.
    std::list<Entry> m_entries;
};

} // namespace halvane
