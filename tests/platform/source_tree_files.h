#pragma once

// What the source-tree checks ask of a file of the programs.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace sourcetree {

// The window classes a header declares: each class derived from a form or a window.
inline QStringList windowClassesDeclaredIn(const QString& header) {
    QFile file(header);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression window(
        QStringLiteral("\\bclass (\\w+)( final)? : public [\\w:]*(Form|Window)\\b"));
    QStringList classes;
    for (auto found = window.globalMatch(QString::fromUtf8(file.readAll())); found.hasNext();)
        classes.append(found.next().captured(1));
    return classes;
}

// A window file: its header declares a class derived from a form or a window.
inline bool isWindowFile(const QString& path) {
    return !windowClassesDeclaredIn(path.endsWith(QLatin1String(".cpp")) ? path.chopped(4) + QStringLiteral(".h")
                                                                           : path)
                .isEmpty();
}

// The files of `program` below `root`, relative to its folder, in path order.
inline QStringList programFiles(const QString& root, const QString& program) {
    const QDir programFolder(root + '/' + program);
    QStringList files;
    QDirIterator found(programFolder.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(programFolder.relativeFilePath(found.next()));
    files.sort();
    return files;
}

// Every include `include` matches in a file of `program` below `root` (relative to its folder) that
// `passes` does not let through, as "<program>/<file>:<line>: <include>", in path order.
inline QStringList includesNamed(const QString& root, const QString& program,
                                 const QRegularExpression& include,
                                 const std::function<bool(const QString& file)>& passes) {
    const QDir programFolder(root + '/' + program);
    QStringList offending;
    for (const QString& file : programFiles(root, program)) {
        if (passes(file)) continue;
        QFile source(programFolder.filePath(file));
        if (!source.open(QIODevice::ReadOnly)) {
            offending.append(program + '/' + file + QStringLiteral(" (unreadable)"));
            continue;
        }
        const QStringList lines = QString::fromUtf8(source.readAll()).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (include.match(lines.at(i)).hasMatch())
                offending.append(
                    QStringLiteral("%1/%2:%3: %4").arg(program, file).arg(i + 1).arg(lines.at(i).trimmed()));
    }
    return offending;
}

} // namespace sourcetree
