#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QWidget;

namespace velmora {

// Hints that follow the pointer: when it moves onto a control, that control's hint is written to
// the window's hint line (a label or a status panel). A hint is a function, so it can say what
// holds at that moment.
class PointerHints : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QString&)>;
    explicit PointerHints(Show show, QObject* parent = nullptr);

    void add(QWidget* control, const QString& hint);
    void add(QWidget* control, std::function<QString()> hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Show m_show;
    std::map<QObject*, std::function<QString()>> m_hints;
};

} // namespace velmora
