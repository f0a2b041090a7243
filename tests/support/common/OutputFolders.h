#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// The running test's own folder under build/<area>/ (e.g. "wspatch-output"), named
// "<suite>.<test>" and made if missing: tests that ctest runs side by side never share a file.
inline QString ownFolderIn(const QString& area) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = test ? QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') +
                              QString::fromLatin1(test->name())
                        : QStringLiteral("outside-a-test");
    name.replace(QLatin1Char('/'), QLatin1Char('-')); // parameterised names carry a slash
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + area + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

} // namespace testsupport
