#pragma once

#include <QString>

// One accepted legal document.
struct LegalAcceptanceItem {
    QString kind;
    QString version;

    bool operator==(const LegalAcceptanceItem &) const = default;
};
