#pragma once

#include <QString>

// One document of the legal bundle.
struct LegalDocument {
    QString kind;
    QString version;
    QString title;

    bool operator==(const LegalDocument &) const = default;
};
