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

// Whether the synthesizer still answers a request that ends so: a dump request handed to the output
// whose asker let it go, or which the same request asked again took over (its answer may well come;
// one that lapsed may never).
bool stillAnswered(const PendingRequest& request, RequestEnd how) {
    const bool letGo = how == RequestEnd::WindowClosed || how == RequestEnd::Replaced || how == RequestEnd::GaveWay;
    return letGo && request.message && request.answer && !isWrite(*request.answer) && !request.lapsed;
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
    entered.answered = request.answered;
    entered.saves = request.saves;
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
        // The same request asked again for the same purpose is one request (the older one's answer
        // is owed, and this one takes the next); one that lapsed gives way to this one.
        removeWhere(RequestEnd::GaveWay, [&](const PendingRequest& waiting) {
            if (!waiting.answer || *waiting.answer != answer) return false;
            return (waiting.saves == request.saves && waiting.wait == request.wait) || waiting.lapsed;
        });
    } else if (confirmation == WriteConfirmation::OnThePanel) {
        // The newer write's YES names its slot.
        removeWhere(RequestEnd::NewerWrite,
                    [&](const PendingRequest& waiting) { return waiting.answer && isWrite(*waiting.answer); });
    }
    entered.lapse = lapseOf(answer, confirmation);
    return enter(std::move(entered));
}

int PendingRequests::awaitAnyAnswer(AnswerCall answered, RequestEnded ended, bool saves) {
    return await(Request{.answered = std::move(answered), .saves = saves, .ended = std::move(ended)});
}

int PendingRequests::enter(PendingRequest request) {
    request.id = m_nextId++;
    m_requests.push_back(std::move(request));
    return m_requests.back().id;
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
    remove(id, how);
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
    m_owed.clear();
    removeWhere(RequestEnd::ProgramEnded,
                [](const PendingRequest& request) { return !request.answer || !isWrite(*request.answer); });
    for (PendingRequest& request : m_requests)
        if (request.answer && isWrite(*request.answer)) request.lapse = RequestLapse::Ends;
}

void PendingRequests::runEnds() {
    const Changing changing(*this);
    std::vector<int> waiting;
    for (const PendingRequest& request : m_requests)
        waiting.push_back(request.id);
    for (const int id : waiting)
        remove(id, RequestEnd::RunEnded);
}

bool PendingRequests::endRequestsOfTheOldAddress() {
    const Changing changing(*this);
    // Answered on the old address, if ever.
    m_owed.clear();
    return endWhere(RequestEnd::AddressChanged, [](const PendingRequest&) { return true; });
}

void PendingRequests::heard(const CableNow& cable) {
    for (std::vector<PendingRequest>* list : {&m_requests, &m_owed})
        for (PendingRequest& request : *list)
            heardBy(request, cable);
}

void PendingRequests::heardBy(PendingRequest& request, const CableNow& cable) {
    if (!request.hold.requestHasLeft() && (!cable.hasLeft || (request.message && cable.hasLeft(*request.message)))) {
        // Its own departure where the output knows it: the newest one may be a later message's, which
        // left with it in one report, and an answer begun between the two is still its answer.
        const int64_t own = request.message && cable.departureOf ? cable.departureOf(*request.message) : -1;
        const int64_t left = own >= 0 ? own : cable.lastDepartureMicros;
        request.hold.requestLeft(left >= 0 ? std::min(left, cable.nowMicros) : cable.nowMicros);
    }
    if (!request.answer) return;
    const AwaitedAnswer& awaited = *request.answer;
    const auto mayBeTheAnswer = [&awaited](const QByteArray& head) { return mayBeAnswer(head, awaited); };
    // After the last byte of the message that held it, the whole span again, counted from that byte
    // (long before now when the message fell silent and was cut).
    if (request.hold.see(cable.arriving, mayBeTheAnswer) == MidiioLib::AnswerLimitHold::Change::Ended)
        request.silentSeconds = cable.lastSysexByteMicros < 0
                                    ? 0
                                    : int(std::max<int64_t>(0, cable.nowMicros - cable.lastSysexByteMicros) / 1'000'000);
}

std::vector<PendingRequest> PendingRequests::silentSecond(const CableNow& cable) {
    const Changing changing(*this);
    heard(cable);
    std::vector<PendingRequest> lapsing;
    for (PendingRequest& request : m_requests) {
        if (request.lapse == RequestLapse::Never || request.lapsed || handled(request)) continue;
        // Still in the program's own output, behind what went before it: the synthesizer has not
        // heard it, so its limit has not begun.
        if (!request.hold.requestHasLeft() || request.hold.holds()) continue;
        if (++request.silentSeconds < RequestSilentSeconds) continue;
        request.lapsed = true;
        lapsing.push_back(request);
    }
    for (const PendingRequest& request : lapsing)
        if (request.lapse == RequestLapse::Ends) endRequest(request.id, RequestEnd::Lapsed);
    // An answer owed that did not come within its request's limit never comes: forgotten.
    std::erase_if(m_owed, [](PendingRequest& owed) {
        if (!owed.hold.requestHasLeft() || owed.hold.holds()) return false;
        return ++owed.silentSeconds >= RequestSilentSeconds;
    });
    return lapsing;
}

bool PendingRequests::aSaveWaitsOutSilence() const {
    return std::any_of(m_requests.begin(), m_requests.end(), [](const PendingRequest& request) {
        return request.saves && request.lapse != RequestLapse::Never && !request.lapsed;
    });
}

bool PendingRequests::countsSilence() const {
    return !m_owed.empty() || std::any_of(m_requests.begin(), m_requests.end(), [](const PendingRequest& request) {
        return request.lapse != RequestLapse::Never && !request.lapsed;
    });
}

const PendingRequest* PendingRequests::answered() const {
    return m_handling && m_handling->handedOver ? &*m_handling->handedOver : nullptr;
}

bool PendingRequests::handled(const PendingRequest& request) const {
    return m_handling && m_handling->id == request.id;
}

PendingRequests::Handling PendingRequests::handledAsUnasked() const {
    const bool requestWaits = std::any_of(m_requests.begin(), m_requests.end(),
                                          [](const PendingRequest& r) { return r.answer.has_value(); });
    return Handling{std::nullopt, requestWaits, {}, std::nullopt, std::nullopt};
}

std::optional<PendingRequests::Handling> PendingRequests::answerOf(const QByteArray& message,
                                                                   std::optional<int64_t> beganMicros) const {
    // A message the synthesizer began before a request left is not its answer, which queues behind
    // it. A request the list never saw handed to the output (its bytes sent some other way) has no
    // departure to judge by.
    const auto mayTake = [&beganMicros](const PendingRequest& request) {
        return !beganMicros || !request.message || !request.hold.beganBeforeTheRequestLeft(*beganMicros);
    };
    const auto answers = [&](const PendingRequest& request) {
        return request.answer && isAnswer(message, *request.answer) && mayTake(request);
    };
    const auto request = std::find_if(m_requests.begin(), m_requests.end(), answers);
    // The synthesizer answers in the order it heard: an answer owed to a request asked before pays
    // that debt first.
    const auto owed = std::find_if(m_owed.begin(), m_owed.end(), answers);
    if (owed != m_owed.end() && (request == m_requests.end() || owed->id < request->id)) {
        Handling paying = handledAsUnasked();
        paying.owedPaid = owed->id;
        return paying;
    }
    if (request != m_requests.end()) return Handling{request->id, false, {}, std::nullopt, std::nullopt};
    const Handling unasked = handledAsUnasked();
    const std::optional<quint8> function = functionOf(message);
    const bool dump = function && isDumpFunction(*function);
    if (!(dump && unasked.unasked)) {
        for (const PendingRequest& request : m_requests)
            if (!request.answer && mayTake(request))
                return Handling{request.id, false, {}, std::nullopt, std::nullopt};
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
    found->answered = nullptr;
    if (stillAnswered(*found, how)) m_owed.push_back(*found);
    const bool answered = how == RequestEnd::Answered && m_handling && m_handling->id == id;
    EndedRequest record{*found, how, answered ? m_handling->message : QByteArray(),
                        answered ? m_handling->beganMicros : -1};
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

PendingRequests::Answering::Answering(PendingRequests& requests, const QByteArray& message,
                                      MessageSource source, std::optional<int64_t> beganMicros, Match match)
    : m_requests(requests), m_outer(requests.m_handling) {
    const std::optional<int64_t> matchedBy = match == Match::ByDeparture ? beganMicros : std::nullopt;
    m_requests.m_handling = source == MessageSource::Synthesizer ? m_requests.answerOf(message, matchedBy)
                                                                 : m_requests.handledAsUnasked();
    m_requests.m_handling->message = message;
    m_requests.m_handling->beganMicros = beganMicros.value_or(-1);
}

PendingRequests::Answering::~Answering() {
    m_requests.m_handling = m_outer;
}

void PendingRequests::Answering::answered() {
    const Changing changing(m_requests);
    Handling& handling = *m_requests.m_handling;
    if (handling.handedOver) return;
    if (handling.owedPaid) {
        std::erase_if(m_requests.m_owed, [&](const PendingRequest& owed) { return owed.id == *handling.owedPaid; });
        return;
    }
    if (!handling.id) return;
    const PendingRequest* request = m_requests.find(*handling.id);
    if (!request) return;
    // Handed over with its answer call, which the dispatcher runs once the message is kept.
    handling.handedOver = *request;
    handling.handedOver->ended = nullptr;
    m_requests.remove(*handling.id, RequestEnd::Answered);
}

} // namespace velmora
