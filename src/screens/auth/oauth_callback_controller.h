#pragma once

#include "app/my_controller.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <exception>
#include <optional>

struct LegalAcceptance;

// Completes an OAuth sign-in on the provider's callback route: reads the
// callback parameters, asks the service to complete, runs the legal step
// when the service asks for it, signs in with the tokens and lands.
class OAuthCallbackController : public MyController {
    Q_OBJECT

public:
    // `route` is the callback route as opened ("/auth/oauth/vk?code=...").
    OAuthCallbackController(QString provider, QString route, QObject *parent = nullptr);

    static QString tagFor(const QString &provider) { return QStringLiteral("morlan_oauth_") + provider; }

    void onInit() override;

    void toggleLegal(std::optional<bool> value);
    QCoro::Task<void> submitLegal();
    void goToLogin();

    // The callback parameters: the route's query, then the members of a
    // JSON object in "payload" for names still without a value.
    static QMap<QString, QString> callbackParams(const QString &route);

    // The state the client started this sign-in with, when it knows it: a
    // callback whose state differs is refused without a request.
    static void setExpectedState(const QString &provider, const QString &state);

    QString provider;
    bool isLoading = true;
    bool needsLegal = false;
    bool legalAccepted = false;
    QString pendingId;
    std::optional<QString> errorText;

Q_SIGNALS:
    // A request finished (tests wait on it).
    void settled();

private:
    QCoro::Task<void> completeFromCallback();
    QCoro::Task<void> complete(std::optional<QString> code, std::optional<QString> state,
                               std::optional<QString> deviceId, std::optional<QString> pending,
                               std::optional<LegalAcceptance> legal);
    QCoro::Task<void> ensureLegalBundle();
    void fail(std::exception_ptr failure);
    void redraw();

    QString _route;
};
