#pragma once

#include "ui/navigation/named_route.h"

#include <QList>

// The application's route table: every named route with the screen it
// shows and its guards, in table order. Screens that are not part of the
// program yet show an empty page.
QList<NamedRoute> getPageRoute();
