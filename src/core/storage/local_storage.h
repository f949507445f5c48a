#pragma once

#include "core/storage/local_storage_exception.h"
#include "core/storage/secret_store.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

class Language;

// The program's preferences: one typed accessor per key, kept in a JSON file
// in the application data folder. Reads are served from memory, so a value
// written is returned by every later read at once; the file is replaced
// atomically off the UI thread, one write at a time, changes made during a
// write being gathered into the next.
// Setters complete with a success flag; callers may leave them unawaited.
//
// `init` must complete first. Before that most operations throw
// LocalStorageException ("Call LocalStorage.init() to initialize local
// storage"); the list filters, the last route and the push installation id
// getter answer their defaults instead.
//
// The remembered password is the one secret: it lives in the SecretStore
// (the OS credential store), never in the preferences file.
class LocalStorage {
public:
    struct Options {
        QString filePath;                     // default: defaultFilePath()
        std::shared_ptr<SecretStore> secrets; // default: KeychainSecretStore
    };

    // Opens the store and makes the stored interface settings current
    // (ThemeCustomizer::fromJSON); AuthService reads getLoggedInUser. A file that cannot be read or parsed is reported in
    // the log and the store starts empty (a corrupt file is kept beside it as
    // "<name>.corrupt"). Does nothing when the store is already open.
    static QCoro::Task<void> init();
    static QCoro::Task<void> init(Options options);
    // Starts reading the default file on a worker; an init of that file
    // takes the read if nothing was written since. Needs only the
    // application's names, not the application.
    static void preload();
    static bool isInitialized();
    // Forgets the open store (tests). Changes not yet written are dropped:
    // flush first.
    static void close();
    static QString defaultFilePath();
    // Completes when every write queued so far has reached the file; true
    // when the last one succeeded.
    static QCoro::Task<bool> flush();

    // "user": the signed-in flag (false when absent).
    static bool getLoggedInUser();
    static QCoro::Task<bool> setLoggedInUser(bool loggedIn);
    static QCoro::Task<bool> removeLoggedInUser();

    // "lang_code"
    static std::optional<QString> getLanguage();
    static QCoro::Task<bool> setLanguage(const Language &language);

    // "theme_customizer": the JSON text of the interface settings.
    static std::optional<QString> getCustomizer();
    static QCoro::Task<bool> setCustomizerJson(QString json);
    // Stores the settings' JSON form (anything with toJSON()).
    template <typename Customizer>
    static QCoro::Task<bool> setCustomizer(const Customizer &customizer) {
        return setCustomizerJson(customizer.toJSON());
    }

    // "last_auth_email"
    static QString getLastAuthEmail();
    static QCoro::Task<bool> setLastAuthEmail(QString email);

    // "last_auth_password", in the credential store. The getter answers the
    // empty text when nothing is stored or the store cannot be read.
    static QCoro::Task<QString> getLastAuthPassword();
    static QCoro::Task<bool> setLastAuthPassword(QString password);
    static QCoro::Task<bool> removeLastAuthPassword();

    // "remember_me"
    static bool getRememberMe();
    static QCoro::Task<bool> setRememberMe(bool rememberMe);

    // "last_app_route_" + user id
    static std::optional<QString> getLastAppRoute(const std::optional<QString> &userId);
    static QCoro::Task<bool> setLastAppRoute(QString route, std::optional<QString> userId);

    // "desktop_push_install_id"
    static std::optional<QString> getDesktopPushInstallId();
    static QCoro::Task<bool> setDesktopPushInstallId(QString id);

    // "table_column_widths_" + table id
    static QMap<QString, double> getColumnWidths(const QString &tableId);
    static QCoro::Task<bool> setColumnWidths(QString tableId, QMap<QString, double> widths);

    // "list_filter_" + filter name
    static bool getListFilterBool(const QString &name);
    static QCoro::Task<bool> setListFilterBool(QString name, bool value);
    static QSet<QString> getListFilterSet(const QString &name, const QSet<QString> &allowed,
                                          const QSet<QString> &defaults);
    static QCoro::Task<bool> setListFilterSet(QString name, QSet<QString> values);

    // Lists of texts under free keys ("os_notif_seen_" + user id, "test_tr").
    static std::optional<QStringList> getStringList(const QString &key);
    static QCoro::Task<bool> setStringList(QString key, QStringList values);

    static inline const QString kUser = QStringLiteral("user");
    static inline const QString kLangCode = QStringLiteral("lang_code");
    static inline const QString kThemeCustomizer = QStringLiteral("theme_customizer");
    static inline const QString kLastAuthEmail = QStringLiteral("last_auth_email");
    static inline const QString kLastAuthPassword = QStringLiteral("last_auth_password");
    static inline const QString kRememberMe = QStringLiteral("remember_me");
    static inline const QString kLastAppRoutePrefix = QStringLiteral("last_app_route_");
    static inline const QString kDesktopPushInstallId = QStringLiteral("desktop_push_install_id");
    static inline const QString kColumnWidthsPrefix = QStringLiteral("table_column_widths_");
    static inline const QString kListFilterPrefix = QStringLiteral("list_filter_");
    static inline const QString kTestTr = QStringLiteral("test_tr");
};
