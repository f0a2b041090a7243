#pragma once

// Writes seed corpora: <folder>/<target>/<number>.seed, one file per seed. The seed tools build
// their seeds with the tests' own dump and file builders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

class SeedWriter {
public:
    explicit SeedWriter(const QString& folder) : folder_(folder) {}

    void add(const char* target, const QByteArray& seed) {
        const QString name = QString::fromLatin1(target);
        QDir dir(folder_);
        if (!dir.mkpath(name)) stop("cannot make the seed folder", name);
        const int number = ++counts_[name];
        QFile file(dir.filePath(name + QStringLiteral("/%1.seed").arg(number, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(seed) != seed.size())
            stop("cannot write the seed", file.fileName());
    }

    // A choice byte (or several) in front of the seed, as the targets read them.
    void add(const char* target, const QByteArray& prefix, const QByteArray& seed) {
        add(target, prefix + seed);
    }

private:
    [[noreturn]] static void stop(const char* what, const QString& where) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(where));
        std::exit(1);
    }

    QString folder_;
    QMap<QString, int> counts_;
};

// The folder named on the command line, or the usage text and exit.
inline QString seedFolderArgument(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        std::exit(2);
    }
    return QString::fromLocal8Bit(argv[1]);
}

} // namespace fuzz
