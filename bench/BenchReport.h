#pragma once

// What the benchmarks share: the wire's arithmetic, timing and the rows of the one table that
// scripts/bench prints. Every figure is a ratio of two times taken in the same run.

#include "support/common/RandomUser.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace bench {

// Milliseconds the MIDI wire needs for `bytes` (3,125 bytes a second).
inline double wireMs(int64_t bytes) {
    return double(bytes) * 0.32;
}

// Bytes the messages took on the wire: a System Exclusive message whole, a short message by its
// status (a recorded short message is always three bytes long).
int64_t wireBytes(const QList<QByteArray>& messages);

// Milliseconds `work` takes, the median of `runs` runs.
double medianMs(int runs, const std::function<void()>& work);

// Milliseconds since `clock` started, with microsecond resolution.
inline double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// One row of the table. `ratio` is measured / reference; it meets its mark when it lies within
// [low, high].
void report(const QString& group, const QString& what, double measuredMs, double referenceMs, double low,
            double high, const QString& markText);

// The shown windows of `registry` that have a display routine, by name, each with how many times
// the notification has run its routine so far.
std::map<QString, unsigned long long> displaysRunInShownWindows(const std::vector<testsupport::RegisteredWindow>& registry);

// One row per window of `before` (displaysRunInShownWindows before a dump arrived): how many times
// its display ran for the dump, `what` naming the dump. A dump is one batch of changes: once is the
// mark, and a window the dump does not concern may not run at all.
void reportDisplays(const QString& what, const std::map<QString, unsigned long long>& before,
                    const std::vector<testsupport::RegisteredWindow>& registry);

// The peak resident memory of this process since it started (its exec), in megabytes.
double peakResidentMegabytes();

// Runs the program's start-up in a child process (this executable with --startup) and reports its
// time to the first window and its peak resident memory then.
void reportStartUp(const QString& program, const QString& executable);

// The benchmark executable's main: with --startup, `startUp` shows the program's first window and the
// child reports; otherwise every benchmark runs, then this process's peak memory is reported.
int benchmarkMain(int argc, char** argv, const QString& program, const std::function<void()>& startUp);

} // namespace bench
