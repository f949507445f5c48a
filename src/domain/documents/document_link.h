#pragma once

#include <QString>

// One entity that a document is attached to.
struct DocumentLink {
    QString entityType;
    QString entityId;
};
