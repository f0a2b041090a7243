#include "halvane/CallPoints.h"

#include "halvane/Forms.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/StartUp.h"
#include "support/halvane/SimulatedX3.h"

#include "support/common/CallPointCheck.h"

#include <QStringList>

namespace {

// What the program reaches through its call points must all be installed once it has started the
// way main() starts it; a point added later joins this list by itself.
class X3CallPoints : public x3test::HalvaneTest {};

TEST_F(X3CallPoints, NoneIsEmptyAfterTheStartUp) {
    halvane::installMessageWindow();
    halvane::installCallPoints();
    halvane::forms().AMAIN->showForm();
    halvane::X3StartUp({});
    EXPECT_EQ(testsupport::emptyCallPoints(), QStringList{});
}

} // namespace
