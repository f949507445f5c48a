/*
 * Holds the stateless text and list helpers behind the billing views: dates, descriptions, plan
 * choices, search filters and counters. Each list filter trims and lowercases the query, returns
 * the whole list when nothing is left of it, and otherwise keeps the matches in their given order.
 * Plan names are resolved through planOf(), which the subscription filter uses, and transactions
 * are matched against one joined string from transactionSearchIndex().
 */
#include "screens/workspaces/workspace_billing_texts.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/date_texts.h"
#include "ui/kit/kit_translate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace WorkspaceBillingTexts {

QString fmtDtFull(const QDateTime& time)
{
    return morlan::yearMonthDayMinutes(time);
}

QString fmtDt(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDayMinutes(time);
}

QString fmtDtExpires(const std::optional<QDateTime>& time)
{
    if (!time || !time->isValid()) {
        return QStringLiteral("-");
    }
    // Year 9999 or later stands for no expiry, so 9999-12-31 reads as unlimited and not as a date.
    if (time->date().year() >= 9999) {
        return kitTranslate(TR_KEY("workspace_tariff_unlimited"));
    }
    return fmtDtFull(*time);
}

// Gives none for a missing or blank description. Only a "topup" text wrapped in braces is tried as
// JSON; other types, and text that fails to parse, come back trimmed but otherwise unchanged.
std::optional<QString> formatTxDescription(const std::optional<QString>& description, const QString& type)
{
    if (!description) {
        return std::nullopt;
    }
    const QString raw = description->trimmed();
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    if (type != QLatin1String("topup") || !raw.startsWith(QLatin1Char('{')) || !raw.endsWith(QLatin1Char('}'))) {
        return raw;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(raw.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return raw;
    }
    const QJsonObject o = doc.object();
    // Reads a field as text whatever its JSON type, since a number may arrive unquoted. Seventeen
    // significant digits keep a value such as 7701234567 out of exponent form. A missing or null
    // field gives an empty string, which the code below treats as absent.
    auto text = [&o](const char* key) -> QString {
        const QJsonValue v = o.value(QLatin1String(key));
        switch (v.type()) {
        case QJsonValue::String:
            return v.toString().trimmed();
        case QJsonValue::Double:
            return QString::number(v.toDouble(), 'g', 17).trimmed();
        case QJsonValue::Bool:
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Object:
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
        default:
            return QString();
        }
    };
    const QString desc = text("desc");
    const QString payType = text("paytype");
    const QString name = text("name");
    const QString inn = text("inn");
    // A legal entity's payer goes in brackets after the description: desc "Top up" and name "N"
    // without inn give "Top up (N)". With desc empty, the brackets stand alone.
    if (payType == QLatin1String("legal_entity") && (!name.isEmpty() || !inn.isEmpty())) {
        QStringList parts;
        if (!name.isEmpty()) {
            parts << name;
        }
        if (!inn.isEmpty()) {
            parts << Translator::translate(TR_KEY("tx_payer_inn"), {{QStringLiteral("inn"), inn}});
        }
        const QString payer = QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
        return desc.isEmpty() ? payer : desc + QLatin1Char(' ') + payer;
    }
    // Without a desc the raw JSON is shown, so the record's content is not lost.
    return desc.isEmpty() ? raw : desc;
}

// With restrict set, inactive plans are dropped except the selected one, so the picker can still
// show the current choice.
QList<BillingPlan> resolveVisiblePlansForPicker(const QList<BillingPlan>& plans,
                                                const std::optional<BillingPlan>& currentPlan,
                                                const std::optional<QString>& selectedPlanId, bool restrict)
{
    QList<BillingPlan> out;
    for (const BillingPlan& p : plans) {
        if (!restrict || p.isActive || (selectedPlanId && p.id == *selectedPlanId)) {
            out.append(p);
        }
    }
    // The selected plan may be absent from the given list, for example when that list was cut
    // short. It is then appended from currentPlan, but only if the ids agree and it is not already
    // there.
    if (currentPlan && selectedPlanId && currentPlan->id == *selectedPlanId) {
        const bool kept = std::any_of(out.cbegin(), out.cend(),
                                      [&](const BillingPlan& p) { return p.id == *selectedPlanId; });
        if (!kept) {
            out.append(*currentPlan);
        }
    }
    return out;
}

// The list wins over the fallback, which is used only when its own id matches; an unknown id gives
// none, not some other plan.
std::optional<BillingPlan> planOf(const QList<BillingPlan>& plans, const std::optional<QString>& id,
                                  const std::optional<BillingPlan>& fallback)
{
    if (!id) {
        return std::nullopt;
    }
    for (const BillingPlan& p : plans) {
        if (p.id == *id) {
            return p;
        }
    }
    if (fallback && fallback->id == *id) {
        return fallback;
    }
    return std::nullopt;
}

QString planPeriodText(const std::optional<int>& periodDays)
{
    // A missing, zero or negative period counts as unlimited; 30 gives "30".
    if (!periodDays || *periodDays < 1) {
        return kitTranslate(TR_KEY("workspace_tariff_unlimited"));
    }
    return QString::number(*periodDays);
}

QList<BillingPlan> filterPlans(const QList<BillingPlan>& plans, const QString& text)
{
    const QString q = text.trimmed().toLower();
    if (q.isEmpty()) {
        return plans;
    }
    QList<BillingPlan> out;
    for (const BillingPlan& p : plans) {
        if (p.name.toLower().contains(q)) {
            out.append(p);
        }
    }
    return out;
}

QList<BillingSubscription> filterSubscriptions(const QList<BillingSubscription>& subscriptions,
                                               const QList<BillingPlan>& plans, const QString& text)
{
    const QString q = text.trimmed().toLower();
    if (q.isEmpty()) {
        return subscriptions;
    }
    QList<BillingSubscription> out;
    for (const BillingSubscription& s : subscriptions) {
        // A plan missing from the list leaves the name out of the match, but status, plan id and
        // creator's email are still searched.
        const auto plan = planOf(plans, s.planId, std::nullopt);
        if (s.status.toLower().contains(q) || s.planId.toLower().contains(q) ||
            (s.createdByEmail && s.createdByEmail->toLower().contains(q)) ||
            (plan && plan->name.toLower().contains(q))) {
            out.append(s);
        }
    }
    return out;
}

QString transactionKindLabel(const QString& type)
{
    if (type == QLatin1String("topup")) {
        return kitTranslate(TR_KEY("tx_kind_topup"));
    }
    if (type == QLatin1String("subscription")) {
        return kitTranslate(TR_KEY("tx_kind_subscription"));
    }
    // An unknown type is shown as it came, so new kinds remain visible untranslated.
    return type;
}

// Includes both the raw type and its translated label, so either finds the row. The result is
// lowercase, so a query must be lowercased before it is compared.
QString transactionSearchIndex(const BalanceTransaction& tx)
{
    QStringList parts{tx.id, tx.workspaceId, tx.type, transactionKindLabel(tx.type), tx.amount, tx.balanceAfter};
    // The loop walks pointers to the optional fields, which avoids copying them; those without a
    // value add nothing.
    for (const std::optional<QString>* field :
         {&tx.description, &tx.referenceId, &tx.userId, &tx.email, &tx.paymentId, &tx.receipt, &tx.currency,
          &tx.refundId, &tx.refundAmount, &tx.refundStatus, &tx.refundType, &tx.refundEmail}) {
        if (*field) {
            parts << **field;
        }
    }
    if (tx.createdAt && tx.createdAt->isValid()) {
        parts << tx.createdAt->toString(Qt::ISODateWithMs);
    }
    return parts.join(QLatin1Char(' ')).toLower();
}

QList<BalanceTransaction> filterTransactions(const QList<BalanceTransaction>& transactions, const QString& text)
{
    const QString q = text.trimmed().toLower();
    if (q.isEmpty()) {
        return transactions;
    }
    QList<BalanceTransaction> out;
    for (const BalanceTransaction& t : transactions) {
        if (transactionSearchIndex(t).contains(q)) {
            out.append(t);
        }
    }
    return out;
}

QString counterText(qsizetype shown, qsizetype total)
{
    // No matches give a plain "0" whatever the total, while 3 of 40 gives "3 / 40".
    if (shown == 0) {
        return QStringLiteral("0");
    }
    return QStringLiteral("%1 / %2").arg(shown).arg(total);
}

} // namespace WorkspaceBillingTexts
