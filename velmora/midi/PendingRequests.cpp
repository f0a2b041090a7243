#include "velmora/midi/PendingRequests.h"

#include "velmora/midi/SysexMessages.h"

#include <algorithm>

namespace velmora {

namespace {

bool isWrite(const AwaitedAnswer& answer) {
    return answer.function == StatusReply::WriteCompleted;
}

std::optional<quint8> functionOf(const QByteArray& message) {
    if (message.size() <= FunctionByteOffset) return std::nullopt;
    return quint8(message[FunctionByteOffset]);
}

} // namespace

void PendingRequests::await(const QByteArray& tag, const QByteArray& asked, RequestWait wait) {
    const std::optional<AwaitedAnswer> answer = answerToRequest(asked);
    if (!answer) {
        // Nothing known answers it: it is taken as the mark the tag alone would be.
        if (tag != tag::Idle) setMark(tag);
        return;
    }
    std::erase_if(m_requests, [&](const PendingRequest& request) {
        if (!request.answer) return false;
        return (isWrite(*answer) && isWrite(*request.answer)) ||
               (*request.answer == *answer && request.tag == tag);
    });
    m_requests.push_back({m_nextId++, asked, answer, tag, wait});
    if (tag != tag::Idle) m_setTag = tag;
}

PendingRequests& PendingRequests::operator=(const QByteArray& tag) {
    if (m_handling && tag == tag::Idle && m_handling->tag == tag::Idle) {
        // A message no request waits for, or the answer to a request of the tag idle: the requests
        // waiting and the tag as set stay.
        return *this;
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
        return *this;
    }
    if (m_handling) m_handling->tag = tag;
    setMark(tag);
    return *this;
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

std::optional<PendingRequests::Handling> PendingRequests::answerOf(const QByteArray& message) const {
    for (const PendingRequest& request : m_requests)
        if (request.answer && isAnswer(message, *request.answer))
            return Handling{request.id, false, request.tag};
    const bool requestWaits = std::any_of(m_requests.begin(), m_requests.end(),
                                          [](const PendingRequest& r) { return r.answer.has_value(); });
    const std::optional<quint8> function = functionOf(message);
    const bool dump = function && isDumpFunction(*function);
    if (!(dump && requestWaits)) {
        for (const PendingRequest& request : m_requests)
            if (!request.answer) return Handling{request.id, false, request.tag};
    }
    // Handled as sent by the synthesizer by itself; the windows of the requests waiting stay.
    return Handling{std::nullopt, requestWaits, tag::Idle};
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
        m_requests.push_back({m_nextId++, QByteArray(), std::nullopt, tag, RequestWait::UntilAnswered});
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

PendingRequests::Answering::Answering(PendingRequests& requests, const QByteArray& message)
    : m_requests(requests), m_outer(requests.m_handling) {
    m_requests.m_handling = m_requests.answerOf(message);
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
