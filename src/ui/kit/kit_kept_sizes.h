#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The last few sizes a widget measured, each by the width it was measured
// at: layouts ask again and again with the same few widths, and measuring
// text lays it out anew. The owner clears them when what they depend on
// changes.
template <typename Width>
class KitKeptSizes {
public:
    std::optional<int> find(Width width) const
    {
        for (int i = 0; i < _kept; ++i) {
            if (_sizes[i].first == width) {
                return _sizes[i].second;
            }
        }
        return std::nullopt;
    }

    void keep(Width width, int size)
    {
        _sizes[_next] = {width, size};
        _next = (_next + 1) % int(_sizes.size());
        _kept = std::min(_kept + 1, int(_sizes.size()));
    }

    void clear()
    {
        _kept = 0;
        _next = 0;
    }

private:
    std::array<std::pair<Width, int>, 4> _sizes {};
    int _kept = 0;
    int _next = 0;
};
