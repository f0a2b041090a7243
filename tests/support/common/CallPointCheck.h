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

} // namespace testsupport
