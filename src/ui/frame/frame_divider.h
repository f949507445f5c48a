#pragma once

#include "ui/frame/frame_colors.h"

#include <QFrame>

// A horizontal line in the frame's border colour, between the sections of a
// side panel or a dialog of the frame.
inline QFrame* frameDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::border().name()));
    return line;
}
