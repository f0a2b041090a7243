/*
 * Keeps one process-wide list of queries and answers whether one of them says yes right now;
 * entries are added and not removed, so whatever a query captures must stay valid for later calls.
 */
#include "platform/midi/ProceduresUnderWay.h"

#include <algorithm>
#include <vector>

namespace MidiioLib {

namespace {
std::vector<std::function<bool()>>& proceduresUnderWay() {
    static std::vector<std::function<bool()>> queries;
    return queries;
}
} // namespace

void addProcedureUnderWay(std::function<bool()> underWay) {
    proceduresUnderWay().push_back(std::move(underWay));
}

bool aProcedureIsUnderWay() {
    return std::ranges::any_of(proceduresUnderWay(), [](const std::function<bool()>& underWay) { return underWay(); });
}

TimedProcedure::TimedProcedure() {
    addProcedureUnderWay([this] { return m_timer && m_timer->isActive(); });
}

} // namespace MidiioLib
