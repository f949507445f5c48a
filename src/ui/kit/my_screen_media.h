#pragma once

#include "ui/kit/my_screen_media_type.h"

class MyScreenMedia
{
public:
    // The first class whose limit is greater than the width; xxl when none is.
    static constexpr MyScreenMediaType getTypeFromWidth(double width)
    {
        for (MyScreenMediaType type : kMyScreenMediaTypes) {
            if (myScreenMediaLimit(type) > width) {
                return type;
            }
        }
        return MyScreenMediaType::xxl;
    }
};
