/*
 * Finishes a provider sign-in from the route the provider returned to. The route's parameters are
 * read and checked, then exchanged for tokens, which open the session and lead to the landing
 * page. If the server first wants the legal terms accepted, the flow stops with a pending id, and
 * submitLegal() goes through the same complete() again with that id. A refusal or exception during
 * the exchange ends in fail(), and settled is emitted when an attempt comes to rest while the
 * controller is alive.
 */
#include "screens/auth/oauth_callback_controller.h"

#include "core/i18n/text_keys.h"
#include "app/legal_bundle_cache.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/oauth/oauth_addresses.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "app/session/post_auth_navigator.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/account/auth_use_cases.h"
#include "core/utils/detach_task.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// One table for the whole process, so a state stored when the sign-in starts is still there when
// this page's controller is created later. It is kept in memory only.
QHash<QString, QString> &expectedStates()
{
    static QHash<QString, QString> states;
    return states;
}

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers go through qint64 because QString::number(double) keeps six digits:
        // 1234567 would become "1.23457e+06" and no longer match as an id.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Null and undefined give an empty string.
    default:
        return QString();
    }
}

} // namespace

OAuthCallbackController::OAuthCallbackController(QString provider_, QString route, QObject *parent)
    : MyController(parent)
    , provider(std::move(provider_))
    , _route(std::move(route))
{
}

void OAuthCallbackController::setExpectedState(const QString &provider, const QString &state)
{
    // The key is trimmed and in lower case, as in completeFromCallback(), so " VK" and "vk" share
    // an entry. A second start for the same provider replaces the first state.
    expectedStates().insert(provider.trimmed().toLower(), state);
}

// Collects the query parameters, then fills the gaps from the JSON object in "payload", if there
// is one. With state=s1 and a payload holding code "abc" and state "s2", the result has code "abc"
// and state "s1".
QMap<QString, QString> OAuthCallbackController::callbackParams(const QString &route)
{
    QMap<QString, QString> params;
    const qsizetype mark = route.indexOf(QLatin1Char('?'));
    if (mark >= 0) {
        const QUrlQuery query(route.mid(mark + 1));
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
            // The first non-empty value of a name wins: "code=&code=abc" gives "abc", since an
            // empty value may still be replaced.
            if (!params.value(name).isEmpty())
                continue;
            params.insert(name, value);
        }
    }
    const QString payload = params.value(QStringLiteral("payload"));
    if (!payload.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(payload.toUtf8());
        // A payload that is not a JSON object is passed over, and the plain parameters still
        // count.
        if (doc.isObject()) {
            const QJsonObject object = doc.object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it->isNull() || it->isUndefined() || !params.value(it.key()).isEmpty())
                    continue;
                params.insert(it.key(), jsonText(*it));
            }
        }
    }
    return params;
}

void OAuthCallbackController::onInit()
{
    MyController::onInit();
    QPointer<OAuthCallbackController> self(this);
    // The pointer is passed as a parameter, so it is kept in the coroutine frame; a capture would
    // be lost with the temporary lambda.
    detachTask([](auto self) -> QCoro::Task<> {
        if (self)
            co_await self->completeFromCallback();
    }(self));
}

QCoro::Task<void> OAuthCallbackController::completeFromCallback()
{
    const QMap<QString, QString> params = callbackParams(_route);
    // The provider's own error text is not shown; fail() without an exception uses the general
    // message.
    if (!params.value(QStringLiteral("error")).trimmed().isEmpty()) {
        fail(nullptr);
        co_return;
    }
    const QString code = params.value(QStringLiteral("code")).trimmed();
    const QString state = params.value(QStringLiteral("state")).trimmed();
    const QString deviceId = params.value(QStringLiteral("device_id")).trimmed();
    if (code.isEmpty() || state.isEmpty()) {
        fail(nullptr);
        co_return;
    }
    // The answer must carry the state this client started the sign-in with.
    const QString key = provider.trimmed().toLower();
    const auto expected = expectedStates().constFind(key);
    if (expected != expectedStates().constEnd()) {
        const bool same = *expected == state;
        if (!same) {
            fail(nullptr);
            co_return;
        }
    }
    expectedStates().remove(key);
    // Named first: a conditional expression inside a co_await expression
    // has both of its operands destroyed by GCC 12.
    const std::optional<QString> device = deviceId.isEmpty() ? std::nullopt : std::optional<QString>(deviceId);
    auto completing = complete(code, state, device, std::nullopt, std::nullopt);
    co_await std::move(completing);
}

// Serves both rounds: the first comes with code and state, the second with the pending id and the
// acceptance. The controller can be destroyed during any wait, so self is tested after each
// co_await before a member is touched.
QCoro::Task<void> OAuthCallbackController::complete(std::optional<QString> code, std::optional<QString> state,
                                                    std::optional<QString> deviceId, std::optional<QString> pending,
                                                    std::optional<LegalAcceptance> legal)
{
    QPointer<OAuthCallbackController> self(this);
    isLoading = true;
    errorText.reset();
    redraw();
    std::exception_ptr failure;
    try {
        OAuthCompleteParams params;
        params.provider = provider;
        params.code = code;
        params.state = state;
        params.deviceId = deviceId;
        params.pendingId = pending;
        params.legal = legal;
        // Only the first round carries a state, so only that one sends the redirect address here.
        if (state && !state->isEmpty())
            params.redirectUri = oauthRedirectUri(provider);
        AuthService::instance().ensureRegistryBuilt();
        const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
        const OAuthCompleteResult result = co_await useCases->oauthComplete(params);
        if (!self)
            co_return;
        if (result.needsLegal) {
            pendingId = result.pendingId;
            // Set before the wait for the bundle, while isLoading is still true, so submitLegal()
            // refuses until the loading attempt has ended.
            needsLegal = true;
            co_await ensureLegalBundle();
            if (!self)
                co_return;
            isLoading = false;
            update();
            Q_EMIT settled();
            co_return;
        }
        // An answer with neither a request for terms nor tokens counts as a failure.
        if (!result.hasTokens()) {
            fail(nullptr);
            co_return;
        }
        const std::optional<AuthService::FieldErrors> refused =
            co_await AuthService::instance().loginWithTokens(result.accessToken, result.refreshToken);
        if (!self)
            co_return;
        // Field errors have no field to appear under on this page, so they become the general
        // message.
        if (refused) {
            fail(nullptr);
            co_return;
        }
        co_await PostAuthNavigator::instance().openLanding();
        // Opening the landing page may take this page and its controller away, hence the test
        // before the signal.
        if (self)
            Q_EMIT settled();
        co_return;
    } catch (...) {
        // Kept for use after the handler, where fail() turns it into a text if the controller
        // still exists.
        failure = std::current_exception();
    }
    if (self)
        fail(failure);
}

// Swallows a loading error after showing it, so complete() goes on to the terms step. It uses no
// member, so it needs no check that the controller is alive.
QCoro::Task<void> OAuthCallbackController::ensureLegalBundle()
{
    try {
        co_await LegalBundleCache::instance().ensureBundle();
    } catch (...) {
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("auth.legal.bundle_unavailable"));
    }
}

// The common end for failures: with an exception the message is resolved from it, with null the
// fallback text is used. settled comes last, so its listeners see errorText set and isLoading
// false. needsLegal and pendingId are left as they are, which lets the user submit the terms
// again.
void OAuthCallbackController::fail(std::exception_ptr failure)
{
    errorText = failure ? AppMessageResolver::instance().resolveError(failure, ERR_KEY("auth.oauth.failed")).text
                        : AppMessageResolver::instance().fallbackText(ERR_KEY("auth.oauth.failed"));
    isLoading = false;
    redraw();
    Q_EMIT settled();
}

void OAuthCallbackController::redraw()
{
    // Once the terms are asked for, only the view with the button's id is named; before that the
    // update carries no id.
    if (needsLegal)
        update({QStringLiteral("continue-btn")});
    else
        update();
}

void OAuthCallbackController::toggleLegal(std::optional<bool> value)
{
    // No value counts as not accepted.
    legalAccepted = value.value_or(false);
    update({QStringLiteral("legal"), QStringLiteral("continue-btn")});
}

QCoro::Task<void> OAuthCallbackController::submitLegal()
{
    // isLoading stops a second press while a request runs; the other two tests require an accepted
    // box and a pending sign-in.
    if (isLoading || !legalAccepted || pendingId.isEmpty())
        co_return;
    const std::optional<LegalAcceptance> legal =
        LegalBundleCache::instance().buildAcceptance(oauthRedirectUri(provider));
    // Without a bundle there is no acceptance to send, so the user gets a message and the pending
    // id is kept for another try.
    if (!legal) {
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.legal.bundle_unavailable"));
        co_return;
    }
    co_await complete(std::nullopt, std::nullopt, std::nullopt, pendingId, legal);
}

void OAuthCallbackController::goToLogin()
{
    // Does nothing when there is no navigation service.
    if (NavigationService *nav = NavigationService::instance())
        nav->replaceAllNamed(RouteNames::login);
}

#include "moc_oauth_callback_controller.cpp"
