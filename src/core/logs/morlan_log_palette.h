#pragma once

#include <QtGlobal>

// The colour roles of a highlighted support log.
enum class MorlanLogRole {
    text,
    muted,
    marker,
    request,
    response,
    error,
    message,
    failStatus,
    jsonKey,
    jsonString,
    jsonNumber,
    jsonLiteral,
    jsonPunctuation,
    call,
};

// The colours (ARGB) of the roles.
struct MorlanLogPalette {
    quint32 text = 0xFF313A46;
    quint32 muted = 0x8C313A46;
    quint32 marker = 0xFF000000;
    quint32 request = 0xFF1E88E5;
    quint32 response = 0xFF2E7D32;
    quint32 error = 0xFFDC3545;
    quint32 message = 0xFFFFB74D;
    quint32 failStatus = 0xFFDC3545;
    quint32 jsonKey = 0xFF1E88E5;
    quint32 jsonString = 0xFF8B0000;
    quint32 jsonNumber = 0xFFFFB74D;
    quint32 jsonLiteral = 0xFFFFB74D;
    quint32 jsonPunctuation = 0xFF2E7D32;
    quint32 call = 0xFF7B1FA2;

    quint32 color(MorlanLogRole role) const;

    // The palette for a given content text colour; `muted` is that colour
    // at alpha 140.
    static MorlanLogPalette fromTextColor(quint32 textArgb);
    // The palette for the content of the current theme mode.
    static MorlanLogPalette fromContentTheme();
};
