#include "platform/forms/CallPoint.h"

#include <QtGlobal>

#include <algorithm>

namespace forms {

namespace {

std::vector<const CallPointBase*>& registry() {
    static std::vector<const CallPointBase*> points;
    return points;
}

} // namespace

CallPointBase::CallPointBase(const char* name) : m_name(name) {
    registry().push_back(this);
}

CallPointBase::CallPointBase(const CallPointBase& other) : m_name(other.m_name) {
    registry().push_back(this);
}

CallPointBase::~CallPointBase() {
    std::vector<const CallPointBase*>& points = registry();
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
}

const std::vector<const CallPointBase*>& CallPointBase::all() {
    return registry();
}

void CallPointBase::reportEmpty() const {
    if (m_reported) return;
    m_reported = true;
    qWarning("Call point %s reached before anything installed it", m_name);
}

} // namespace forms
