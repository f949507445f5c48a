#pragma once

#include "domain/orgs/org.h"

#include <QString>

#include <optional>

// The texts of the organisation card's 22 fields, with the conversions from
// an organisation and back. The card shows thirteen; the others travel from
// the loaded (or refreshed) organisation to the saved one unchanged.
struct OrgFormControllers
{
    QString inn, ogrn, kpp, fullName, shortName, managementFullName, managementShortName, managementPost, ogrnDate,
        registrationDate, addressFull, actualAddress, okved, okvedType, okpo, okato, oktmo, okogu, okfs, branchCount,
        phones, emails;

    static OrgFormControllers fromOrg(const Org& org);
    void fillFrom(const Org& org);
    // The arguments are the opened organisation's.
    Org toOrg(const std::optional<QList<OrgBankAccount>>& bankAccounts, const std::optional<QList<OrgBranch>>& branches,
              const std::optional<QDateTime>& createdAt, const std::optional<QDateTime>& ogrnDateFallback,
              const std::optional<QDateTime>& registrationDateFallback,
              const std::optional<QDateTime>& updatedAt) const;

    // Year-month-day of the local date; empty for none and 1 January 1970.
    static QString _dateStr(const std::optional<QDateTime>& value);
    static std::optional<QDateTime> _parseDate(const QString& text);
    // Whether the trimmed text is empty or reads as an ISO 8601 date or date
    // and time; a text that is neither is refused at its field, since saving
    // would silently keep the old date.
    static bool isEmptyOrDate(const QString& text);
    static std::optional<QDateTime> _parseDateWithFallback(const QString& text, const std::optional<QDateTime>& fallback);
    static std::optional<QString> _trimmedOrNull(const QString& text);
    static std::optional<QStringList> _splitList(const QString& text);
};
