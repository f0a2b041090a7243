#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace files {

// Larger files are never read whole: no data file of either program comes near it.
constexpr qint64 WholeFileReadLimit = 64 * 1024 * 1024;

// The whole content of a file; nothing when it is missing, cannot be read or is larger than
// `maxBytes`.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes = WholeFileReadLimit);

// Writes `bytes` as the file's whole content through a temporary file that replaces the old one
// only when everything was written: a failed write leaves the previous file as it was and, when
// `error` is given, says why there.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace files
