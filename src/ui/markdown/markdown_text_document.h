#pragma once

#include <QTextDocument>

// A text document that never loads a resource: images, style sheets and
// anything else a text refers to stay unloaded, local or remote.
class MarkdownTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit MarkdownTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
