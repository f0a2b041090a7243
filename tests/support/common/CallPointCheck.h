#pragma once

#include "platform/forms/CallPoint.h"

#include <QStringList>

namespace testsupport {

// The names of the call points nothing has installed; none at all is registered gives "(none registered)",
// so a check against an empty list cannot pass without looking at anything.
inline QStringList emptyCallPoints() {
    if (forms::CallPointBase::all().empty()) return {QStringLiteral("(none registered)")};
    QStringList empty;
    for (const forms::CallPointBase* point : forms::CallPointBase::all())
        if (!point->installed()) empty.append(point->name());
    return empty;
}

// The names of the call points reached while nothing was installed in them, since the last
// forms::CallPointBase::forgetReachedEmpty().
inline QStringList callPointsReachedEmpty() {
    QStringList reached;
    for (const char* name : forms::CallPointBase::reachedEmpty())
        reached.append(QString::fromLatin1(name));
    return reached;
}

} // namespace testsupport
