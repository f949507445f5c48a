#pragma once

#include <QSizeF>

#include <optional>

// Window metrics for placing modal windows, in logical pixels.
//
// Two sources are kept apart: the raw metrics of the platform view that
// shows the content (unaffected by any layer), and the ambient metrics that
// the enclosing layers pass down (a dialog, for example, removes the
// keyboard inset for its content). On the desktop both are the host
// window's size with no insets; tests and touch platforms inject others.
struct ModalEdgeInsets
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const ModalEdgeInsets&, const ModalEdgeInsets&) = default;
};

struct ModalViewMetrics
{
    QSizeF size;
    ModalEdgeInsets viewInsets;          // soft keyboard
    ModalEdgeInsets viewPadding;         // system bars
    ModalEdgeInsets padding;             // safe padding
    ModalEdgeInsets systemGestureInsets; // gesture areas
};

struct ModalMetrics
{
    ModalViewMetrics raw;
    std::optional<ModalViewMetrics> ambient;

    // Metrics of a plain desktop window of the given size.
    static ModalMetrics desktop(QSizeF windowSize)
    {
        ModalMetrics m;
        m.raw.size = windowSize;
        m.ambient = m.raw;
        return m;
    }
};

// The view is a phone when its shorter side is below 600.
bool modalIsPhoneView(const ModalMetrics& metrics);

// The soft keyboard's height: the larger of the raw and the ambient bottom
// view inset.
double modalKeyboardInset(const ModalMetrics& metrics);

// The size free for a window, from the raw view. On a phone the bottom
// system area and the keyboard are not subtracted.
QSizeF modalSafeSize(const ModalMetrics& metrics);

// The size free for a window floating above the keyboard, from the ambient
// metrics (the raw ones when there are none).
QSizeF modalFloatingSafeSize(const ModalMetrics& metrics);

// The part of the bottom system area that the ambient area does not
// already exclude.
double modalFloatingBottomGap(QSizeF ambientSize, QSizeF viewSize, double bottomSafeInset, double topViewPadding);

// Inset of a window floating above the keyboard.
ModalEdgeInsets modalFloatingInsetPadding(const ModalMetrics& metrics, double horizontal = 16, double vertical = 12);

// Extra bottom spacing for content that must end above the keyboard.
double modalContentBottomInset(const ModalMetrics& metrics);

bool modalPhonePortrait(const ModalMetrics& metrics);
bool modalPhoneKeyboardOpen(const ModalMetrics& metrics);

// Keeps the content line at the bottom edge of a viewport in place when the
// viewport height changes: the new offset to jump to, or nothing when the
// change is 0.5 or less.
std::optional<double> keepScrollViewportBottom(double previousOffset, double previousViewportHeight,
                                               double currentViewportHeight, double maxScrollExtent);
