/*
 * Formats an API exception as a single line and writes it as debug output to a logging category
 * chosen by name. Categories are created on first use and then reused.
 */
#include "core/errors/log_api_exception.h"

#include "core/errors/or_null.h"

#include <QHash>
#include <QLoggingCategory>

namespace {

// One logging category per log name, so developers can filter "AppError"
// and "AppMsg" separately. Categories live for the process.
const QLoggingCategory &categoryFor(const QString &name) {
    static QHash<QString, QLoggingCategory *> categories;
    static QList<QByteArray> names;
    auto it = categories.constFind(name);
    if (it != categories.constEnd())
        return **it;
    // QLoggingCategory keeps the pointer it is given, not a copy, so the bytes must stay alive in
    // `names`. Growing the list moves the QByteArray handles, not the characters they point to.
    names.append(name.toUtf8());
    auto *category = new QLoggingCategory(names.last().constData());
    categories.insert(name, category);
    return *category;
}

} // namespace

QString apiExceptionLogLine(const ApiException &e, const std::optional<QString> &method,
                            const std::optional<QString> &transport) {
    QStringList prefixParts;
    if (transport)
        prefixParts << *transport;
    if (method)
        prefixParts << *method;
    QString line;
    // Transport comes before method, and the trailing space is added only when there is a prefix;
    // with neither, the line starts at "code=".
    if (!prefixParts.isEmpty())
        line = prefixParts.join(QLatin1Char(' ')) + QLatin1Char(' ');
    line += QStringLiteral("code=") + orNull(e.code) + QStringLiteral(" http=") +
            QString::number(e.httpStatus) + QStringLiteral(" grpc=") + orNull(e.grpcCode) +
            QStringLiteral(" clientKey=") + orNull(e.clientKey) + QStringLiteral(" message=") +
            e.message;
    return line;
}

void logApiException(const ApiException &e, const std::optional<QString> &method, const QString &name,
                     const std::optional<QString> &transport) {
    const QLoggingCategory &category = categoryFor(name);
    // qCDebug evaluates the streamed expression only when the category is enabled, so a silenced
    // name costs no formatting.
    qCDebug(category).noquote() << apiExceptionLogLine(e, method, transport);
}
