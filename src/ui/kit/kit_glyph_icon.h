#pragma once

#include <QColor>
#include <QIcon>

#include <optional>

// Lucide glyphs the lists, toolbars and dialogs show on buttons.
namespace KitGlyphs {
inline constexpr char32_t copy = 0xE09E;
inline constexpr char32_t creditCard = 0xE0AA;
inline constexpr char32_t download = 0xE0B2;
inline constexpr char32_t eye = 0xE0BA;
inline constexpr char32_t gitBranch = 0xE0E2;
inline constexpr char32_t file = 0xE0C0;
inline constexpr char32_t fileCheck = 0xE0C1;
inline constexpr char32_t fileText = 0xE0CC;
inline constexpr char32_t link = 0xE102;
inline constexpr char32_t mail = 0xE10F;
inline constexpr char32_t pause = 0xE12E;
inline constexpr char32_t phone = 0xE133;
inline constexpr char32_t play = 0xE13C;
inline constexpr char32_t plus = 0xE13D;
inline constexpr char32_t refresh = 0xE145; // refresh-cw
inline constexpr char32_t rotateCcw = 0xE148;
inline constexpr char32_t rotateCw = 0xE149;
inline constexpr char32_t save = 0xE14D;
inline constexpr char32_t send = 0xE152;
inline constexpr char32_t trash = 0xE18E;
inline constexpr char32_t upload = 0xE19E;
inline constexpr char32_t users = 0xE1A4;
inline constexpr char32_t x = 0xE1B2;
inline constexpr char32_t history = 0xE1F5;
inline constexpr char32_t pencil = 0xE1F9;
inline constexpr char32_t folderOpen = 0xE247;
inline constexpr char32_t landmark = 0xE23A;
inline constexpr char32_t arrowLeftRight = 0xE24A;
inline constexpr char32_t building = 0xE290; // building-2
inline constexpr char32_t fileArchive = 0xE30D;
inline constexpr char32_t fileImage = 0xE31C;
inline constexpr char32_t fileUp = 0xE32A;
inline constexpr char32_t mailPlus = 0xE364;
} // namespace KitGlyphs

// An icon of one glyph of the icon font, drawn at whatever size the button
// asks for, in `color`; without a colour, in the theme's text colour (a
// little faded, full while hovered), read at every paint so that a theme
// switch needs no new icon. Disabled, it is drawn in the theme's muted
// colour.
QIcon kitGlyphIcon(char32_t glyph, std::optional<QColor> color = std::nullopt);

class QToolButton;

// A flat toolbar or header button of one glyph (18 px) with the tooltip of
// a key (following the language), at least `minSide` square; coloured as
// kitGlyphIcon.
QToolButton* kitGlyphToolButton(char32_t glyph, const QString& tooltipKey, std::optional<QColor> color = std::nullopt,
                                int minSide = 36);
