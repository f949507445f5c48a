#pragma once

#include "domain/system/legal_acceptance_item.h"

#include <QList>
#include <QString>

// The user's acceptance of a legal bundle, sent with sign-up and OAuth.
struct LegalAcceptance {
    QString bundleId;
    QString bundleVersion;
    QList<LegalAcceptanceItem> items;
    QString pageUrl;
    QString userAgent; // identifies the desktop client

    bool operator==(const LegalAcceptance &) const = default;
};
