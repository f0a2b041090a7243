#pragma once

class QObject;

namespace forms {

// How many times the notification ran `window`'s display routine (StateChanges::showDataOn) while
// the window lived: what a change costs the windows that follow it, once per batch at best. For
// the tests and the benchmarks.
unsigned long long displaysRun(const QObject* window);

} // namespace forms
