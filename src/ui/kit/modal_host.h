#pragma once

#include "ui/kit/modal_metrics.h"

#include <QRect>

class QWidget;

// The window a modal window is placed in: the context's top-level window,
// else the active window; and its client area in global coordinates.
// Without any window the primary screen's available area stands in.
class ModalHost
{
public:
    static QWidget* window(QWidget* context);
    static QRect globalRect(QWidget* host);
    static ModalMetrics metrics(QWidget* host);
};
