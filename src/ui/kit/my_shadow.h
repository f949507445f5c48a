/*
 * Holds a shadow's description as open fields that the constructor fills and callers may then
 * change one by one.
 */
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

enum class MyShadowPosition { topLeft, top, topRight, centerLeft, center, centerRight, bottomLeft, bottom, bottomRight };

QString myShadowPositionName(MyShadowPosition position);

// A shadow preset derived from a position and an elevation.
class MyShadow
{
public:
    explicit MyShadow(MyShadowPosition position = MyShadowPosition::bottom, double elevation = 1);

    // On a scale of 0 to 255; MyCard divides it by 255.
    int alpha = 25;
    double elevation = 1;
    double spreadRadius = 0.125;
    double blurRadius = 2;
    QPointF offset;
    MyShadowPosition position = MyShadowPosition::bottom;
    // When unset, MyCard uses the palette's shadow colour.
    std::optional<QColor> color;
    bool darkShadow = false;

    QString toString() const;
};
