#pragma once

#include "core/i18n/language.h"
#include "core/messages/app_error_message.h"
#include "core/messages/app_event_message.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The texts of errors ("assets/errors/*_err.json") and of events
// ("assets/event/*_event.json") in the current language. Both are empty until
// the first load. Use on the UI thread.
class AppMessageCatalog {
public:
    static AppMessageCatalog &instance();

    // Reloads both catalogs for `language`, errors first. A file that exists
    // but is not a JSON object fails the load of its catalog: on the error
    // catalog both catalogs stay as they were; on the event catalog the new
    // error catalog stays with the previous events. Logged; never throws.
    QCoro::Task<bool> changeLanguage(Language language);
    // Starts reading both catalogs' files on a worker; the next change of
    // language takes that read instead of reading again.
    static void preload();

    std::optional<QString> textByErrorKey(const QString &key) const;
    std::optional<AppEventMessage> eventByKey(const QString &key) const;

    const QHash<QString, AppErrorMessage> &errors() const { return _errors; }
    const QHash<QString, AppEventMessage> &events() const { return _events; }

    // Empties both catalogs (tests).
    void clear();

    static const QStringList &fallbackErrorFiles();
    static const QStringList &fallbackEventFiles();

    // One catalog file's entries for a language (exposed for tests).
    static QHash<QString, AppErrorMessage> errorsFromJson(const QJsonObject &object, const Language &language);
    static QHash<QString, AppEventMessage> eventsFromJson(const QJsonObject &object, const Language &language);

private:
    AppMessageCatalog() = default;

    QHash<QString, AppErrorMessage> _errors;
    QHash<QString, AppEventMessage> _events;
};
