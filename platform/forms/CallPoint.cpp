/*
 * Keeps the program's list of existing call points, which constructors and the destructor
 * maintain, and the names of points called while empty.
 */
#include "platform/forms/CallPoint.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace forms {

namespace {

std::vector<const CallPointBase*>& registry() {
    // Built on first use, so static points constructed during start-up in other source files find
    // it ready and are destroyed before it.
    static std::vector<const CallPointBase*> points;
    return points;
}

std::vector<const char*>& reachedEmptyNames() {
    static std::vector<const char*> names;
    return names;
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

const std::vector<const char*>& CallPointBase::reachedEmpty() {
    return reachedEmptyNames();
}

void CallPointBase::forgetReachedEmpty() {
    reachedEmptyNames().clear();
}

void CallPointBase::reportEmpty() const {
    std::vector<const char*>& names = reachedEmptyNames();
    // Text is compared, so two points sharing a name give one entry.
    const bool known = std::any_of(names.begin(), names.end(),
                                   [this](const char* name) { return std::string_view(name) == m_name; });
    if (!known) names.push_back(m_name);
    // The flag outlives forgetReachedEmpty: a point reached again is listed anew but warns no
    // second time.
    if (m_reported) return;
    m_reported = true;
    qWarning("Call point %s reached before anything installed it", m_name);
}

} // namespace forms
