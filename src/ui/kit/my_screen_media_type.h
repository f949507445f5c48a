#pragma once

#include <QString>

#include <array>

// Width classes of the application window, in ascending order. Each class
// covers the widths below its limit (in logical pixels); a width equal to a
// limit belongs to the next class.
enum class MyScreenMediaType { xs, sm, md, lg, xl, xxl };

inline constexpr std::array<MyScreenMediaType, 6> kMyScreenMediaTypes = {
    MyScreenMediaType::xs, MyScreenMediaType::sm, MyScreenMediaType::md,
    MyScreenMediaType::lg, MyScreenMediaType::xl, MyScreenMediaType::xxl,
};

// Upper width limit of a class. The limit of sm is 769, not 768.
inline constexpr int myScreenMediaLimit(MyScreenMediaType type)
{
    switch (type) {
    case MyScreenMediaType::xs: return 576;
    case MyScreenMediaType::sm: return 769;
    case MyScreenMediaType::md: return 1200;
    case MyScreenMediaType::lg: return 1400;
    case MyScreenMediaType::xl: return 1800;
    case MyScreenMediaType::xxl: return 4000;
    }
    return 4000;
}

inline QString myScreenMediaLabel(MyScreenMediaType type)
{
    switch (type) {
    case MyScreenMediaType::xs: return QStringLiteral("xs");
    case MyScreenMediaType::sm: return QStringLiteral("sm");
    case MyScreenMediaType::md: return QStringLiteral("md");
    case MyScreenMediaType::lg: return QStringLiteral("lg");
    case MyScreenMediaType::xl: return QStringLiteral("xl");
    case MyScreenMediaType::xxl: return QStringLiteral("xxl");
    }
    return QString();
}
