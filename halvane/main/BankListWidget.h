#pragma once

#include <QListWidget>

#include <functional>

namespace halvane {

// The main window's bank list. A selection tells the X3 what to play, so only a selection the user
// makes (a click, also on the entry already selected, the arrow keys) calls `onUserSelection`: the
// program's own fills, code setting the row, and Qt making row 0 current when an emptied list gets
// the focus back change the current row and send nothing.
class X3BankList : public QListWidget {
public:
    explicit X3BankList(QWidget* parent = nullptr);

    std::function<void()> onUserSelection;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Handler> void asUserInput(Handler handler);
    void currentRowChangedBy();

    bool m_userInput = false;
};

} // namespace halvane
