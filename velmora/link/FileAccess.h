#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

// The whole content of a file; nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// Writes `bytes` as the file's whole content through a temporary file that replaces the old one
// only when everything was written: a failed write leaves the previous file as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// The folder that holds `path`.
QString folderOf(const QString& path);

} // namespace velmora
