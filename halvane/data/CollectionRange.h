#pragma once

#include <QList>
#include <algorithm>

namespace halvane {

// Makes `target` a copy of the entries `first` .. `last` of `source`, counted from 1 as the library
// grids number their rows (row n shows entry n); the two ends may come in either order. The grids
// hand in rows that exist; a position outside the list copies nothing, so a stale row number never
// reads past the list.
template <class Entry>
void CopyCollectionRange(int first, int last, const QList<Entry>& source, QList<Entry>& target) {
    QList<Entry> copied;
    const int low = std::max(std::min(first, last), 1);
    const int high = int(std::min<qsizetype>(std::max(first, last), source.size()));
    for (int position = low; position <= high; ++position)
        copied.append(source[position - 1]);
    target = std::move(copied);
}

} // namespace halvane
