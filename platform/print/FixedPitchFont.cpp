/*
 * Settles on one font for column text by asking Qt what each request really resolves to.
 */
#include "platform/print/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace printing {

const QStringList& fixedPitchFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                      QStringLiteral("Noto Mono"), QStringLiteral("Courier")};
    return families;
}

namespace {

QFont chooseFixedPitchFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // QFontInfo describes the font actually matched, not the one asked for, so a substitute is
    // judged by its own pitch.
    if (QFontInfo(system).fixedPitch()) return system;
    for (const QString& family : fixedPitchFamilies()) {
        QFont candidate(family);
        candidate.setStyleHint(QFont::TypeWriter);
        candidate.setFixedPitch(true);
        if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    return system;
}

} // namespace

QFont fixedPitchFont() {
    // The first call needs an existing QGuiApplication, as the font database does.
    static const QFont chosen = chooseFixedPitchFont();
    return chosen;
}

} // namespace printing
