#include "platform/forms/StateChanges.h"

#include "platform/forms/DisplayRuns.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace forms {

namespace {

// The display routines' runs by window, as the notification made them.
std::unordered_map<const QObject*, unsigned long long>& displayRuns() {
    static std::unordered_map<const QObject*, unsigned long long> runs;
    return runs;
}

} // namespace

void StateChanges::listen(QObject* owner, Kinds interest, std::function<void(Kinds)> heard) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [](const Listener& listener) { return listener.owner.isNull(); }),
                      m_listeners.end());
    m_listeners.push_back(Listener{QPointer<QObject>(owner), interest, std::move(heard)});
}

void StateChanges::showDataOn(QObject* window, DataDisplay& display, Kinds kinds,
                              std::function<void(Kinds)> beforeShowing) {
    listen(window, kinds, [window, &display, beforeShowing = std::move(beforeShowing)](Kinds heard) {
        if (beforeShowing) beforeShowing(heard);
        ++displayRuns()[window];
        display.showData();
    });
    // The count goes with the window, so a window made later at the same place starts from 0.
    QObject::connect(window, &QObject::destroyed, [window] { displayRuns().erase(window); });
}

unsigned long long displaysRun(const QObject* window) {
    const auto runs = displayRuns().find(window);
    return runs == displayRuns().end() ? 0 : runs->second;
}

void StateChanges::changed(Kinds kinds, const QObject* origin) {
    if (kinds == 0) return;
    ++m_changesTold;
    if (m_batchDepth > 0) {
        m_gathered |= kinds;
        return;
    }
    tell(kinds, origin);
}

void StateChanges::tell(Kinds kinds, const QObject* origin) {
    // A listener may open or close windows, and so add or drop listeners: walk a copy, and skip an
    // owner that went meanwhile.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) {
        if (listener.owner.isNull() || listener.owner.data() == origin) continue;
        if ((listener.interest & kinds) == 0) continue;
        listener.heard(kinds & listener.interest);
    }
}

StateChanges::Batch::Batch(StateChanges& changes) : m_changes(changes) { ++m_changes.m_batchDepth; }

StateChanges::Batch::~Batch() {
    if (--m_changes.m_batchDepth > 0) return;
    const Kinds gathered = std::exchange(m_changes.m_gathered, 0);
    if (gathered != 0) m_changes.tell(gathered, nullptr);
}

DataDisplay* dataDisplayOf(QObject* window) { return dynamic_cast<DataDisplay*>(window); }

} // namespace forms
