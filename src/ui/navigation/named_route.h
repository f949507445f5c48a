#pragma once

#include "app/navigation/route_guard.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// One entry of the navigator's route table: the route name, the builder of
// its page (given the navigation's arguments and the page's parent, the
// navigator's page stack) and the guards asked, in order, before the page is
// built.
struct NamedRoute {
    QString name;
    std::function<QWidget*(const QVariant& arguments, QWidget* parent)> builder;
    QList<RouteGuard> guards;
};
