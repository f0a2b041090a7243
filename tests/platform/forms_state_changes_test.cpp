#include "platform/forms/FillingControls.h"
#include "platform/forms/StateChanges.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QWidget>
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

// A window as the programs build them: controls on it, a list, a grid with a drop-down list in a
// cell, and a dialog of its own. Each control's change handler notes the control's name.
struct FilledWindow {
    QWidget window;
    QSlider* slider = new QSlider(&window);
    QLineEdit* text = new QLineEdit(&window);
    QComboBox* box = new QComboBox(&window);
    QListWidget* list = new QListWidget(&window);
    QTableWidget* grid = new QTableWidget(1, 1, &window);
    QComboBox* cell = new QComboBox;
    QDialog* ownDialog = new QDialog(&window);
    QSlider* dialogSlider = new QSlider(ownDialog);
    std::vector<QString> reacted;

    FilledWindow() {
        box->addItems({"a", "b"});
        cell->addItems({"c", "d"});
        grid->setCellWidget(0, 0, cell);
        list->addItems({"e", "f"});
        QObject::connect(slider, &QSlider::valueChanged, [this] { reacted.push_back("slider"); });
        QObject::connect(text, &QLineEdit::textChanged, [this] { reacted.push_back("text"); });
        QObject::connect(box, &QComboBox::currentIndexChanged, [this] { reacted.push_back("box"); });
        QObject::connect(list, &QListWidget::currentRowChanged, [this] { reacted.push_back("list"); });
        QObject::connect(cell, &QComboBox::currentIndexChanged, [this] { reacted.push_back("cell"); });
        QObject::connect(dialogSlider, &QSlider::valueChanged, [this] { reacted.push_back("dialog"); });
    }

    void fill() {
        slider->setValue(slider->value() + 1);
        text->setText(text->text() + "x");
        box->setCurrentIndex(1 - box->currentIndex());
        list->setCurrentRow(list->currentRow() + 1);
        cell->setCurrentIndex(1 - cell->currentIndex());
        dialogSlider->setValue(dialogSlider->value() + 1);
    }
};

TEST(WindowFill, AWindowFilledRunsNoChangeHandlerOfItsControlsAndTheirOwnPartsStillWork) {
    FilledWindow w;
    {
        forms::WindowFill filling(&w.window);
        w.fill();
        // The parts a control is built of go on working for it: a list's scroll bar still scrolls
        // it, a grid's header still sizes its columns.
        EXPECT_FALSE(w.list->verticalScrollBar()->signalsBlocked());
        EXPECT_FALSE(w.grid->horizontalHeader()->signalsBlocked());
        EXPECT_FALSE(w.box->view()->signalsBlocked());
    }
    // A dialog the window owns is a window of its own: the fill leaves it be.
    EXPECT_EQ(w.reacted, (std::vector<QString>{"dialog"}));

    w.reacted.clear();
    w.fill();
    EXPECT_EQ(w.reacted, (std::vector<QString>{"slider", "text", "box", "list", "cell", "dialog"}));
}

TEST(WindowFill, NamedControlsAreHeldAndAControlHeldBeforeStaysHeld) {
    FilledWindow w;
    w.text->blockSignals(true); // held by an outer fill
    {
        forms::WindowFill filling(&w.window, {w.slider, w.text});
        w.fill();
    }
    EXPECT_EQ(w.reacted, (std::vector<QString>{"box", "list", "cell", "dialog"}));
    EXPECT_TRUE(w.text->signalsBlocked());
    EXPECT_FALSE(w.slider->signalsBlocked());
}

} // namespace
