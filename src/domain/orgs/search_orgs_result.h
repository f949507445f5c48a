#pragma once

#include "domain/orgs/org.h"

#include <QList>

// The organisations a search found, in the directory and outside it.
struct SearchOrgsResult {
    QList<Org> orgs;
};
