#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationsUseCases;

// Tells the service that this installation is present for the signed-in
// user: a stable endpoint id of the installation is registered with the
// platform, the client version and the interface language, again after the
// language changed, and unregistered at sign-out. Every failure is silent
// (a diagnostic line at most); nothing is retried.
//
// The endpoint id ("desktop:<platform>:<32 hex digits>") is drawn once per
// installation from the system's secure random source and kept in the
// preferences under "desktop_push_install_id".
//
// The desktop client receives no push messages (the inbox is polled), so
// the push-active flag stays false in this build.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class PushRegistrationService : public QObject {
    Q_OBJECT

public:
    static PushRegistrationService &instance();

    // Registers the installation for the session that starts.
    QCoro::Task<void> bindSession();
    // Registers again with the current interface language (signed in only).
    QCoro::Task<void> refreshLanguage();
    // Unregisters the endpoint registered in this session, if any. Call it
    // while the session's tokens are still valid; a second call finds
    // nothing to do.
    QCoro::Task<void> clearSession();

    bool pushActive() const { return _pushActive; }
    // The endpoint registered in the current session; none before a
    // successful registration and after clearSession.
    std::optional<QString> endpoint() const { return _endpoint; }

    // The installation's endpoint id: the stored one, else a new one that is
    // stored. Throws when the preferences are not open.
    static QCoro::Task<QString> desktopInstallEndpoint(QString platform);
    // "ru" for Russian, "en" for anything else.
    static QString pushLanguage(const QString &uiLanguageCode);

    // Hooks tests replace; by default the service registry, AuthService and
    // the interface language.
    void setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider);
    void setSignedInProvider(std::function<bool()> provider);
    void setLanguageProvider(std::function<QString()> provider);

private:
    PushRegistrationService() = default;

    std::shared_ptr<NotificationsUseCases> useCases() const;
    bool signedIn() const;
    QString uiLanguage() const;
    QCoro::Task<void> bindDesktopPresence(std::shared_ptr<NotificationsUseCases> cases);

    std::optional<QString> _endpoint;
    bool _pushActive = false;
    // Grows at every clearSession: a registration that completes after it
    // belongs to a session that ended.
    quint64 _generation = 0;

    std::function<std::shared_ptr<NotificationsUseCases>()> _useCases;
    std::function<bool()> _signedIn;
    std::function<QString()> _language;
};
