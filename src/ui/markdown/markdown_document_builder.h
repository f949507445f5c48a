#pragma once

#include "ui/markdown/markdown_render_style.h"

#include <QString>
#include <QTextCharFormat>

#include <Qt>

class QTextDocument;

// The format of a <span> of a rendered text: the colour (always opaque) and
// the font size (10 to 48 px) of its style attribute over the format around
// it; invalid declarations leave the surrounding format as it is.
QTextCharFormat markdownStyleSpanNode(const QString& styleAttribute, const QTextCharFormat& parent);

// Builds a rich-text document from markdown (GitHub flavour: tables, task
// lists, strikethrough, autolinks) parsed with md4c, with the system's two
// extensions on top: styled <span> tags and aligned blocks.
//
// Outside input is handled as such: images are never loaded (an image
// renders as nothing), inline HTML is not interpreted beyond spans and a
// few formatting tags, HTML tables are imported without images, scripts or
// style sheets, and nothing is fetched. Web and mail links
// (isSafeBroadcastMarkdownLink) become anchors; any other target (a local
// file, a script) leaves its text plain, neither marked nor clickable. Task
// boxes become anchors "task:N" (N counting from the first box of the
// document) when enabled.
class MarkdownDocumentBuilder
{
public:
    MarkdownDocumentBuilder(QTextDocument* document, MarkdownRenderStyle style);

    // Appends one aligned piece of markdown; returns the number of task
    // boxes it held.
    int append(const QString& markdown, Qt::Alignment alignment, bool tasksEnabled);

    // The whole text, split into its aligned blocks, into an empty document.
    // Returns the number of task boxes.
    static int render(QTextDocument* document, const QString& markdown, const MarkdownRenderStyle& style,
                      bool tasksEnabled);

    // Limits that keep hostile texts cheap to lay out.
    static constexpr int kMaxTableRows = 1000;
    static constexpr int kMaxTableColumns = 50;
    static constexpr int kMaxVisualDepth = 8;

private:
    QTextDocument* _document;
    MarkdownRenderStyle _style;
    int _tasks = 0;
    int _segments = 0;
};
