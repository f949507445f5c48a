#pragma once

#include <QList>

// One page a list controller hands its table box: the page's rows and
// whether it was the last page on the service.
template <typename T>
struct ListPage
{
    QList<T> items{};
    bool isLast = true;
};
