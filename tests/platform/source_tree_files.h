#pragma once

// What the source-tree checks ask of a file of the programs.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

} // namespace sourcetree
