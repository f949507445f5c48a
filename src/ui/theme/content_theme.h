/*
 * Defines the content area's colours and their light and dark sets, which AdminTheme places beside
 * the bar colours.
 */
#pragma once

#include <QColor>

// Colours of the content area; screens take theirs from here.
struct ContentTheme {
    QColor background;
    QColor onBackground; // text and icons of the content
    // Equal to AppTheme::primaryColor() in both sets but written out separately, so a change there
    // does not reach this one.
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor success;
    QColor danger;
    QColor warning;
    QColor info;
    QColor card;
    QColor border;
    QColor title; // muted titles

    bool operator==(const ContentTheme&) const = default;

    static ContentTheme lightContentTheme()
    {
        // Positional, in field order: a new field in the middle shifts every later colour in both
        // sets.
        return {QColor::fromRgba(0xFFFAFBFE), QColor::fromRgba(0xFF313A46), QColor::fromRgba(0xFF1E88E5),
            QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF4A6078), QColor::fromRgba(0xFF2E7D32),
            QColor::fromRgba(0xFFDC3545), QColor::fromRgba(0xFFFFB74D), QColor::fromRgba(0xFF64B5F6),
            QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFE8ECF1), QColor::fromRgba(0xFF6C757D)};
    }
    static ContentTheme darkContentTheme()
    {
        // Only background, onBackground, card, border and title differ from light; the seven from
        // primary to info are the same.
        return {QColor::fromRgba(0xFF343A40), QColor::fromRgba(0xFFF1F1F2), QColor::fromRgba(0xFF1E88E5),
            QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF4A6078), QColor::fromRgba(0xFF2E7D32),
            QColor::fromRgba(0xFFDC3545), QColor::fromRgba(0xFFFFB74D), QColor::fromRgba(0xFF64B5F6),
            QColor::fromRgba(0xFF37404A), QColor::fromRgba(0xFF464F5B), QColor::fromRgba(0xFFAAB8C5)};
    }
};
