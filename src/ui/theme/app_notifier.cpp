/*
 * Carries out theme and language changes and then emits changed() so the windows can rebuild. The
 * new state is in place before the signal, so listeners read current values.
 */
#include "ui/theme/app_notifier.h"

#include "core/utils/detach_task.h"
#include "ui/theme/app_style.h"
#include "ui/theme/app_theme.h"

#include <QLocale>
#include <QLoggingCategory>

#include <exception>

#include "core/storage/local_storage.h"

Q_LOGGING_CATEGORY(lcAppNotifier, "morlan.theme.root")

QPointer<AppNotifier> AppNotifier::_instance;

namespace {
AppNotifier::LanguageRefresher& pushRefresher()
{
    // Kept outside the instance, so the refresher can be plugged in before a notifier exists.
    static AppNotifier::LanguageRefresher r;
    return r;
}
} // namespace

AppNotifier::AppNotifier(QObject* parent)
    : QObject(parent)
{
    _instance = this;
}

AppNotifier::~AppNotifier() = default;

AppNotifier* AppNotifier::instance()
{
    return _instance.data();
}

void AppNotifier::setPushLanguageRefresher(LanguageRefresher refresher)
{
    pushRefresher() = std::move(refresher);
}

void AppNotifier::updateTheme(const ThemeCustomizer& settings)
{
    // The theme is set first because applyToApplication() builds the palette and style sheet from
    // it.
    AppTheme::setTheme(AppTheme::getThemeFromThemeMode(settings.theme));
    AppStyle::changeMyTheme();
    AppStyle::applyToApplication();
    Q_EMIT changed();
    if (LocalStorage::isInitialized()) {
        // Not awaited: a later read sees the value at once.
        detachTask(LocalStorage::setCustomizer(settings));
    }
}

QCoro::Task<void> AppNotifier::changeLanguage(Language language)
{
    // The notifier may be destroyed during an await, so the signal goes through this guarded
    // pointer. The language is a by-value parameter and lives in the coroutine itself.
    QPointer<AppNotifier> self(this);
    AppTheme::setTextDirection(Qt::LeftToRight);
    co_await ThemeCustomizer::changeLanguage(language);
    QLocale::setDefault(language.locale);
    if (LocalStorage::isInitialized()) {
        co_await LocalStorage::setLanguage(language);
    }
    if (pushRefresher()) {
        // A failed refresh is only logged: the language is already in force, and changed() must
        // still be emitted.
        try {
            co_await pushRefresher()(language);
        } catch (const std::exception& e) {
            qCWarning(lcAppNotifier) << "refreshing the push language failed:" << e.what();
        }
    }
    if (self) {
        Q_EMIT self->changed();
    }
}

#include "moc_app_notifier.cpp"
