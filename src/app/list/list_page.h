#pragma once

#include <QList>

// One page a list controller hands its table box: the page's rows and
// whether it was the last page on the service; `superseded`: a newer
// search, refresh or page took over and the answer was dropped.
template <typename T>
struct ListPage
{
    QList<T> items{};
    bool isLast = true;
    bool superseded = false;
};
