#pragma once

// For tests that link the controller layer.
#include "app/navigation/navigation_service.h"

#include <QStringList>

namespace morlan::test {

// A navigator that only keeps its page stack and counts the times it was
// replaced as a whole.
class StackNavigator : public NavigationService {
public:
    QStringList stack;
    int replacements = 0;

    bool pushNamed(const QString& route, const QVariant&) override
    {
        stack << route;
        return true;
    }
    bool replaceNamed(const QString& route, const QVariant&) override
    {
        stack.last() = route;
        return true;
    }
    bool replaceAllNamed(const QString& route, const QVariant&) override
    {
        stack = {route};
        ++replacements;
        return true;
    }
    bool pop() override { return false; }
    bool canPop() const override { return false; }
    QString currentRoute() const override { return stack.isEmpty() ? QString() : stack.last(); }
    QVariant currentArguments() const override { return {}; }
    QStringList routeStack() const override { return stack; }
};

} // namespace morlan::test
