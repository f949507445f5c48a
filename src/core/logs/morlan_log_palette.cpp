/*
 * Gives each role its colour and derives palettes from a content text colour. The theme is read
 * once, when fromContentTheme is called, so a palette already built does not follow a later change
 * of theme.
 */
#include "core/logs/morlan_log_palette.h"

#include "core/storage/theme_customizer.h"

namespace {

// The content text colours of the light and the dark theme.
constexpr quint32 kLightContentText = 0xFF313A46;
constexpr quint32 kDarkContentText = 0xFFF1F1F2;

} // namespace

quint32 MorlanLogPalette::color(MorlanLogRole role) const {
    switch (role) {
    case MorlanLogRole::text: return text;
    case MorlanLogRole::muted: return muted;
    case MorlanLogRole::marker: return marker;
    case MorlanLogRole::request: return request;
    case MorlanLogRole::response: return response;
    case MorlanLogRole::error: return error;
    case MorlanLogRole::message: return message;
    case MorlanLogRole::failStatus: return failStatus;
    case MorlanLogRole::jsonKey: return jsonKey;
    case MorlanLogRole::jsonString: return jsonString;
    case MorlanLogRole::jsonNumber: return jsonNumber;
    case MorlanLogRole::jsonLiteral: return jsonLiteral;
    case MorlanLogRole::jsonPunctuation: return jsonPunctuation;
    case MorlanLogRole::call: return call;
    }
    // Reached only by a value outside the enumerators.
    return text;
}

MorlanLogPalette MorlanLogPalette::fromTextColor(quint32 textArgb) {
    MorlanLogPalette palette;
    palette.text = textArgb;
    // Replaces the alpha byte and keeps the colour: 0xFF313A46 becomes 0x8C313A46. The cast
    // matters, as 140 << 24 does not fit a signed int. Other roles keep their defaults.
    palette.muted = (quint32(140) << 24) | (textArgb & 0x00FFFFFFu);
    return palette;
}

MorlanLogPalette MorlanLogPalette::fromContentTheme() {
    const bool dark = ThemeCustomizer::instance().theme == ThemeMode::dark;
    return fromTextColor(dark ? kDarkContentText : kLightContentText);
}
