/*
 * Turns an organisation into editable texts and back. fillFrom flattens each optional value to a
 * plain text, with nothing for an absent one, and toOrg trims the texts and turns blank optional
 * ones into absent values again. Dates go out through _dateStr and come back through readIsoDate,
 * which the field check isEmptyOrDate shares with the parsing, so both accept the same spellings.
 * What the texts can't hold (accounts, branches, timestamps) is handed to toOrg by its caller.
 */
#include "screens/shared/directory/org_form_controllers.h"

#include "core/utils/screen_numbers.h"

namespace {

// Compares only the local date, so 1970-01-01 15:30 counts as much as midnight. The code treats
// that day as "no date" when showing, parsing and falling back.
bool isEpochDay(const QDateTime& t)
{
    return t.toLocalTime().date() == QDate(1970, 1, 1);
}

// An absent list and an empty one both give an empty text. The comma is what _splitList cuts at on
// the way back.
QString joined(const std::optional<QStringList>& list)
{
    return list ? list->join(QStringLiteral(", ")) : QString();
}

} // namespace

OrgFormControllers OrgFormControllers::fromOrg(const Org& org)
{
    OrgFormControllers c;
    c.fillFrom(org);
    return c;
}

// Overwrites all the texts, so edits not yet saved are lost when it is called on a form in use.
void OrgFormControllers::fillFrom(const Org& org)
{
    inn = org.inn;
    ogrn = org.ogrn;
    fullName = org.fullName;
    kpp = org.kpp.value_or(QString());
    shortName = org.shortName.value_or(QString());
    managementFullName = org.managementFullName.value_or(QString());
    managementShortName = org.managementShortName.value_or(QString());
    managementPost = org.managementPost.value_or(QString());
    addressFull = org.addressFull.value_or(QString());
    actualAddress = org.actualAddress.value_or(QString());
    okved = org.okved.value_or(QString());
    okvedType = org.okvedType.value_or(QString());
    okpo = org.okpo.value_or(QString());
    okato = org.okato.value_or(QString());
    oktmo = org.oktmo.value_or(QString());
    okogu = org.okogu.value_or(QString());
    okfs = org.okfs.value_or(QString());
    ogrnDate = _dateStr(org.ogrnDate);
    registrationDate = _dateStr(org.registrationDate);
    branchCount = org.branchCount ? QString::number(*org.branchCount) : QString();
    phones = joined(org.phones);
    emails = joined(org.emails);
}

Org OrgFormControllers::toOrg(const std::optional<QList<OrgBankAccount>>& bankAccounts,
                              const std::optional<QList<OrgBranch>>& branches,
                              const std::optional<QDateTime>& createdAt,
                              const std::optional<QDateTime>& ogrnDateFallback,
                              const std::optional<QDateTime>& registrationDateFallback,
                              const std::optional<QDateTime>& updatedAt) const
{
    Org o;
    o.inn = inn.trimmed();
    o.ogrn = ogrn.trimmed();
    o.fullName = fullName.trimmed();
    o.kpp = _trimmedOrNull(kpp);
    o.shortName = _trimmedOrNull(shortName);
    o.managementFullName = _trimmedOrNull(managementFullName);
    o.managementShortName = _trimmedOrNull(managementShortName);
    o.managementPost = _trimmedOrNull(managementPost);
    o.addressFull = _trimmedOrNull(addressFull);
    o.actualAddress = _trimmedOrNull(actualAddress);
    o.okved = _trimmedOrNull(okved);
    o.okvedType = _trimmedOrNull(okvedType);
    o.okpo = _trimmedOrNull(okpo);
    o.okato = _trimmedOrNull(okato);
    o.oktmo = _trimmedOrNull(oktmo);
    o.okogu = _trimmedOrNull(okogu);
    o.okfs = _trimmedOrNull(okfs);
    o.ogrnDate = _parseDateWithFallback(ogrnDate, ogrnDateFallback);
    o.registrationDate = _parseDateWithFallback(registrationDate, registrationDateFallback);
    // Only a text that is wholly a decimal number is kept: " 12 " gives 12, while "" and "12a"
    // leave ok false and the count absent rather than 0.
    bool ok = false;
    const int count = branchCount.trimmed().toInt(&ok, 10);
    o.branchCount = ok ? std::optional<int>(count) : std::nullopt;
    o.phones = _splitList(phones);
    o.emails = _splitList(emails);
    o.branches = branches;
    o.bankAccounts = bankAccounts;
    o.createdAt = createdAt;
    o.updatedAt = updatedAt;
    o.source = std::nullopt;
    return o;
}

QString OrgFormControllers::_dateStr(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid() || isEpochDay(*value)) {
        return QString();
    }
    // The day is taken after conversion to local time: 22:30 UTC on 5 March is shown as 6 March in
    // a UTC+3 zone.
    const QDate d = value->toLocalTime().date();
    return QString::number(d.year()) + QLatin1Char('-') + morlan::_two(d.month()) + QLatin1Char('-') +
           morlan::_two(d.day());
}

namespace {

// An ISO 8601 date or date and time ("2024-03-05", "2024-03-05 10:30");
// local time when it names no zone. Invalid when the text is neither.
QDateTime readIsoDate(const QString& t)
{
    // Tries the readings in turn and keeps the first valid one.
    QDateTime parsed = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(t, Qt::ISODate);
    }
    if (!parsed.isValid()) {
        // Qt's ISO format expects a T between date and time, so "2024-03-05 10:30" is read as
        // "2024-03-05T10:30".
        QString spaced = t;
        spaced.replace(QLatin1Char(' '), QLatin1Char('T'));
        parsed = QDateTime::fromString(spaced, Qt::ISODate);
    }
    if (!parsed.isValid()) {
        // A bare date stands for local midnight, which _dateStr turns back into the same day.
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid()) {
            parsed = QDateTime(d, QTime(0, 0));
        }
    }
    return parsed;
}

} // namespace

bool OrgFormControllers::isEmptyOrDate(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || readIsoDate(t).isValid();
}

// None covers three cases alike: blank, unreadable and 1 January 1970. The last passes
// isEmptyOrDate yet still counts as no date here.
std::optional<QDateTime> OrgFormControllers::_parseDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime parsed = readIsoDate(t);
    if (!parsed.isValid() || isEpochDay(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

// The typed date wins; otherwise the fallback is used, under the same validity and 1970 rules. A
// blank text with a fallback of 2015-06-01 therefore gives 2015-06-01, not an absent date.
std::optional<QDateTime> OrgFormControllers::_parseDateWithFallback(const QString& text,
                                                                    const std::optional<QDateTime>& fallback)
{
    if (const auto parsed = _parseDate(text)) {
        return parsed;
    }
    if (!fallback || !fallback->isValid() || isEpochDay(*fallback)) {
        return std::nullopt;
    }
    return fallback;
}

std::optional<QString> OrgFormControllers::_trimmedOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QStringList> OrgFormControllers::_splitList(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Blank pieces are dropped: "a, ,b" gives "a" and "b". A text of commas alone passes the check
    // above but leaves nothing, so the result is tested again at the end.
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) {
            out << p;
        }
    }
    return out.isEmpty() ? std::nullopt : std::optional<QStringList>(out);
}
