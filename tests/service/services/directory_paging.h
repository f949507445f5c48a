#pragma once

#include <google/protobuf/repeated_ptr_field.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace testservice {

// Paging and text search shared by the directory services (organisations,
// unit sets, products, workspace organisations).
struct PageWindow {
    int page = 1;
    int limit = 20;
    std::int64_t total = 0;
    int totalPages = 0;
};

// A hit of a search: the item, or where it is kept (so that a search
// copies only the page it answers, not every item it finds).
template <typename T>
const T& hitItem(const T& item)
{
    return item;
}

template <typename T>
const T& hitItem(const T* item)
{
    return *item;
}

// Page 0 or less is page 1; a limit of 0 or less is 20.
template <typename Hit, typename T>
PageWindow pageInto(const std::vector<Hit>& all, int page, int limit, google::protobuf::RepeatedPtrField<T>* out)
{
    PageWindow w;
    w.page = page < 1 ? 1 : page;
    w.limit = limit < 1 ? 20 : limit;
    w.total = static_cast<std::int64_t>(all.size());
    w.totalPages = static_cast<int>((w.total + w.limit - 1) / w.limit);
    const std::size_t from = static_cast<std::size_t>(w.page - 1) * static_cast<std::size_t>(w.limit);
    for (std::size_t i = from; i < all.size() && i < from + static_cast<std::size_t>(w.limit); ++i)
        *out->Add() = hitItem(all[i]);
    return w;
}

// The page of `items` that a paged request asks for, into `into`, with the
// page fields of the response.
template <typename Paged, typename Hit, typename Item, typename Response>
void pageOut(const std::vector<Hit>& items, const Paged& in, Response& out,
             google::protobuf::RepeatedPtrField<Item>* into)
{
    const PageWindow w = pageInto(items, in.page(), in.limit(), into);
    out.set_page(w.page);
    out.set_limit(w.limit);
    out.set_total(w.total);
    out.set_totalpages(w.totalPages);
}

// ASCII letters folded; other bytes (Cyrillic in UTF-8) compared as they are.
inline std::string foldAscii(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// True when `needle` is empty or found in any of the texts.
inline bool matchesSearch(const std::string& needle, std::initializer_list<std::string> texts)
{
    if (needle.empty())
        return true;
    const std::string n = foldAscii(needle);
    for (const std::string& t : texts) {
        if (foldAscii(t).find(n) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace testservice
