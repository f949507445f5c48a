/*
 * Extends InboxFixture so that a test can drive broadcast screens against the test service and
 * check the outcome on two sides: the message keys shown to the user and the inbox rows stored by
 * the service. SetUp points process-wide parts (assets, translator, preferences, tooltip sink) at
 * test values, and TearDown resets them before the base fixture is torn down. The helpers create
 * pending broadcasts through the same use cases the controllers get.
 */
#pragma once

// The inbox fixture with translations, the message catalog, preferences and
// a message log, a second user (Bob), for the broadcast screens' tests.

#include "../../app/notifications/inbox_fixture.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "domain/notifications/broadcast_template_input.h"
#include "domain/notifications/create_broadcast_input.h"
#include "user_service_state.h"

#include <QTemporaryDir>


struct BroadcastMessageLog : AppMessageSink {
    QList<ResolvedAppMessage> messages;
    void showAppMessage(const QString &, const ResolvedAppMessage &m) override { messages.append(m); }
    // A message without a key appears as "<text>", so comparing the whole list also catches
    // unexpected literal messages and a wrong order.
    QStringList keys() const {
        QStringList out;
        for (const auto &m : messages)
            out << m.key.value_or(QStringLiteral("<text>"));
        return out;
    }
};

inline LocaleTexts en(const QString &text) {
    return LocaleTexts{{QStringLiteral("en"), text}};
}

class BroadcastFixture : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        bobId = QString::fromStdString(service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2"); }));
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        const Language english = Language::getLanguageFromCode(QStringLiteral("en"));
        ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(english)));
        ASSERT_TRUE(morlan::test::runSync(AppMessageCatalog::instance().changeLanguage(english)));
        ASSERT_TRUE(prefs.isValid());
        morlan::test::runSync(LocalStorage::init({prefs.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
        AppTooltipNotifier::instance().setSink(&log);
    }
    void TearDown() override {
        // The notifier holds a pointer to the log member, so it must let go of it before the
        // fixture is destroyed.
        AppTooltipNotifier::instance().clearSink(&log);
        LocalStorage::close();
        Translator::reset();
        AppAssets::setBaseDir({});
        InboxFixture::TearDown();
    }

    // Sending is set one day ahead, so the broadcast stays pending and can still be canceled
    // during the test.
    QString scheduled(const QString &title) {
        CreateBroadcastInput input;
        input.title = en(title);
        input.body = en(QStringLiteral("Body"));
        input.target = QStringLiteral("all");
        input.sendAt = QDateTime::currentDateTime().addDays(1);
        return morlan::test::runSync(cases->createBroadcast(input)).id;
    }
    static QStringList titles(const QList<NotificationBroadcast> &items) {
        QStringList out;
        for (const auto &b : items)
            out << b.localeTitle(QStringLiteral("en"));
        return out;
    }
    // Counts in the service's own state, bypassing the client code under test.
    int inboxRowsOf(const QString &user) {
        return service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState &s) {
            return int(std::count_if(s.rows.begin(), s.rows.end(), [&](const testservice::InboxRow &r) {
                return r.note.recipientuserid() == user.toStdString();
            }));
        });
    }

    QString bobId;
    QTemporaryDir prefs;
    BroadcastMessageLog log;
    // Tests hand controllers a lambda that reads this field on each call, so flipping it changes
    // the right without building a new controller.
    bool root = true;
};

