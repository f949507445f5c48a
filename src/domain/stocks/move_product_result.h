#pragma once

#include <QStringList>

// The result of a stock operation on several items (move, inventory, CSV
// imports, batch deletion of journal entries): how many were done, and one
// error text per item that failed, in the service's order.
struct MoveProductResult {
    int count = 0;
    QStringList errors;
};
