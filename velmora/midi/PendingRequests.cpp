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

AnswerUse answerUseOf(const QByteArray& tag) {
    if (tag == tag::Save) return AnswerUse::Save;
    if (tag == tag::Preload) return AnswerUse::ContinuePreload;
    if (tag == tag::WaveSequenceEdit) return AnswerUse::EditWaveSequence;
    if (tag == tag::Multisets) return AnswerUse::ChooseMultiset;
    return AnswerUse::Show;
}

int PendingRequests::await(const QByteArray& tag, const QByteArray& asked, RequestWait wait,
                           std::optional<WrittenSlot> written, WriteConfirmation confirmation) {
    const std::optional<AwaitedAnswer> answer = answerToRequest(asked);
    if (!answer) {
        // Nothing known answers it: it is taken as the mark the tag alone would be.
        if (tag != tag::Idle) setMark(tag);
        return 0;
    }
    if (!isWrite(*answer)) {
        // The same request asked again is one request; one that lapsed gives way to this one.
        removeWhere(RequestEnd::GaveWay, [&](const PendingRequest& request) {
            if (!request.answer || *request.answer != *answer) return false;
            return request.tag == tag || request.lapsed;
        });
    } else if (confirmation == WriteConfirmation::OnThePanel) {
        // The single tag of old stays until another is set: the newer write's YES names its slot.
        removeWhere(RequestEnd::NewerWrite,
                    [&](const PendingRequest& request) { return request.answer && isWrite(*request.answer); });
    }
    const int id = m_nextId++;
    PendingRequest request;
    request.id = id;
    request.asked = asked;
    request.answer = answer;
    request.tag = tag;
    request.wait = wait;
    request.lapse = lapseOf(*answer, confirmation);
    request.written = std::move(written);
    m_requests.push_back(std::move(request));
    if (tag != tag::Idle) m_setTag = tag;
    return id;
}

void PendingRequests::sent(int id, quint64 number) {
    if (PendingRequest* request = find(id)) request->message = number;
}

void PendingRequests::sentUnderWaitWindow(quint64 number) {
    for (PendingRequest& request : m_requests)
        if (request.wait == RequestWait::DumpWaitWindow && request.answer && !request.message) request.message = number;
}

void PendingRequests::giveWay(const QByteArray& asked) {
    const std::optional<AwaitedAnswer> answer = answerToRequest(asked);
    if (!answer) return;
    removeWhere(RequestEnd::GaveWay,
                [&](const PendingRequest& request) { return request.lapsed && request.answer == answer; });
}

void PendingRequests::endRequest(int id, RequestEnd how) {
    if (!find(id)) return;
    if (m_handling && m_handling->id == id) m_handling->tag = tag::Idle;
    const QByteArray tag = find(id)->tag;
    remove(id, how);
    // The tag as set names no request any more; the one being handled is over once it is handled.
    const bool othersWait = std::any_of(m_requests.begin(), m_requests.end(), [&](const PendingRequest& request) {
        return request.tag == tag && !handled(request);
    });
    if (m_setTag == tag && !othersWait) m_setTag = tag::Idle;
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
    return endWhere(RequestEnd::Cancelled,
                    [](const PendingRequest& request) { return request.wait == RequestWait::DumpWaitWindow; });
}

void PendingRequests::programEnds() {
    removeWhere(RequestEnd::ProgramEnded,
                [](const PendingRequest& request) { return !request.answer || !isWrite(*request.answer); });
    for (PendingRequest& request : m_requests)
        if (request.answer && isWrite(*request.answer)) request.lapse = RequestLapse::Ends;
    m_setTag = tag::Idle;
}

bool PendingRequests::endRequestsOfTheOldAddress() {
    return endWhere(RequestEnd::AddressChanged, [](const PendingRequest& request) { return request.answer.has_value(); });
}

std::vector<PendingRequest> PendingRequests::silentSecond(const std::function<bool(quint64 number)>& hasLeft) {
    std::vector<PendingRequest> lapsing;
    for (PendingRequest& request : m_requests) {
        if (request.lapse == RequestLapse::Never || request.lapsed || handled(request)) continue;
        // Still in the program's own output, behind what went before it: the synthesizer has not
        // heard it, so its silence has not begun.
        const bool left = hasLeft ? request.message && hasLeft(*request.message) : true;
        if (!left) continue;
        if (++request.silentSeconds < RequestSilentSeconds) continue;
        request.lapsed = true;
        lapsing.push_back(request);
    }
    for (const PendingRequest& request : lapsing)
        if (request.lapse == RequestLapse::Ends) endRequest(request.id, RequestEnd::Lapsed);
    return lapsing;
}

void PendingRequests::heard() {
    for (PendingRequest& request : m_requests)
        request.silentSeconds = 0;
}

bool PendingRequests::waitsOutSilence(const QByteArray& tag) const {
    return std::any_of(m_requests.begin(), m_requests.end(), [&](const PendingRequest& request) {
        return request.tag == tag && request.lapse != RequestLapse::Never && !request.lapsed;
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

void PendingRequests::setTag(const QByteArray& tag) {
    if (m_handling && tag == tag::Idle && m_handling->tag == tag::Idle) {
        // A message no request waits for, or the answer to a request of the tag idle: the requests
        // waiting and the tag as set stay.
        return;
    }
    // The request the message answers ended when it was handed the answer; a mark set meanwhile
    // reads from then on.
    if (m_handling) m_handling->tag = tag;
    setMark(tag);
}

QByteArray PendingRequests::tag() const {
    return m_handling ? m_handling->tag : m_setTag;
}

bool PendingRequests::end(const QByteArray& tag, RequestEnd how, std::optional<RequestWait> wait) {
    std::vector<int> ended;
    for (const PendingRequest& request : m_requests) {
        // The mark of a tag set alone stands for any request of its tag.
        if (request.tag == tag && (!wait || !request.answer || request.wait == *wait))
            ended.push_back(request.id);
    }
    for (const int id : ended) {
        remove(id, how);
        if (m_handling && m_handling->id == id) m_handling->tag = tag::Idle;
    }
    if (m_setTag == tag && !waits(tag)) m_setTag = tag::Idle;
    return !ended.empty();
}

bool PendingRequests::waits(const QByteArray& tag) const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [&](const PendingRequest& request) { return request.tag == tag; });
}

PendingRequests::Handling PendingRequests::handledAsUnasked() const {
    const bool requestWaits = std::any_of(m_requests.begin(), m_requests.end(),
                                          [](const PendingRequest& r) { return r.answer.has_value(); });
    return Handling{std::nullopt, requestWaits, tag::Idle, {}, tag::Idle, std::nullopt};
}

std::optional<PendingRequests::Handling> PendingRequests::answerOf(const QByteArray& message) const {
    for (const PendingRequest& request : m_requests)
        if (request.answer && isAnswer(message, *request.answer))
            return Handling{request.id, false, request.tag, {}, request.tag, std::nullopt};
    const Handling unasked = handledAsUnasked();
    const std::optional<quint8> function = functionOf(message);
    const bool dump = function && isDumpFunction(*function);
    if (!(dump && unasked.unasked)) {
        for (const PendingRequest& request : m_requests)
            if (!request.answer) return Handling{request.id, false, request.tag, {}, request.tag, std::nullopt};
    }
    // Handled as sent by the synthesizer by itself; the windows of the requests waiting stay.
    return unasked;
}

void PendingRequests::setMark(const QByteArray& tag) {
    m_setTag = tag;
    const auto mark = std::find_if(m_requests.begin(), m_requests.end(),
                                   [](const PendingRequest& request) { return !request.answer; });
    if (tag == tag::Idle) {
        if (mark != m_requests.end()) m_requests.erase(mark);
    } else if (mark != m_requests.end()) {
        mark->tag = tag;
    } else {
        PendingRequest added;
        added.id = m_nextId++;
        added.tag = tag;
        m_requests.push_back(added);
    }
}

void PendingRequests::remove(int id, RequestEnd how) {
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [id](const PendingRequest& request) { return request.id == id; });
    if (found == m_requests.end()) return;
    // The mark of a tag set alone asked for nothing: only requests keep a record.
    if (found->answer) {
        const bool answered = how == RequestEnd::Answered && m_handling && m_handling->id == id;
        m_ended.push_back(EndedRequest{*found, how, answered ? m_handling->message : QByteArray()});
        if (m_ended.size() > EndedRequestsKept) m_ended.pop_front();
    }
    m_requests.erase(found);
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
    return answerUseOf(m_requests.m_handling->answerTag);
}

void PendingRequests::Answering::answered() {
    Handling& handling = *m_requests.m_handling;
    if (!handling.id || handling.handedOver) return;
    const PendingRequest* request = m_requests.find(*handling.id);
    if (!request) return;
    handling.handedOver = *request;
    const QByteArray tag = request->tag;
    // A confirmed write leaves its dialog's tag set, as the single tag of old stayed; the
    // organiser's copy is over with it. Any other answer leaves the tag as set idle, once no other
    // request of its tag waits.
    const bool tagStays = request->answer && isWrite(*request->answer) && request->written &&
                          !request->written->organiser;
    m_requests.remove(*handling.id, RequestEnd::Answered);
    if (!tagStays && m_requests.m_setTag == tag && !m_requests.waits(tag)) m_requests.m_setTag = tag::Idle;
}

} // namespace velmora
