#include "velmora/midi/PendingRequests.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/midi/SysexMessages.h"

#include <algorithm>

namespace velmora {

namespace {

bool isWrite(const AwaitedAnswer& answer) {
    return answer.function == StatusReply::WriteCompleted;
}

bool neverLapses(const AwaitedAnswer& answer) {
    // The multiset bank's request keeps its window's wait, however long.
    return isWrite(answer) || answer.function == MultisetBankDump::Function;
}

RequestLapse lapseOf(const QByteArray& tag, const AwaitedAnswer& answer) {
    if (neverLapses(answer)) return RequestLapse::Never;
    return tag == tag::Save ? RequestLapse::Ends : RequestLapse::GivesWay;
}

std::optional<quint8> functionOf(const QByteArray& message) {
    if (message.size() <= FunctionByteOffset) return std::nullopt;
    return quint8(message[FunctionByteOffset]);
}

} // namespace

int PendingRequests::await(const QByteArray& tag, const QByteArray& asked, RequestWait wait,
                           std::optional<WrittenSlot> written) {
    const std::optional<AwaitedAnswer> answer = answerToRequest(asked);
    if (!answer) {
        // Nothing known answers it: it is taken as the mark the tag alone would be.
        if (tag != tag::Idle) setMark(tag);
        return 0;
    }
    if (!isWrite(*answer)) {
        std::erase_if(m_requests, [&](const PendingRequest& request) {
            if (!request.answer || *request.answer != *answer || handled(request)) return false;
            return request.tag == tag || request.lapsed;
        });
    }
    const int id = m_nextId++;
    PendingRequest request;
    request.id = id;
    request.asked = asked;
    request.answer = answer;
    request.tag = tag;
    request.wait = wait;
    request.lapse = lapseOf(tag, *answer);
    request.written = std::move(written);
    m_requests.push_back(std::move(request));
    if (tag != tag::Idle) m_setTag = tag;
    return id;
}

void PendingRequests::endRequest(int id) {
    if (!find(id)) return;
    if (m_handling && m_handling->id == id) m_handling->tag = tag::Idle;
    const QByteArray tag = find(id)->tag;
    remove(id);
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
        if (request.answer && !request.written && isAnswer(bank, *request.answer)) request.overtakenByABankSent = true;
}

template <class Ends> bool PendingRequests::endWhere(Ends ends) {
    std::vector<int> ended;
    for (const PendingRequest& request : m_requests)
        if (!handled(request) && ends(request)) ended.push_back(request.id);
    for (const int id : ended)
        endRequest(id);
    return !ended.empty();
}

bool PendingRequests::endUnderWaitWindow() {
    return endWhere([](const PendingRequest& request) { return request.wait == RequestWait::DumpWaitWindow; });
}

bool PendingRequests::endRequestsOfTheOldAddress() {
    return endWhere([](const PendingRequest& request) { return request.answer.has_value(); });
}

std::vector<PendingRequest> PendingRequests::silentSecond() {
    std::vector<PendingRequest> ending;
    for (PendingRequest& request : m_requests) {
        if (request.lapse == RequestLapse::Never || request.lapsed || handled(request)) continue;
        if (++request.silentSeconds < RequestSilentSeconds) continue;
        request.lapsed = true;
        if (request.lapse == RequestLapse::Ends) ending.push_back(request);
    }
    for (const PendingRequest& request : ending)
        endRequest(request.id);
    return ending;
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
    if (!m_handling || !m_handling->id) return nullptr;
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [&](const PendingRequest& request) { return request.id == *m_handling->id; });
    return found == m_requests.end() ? nullptr : &*found;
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
    if (m_handling && m_handling->id) {
        m_handling->tag = tag;
        m_setTag = tag;
        if (const PendingRequest* request = find(*m_handling->id)) {
            if (!request->answer && tag != tag::Idle)
                setMark(tag);
            else
                remove(request->id);
        }
        return;
    }
    if (m_handling) m_handling->tag = tag;
    setMark(tag);
}

QByteArray PendingRequests::tag() const {
    return m_handling ? m_handling->tag : m_setTag;
}

bool PendingRequests::end(const QByteArray& tag, std::optional<RequestWait> wait) {
    std::vector<int> ended;
    for (const PendingRequest& request : m_requests) {
        // The mark of a tag set alone stands for any request of its tag.
        if (request.tag == tag && (!wait || !request.answer || request.wait == *wait))
            ended.push_back(request.id);
    }
    for (const int id : ended) {
        remove(id);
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
    return Handling{std::nullopt, requestWaits, tag::Idle};
}

std::optional<PendingRequests::Handling> PendingRequests::answerOf(const QByteArray& message) const {
    for (const PendingRequest& request : m_requests)
        if (request.answer && isAnswer(message, *request.answer))
            return Handling{request.id, false, request.tag};
    const Handling unasked = handledAsUnasked();
    const std::optional<quint8> function = functionOf(message);
    const bool dump = function && isDumpFunction(*function);
    if (!(dump && unasked.unasked)) {
        for (const PendingRequest& request : m_requests)
            if (!request.answer) return Handling{request.id, false, request.tag};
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

void PendingRequests::remove(int id) {
    std::erase_if(m_requests, [id](const PendingRequest& request) { return request.id == id; });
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
}

PendingRequests::Answering::~Answering() {
    const std::optional<Handling> handled = m_requests.m_handling;
    m_requests.m_handling = m_outer;
    if (!m_answered || !handled || !handled->id) return;
    // A request of a known answer has it now; the mark of a tag set alone waits until a handler
    // sets another tag, as the single tag did.
    if (const PendingRequest* request = m_requests.find(*handled->id); request && request->answer)
        m_requests.remove(request->id);
}

} // namespace velmora
