#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a file can be previewed as, decided from its name and content type
// alone, before any byte is read.
enum class DocumentPreviewKind { image, pdf, text, markdown, archive };

std::optional<DocumentPreviewKind> documentPreviewKind(const QString &fileName, const QString &contentType = {});
bool isDocumentPreviewable(const QString &fileName, const QString &contentType = {});
// UTF-8 with every malformed sequence replaced by U+FFFD; never fails.
QString decodeDocumentPreviewText(const QByteArray &bytes);
