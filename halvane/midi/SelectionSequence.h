#pragma once

#include <QObject>
#include <QTimer>

// Choosing a program or combination on the X3 from its place in a bank: the messages that make the
// X3 play it at once, then a timed sequence that puts the X3 into the mode's edit, asks for the
// item and puts it into edit again, so that the item chosen arrives as the mode's current one. The
// main window's bank lists and the bank pull both choose through here.
namespace halvane {

class X3SelectionSequence : public QObject {
public:
    X3SelectionSequence();

    // The sequence from its first step, one step every tick.
    void start();
    void stop();
    // One step: 1 and 3 put the X3 into the edit mode of the current mode, 2 asks for the current
    // item; the sequence ends after step 3. In a mode without items it ends at once.
    void Timer2_Timer();
    // The next step.
    int Timer2Tag() const { return m_step; }
    // Whether steps of a user's choice (not a transfer's) are still to go out.
    bool runsForTheUser() const { return Timer2->isActive() && !m_forTransfer; }
    // The edit mode the sequence was started in.
    int mode() const { return m_mode; }

    QTimer* Timer2 = nullptr;

private:
    int m_step = 0;
    bool m_forTransfer = false;
    int m_mode = -1;
};

// The one selection sequence of the run.
X3SelectionSequence& selectionSequence();

// The current program of the current bank (CurrentProgramNumber) becomes the chosen place, is
// played on the X3 and asked for; nothing while controls are filled or for a number the bank does
// not have. The name box waits for the program that answers.
void X3SelectCurrentProgram();
// The current combination of the current bank (CurrentCombinationNumber) likewise; the combination
// editor shows it anew on its next activation.
void X3SelectCurrentCombination();
// While a transfer holds the X3 (the combination loader's send: the X3's edit buffer holds what
// its next write stores) both wait behind its last message (X3ChoiceWaits), and so does one whose
// steps were still going when the transfer began.

} // namespace halvane
