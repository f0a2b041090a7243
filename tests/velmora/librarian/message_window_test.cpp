#include "support/common/HeadlessWindow.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MessageWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

using testsupport::runLater;

class MessageWindowTest : public testsupport::VelmoraFixture {
protected:
    // The message window in front of a recorder that stands for the toolkit's box.
    forms::MessagePresenter windowPresenter() {
        return velmora::messageWindowPresenter([this](const forms::MessageRequest& request) {
            passedOn.push_back(request);
            return forms::Answer::Yes;
        });
    }
    std::vector<forms::MessageRequest> passedOn;
};

TEST_F(MessageWindowTest, ShowMessageAsksTheSeamWithTheWindowsCaptionAndTitle) {
    velmora::ShowMessage("Can't write to Wavestation", "Write error");
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].title, "WS Velmora - Write error");
    EXPECT_EQ(messages.requests[0].text, "Can't write to Wavestation");
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::Ok);
}

TEST_F(MessageWindowTest, TheWindowShowsTheMessageModallyAndEachMessageStartsFromItsOwnCaption) {
    const forms::MessagePresenter responder = forms::setMessagePresenter(windowPresenter());
    QStringList seen;
    for (const char* title : {"Write error", "Midi Setup"}) {
        runLater([&] {
            velmora::Mesx* window = velmora::forms().Mesx.get();
            seen << window->windowTitle() + "|" + window->Label->text() + "|" +
                        QString::number(window->isShownModally());
            window->cmdOK->click();
        });
        velmora::ShowMessage("Some text", title);
        EXPECT_FALSE(velmora::forms().Mesx.isLoaded()); // "OK" unloads it
    }
    forms::setMessagePresenter(responder);
    EXPECT_EQ(seen,
              (QStringList{"WS Velmora - Write error|Some text|1", "WS Velmora - Midi Setup|Some text|1"}));
    EXPECT_TRUE(passedOn.empty());
}

TEST_F(MessageWindowTest, QuestionsAndAMessageWhileTheWindowIsUpAreNotLost) {
    forms::MessagePresenter present = windowPresenter();
    forms::MessageRequest question;
    question.text = "Do you want to switch to \r\nVelmora?";
    question.buttons = forms::Buttons::YesNo;
    EXPECT_EQ(present(question), forms::Answer::Yes);

    forms::MessageRequest second;
    second.text = "An error event meanwhile";
    runLater([&] {
        present(second);
        velmora::forms().Mesx->cmdOK->click();
    });
    forms::MessageRequest first;
    first.text = "First";
    present(first);
    ASSERT_EQ(passedOn.size(), 2u);
    EXPECT_EQ(passedOn[0].text, question.text);
    EXPECT_EQ(passedOn[1].text, "An error event meanwhile");
}

TEST_F(MessageWindowTest, HintWindowsCloseWhenClicked) {
    const struct {
        const char* what;
        std::function<QWidget*()> show;
        std::function<bool()> loaded;
    } cases[] = {
        {"write hint",
         [] {
             velmora::forms().srmess->showForm();
             EXPECT_EQ(velmora::forms().srmess->savp->text(),
                       ">Press +1/YES button on Wavestation to complete \"write\"command!");
             return static_cast<QWidget*>(velmora::forms().srmess->savp);
         },
         [] { return velmora::forms().srmess.isLoaded(); }},
        {"panel instruction",
         [] {
             velmora::forms().adex->Padex->setText("Press the EXIT key on the Wavestation");
             velmora::forms().adex->showForm();
             return static_cast<QWidget*>(velmora::forms().adex->Padex);
         },
         [] { return velmora::forms().adex.isLoaded(); }},
    };
    for (const auto& c : cases) {
        QWidget* panel = c.show();
        EXPECT_TRUE(c.loaded()) << c.what;
        QTest::mouseClick(panel, Qt::LeftButton);
        EXPECT_TRUE(testsupport::processEventsUntil([&] { return !c.loaded(); })) << c.what;
    }
}

} // namespace
