/*
 * Turns stored part values into what the grid shows: an FX mix number into its bus name or ratio,
 * and the unsigned transpose and detune tables into signed ones.
 */
#include "velmora/data/PerformanceGridText.h"

namespace velmora {

QString effectMixText(int fxMix) {
    if (fxMix < 1) return QStringLiteral("BUS-A");
    if (fxMix <= 99) return QString::number(100 - fxMix) + u'/' + QString::number(fxMix);
    switch (fxMix) {
    case 100:
        return QStringLiteral("BUS-B");
    case 101:
        return QStringLiteral("BUS-C");
    case 102:
        return QStringLiteral("C + D");
    case 103:
        return QStringLiteral("BUS-D");
    case 104:
        return QStringLiteral("ALL");
    case 105:
        return QStringLiteral("PATCH");
    default:
        return QString::number(fxMix);
    }
}

// A second pass changes nothing: 200 becomes -56, which is below 128 and stays.
void makePartTransposeDetuneSigned(PartTables& parts) {
    for (int& v : parts.PartTranspose)
        v = signedPartValue(v);
    for (int& v : parts.PartDetune)
        v = signedPartValue(v);
}

} // namespace velmora
