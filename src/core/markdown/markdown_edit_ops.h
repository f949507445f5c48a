#pragma once

#include <QList>
#include <QString>

#include <optional>

// Text operations behind the two extensions of markdown that the editor
// writes and the renderer reads: alignment blocks
//   :::center
//   lines
//   :::
// and styled spans <span style="color:#DC3545;font-size:18px">text</span>.
// None of them fails: invalid input gives none, an empty result or the
// text unchanged. Offsets are UTF-16 code units.

struct MarkdownEditResult
{
    QString text;
    int selectionStart = 0; // what the operation rewrote, in the new text
    int selectionEnd = 0;
};

struct MarkdownInlineStyle
{
    std::optional<QString> color;   // "#RRGGBB"
    std::optional<double> fontSize; // a whole number from 10 to 48
};

struct MarkdownAlignSegment
{
    QString align; // "left", "center" or "right"
    QString text;

    bool operator==(const MarkdownAlignSegment&) const = default;
};

// Fences the whole lines the selection touches as an aligned block, or
// replaces the fence of the block the selection lies in.
MarkdownEditResult wrapMarkdownAlign(const QString& align, int start, int end, const QString& text);

// Wraps the selection in a styled span; a selection that is exactly one
// span is restyled, keeping the declaration not given.
MarkdownEditResult wrapMarkdownStyleSpan(const std::optional<QString>& colorHex, int start, int end,
                                         std::optional<double> fontSize, const QString& text);

// "color:#RRGGBB;font-size:Npx", either part only when valid; may be empty.
QString markdownInlineStyleAttribute(const std::optional<QString>& colorHex, std::optional<double> fontSize);

MarkdownInlineStyle parseMarkdownInlineStyle(const QString& attribute);

// "#RRGGBB" from "#abc", "abc", "#aabbcc" or "aabbcc"; none otherwise.
std::optional<QString> normalizeMarkdownColorHex(const std::optional<QString>& value);

// The colour as an opaque ARGB value.
std::optional<quint32> markdownColorValue(const std::optional<QString>& value);

// The text cut into aligned segments: text outside fences is "left".
QList<MarkdownAlignSegment> splitMarkdownAlignBlocks(const QString& markdown);
