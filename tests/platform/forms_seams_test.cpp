/*
 * Exercises the message boxes and file dialogs that the forms code raises through replaceable
 * presenters. Many tests install a scoped responder, which records each request and gives queued
 * answers without opening a window. Others let the real QMessageBox or QFileDialog come up and
 * work it from a callback. Showing a dialog blocks until it is answered, so answers are queued, or
 * the callback posted, before the call. The conversions of filters and default extensions are
 * checked as plain tables.
 */
#include "platform/forms/CommonDialog.h"
#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageSeam.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/SeamResponders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using forms::Answer;
using forms::Buttons;
using forms::FileDialogRequest;
using forms::MessageRequest;
using testsupport::processEventsUntil;
using testsupport::runLater;

namespace {

// Fills in only the text and buttons. The title stays empty and the default answer keeps its
// initial value, Ok, even for a Yes/No question; the first test below relies on both.
MessageRequest message(const QString& text, Buttons buttons = Buttons::Ok) {
    MessageRequest request;
    request.text = text;
    request.buttons = buttons;
    return request;
}

TEST(MessageSeam, TheResponderRecordsEachRequestAndAnswersInTurnThenWithTheDefault) {
    testsupport::ScopedMessageResponder responder;
    // One answer serves four calls: the first takes the queued No although its default is Yes, and
    // the later ones fall back on their defaults.
    responder.queueAnswer(Answer::No);
    QStringList seenWhileUp;
    // Runs during each showing, so the titles are collected in the order of the calls; the last
    // two requests have none and add empty strings.
    responder.onShown = [&](const MessageRequest& request) { seenWhileUp << request.title; };

    const MessageRequest question{"Save changes?", "WS Midi Setup", Buttons::YesNo, forms::Icon::Question,
                                  Answer::Yes};
    EXPECT_EQ(forms::showMessageBox(question), Answer::No);
    EXPECT_EQ(forms::showMessageBox(question), Answer::Yes);
    EXPECT_EQ(forms::showMessageBox({"Really?", "", Buttons::OkCancel, forms::Icon::None, Answer::Cancel}),
              Answer::Cancel);
    // A question whose default is left at Ok (no button of a Yes/No window) is answered Yes.
    EXPECT_EQ(forms::showMessageBox(message("Go on?", Buttons::YesNo)), Answer::Yes);

    ASSERT_EQ(responder.requests.size(), 4u);
    EXPECT_EQ(responder.requests[0].text, "Save changes?");
    EXPECT_EQ(responder.requests[0].title, "WS Midi Setup");
    EXPECT_EQ(responder.requests[0].buttons, Buttons::YesNo);
    EXPECT_EQ(responder.requests[0].icon, forms::Icon::Question);
    EXPECT_EQ(responder.texts(), (QStringList{"Save changes?", "Save changes?", "Really?", "Go on?"}));
    EXPECT_EQ(seenWhileUp, (QStringList{"WS Midi Setup", "WS Midi Setup", "", ""}));
}

TEST(MessageSeam, AnEndingResponderPutsThePreviousPresenterBack) {
    testsupport::ScopedMessageResponder outer;
    // This answer must outlive the inner responder. Were it used up by the inner message or lost,
    // the outer question would be answered with its default, Ok, instead of Cancel.
    outer.queueAnswer(Answer::Cancel);
    {
        testsupport::ScopedMessageResponder inner;
        forms::showMessageBox(message("inner"));
        EXPECT_EQ(inner.texts(), QStringList{"inner"});
    }
    EXPECT_EQ(forms::showMessageBox(message("outer", Buttons::OkCancel)), Answer::Cancel);
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

// Messages that arrive while one is up (a flood of the same failure) stack up over it; the same
// message again is one window too many. Once its window is closed, the same failure is said again.
TEST(MessageSeam, AMessageTheSameAsOneStillUpIsNotShownAgain) {
    testsupport::ScopedMessageResponder responder;
    const MessageRequest writeError{"Write Error", "WS Velmora - Write error", Buttons::Ok, forms::Icon::None,
                                    Answer::Ok};
    MessageRequest otherTitle = writeError;
    otherTitle.title = "WS Velmora - Midi Out";
    // Shares text and title with the write error but asks for a decision, so matching on the words
    // alone would wrongly swallow it.
    const MessageRequest question{"Write Error", "WS Velmora - Write error", Buttons::YesNo,
                                  forms::Icon::Question, Answer::No};
    int shown = 0;
    responder.onShown = [&](const MessageRequest&) {
        // The messages shown from here call this function again. The counter lets only the first
        // showing send the flood; without it each nested window would start another one.
        if (shown++ > 0) return; // only while the first window is up
        // Each repeat is answered Ok without reaching the responder, so the 2000 calls add nothing
        // to its requests.
        for (int i = 0; i < 2000; ++i)
            EXPECT_EQ(forms::showMessageBox(writeError), Answer::Ok);
        forms::showMessageBox(otherTitle); // another message
        forms::showMessageBox(question);   // a question is always asked
    };

    EXPECT_EQ(forms::showMessageBox(writeError), Answer::Ok);
    forms::showMessageBox(writeError);

    // The four are the first write error, the other title, the question, and the write error shown
    // again after its window had closed.
    ASSERT_EQ(responder.requests.size(), 4u);
    EXPECT_EQ(responder.requests[0].title, "WS Velmora - Write error");
    EXPECT_EQ(responder.requests[1].title, "WS Velmora - Midi Out");
    EXPECT_EQ(responder.requests[2].buttons, Buttons::YesNo);
    EXPECT_EQ(responder.requests[3].title, "WS Velmora - Write error");
}

// The toolkit's own message window, answered by clicking it.
TEST(MessageSeam, TheToolkitWindowShowsTheRequestAndReturnsTheButtonClicked) {
    struct Case {
        MessageRequest request;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton click;
        Answer expected;
    };
    // The OK/Cancel row clicks OK while Cancel is the default, so it tells the button clicked from
    // the default answer; in the other rows the two are the same button.
    const Case cases[] = {
        {{"Done", "Info", Buttons::Ok, forms::Icon::Information, Answer::Ok},
         QMessageBox::Ok,
         QMessageBox::Ok,
         QMessageBox::Ok,
         Answer::Ok},
        {{"Send?", "Ask", Buttons::OkCancel, forms::Icon::Warning, Answer::Cancel},
         QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel,
         QMessageBox::Ok,
         Answer::Ok},
        {{"Overwrite?", "Ask", Buttons::YesNo, forms::Icon::Question, Answer::No},
         QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No,
         QMessageBox::No,
         Answer::No},
        {{"Erase?", "Ask", Buttons::YesNo, forms::Icon::Critical, Answer::Yes},
         QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes,
         QMessageBox::Yes,
         Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.text.toStdString());
        QMessageBox::StandardButtons shownButtons;
        QAbstractButton* shownDefault = nullptr;
        QAbstractButton* defaultOfKind = nullptr;
        QString shownText, shownTitle;
        // Posted before the blocking call, this runs inside the message window's own event loop.
        // It copies what the window shows and then clicks, since the window can't be examined once
        // the call has returned.
        runLater([&] {
            ASSERT_TRUE(processEventsUntil(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            shownButtons = box->standardButtons();
            shownDefault = box->defaultButton();
            defaultOfKind = box->button(c.defaultButton);
            shownText = box->text();
            shownTitle = box->windowTitle();
            box->button(c.click)->click();
        });
        EXPECT_EQ(forms::showMessageBox(c.request), c.expected);
        EXPECT_EQ(shownButtons, c.buttons);
        // The buttons may be gone with their window by now, so only their addresses are compared.
        EXPECT_EQ(shownDefault, defaultOfKind);
        EXPECT_EQ(shownText, c.request.text);
        EXPECT_EQ(shownTitle, c.request.title);
    }
}

TEST(FileDialogSeam, TheResponderRecordsTheRequestAndChoosesOrCancels) {
    testsupport::ScopedFileDialogResponder responder;
    responder.queueChoice("/data/bank");
    responder.queueChoice("/data/bank.syx");
    responder.queueCancel();

    FileDialogRequest save;
    save.kind = FileDialogRequest::Save;
    save.title = "Save Bank";
    save.filter = "Bank (*.bnk)|*.bnk|";
    save.defaultExt = "bnk";
    save.fileName = "RAM1";
    save.initialDir = "/data";
    save.flags = forms::OverwritePrompt;

    // The four calls cover a bare name that gains ".bnk", a name whose own extension ".syx" is
    // kept, a queued cancel, and an empty queue.
    EXPECT_EQ(forms::runFileDialog(save), std::optional<QString>("/data/bank.bnk"));
    EXPECT_EQ(forms::runFileDialog(save), std::optional<QString>("/data/bank.syx"));
    EXPECT_EQ(forms::runFileDialog(save), std::nullopt);
    EXPECT_EQ(forms::runFileDialog(save), std::nullopt); // nothing queued: Cancel

    ASSERT_EQ(responder.requests.size(), 4u);
    const FileDialogRequest& seen = responder.requests[0];
    EXPECT_EQ(seen.kind, FileDialogRequest::Save);
    EXPECT_EQ(seen.title, "Save Bank");
    EXPECT_EQ(seen.filter, "Bank (*.bnk)|*.bnk|");
    EXPECT_EQ(seen.fileName, "RAM1");
    EXPECT_EQ(seen.initialDir, "/data");
    EXPECT_EQ(seen.flags, forms::OverwritePrompt);
}

// Escape, or the close box, on the toolkit's question: its "no" (Cancel), unless the question
// closes with neither answer.
TEST(MessageSeam, TheToolkitWindowClosedWithoutAButtonAnswersNoOrNothing) {
    const struct {
        const char* how;
        Buttons buttons;
        bool closesUnanswered;
        bool escape; // otherwise the close box
        Answer expected;
    } cases[] = {
        {"Yes/No, Escape", Buttons::YesNo, false, true, Answer::No},
        {"OK/Cancel, Escape", Buttons::OkCancel, false, true, Answer::Cancel},
        {"Yes/No closing unanswered, Escape", Buttons::YesNo, true, true, Answer::Unanswered},
        {"Yes/No closing unanswered, close box", Buttons::YesNo, true, false, Answer::Unanswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        MessageRequest request = message("Switch?", c.buttons);
        // The default is the agreeing button, so an Escape that merely returned the default answer
        // would fail each of these cases.
        request.defaultAnswer = c.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
        request.closesUnanswered = c.closesUnanswered;
        runLater([&] {
            ASSERT_TRUE(processEventsUntil(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The button has no use for Escape, so the key passes on to the message window; the
            // close box is imitated by closing that window directly.
            if (c.escape)
                QTest::keyClick(box->defaultButton(), Qt::Key_Escape);
            else
                box->close();
        });
        EXPECT_EQ(forms::showMessageBox(request), c.expected);
    }
}

TEST(FileDialogSeam, AProposedPatternIsTheFilterAndOnlyANamedFileIsChosen) {
    testsupport::ScopedFileDialogResponder responder;
    FileDialogRequest save;
    save.kind = FileDialogRequest::Save;
    save.filter = "ini (*.cst)|*.cst|All files (*.*)|*.*|";
    save.defaultExt = "cst";
    save.fileName = "*.cst";
    save.initialDir = "/data";
    // The name box as shown, an empty name, two patterns typed, then a name.
    responder.queueTyped({QString(), "", "*.ini", "set?", "live"});
    // One call shows the dialog five times. The box left as it is and the empty name change
    // nothing, "*.ini" and "set?" each become the filter and bring the dialog back, and "live"
    // ends it with the default extension added.
    EXPECT_EQ(forms::runFileDialog(save), std::optional<QString>("/data/live.cst"));
    ASSERT_EQ(responder.requests.size(), 5u);
    // Each entry is the pattern in force before that showing's input: "*.ini" is typed in the
    // third showing and so first appears in the fourth.
    const QStringList filtersShown = {"*.cst", "*.cst", "*.cst", "*.ini", "set?"};
    for (int showing = 0; showing < 5; ++showing) {
        SCOPED_TRACE(showing);
        EXPECT_EQ(responder.requests[showing].fileName, "");
        EXPECT_EQ(responder.requests[showing].filterPattern, filtersShown[showing]);
        EXPECT_EQ(responder.requests[showing].filter, save.filter);
    }
    // A proposed file name stays in the name box; a pattern chosen then cancelled chooses nothing.
    save.fileName = "RAM1";
    responder.requests.clear();
    // The first call accepts the proposed RAM1 in one showing. The second takes "*.syx" as its
    // filter, shows the dialog again and finds the queue empty, which cancels it; together that
    // makes three requests.
    responder.queueTyped({QString(), "*.syx"});
    EXPECT_EQ(forms::runFileDialog(save), std::optional<QString>("/data/RAM1.cst"));
    EXPECT_EQ(forms::runFileDialog(save), std::nullopt);
    ASSERT_EQ(responder.requests.size(), 3u);
    EXPECT_EQ(responder.requests[0].fileName, "RAM1");
    EXPECT_EQ(responder.requests[0].filterPattern, "");
    EXPECT_EQ(responder.requests[2].filterPattern, "*.syx");
}

// A dialog shared by several saves keeps the name chosen last, as its FileName or as the file its
// start folder names: a save offers it only when it is of the save's own kind.
TEST(FileDialogSeam, ASaveOffersOnlyANameOfItsOwnKind) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    const QString songSetups = "N Song Setup (*.nsq)|*.nsq|";
    const QString globals = "Global (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
    // Each row gives the dialog's settings and what it should then propose. With the filter
    // "*.nsq", three-programs.npl is dropped as a name and cut down to its folder as a start
    // folder, while live.NSQ stays because case doesn't matter. "*.*" beside other patterns
    // vouches for no name, so the globals filter refuses the .npl file yet keeps tune.syx; as the
    // only pattern it admits any name. Without a filter the default extension decides, and an open
    // passes everything through.
    const struct {
        const char* what;
        bool save;
        QString filter, defaultExt, fileName, initDir;
        QString offeredName, offeredDir;
    } cases[] = {
        {"a library file as the start folder", true, songSetups, "nsq", "", dir + "/three-programs.npl", "", dir},
        {"a library file as the name", true, songSetups, "nsq", dir + "/three-programs.npl", dir, "", dir},
        {"a song setup as the start folder", true, songSetups, "nsq", "", dir + "/live.NSQ", "", dir + "/live.NSQ"},
        {"a song setup as the name", true, songSetups, "nsq", dir + "/live.nsq", dir, dir + "/live.nsq", dir},
        {"a name without extension gets the default one", true, songSetups, "nsq", "Layers", dir, "Layers", dir},
        {"every file is no kind of its own", true, globals, "01g", "three-programs.npl", dir, "", dir},
        {"a second kind of the filter", true, globals, "01g", "tune.syx", dir, "tune.syx", dir},
        {"a filter of every file only", true, "All files (*.*)|*.*|", "", "three-programs.npl", dir,
         "three-programs.npl", dir},
        {"no filter: the default extension", true, "", "cst", "live.cst", dir, "live.cst", dir},
        {"no filter, another extension", true, "", "cst", "three-programs.npl", dir, "", dir},
        {"an open offers what it is given", false, songSetups, "nsq", "three-programs.npl",
         dir + "/three-programs.npl", "three-programs.npl", dir + "/three-programs.npl"},
    };
    // A real folder whose name looks like a file with the extension "banks", used by the check
    // after the loop.
    ASSERT_TRUE(QDir(dir).mkdir("old.banks"));
    testsupport::ScopedFileDialogResponder responder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::CommonDialog dialog;
        dialog.Filter = c.filter;
        dialog.DefaultExt = c.defaultExt;
        dialog.FileName = c.fileName;
        dialog.InitDir = c.initDir;
        // The responder serves all rows, so its record is emptied before each. Nothing is queued,
        // and each showing therefore ends as cancelled.
        responder.requests.clear();
        EXPECT_FALSE(c.save ? dialog.ShowSave() : dialog.ShowOpen());
        ASSERT_EQ(responder.requests.size(), 1u);
        EXPECT_EQ(responder.requests[0].fileName, c.offeredName);
        EXPECT_EQ(responder.requests[0].initialDir, c.offeredDir);
        // Cancelled, the dialog keeps its name for the caller.
        EXPECT_EQ(dialog.FileName, c.fileName);
    }
    // A folder whose name has a dot is a folder.
    forms::CommonDialog dotted;
    dotted.Filter = songSetups;
    dotted.InitDir = dir + "/old.banks";
    responder.requests.clear();
    EXPECT_FALSE(dotted.ShowSave());
    ASSERT_EQ(responder.requests.size(), 1u);
    EXPECT_EQ(responder.requests[0].initialDir, dir + "/old.banks");
}

// Description and pattern pairs split by "|" become entries joined by ";;", with the patterns
// parted by spaces instead of ";" and "*.*" written as "*". A description without patterns gets
// "*", so "Text|" gives "Text (*)"; patterns without a description serve as their own, so
// "|*.txt|" gives "*.txt (*.txt)"; a pair with neither gives nothing.
TEST(FileDialogSeam, FiltersBecomeTheToolkitsFilters) {
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        // A description that ends with its patterns shows them once, in the toolkit's writing.
        {"ini (*.ini)|*.ini|All files (*.*)|*.*|", "ini (*.ini);;All files (*)"},
        {"Performance (*.wpr)|*.wpr|Sysex (*.syx)|*.syx|", "Performance (*.wpr);;Sysex (*.syx)"},
        {"Sysex Patch Bank(*.syx)|*.syx|", "Sysex Patch Bank(*.syx)"},
        {"All Supported Files (*.npl;*._x3)|*.npl;*._x3|", "All Supported Files (*.npl *._x3)"},
        {"X3 All Data File  (*._x3)|*._x3|", "X3 All Data File  (*._x3)"},
        {"(*.wss) WaveSequence |*.wss|", "WaveSequence (*.wss)"},
        // A bracket without a wildcard is part of the description.
        {"Bank (RAM 1)|*.syx|", "Bank (RAM 1) (*.syx)"},
        {"Wavestation Banks|*.syx;*.ws", "Wavestation Banks (*.syx *.ws)"},
        {"Patches|*.pat; *.PAT|", "Patches (*.pat *.PAT)"},
        {"Text|", "Text (*)"},
        {"|*.txt|", "*.txt (*.txt)"},
        {"", ""},
        {"|", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::toolkitFilter(c.given), c.expected) << c.given;
}

// The extension may be given with or without its dot. Only a dot in the last part of the path
// counts, so "/home/u.d/bank" still gains ".syx", while "bank.txt" keeps its other extension. An
// empty path, or one ending in a slash, has no name to extend and comes back unchanged.
TEST(FileDialogSeam, TheDefaultExtensionIsAddedOnlyToANameWithout) {
    const struct {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/home/u/bank", "syx", "/home/u/bank.syx"},
        {"/home/u/bank", ".syx", "/home/u/bank.syx"},
        {"/home/u/bank.SYX", "syx", "/home/u/bank.SYX"},
        {"/home/u/bank.txt", "syx", "/home/u/bank.txt"},
        {"/home/u.d/bank", "syx", "/home/u.d/bank.syx"},
        {"bank", "syx", "bank.syx"},
        {"/home/u/bank", "", "/home/u/bank"},
        {"", "syx", ""},
        {"/home/u/", "syx", "/home/u/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::withDefaultExtension(c.path, c.ext), c.expected) << c.path << " + " << c.ext;
}

// The toolkit's dialog, set up as the request says and answered by accepting it.
TEST(FileDialogSeam, TheToolkitDialogFollowsTheFlags) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        FileDialogRequest::Kind kind;
        int flags;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
        bool confirmsOverwrite;
    };
    // Both saves accept a name that doesn't exist yet and ask before overwriting, the second
    // without the flag for it. For an open, the must-exist flag decides between an existing file
    // and any name.
    const Case cases[] = {
        {"save asking before overwriting", FileDialogRequest::Save, forms::OverwritePrompt,
         QFileDialog::AcceptSave, QFileDialog::AnyFile, true},
        {"save, must-exist ignored, asking all the same", FileDialogRequest::Save, forms::FileMustExist,
         QFileDialog::AcceptSave, QFileDialog::AnyFile, true},
        {"open an existing file", FileDialogRequest::Open, forms::FileMustExist, QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, false},
        {"open any name", FileDialogRequest::Open, 0, QFileDialog::AcceptOpen, QFileDialog::AnyFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.kind = c.kind;
        request.title = "Choose";
        request.filter = "Bank|*.bnk|All|*.*|";
        request.defaultExt = "bnk";
        request.initialDir = folder.path();
        request.flags = c.flags;
        // The callback fills these while the dialog is up, as it can't be questioned after the
        // call returns.
        QFileDialog::AcceptMode acceptMode{};
        QFileDialog::FileMode fileMode{};
        bool confirmsOverwrite = false;
        QStringList nameFilters;
        QString title, suffix, directory;
        runLater([&] {
            ASSERT_TRUE(processEventsUntil(
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            acceptMode = dialog->acceptMode();
            fileMode = dialog->fileMode();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            nameFilters = dialog->nameFilters();
            title = dialog->windowTitle();
            suffix = dialog->defaultSuffix();
            directory = dialog->directory().absolutePath();
            // Rejecting ends the dialog's event loop, and the blocked call then returns no file.
            dialog->reject();
        });
        EXPECT_EQ(forms::runFileDialog(request), std::nullopt);
        EXPECT_EQ(acceptMode, c.acceptMode);
        EXPECT_EQ(fileMode, c.fileMode);
        EXPECT_EQ(confirmsOverwrite, c.confirmsOverwrite);
        // The request's "Bank|*.bnk|All|*.*|" in the toolkit's form: the patterns are put in
        // brackets after their descriptions, and "*.*" turns into "*".
        EXPECT_EQ(nameFilters, (QStringList{"Bank (*.bnk)", "All (*)"}));
        EXPECT_EQ(title, "Choose");
        EXPECT_EQ(suffix, "bnk");
        EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    }
}

TEST(FileDialogSeam, TheToolkitSaveDialogReturnsTheNameTypedWithItsExtension) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.defaultExt = "bnk";
    request.initialDir = folder.path();
    request.fileName = "RAM1";
    runLater([&] {
        ASSERT_TRUE(
            processEventsUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        // QFileDialog's accept is protected, so it is called by name through the meta-object. It
        // takes the proposed RAM1 as though the user had confirmed it, and ".bnk" is added.
        QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
    });
    EXPECT_EQ(forms::runFileDialog(request),
              std::optional<QString>(QDir(folder.path()).filePath("RAM1.bnk")));
}

// The toolkit's save dialog proposed "*.wss": the pattern is its filter and the name box is empty;
// Enter there, or on a typed pattern, keeps the dialog up (a typed pattern becoming the filter);
// a typed name is chosen with the default extension.
TEST(FileDialogSeam, TheToolkitSaveDialogTakesAPatternAsItsFilterNeverAsTheName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.filter = "All files (*.*)|*.*|(*.wss) WaveSequence |*.wss|";
    request.defaultExt = "wss";
    request.fileName = "*.wss";
    request.initialDir = folder.path();
    request.flags = forms::OverwritePrompt;
    struct Seen {
        QString nameBox, filter;
        bool up;
    };
    // Holds six looks: one before any typing and one after each of the five inputs.
    std::vector<Seen> seen;
    runLater([&] {
        ASSERT_TRUE(
            processEventsUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // This is the object name Qt gives the name box in its own dialog; a native system dialog
        // would have no such child.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameBox, nullptr);
        // The dialog can still be asked after the last input has closed it, because this callback
        // runs inside its event loop and the blocked call can't return before the callback does.
        const auto look = [&] { seen.push_back({nameBox->text(), dialog->selectedNameFilter(), dialog->isVisible()}); };
        look();
        // The empty input and "*.wss" leave the filter as it is, "bank?" and "*.syx" replace it,
        // and "one" closes the dialog. Typing adds to what the box already holds, so each input
        // also depends on the box having been emptied after the pattern before it.
        for (const char* typed : {"", "*.wss", "bank?", "*.syx", "one"}) {
            nameBox->setFocus();
            QTest::keyClicks(nameBox, typed);
            QTest::keyClick(nameBox, Qt::Key_Return);
            QCoreApplication::processEvents();
            look();
        }
    });
    // The extension comes from the request's default, not from the filter typed last: with "*.syx"
    // selected, "one" still becomes "one.wss".
    EXPECT_EQ(forms::runFileDialog(request), std::optional<QString>(QDir(folder.path()).filePath("one.wss")));
    const std::vector<std::tuple<QString, QString, bool>> expected = {
        {"", "WaveSequence (*.wss)", true}, {"", "WaveSequence (*.wss)", true}, {"", "WaveSequence (*.wss)", true},
        {"", "bank? (bank?)", true},        {"", "*.syx (*.syx)", true},        {"one", "*.syx (*.syx)", false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].nameBox, std::get<0>(expected[i]));
        EXPECT_EQ(seen[i].filter, std::get<1>(expected[i]));
        EXPECT_EQ(seen[i].up, std::get<2>(expected[i]));
    }
    // Choosing a name to save under creates no file; the dialog only returns the path.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace

// What a program holds while its dialog is up (the MIDI input off) lasts as long as each showing: a
// call the dialog's event loop runs may show the same dialog over itself. The inner showing's hold
// ends as it closes and puts back what it found (off, the outer showing's), and the outer one's as
// that closes (on). A dialog that kept one hold for both left the input off after both closed.
TEST(CommonDialog, EachShowingHoldsWhileItIsUpAndPutsBackWhatItFound) {
    struct InputHeldOff : forms::CommonDialog {
        bool inputOn = true;
        // Switches the input off and remembers what it found. The returned pointer holds no
        // object, but its deleter still runs when the last copy goes, and that puts the found
        // value back. The outer showing finds true and the inner one false, so the input comes on
        // again only when the outer hold ends.
        std::shared_ptr<void> holdWhileShown() override {
            const bool found = std::exchange(inputOn, false);
            return std::shared_ptr<void>(nullptr, [this, found](void*) { inputOn = found; });
        }
    } dialog;
    std::vector<bool> inputOnWhileShown;
    // Tells the two showings apart: the first opens the nested save and then cancels, the second
    // returns a name at once, which also stops the nesting there.
    int showings = 0;
    const forms::FileDialogPresenter before =
        forms::setFileDialogPresenter([&](const FileDialogRequest&) -> std::optional<QString> {
            inputOnWhileShown.push_back(dialog.inputOn);
            // The outer showing's event loop runs a save that shows the dialog again.
            if (++showings == 1) {
                EXPECT_TRUE(dialog.ShowSave());
                // The inner showing has ended here, but the outer one is still up, so the input
                // must still be off.
                inputOnWhileShown.push_back(dialog.inputOn);
                return std::nullopt;
            }
            return QStringLiteral("/nowhere/saved.syx");
        });
    EXPECT_FALSE(dialog.ShowOpen());
    // The presenter refers to this test's local variables, so the previous one has to be back in
    // place before they go out of scope.
    forms::setFileDialogPresenter(before);
    EXPECT_EQ(inputOnWhileShown, (std::vector<bool>{false, false, false}))
        << "the outer showing, the inner one, the outer one again";
    EXPECT_TRUE(dialog.inputOn);
}
