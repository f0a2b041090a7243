#pragma once

// What the source-tree checks ask of a file of the programs.

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace sourcetree {

// A window file: its header declares a class derived from a form or a window.
inline bool isWindowFile(const QString& path) {
    QFile header(path.endsWith(QLatin1String(".cpp")) ? path.chopped(4) + QStringLiteral(".h") : path);
    if (!header.open(QIODevice::ReadOnly)) return false;
    static const QRegularExpression window(
        QStringLiteral("\\bclass \\w+( final)? : public [\\w:]*(Form|Window)\\b"));
    return window.match(QString::fromUtf8(header.readAll())).hasMatch();
}

} // namespace sourcetree
