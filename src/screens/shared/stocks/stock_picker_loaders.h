#pragma once

#include "domain/stocks/stock.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// How the stock pickers reach the stock tree: the callers bind these to the
// stock use cases or to their controller's loaders. Failures are exceptions.
using StockLevelLoader = std::function<QCoro::Task<QList<Stock>>()>;
using StockChildrenLoader = std::function<QCoro::Task<QList<Stock>>(QString parentId)>;
using StockSubtreeLoader = std::function<QCoro::Task<QList<Stock>>(QString stockId)>;

// A chosen stock with the names of its branch joined by "/".
struct StockWithPath {
    QString fullPathName;
    Stock stock;
};
