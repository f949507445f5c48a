/*
 * Replaces QTextDocument's own lookup with an invalid QVariant, so no file is read.
 */
#include "ui/markdown/markdown_text_document.h"

MarkdownTextDocument::MarkdownTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

QVariant MarkdownTextDocument::loadResource(int, const QUrl&)
{
    return {};
}

#include "moc_markdown_text_document.cpp"
