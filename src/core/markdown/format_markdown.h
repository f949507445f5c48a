#pragma once

#include <QString>

#include <optional>

// The sixteen formatting actions of the markdown input.
enum class MarkdownType {
    bold,
    italic,
    strikethrough,
    link,
    heading,
    list,
    code,
    blockquote,
    separator,
    image,
    table,
    alignLeft,
    alignCenter,
    alignRight,
    color,
    fontSize,
};

struct ResultMarkdown
{
    QString text;
    int cursorOffset = 0; // from the start of the replaced range
    int backOff = 0;      // moved back when the range was empty
};

// The values an action may take besides the range.
struct MarkdownActionArgs
{
    std::optional<QString> colorHex;
    std::optional<double> fontSize;
    std::optional<QString> link;
    QString selectedText;
    int tableCols = 3;
    int tableRows = 3;
    int titleSize = 1;
};

class FormatMarkdown
{
public:
    // Replaces the range [start, end) (either order, within the text) with
    // the action's template, or hands alignment and spans to the editing
    // operations. For those the cursor offset is the end of what they
    // rewrote, counted from the range's start.
    static ResultMarkdown convertToMarkdown(MarkdownType type, const QString& text, int start, int end,
                                            const MarkdownActionArgs& args);

    // Where the cursor goes after the action: start + cursor offset, moved
    // back by the back-off when the range was empty, within the new text.
    static int cursorAfter(const ResultMarkdown& result, int start, int end);

    static QString tableMarkdown(int cols, int rows, const QString& selectedText);
};
