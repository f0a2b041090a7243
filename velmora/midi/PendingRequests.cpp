#include "velmora/midi/PendingRequests.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/midi/SysexMessages.h"

#include <algorithm>

namespace velmora {

namespace {

bool isWrite(const AwaitedAnswer& answer) {
    return answer.function == StatusReply::WriteCompleted;
}

RequestLapse lapseOf(const AwaitedAnswer& answer, WriteConfirmation confirmation) {
    if (isWrite(answer)) return confirmation == WriteConfirmation::OnThePanel ? RequestLapse::Never : RequestLapse::Ends;
    // The multiset bank's request keeps its window's wait, however long.
    if (answer.function == MultisetBankDump::Function) return RequestLapse::Never;
    return RequestLapse::GivesWay;
}

std::optional<quint8> functionOf(const QByteArray& message) {
    if (message.size() <= FunctionByteOffset) return std::nullopt;
    return quint8(message[FunctionByteOffset]);
}

} // namespace

PendingRequests::Changing::Changing(PendingRequests& requests) : m_requests(requests) {
    ++m_requests.m_changing;
}

PendingRequests::Changing::~Changing() {
    if (--m_requests.m_changing == 0) m_requests.runEndedCalls();
}

void PendingRequests::runEndedCalls() {
    // A call may ask or end requests itself: what it ends is told after it, in turn.
    while (!m_endedCalls.empty()) {
        EndedCall ended = std::move(m_endedCalls.front());
        m_endedCalls.pop_front();
        ended.call(ended.record);
    }
}

int PendingRequests::await(const Request& request, WriteConfirmation confirmation) {
    const Changing changing(*this);
    PendingRequest entered;
    entered.asked = request.functionBytes + request.dataBytes;
    entered.answer = answerToRequest(entered.asked);
    entered.use = request.use;
    entered.tag = request.tag;
    entered.wait = request.wait;
    entered.written = request.written;
    entered.ended = request.ended;
    if (!entered.answer) {
        // Nothing known answers it: the next message no other request waits for does.
        removeWhere(RequestEnd::GaveWay, [](const PendingRequest& waiting) { return !waiting.answer; });
        return enter(std::move(entered));
    }
    const AwaitedAnswer& answer = *entered.answer;
    if (!isWrite(answer)) {
        // The same request asked again for the same use is one request; one that lapsed gives way
        // to this one.
        removeWhere(RequestEnd::GaveWay, [&](const PendingRequest& waiting) {
            if (!waiting.answer || *waiting.answer != answer) return false;
            return waiting.use == request.use || waiting.lapsed;
        });
    } else if (confirmation == WriteConfirmation::OnThePanel) {
        // The single tag of old stays until another is set: the newer write's YES names its slot.
        removeWhere(RequestEnd::NewerWrite,
                    [&](const PendingRequest& waiting) { return waiting.answer && isWrite(*waiting.answer); });
    }
    entered.lapse = lapseOf(answer, confirmation);
    return enter(std::move(entered));
}

int PendingRequests::awaitAnyAnswer(AnswerUse use, const QByteArray& tag, RequestEnded ended) {
    return await(Request(use, tag, {}, {}, RequestWait::UntilAnswered, std::nullopt, std::move(ended)));
}

int PendingRequests::enter(PendingRequest request) {
    request.id = m_nextId++;
    if (request.tag != tag::Idle) {
        m_setTag = request.tag;
        m_markSet = false;
    }
    m_requests.push_back(std::move(request));
    return m_requests.back().id;
}

void PendingRequests::markSent(const QByteArray& mark) {
    // Read from now on, also by the rest of the handling of the message being handled.
    if (m_handling) m_handling->tag = mark;
    m_setTag = mark;
    m_markSet = mark != tag::Idle;
}

void PendingRequests::tagNoLongerNames(const QByteArray& tag) {
    if (m_setTag != tag) return;
    m_setTag = tag::Idle;
    m_markSet = false;
}

void PendingRequests::sent(int id, quint64 number) {
    if (PendingRequest* request = find(id)) request->message = number;
}

void PendingRequests::sentUnderWaitWindow(quint64 number) {
    for (PendingRequest& request : m_requests)
        if (request.wait == RequestWait::DumpWaitWindow && !request.message) request.message = number;
}

void PendingRequests::giveWay(const QByteArray& asked) {
    const Changing changing(*this);
    const std::optional<AwaitedAnswer> answer = answerToRequest(asked);
    if (!answer) return;
    removeWhere(RequestEnd::GaveWay,
                [&](const PendingRequest& request) { return request.lapsed && request.answer == answer; });
}

void PendingRequests::endRequest(int id, RequestEnd how) {
    const Changing changing(*this);
    if (!find(id)) return;
    if (m_handling && m_handling->id == id) m_handling->tag = tag::Idle;
    const QByteArray tag = find(id)->tag;
    remove(id, how);
    // The tag as set names no request any more; the one being handled is over once it is handled.
    const bool othersWait = std::any_of(m_requests.begin(), m_requests.end(), [&](const PendingRequest& request) {
        return request.tag == tag && !handled(request);
    });
    if (!othersWait) tagNoLongerNames(tag);
}

void PendingRequests::bankSentOverWrites(bool patch, int bankCode,
                                         const std::function<QString(int number)>& nameInBank) {
    for (PendingRequest& request : m_requests) {
        if (!request.written || request.written->patch != patch || request.written->bankCode != bankCode) continue;
        request.written->overwrittenByABank = true;
        request.written->name = nameInBank(request.written->number);
    }
}

void PendingRequests::bankSentOverRequests(const QByteArray& bank) {
    for (PendingRequest& request : m_requests)
        if (request.answer && !request.written && isAnswer(bank, *request.answer)) {
            request.overtakenByABankSent = true;
            request.bankSent = bank;
        }
}

template <class Ends> std::vector<int> PendingRequests::waitingWhere(Ends ends) const {
    // The request whose answer is being handled ends once it is handled, by its answer.
    std::vector<int> ids;
    for (const PendingRequest& request : m_requests)
        if (!handled(request) && ends(request)) ids.push_back(request.id);
    return ids;
}

template <class Ends> bool PendingRequests::endWhere(RequestEnd how, Ends ends) {
    const std::vector<int> ended = waitingWhere(ends);
    for (const int id : ended)
        endRequest(id, how);
    return !ended.empty();
}

template <class Ends> void PendingRequests::removeWhere(RequestEnd how, Ends ends) {
    for (const int id : waitingWhere(ends))
        remove(id, how);
}

bool PendingRequests::endUnderWaitWindow() {
    const Changing changing(*this);
    return endWhere(RequestEnd::Cancelled,
                    [](const PendingRequest& request) { return request.wait == RequestWait::DumpWaitWindow; });
}

void PendingRequests::programEnds() {
    const Changing changing(*this);
    removeWhere(RequestEnd::ProgramEnded,
                [](const PendingRequest& request) { return !request.answer || !isWrite(*request.answer); });
    for (PendingRequest& request : m_requests)
        if (request.answer && isWrite(*request.answer)) request.lapse = RequestLapse::Ends;
    m_setTag = tag::Idle;
    m_markSet = false;
}

void PendingRequests::runEnds() {
    const Changing changing(*this);
    std::vector<int> waiting;
    for (const PendingRequest& request : m_requests)
        waiting.push_back(request.id);
    for (const int id : waiting)
        remove(id, RequestEnd::RunEnded);
    m_setTag = tag::Idle;
    m_markSet = false;
}

bool PendingRequests::endRequestsOfTheOldAddress() {
    const Changing changing(*this);
    return endWhere(RequestEnd::AddressChanged, [](const PendingRequest&) { return true; });
}

namespace {
// Whether the message arriving holds `request`'s limit: the answer queues behind a message begun
// before the request left, and a message begun since may be the answer itself.
bool holdsTheLimit(const ArrivingMessage& arriving, const PendingRequest& request) {
    if (!request.leftAtMicros || !request.answer) return false;
    return arriving.beganMicros < *request.leftAtMicros || mayBeAnswer(arriving.head, *request.answer);
}
} // namespace

void PendingRequests::heard(const CableNow& cable) {
    for (PendingRequest& request : m_requests) {
        if (!request.leftAtMicros && (!cable.hasLeft || (request.message && cable.hasLeft(*request.message))))
            request.leftAtMicros = cable.nowMicros;
        if (cable.arriving && holdsTheLimit(*cable.arriving, request)) {
            request.heldByMessageBegun = cable.arriving->beganMicros;
            continue;
        }
        if (!request.heldByMessageBegun) continue;
        // The message that held it has ended: the whole span from its last byte. One still arriving
        // whose function byte said it is no answer never held it: its count goes on.
        const bool turnedOutNoAnswer =
            cable.arriving && cable.arriving->beganMicros == *request.heldByMessageBegun;
        if (!turnedOutNoAnswer) request.silentSeconds = 0;
        request.heldByMessageBegun.reset();
    }
}

std::vector<PendingRequest> PendingRequests::silentSecond(const CableNow& cable) {
    const Changing changing(*this);
    heard(cable);
    std::vector<PendingRequest> lapsing;
    for (PendingRequest& request : m_requests) {
        if (request.lapse == RequestLapse::Never || request.lapsed || handled(request)) continue;
        // Still in the program's own output, behind what went before it: the synthesizer has not
        // heard it, so its limit has not begun.
        if (!request.leftAtMicros || request.heldByMessageBegun) continue;
        if (++request.silentSeconds < RequestSilentSeconds) continue;
        request.lapsed = true;
        lapsing.push_back(request);
    }
    for (const PendingRequest& request : lapsing)
        if (request.lapse == RequestLapse::Ends) endRequest(request.id, RequestEnd::Lapsed);
    return lapsing;
}

bool PendingRequests::waitsOutSilence(AnswerUse use) const {
    return std::any_of(m_requests.begin(), m_requests.end(), [&](const PendingRequest& request) {
        return request.use == use && request.lapse != RequestLapse::Never && !request.lapsed;
    });
}

bool PendingRequests::countsSilence() const {
    return std::any_of(m_requests.begin(), m_requests.end(), [](const PendingRequest& request) {
        return request.lapse != RequestLapse::Never && !request.lapsed;
    });
}

const PendingRequest* PendingRequests::answered() const {
    return m_handling && m_handling->handedOver ? &*m_handling->handedOver : nullptr;
}

bool PendingRequests::handled(const PendingRequest& request) const {
    return m_handling && m_handling->id == request.id;
}

QByteArray PendingRequests::tag() const {
    return m_handling ? m_handling->tag : m_setTag;
}

bool PendingRequests::end(AnswerUse use, RequestEnd how, std::optional<RequestWait> wait) {
    const Changing changing(*this);
    std::vector<int> ended;
    for (const PendingRequest& request : m_requests)
        if (request.use == use && (!wait || request.wait == *wait)) ended.push_back(request.id);
    for (const int id : ended)
        endRequest(id, how);
    return !ended.empty();
}

bool PendingRequests::waits(const QByteArray& tag) const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [&](const PendingRequest& request) { return request.tag == tag; });
}

PendingRequests::Handling PendingRequests::handledAsUnasked() const {
    const bool requestWaits = std::any_of(m_requests.begin(), m_requests.end(),
                                          [](const PendingRequest& r) { return r.answer.has_value(); });
    return Handling{std::nullopt, requestWaits, tag::Idle, {}, AnswerUse::Show, std::nullopt};
}

std::optional<PendingRequests::Handling> PendingRequests::answerOf(const QByteArray& message) const {
    for (const PendingRequest& request : m_requests)
        if (request.answer && isAnswer(message, *request.answer))
            return Handling{request.id, false, request.tag, {}, request.use, std::nullopt};
    const Handling unasked = handledAsUnasked();
    const std::optional<quint8> function = functionOf(message);
    const bool dump = function && isDumpFunction(*function);
    if (!(dump && unasked.unasked)) {
        for (const PendingRequest& request : m_requests)
            if (!request.answer) return Handling{request.id, false, request.tag, {}, request.use, std::nullopt};
    }
    // Handled as sent by the synthesizer by itself; the windows of the requests waiting stay.
    return unasked;
}

void PendingRequests::remove(int id, RequestEnd how) {
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [id](const PendingRequest& request) { return request.id == id; });
    if (found == m_requests.end()) return;
    RequestEnded call = std::move(found->ended);
    found->ended = nullptr;
    const bool answered = how == RequestEnd::Answered && m_handling && m_handling->id == id;
    EndedRequest record{*found, how, answered ? m_handling->message : QByteArray()};
    m_requests.erase(found);
    m_ended.push_back(record);
    if (m_ended.size() > EndedRequestsKept) m_ended.pop_front();
    // Told once the call that ended it has done all its changes (Changing).
    if (call) m_endedCalls.push_back(EndedCall{std::move(call), std::move(record)});
}

PendingRequest* PendingRequests::find(int id) {
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [id](const PendingRequest& request) { return request.id == id; });
    return found == m_requests.end() ? nullptr : &*found;
}

PendingRequests::Answering::Answering(PendingRequests& requests, const QByteArray& message, MessageSource source)
    : m_requests(requests), m_outer(requests.m_handling) {
    m_requests.m_handling = source == MessageSource::Synthesizer ? m_requests.answerOf(message)
                                                                 : m_requests.handledAsUnasked();
    m_requests.m_handling->message = message;
}

PendingRequests::Answering::~Answering() {
    m_requests.m_handling = m_outer;
}

AnswerUse PendingRequests::Answering::use() const {
    return m_requests.m_handling->use;
}

void PendingRequests::Answering::answered() {
    const Changing changing(m_requests);
    Handling& handling = *m_requests.m_handling;
    if (handling.handedOver) return;
    if (!handling.id) {
        // A mark reads until the synthesizer's next message that no request waits for.
        if (m_requests.m_markSet) m_requests.tagNoLongerNames(m_requests.m_setTag);
        return;
    }
    const PendingRequest* request = m_requests.find(*handling.id);
    if (!request) return;
    handling.handedOver = *request;
    handling.handedOver->ended = nullptr;
    const QByteArray tag = request->tag;
    // A confirmed write leaves its dialog's tag set, as the single tag of old stayed; the
    // organiser's copy is over with it. Any other answer leaves the tag as set idle, once no other
    // request of its tag waits.
    const bool tagStays = request->answer && isWrite(*request->answer) && request->written &&
                          !request->written->organiser;
    m_requests.remove(*handling.id, RequestEnd::Answered);
    if (!tagStays && !m_requests.waits(tag)) m_requests.tagNoLongerNames(tag);
}

} // namespace velmora
