#include "platform/forms/CallPoint.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings.append(text);
}

bool isRegistered(const forms::CallPointBase& point) {
    const auto& all = forms::CallPointBase::all();
    return std::find(all.begin(), all.end(), &point) != all.end();
}

TEST(CallPoint, AnEmptyPointGivesADefaultAndSaysSoOnce) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    forms::CallPoint<int(int)> doubled("doubled");
    EXPECT_EQ(doubled(4), 0);
    EXPECT_EQ(doubled(5), 0);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList{"Call point doubled reached before anything installed it"});
}

// Each name once, even from two points of one name (a set and its copy), in the order reached;
// installed points leave no trace.
TEST(CallPoint, ThePointsReachedEmptyAreRecordedUntilForgotten) {
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    forms::CallPointBase::forgetReachedEmpty();
    forms::CallPoint<void()> later("later");
    forms::CallPoint<void()> first("first");
    forms::CallPoint<void()> firstAgain("first");
    forms::CallPoint<void()> installed("installed");
    installed = [] {};
    first();
    later();
    firstAgain();
    first();
    installed();
    const std::vector<const char*>& reached = forms::CallPointBase::reachedEmpty();
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_STREQ(reached[0], "first");
    EXPECT_STREQ(reached[1], "later");
    forms::CallPointBase::forgetReachedEmpty();
    EXPECT_TRUE(forms::CallPointBase::reachedEmpty().empty());
    qInstallMessageHandler(previous);
}

TEST(CallPoint, AnInstalledPointRunsAndCanBeEmptiedAgain) {
    forms::CallPoint<int(int)> doubled("doubled");
    EXPECT_FALSE(doubled);
    doubled = [](int value) { return 2 * value; };
    EXPECT_TRUE(doubled.installed());
    EXPECT_EQ(doubled(21), 42);
    doubled = nullptr;
    EXPECT_FALSE(doubled);
}

// Tests reset a set of points by assigning a fresh set: the operations go, each point stays
// registered once under its name, and the fresh set's registration ends with it.
TEST(CallPoint, AssigningASetCopiesTheOperationsNotTheRegistrations) {
    struct Points {
        forms::CallPoint<void()> first{"first"};
        forms::CallPoint<void(int)> second{"second"};
    };
    Points points;
    points.first = [] {};
    const std::size_t registered = forms::CallPointBase::all().size();
    points = Points{};
    EXPECT_FALSE(points.first);
    EXPECT_EQ(forms::CallPointBase::all().size(), registered);
    EXPECT_TRUE(isRegistered(points.first));
    EXPECT_STREQ(points.second.name(), "second");
    {
        Points copy = points;
        EXPECT_EQ(forms::CallPointBase::all().size(), registered + 2);
    }
    EXPECT_EQ(forms::CallPointBase::all().size(), registered);
}

} // namespace
