#pragma once

#include "core/files/document_preview_kind.h"

#include <QIcon>

#include <optional>

// The icon of a preview kind: one for PDF, markdown and text, one for
// images, one for archives, a plain file for everything else.
QIcon documentKindIcon(std::optional<DocumentPreviewKind> kind);

enum class DocumentAction { preview, download, rename, remove, add, downloadAll, rotateCw, rotateCcw };
QIcon documentActionIcon(DocumentAction action);
