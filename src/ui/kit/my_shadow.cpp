/*
 * Derives a shadow's geometry from a position and an elevation, and gives text forms of the
 * position and of the whole shadow.
 */
#include "ui/kit/my_shadow.h"

QString myShadowPositionName(MyShadowPosition position)
{
    switch (position) {
    case MyShadowPosition::topLeft: return QStringLiteral("topLeft");
    case MyShadowPosition::top: return QStringLiteral("top");
    case MyShadowPosition::topRight: return QStringLiteral("topRight");
    case MyShadowPosition::centerLeft: return QStringLiteral("centerLeft");
    case MyShadowPosition::center: return QStringLiteral("center");
    case MyShadowPosition::centerRight: return QStringLiteral("centerRight");
    case MyShadowPosition::bottomLeft: return QStringLiteral("bottomLeft");
    case MyShadowPosition::bottom: return QStringLiteral("bottom");
    case MyShadowPosition::bottomRight: return QStringLiteral("bottomRight");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// Spread, blur and offset all scale with the elevation. Elevation 4 at bottomRight gives spread
// 0.5, blur 8 and offset (4, 4). The derivation happens only here, so assigning elevation later
// leaves the other fields as they were.
MyShadow::MyShadow(MyShadowPosition position, double elevation)
    : elevation(elevation)
    , spreadRadius(0.125 * elevation)
    , blurRadius(2 * elevation)
    , position(position)
{
    const double e = elevation;
    switch (position) {
    case MyShadowPosition::topLeft: offset = QPointF(-e, -e); break;
    case MyShadowPosition::top: offset = QPointF(0, -e); break;
    case MyShadowPosition::topRight: offset = QPointF(e, -e); break;
    // The side positions also drop by a quarter of the elevation: at elevation 4 the offset is
    // (-4, 1).
    case MyShadowPosition::centerLeft: offset = QPointF(-e, 0.25 * e); break;
    case MyShadowPosition::center: offset = QPointF(0, 0); break;
    case MyShadowPosition::centerRight: offset = QPointF(e, 0.25 * e); break;
    case MyShadowPosition::bottomLeft: offset = QPointF(-e, e); break;
    case MyShadowPosition::bottom: offset = QPointF(0, e); break;
    case MyShadowPosition::bottomRight: offset = QPointF(e, e); break;
    }
}

QString MyShadow::toString() const
{
    // The hex form includes the colour's own alpha, which is separate from the alpha field printed
    // first; an unset colour prints as null.
    const QString colorText = color ? color->name(QColor::HexArgb) : QStringLiteral("null");
    // A default shadow starts with "MyShadow{alpha: 25, elevation: 1, spreadRadius: 0.125,
    // blurRadius: 2, offset: (0, 1), position: bottom".
    return QStringLiteral("MyShadow{alpha: ") + QString::number(alpha)
        + QStringLiteral(", elevation: ") + QString::number(elevation)
        + QStringLiteral(", spreadRadius: ") + QString::number(spreadRadius)
        + QStringLiteral(", blurRadius: ") + QString::number(blurRadius)
        + QStringLiteral(", offset: (") + QString::number(offset.x()) + QStringLiteral(", ")
        + QString::number(offset.y()) + QStringLiteral(")")
        + QStringLiteral(", position: ") + myShadowPositionName(position)
        + QStringLiteral(", color: ") + colorText
        + QStringLiteral(", darkShadow: ") + (darkShadow ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("}");
}
