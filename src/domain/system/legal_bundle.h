#pragma once

#include "domain/system/legal_document.h"

#include <QList>
#include <QString>

// The service's current set of legal documents.
struct LegalBundle {
    QString bundleId;
    QString version;
    QList<LegalDocument> documents; // in reply order

    bool operator==(const LegalBundle &) const = default;
};
