/*
 * Checks which folder the program keeps its files in: the one an environment variable names, or
 * the user's standard data folder when that variable is empty. Either folder must exist after the
 * call. A guard object sets the variable and its destructor puts the old state back.
 */
#include "platform/forms/ProgramFolder.h"
#include "support/common/QtGtestPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and restores it after.
class ScopedVariable {
public:
    // The old state is read before the body overwrites it; the flag tells an unset variable from
    // an empty one.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(ProgramFolder, TheVariableNamesTheFolderWhichIsCreatedWhenMissing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath("nested/home");
    ScopedVariable home("FORMS_TEST_HOME", folder.toLocal8Bit());

    EXPECT_EQ(forms::programFolder("FORMS_TEST_HOME"), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(forms::programFile("FORMS_TEST_HOME", "wavestat.ini"), folder + "/wavestat.ini");
}

TEST(ProgramFolder, WithoutTheVariableItIsTheUsersDataFolder) {
    // Test mode redirects the standard locations away from the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    ScopedVariable empty("FORMS_TEST_HOME", "");
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(forms::programFolder("FORMS_TEST_HOME"), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace
