// Hands the events of the object it watches to a function, which may take
// them (true) or let them go on.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace qtui {

class TEventHook : public QObject {
public:
    TEventHook(QObject* parent, std::function<bool(QEvent*)> hook) : QObject(parent), Hook(std::move(hook)) {}
    bool eventFilter(QObject*, QEvent* event) override { return Hook(event); }

private:
    std::function<bool(QEvent*)> Hook;
};

}  // namespace qtui
