#include "platform/forms/FillingControls.h"
#include "platform/forms/StateChanges.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using forms::StateChanges;

constexpr StateChanges::Kinds kItem = 1, kBank = 2, kEffects = 4;

TEST(StateChanges, EachListenerHearsTheKindsItListensForAndNotItsOwnChange) {
    StateChanges changes;
    QObject editor, list;
    std::vector<StateChanges::Kinds> editorHeard, listHeard;
    changes.listen(&editor, kItem | kEffects, [&](StateChanges::Kinds k) { editorHeard.push_back(k); });
    changes.listen(&list, kBank, [&](StateChanges::Kinds k) { listHeard.push_back(k); });

    changes.changed(kItem | kBank);
    changes.changed(kBank, &list); // the list's own edit
    changes.changed(kEffects, &list);
    changes.changed(kEffects, &editor);

    EXPECT_EQ(editorHeard, (std::vector<StateChanges::Kinds>{kItem, kEffects}));
    EXPECT_EQ(listHeard, (std::vector<StateChanges::Kinds>{kBank}));
}

TEST(StateChanges, ABatchTellsOnceWhenTheOutermostEndsAndAnOwnerGoneHearsNothing) {
    StateChanges changes;
    QObject editor;
    auto gone = std::make_unique<QObject>();
    std::vector<StateChanges::Kinds> heard;
    int goneHeard = 0;
    changes.listen(&editor, kItem | kBank, [&](StateChanges::Kinds k) { heard.push_back(k); });
    changes.listen(gone.get(), kItem, [&](StateChanges::Kinds) { ++goneHeard; });
    gone.reset();
    {
        StateChanges::Batch outer(changes);
        for (int item = 0; item < 300; ++item) changes.changed(kItem, &editor);
        {
            StateChanges::Batch inner(changes);
            changes.changed(kBank);
        }
        EXPECT_TRUE(heard.empty());
    }
    // The batch gathered changes of several origins: the editor hears them too.
    EXPECT_EQ(heard, (std::vector<StateChanges::Kinds>{kItem | kBank}));
    EXPECT_EQ(goneHeard, 0);
}

TEST(StateChanges, AListenerThatClosesAnotherWindowLeavesItUntold) {
    StateChanges changes;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int secondHeard = 0;
    changes.listen(first.get(), kItem, [&](StateChanges::Kinds) { second.reset(); });
    changes.listen(second.get(), kItem, [&](StateChanges::Kinds) { ++secondHeard; });
    changes.changed(kItem);
    EXPECT_EQ(secondHeard, 0);
}

// A window that draws what a counter holds and notes each drawing.
class CountingWindow : public QObject, public forms::DataDisplay {
public:
    void showData() override { shown.push_back(step); }
    int step = 0;
    std::vector<int> shown;
};

TEST(StateChanges, AWindowFollowingItsKindsRedrawsOnEachAfterWhatItsChangeEndsAndGoesWithTheWindow) {
    StateChanges changes;
    auto window = std::make_unique<CountingWindow>();
    std::vector<StateChanges::Kinds> ended;
    changes.showDataOn(window.get(), *window, kItem, [&](StateChanges::Kinds k) {
        ended.push_back(k);
        ++window->step; // what ends first is seen by the drawing that follows
    });
    changes.changed(kBank);
    changes.changed(kItem | kBank);
    changes.changed(kItem, window.get()); // its own edit: shown already
    EXPECT_EQ(window->shown, (std::vector<int>{1}));
    EXPECT_EQ(ended, (std::vector<StateChanges::Kinds>{kItem}));
    EXPECT_EQ(changes.changesTold(), 3u);

    window.reset();
    changes.changed(kItem); // nothing left to draw into
    EXPECT_EQ(changes.changesTold(), 4u);
}

TEST(FillingControls, NestedFillsAndAFillInsideAHandlerPutBackWhatTheyFound) {
    int updating = 0;
    {
        forms::FillingControls outer(updating);
        {
            forms::FillingControls inner(updating);
            EXPECT_EQ(updating, 1);
        }
        EXPECT_EQ(updating, 1) << "an inner fill must not clear the outer one's mark";
    }
    EXPECT_EQ(updating, 0);
    updating = 2; // a value of the program's own
    {
        forms::FillingControls fill(updating);
        EXPECT_EQ(updating, 1);
    }
    EXPECT_EQ(updating, 2);
}

} // namespace
