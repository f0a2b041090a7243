#include "support/common/HeadlessWindow.h"
#include "support/velmora/SettingsFileText.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/CallPoints.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MessageWindow.h"

#include "support/common/CallPointCheck.h"

#include <QStringList>

namespace {

// What the program reaches through its call points must all be installed once it has started the
// way main() starts it; a point added later joins this check by itself.
class VelmoraCallPoints : public testsupport::VelmoraFixture {};

TEST_F(VelmoraCallPoints, NoneIsEmptyAfterTheStartUp) {
    auto synth = addSynth(); // with an input device the start-up asks nothing
    velmora::installMessageWindow();
    velmora::installCallPoints();
    showSplash();
    velmora::forms().intr->mdnnd_Timer();
    ASSERT_TRUE(testsupport::processEventsUntil([] { return velmora::forms().joys.isLoaded(); }));
    EXPECT_EQ(testsupport::emptyCallPoints(), QStringList{});
}

} // namespace
