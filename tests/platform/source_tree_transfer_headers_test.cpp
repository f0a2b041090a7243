#include "source_tree_files.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

// Halvane's transfers to the X3 each keep their own source in halvane/midi, but the rest of the
// program starts, stops, asks about and hears the end of them through the gate's header alone
// (X3Gate.h), which includes none of the transfers' headers: what those declare is for the other
// files of halvane/midi. These are the transfers' headers; a run whose every declaration
// is the gate's has none, and its name stays here so that none comes back past the gate.
const QStringList kHalvaneTransferHeaders = {
    QStringLiteral("X3Transfers.h"),    QStringLiteral("X3TransferRuns.h"),
    QStringLiteral("X3LoaderSend.h"),   QStringLiteral("X3BankPullRun.h"),
    QStringLiteral("X3OwedAnswers.h"),  QStringLiteral("X3DrumDump.h"),
    QStringLiteral("X3Handshake.h"),    QStringLiteral("X3CableWait.h"),
    QStringLiteral("X3SelectionRun.h"), QStringLiteral("X3Transmission.h"),
    QStringLiteral("X3WhatRuns.h"),
};

// Every include of a transfer header in a file of Halvane outside halvane/midi, or in the gate's
// header, as "<file>:<line>: <include>", in path order.
QStringList transferHeaderIncludesPastTheGate(const QString& root) {
    QStringList names;
    for (const QString& header : kHalvaneTransferHeaders)
        names.append(QRegularExpression::escape(header));
    const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*[\"<]halvane/midi/(%1)[\">]").arg(names.join('|')));
    return sourcetree::includesNamed(root, QStringLiteral("halvane"), include, [](const QString& file) {
        return file.startsWith(QLatin1String("midi/")) && file != QLatin1String("midi/X3Gate.h");
    });
}

TEST(SourceTree, HalvaneReachesItsTransfersOnlyThroughTheGatesHeader) {
    EXPECT_EQ(
        transferHeaderIncludesPastTheGate(QStringLiteral(TESTS_SOURCE_DIR "/..")).join('\n').toStdString(),
        "");
}

} // namespace
