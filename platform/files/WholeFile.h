#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

namespace files {

// Larger files are never read whole: no data file of either program comes near it.
constexpr qint64 WholeFileReadLimit = 64 * 1024 * 1024;

// The whole content of a file; nothing when it is missing, cannot be read or is larger than
// `maxBytes`.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes = WholeFileReadLimit);

// Writes `bytes` as the file's whole content through a temporary file that replaces the old one
// only when everything was written and reached the disk: a failed write leaves the previous file as
// it was and, when `error` is given, says why there. The temporary file has a short name of its own
// in the same folder, so any name the system accepts can be written over. A file written over keeps
// its permissions; a symbolic link stays a link and the file it names gets the content.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The files whose failed write the user has been told of in this run. A file the program writes by
// itself, again and again (its settings, caches, lists, automatic copies), has a failure said once,
// not at every write: on a full disk one message would otherwise follow another.
class WriteFailuresSaid {
public:
    // True the first time `path` is given: its failure is to be said now.
    bool firstFor(const QString& path) {
        if (m_paths.contains(path)) return false;
        m_paths.insert(path);
        return true;
    }

private:
    QSet<QString> m_paths;
};

} // namespace files
