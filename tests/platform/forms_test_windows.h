#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/FormSlot.h"

#include <QString>
#include <QStringList>
#include <functional>

// A window that writes its life-cycle and key events into a log shared by all such windows,
// so a test reads the order in which several windows saw them.
class LoggingForm : public forms::Form {
public:
    explicit LoggingForm(const QString& name = QStringLiteral("w")) : m_name(name) { ++constructed; }
    ~LoggingForm() override { ++destroyed; }

    void onLoad() override { log << m_name + QStringLiteral(".load"); }
    void onActivate() override { log << m_name + QStringLiteral(".activate"); }
    void onDeactivate() override { log << m_name + QStringLiteral(".deactivate"); }
    bool onQueryUnload() override {
        log << m_name + QStringLiteral(".query");
        return !refuseUnload;
    }
    void onUnload() override {
        log << m_name + QStringLiteral(".unload");
        if (duringUnload) duringUnload();
    }
    bool onKeyDown(int virtualKey, int shift) override {
        keys << QStringLiteral("down %1 %2").arg(virtualKey, 0, 16).arg(shift);
        return swallowKeys;
    }
    bool onKeyPress(int character) override {
        keys << QStringLiteral("press %1").arg(character);
        return discardTyping;
    }
    bool onKeyUp(int virtualKey, int shift) override {
        keys << QStringLiteral("up %1 %2").arg(virtualKey, 0, 16).arg(shift);
        return swallowKeys;
    }

    bool refuseUnload = false;
    std::function<void()> duringUnload;
    bool swallowKeys = false;
    bool discardTyping = false;
    QStringList keys;

    static inline QStringList log;
    static inline int constructed = 0;
    static inline int destroyed = 0;
    static void resetCounts() {
        log.clear();
        constructed = destroyed = 0;
    }

private:
    QString m_name;
};

// Registry windows need a default constructor: one class per name.
class FormA : public LoggingForm {
public:
    FormA() : LoggingForm(QStringLiteral("A")) {}
};
class FormB : public LoggingForm {
public:
    FormB() : LoggingForm(QStringLiteral("B")) {}
};

struct TestRegistry {
    forms::FormSlot<FormA> a;
    forms::FormSlot<FormB> b;
};
