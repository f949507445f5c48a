#pragma once

#include "data/documents/document_model.h"

#include <QByteArray>

namespace morlan {
class DocumentContentResponse;
}

// A downloaded document: its metadata (without links) and its bytes.
struct DocumentContentDto {
    DocumentModel document;
    QByteArray data;

    static DocumentContentDto fromProto(const morlan::DocumentContentResponse &reply);
};
