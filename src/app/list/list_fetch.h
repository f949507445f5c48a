#pragma once

#include <QList>
#include <QtGlobal>

// One page as the service answered it: the rows, the page number (1-based),
// the rows matching the search and the pages on the service.
template <typename Row>
struct ListFetch
{
    QList<Row> items{};
    int page = 0;
    qint64 total = 0;
    int totalPages = 0;
};

// A service's page (items, page, total, totalPages) as a ListFetch.
template <typename Paginated>
auto listFetchOf(const Paginated& reply)
{
    using Row = typename decltype(Paginated::items)::value_type;
    return ListFetch<Row>{reply.items, reply.page, reply.total, reply.totalPages};
}
