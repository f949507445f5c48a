// The hub's dialogs, headless: the one-field dialogs' submit rule, the
// journal's filter and the member form's address check.
#include "screens/workspaces/workspace_events_dialog.h"
#include "screens/workspaces/workspace_member_add_dialog.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspaces_fab.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"

#include "host_window.h"
#include "support/capturing_sink.h"
#include "support/coro.h"
#include "support/wait.h"

#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::runSync;
using morlan::test::kWaitMs;

TEST(WorkspaceJoinDialogTest, SubmitsTrimmedTextOnceAndStaysOpenOnFalse) {
    Host host;
    QStringList sent;
    // Captured by reference, so the same dialog and action can first answer false and later true.
    bool answer = false;
    auto *dialog = new WorkspaceJoinDialog(&host, [&](QString text) -> QCoro::Task<bool> {
        sent << text;
        co_return answer;
    });
    dialog->show();
    dialog->edit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog->canSubmit());
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    // submit() is called directly, past the disabled button, to show that it checks the text
    // itself.
    runSync(dialog->submit());
    EXPECT_TRUE(sent.isEmpty());

    dialog->edit()->setText(QStringLiteral("  https://morlan.test/invite/T1\n"));
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    runSync(dialog->submit());
    EXPECT_EQ(sent, QStringList{QStringLiteral("https://morlan.test/invite/T1")});
    EXPECT_TRUE(dialog->isVisible()); // false: open, text kept, buttons back
    EXPECT_FALSE(dialog->edit()->text().isEmpty());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());

    answer = true;
    // Tells a hidden dialog from a deleted one: after true the dialog closes but still exists, and
    // the test deletes it.
    QPointer<WorkspaceJoinDialog> guard(dialog);
    runSync(dialog->submit());
    ASSERT_TRUE(guard);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

TEST(WorkspaceJoinDialogTest, BusyWhileTheActionRunsAndButtonsStackBelow420) {
    Host host;
    // Holds the action open: it polls this flag every 5 ms, so the busy state lasts until the test
    // lets go.
    bool release = false;
    int calls = 0;
    auto *dialog = new WorkspaceUnblockDialog(&host, [&](QString) -> QCoro::Task<void> {
        ++calls;
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    });
    dialog->show();
    dialog->edit()->setText(QStringLiteral("paid by bank transfer"));
    // A QCoro task starts running at once and returns here at its first suspension, so the checks
    // below see the dialog in the middle of its action.
    auto running = dialog->submit();
    EXPECT_TRUE(dialog->isSubmitting());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(dialog->confirmButton()->isLoading());
    // Must come before `release` is set, while the first submission is still out. The call count
    // of 1 below proves that the action was not started again.
    runSync(dialog->submit()); // a second Enter finds it submitting
    release = true;
    // Finished before the dialog is deleted, because the action still refers to the test's locals.
    runSync(std::move(running));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dialog->isVisible()); // the reason dialog never closes itself
    EXPECT_EQ(dialog->edit()->text(), QStringLiteral("paid by bank transfer"));

    delete dialog;

    // The row on its own: inside the dialog its layout would give it the
    // dialog's width back.
    WorkspaceButtonRow row(new FormPrimaryButton(new QLabel(QStringLiteral("OK"))),
                           new FormOutlinedButton(new QLabel(QStringLiteral("Cancel"))));
    row.show();
    row.resize(419, 100);
    EXPECT_TRUE(row.isStacked());
    // heightForWidth answers for the width it is given, not the current one: two stacked buttons
    // at 419 are taller than one line at 420.
    EXPECT_GT(row.heightForWidth(419), row.heightForWidth(420));
    row.resize(420, 100);
    EXPECT_FALSE(row.isStacked());
}

TEST(WorkspaceEventsDialogTest, FilterMatchesCodesUsersAndReasons) {
    auto event = [](const char *action, std::optional<QString> email, std::optional<QString> name,
                    std::optional<QString> reason) {
        WorkspaceAuditEvent e;
        e.action = QString::fromLatin1(action);
        e.userEmail = std::move(email);
        e.userName = std::move(name);
        e.reason = std::move(reason);
        return e;
    };
    // The last two codes differ only in letter case: the filter has to treat them as equal, while
    // the caption lookup below returns the capitalised one unchanged.
    const QList<WorkspaceAuditEvent> events{
        event("user_joined", QStringLiteral("bob@example.test"), QStringLiteral("Bob"), std::nullopt),
        event("user_removed", std::nullopt, QStringLiteral("Carol"), QStringLiteral("Left the team")),
        event("billing_block", std::nullopt, std::nullopt, QStringLiteral("Unpaid")),
        event("Billing_Block", std::nullopt, std::nullopt, std::nullopt),
    };
    struct Case { const char *filter; int shown; };
    // The filter is trimmed and ignores case, so "  USER_ " finds both user events. "bob" stands
    // in the email and in the name of one event, which still counts once.
    const Case cases[] = {{"", 4}, {"  USER_ ", 2}, {"bob", 1}, {"carol", 1}, {"unpaid", 1},
                          {"billing_block", 2}, {"nothing", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(WorkspaceEventsDialog::filterEvents(events, QString::fromLatin1(c.filter)).size(), c.shown);
    }
    EXPECT_EQ(WorkspaceEventsDialog::eventActionKey(QStringLiteral("billing_block")),
              QStringLiteral("workspace_event_action_billing_block"));
    EXPECT_EQ(WorkspaceEventsDialog::localizeEventAction(QStringLiteral("Billing_Block")),
              QStringLiteral("Billing_Block"));
    // The subtitle takes the email first, the name only when there is no email, and is empty when
    // neither is known.
    EXPECT_TRUE(WorkspaceEventsDialog::eventSubtitle(events[0]).contains(QStringLiteral("bob@example.test")));
    EXPECT_FALSE(WorkspaceEventsDialog::eventSubtitle(events[0]).contains(QStringLiteral("Bob")));
    EXPECT_TRUE(WorkspaceEventsDialog::eventSubtitle(events[1]).contains(QStringLiteral("Carol")));
    EXPECT_TRUE(WorkspaceEventsDialog::eventSubtitle(events[3]).isEmpty());

    Host host;
    auto *dialog = new WorkspaceEventsDialog(&host, {});
    // An empty journal and a filter without hits both read "0"; the pair "4 / 4" appears only when
    // something is shown.
    EXPECT_EQ(dialog->counterText(), QStringLiteral("0"));
    delete dialog;
    dialog = new WorkspaceEventsDialog(&host, events);
    EXPECT_EQ(dialog->counterText(), QStringLiteral("4 / 4"));
    dialog->filterEdit()->setText(QStringLiteral("nothing"));
    EXPECT_EQ(dialog->counterText(), QStringLiteral("0"));
    dialog->filterEdit()->clear();
    EXPECT_EQ(dialog->shownEvents().size(), 4);
    delete dialog;
}

TEST(WorkspaceMemberAddDialogTest, AnAddressWithTrailingWordsIsRefusedAndKept) {
    Host host;
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    // The notifier is a singleton and the sink a local. Declared after the sink, the guard runs
    // before the sink is destroyed, so no dangling pointer stays registered.
    const auto unsink = qScopeGuard([&] { AppTooltipNotifier::instance().clearSink(&sink); });
    QStringList sent;
    auto *dialog = new WorkspaceMemberAddDialog(
        &host,
        [&](QString email, qint64 acl) -> QCoro::Task<bool> {
            // Address and role mask are joined into one string, so a single comparison checks both
            // and the number of calls.
            sent << email + QLatin1Char('/') + QString::number(acl);
            co_return true;
        },
        {});
    dialog->show();
    // The whole text is judged: the valid address at its start must not be cut out and sent.
    dialog->emailEdit()->setText(QStringLiteral("carol@example.test and more"));
    runSync(dialog->doSave());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->emailEdit()->text(), QStringLiteral("carol@example.test and more"));
    // Said beside the field, and only there.
    EXPECT_EQ(dialog->emailError()->error(), kitTranslate(TR_KEY("invalid_email")));
    // isVisibleTo asks whether the error would show when its dialog does, so the answer does not
    // depend on the window really being on screen.
    EXPECT_TRUE(dialog->emailError()->isVisibleTo(dialog));
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    // The text is still no valid address after one character is removed. Any edit hides the
    // message, and the check is made again on saving.
    QTest::keyClick(dialog->emailEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog->emailError()->isVisibleTo(dialog));
    dialog->emailEdit()->setText(QStringLiteral(" carol@example.test "));
    runSync(dialog->doSave());
    EXPECT_EQ(sent, QStringList{QStringLiteral("carol@example.test/0")}); // no role ticked: mask 0
    delete dialog;
}

// The hub's floating entries hold their whole label in either language
// ("Вступить по приглашению" is wider than the entries' usual width).
TEST(WorkspacesFabTest, EntriesHoldTheirLabelsInEitherLanguage)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    // Undoes the static translator and asset directory on every way out, including a failed ASSERT
    // inside the loop.
    const auto reset = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    for (const char* lang : {"en", "ru"}) {
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QLatin1String(lang)))));
        Host host;
        auto* fab = new WorkspacesFab({}, {}, &host);
        // Sized after the language is loaded, since the hint may differ with the length of the
        // labels.
        fab->resize(fab->sizeHint());
        fab->show();
        fab->toggle();
        // The entries may not be visible right after toggle(), and their widths mean little until
        // they are, so the test waits for the join entry first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fab->joinEntry()->isVisible(); }, kWaitMs));
        for (QWidget* entry : {fab->createEntry(), fab->joinEntry()}) {
            auto* label = entry->findChild<QPushButton*>(QStringLiteral("label"));
            ASSERT_NE(label, nullptr);
            // A label narrower than its own size hint would be clipped. The next check catches one
            // that has the width but starts outside the entry's left edge.
            EXPECT_GE(label->width(), label->sizeHint().width()) << lang << " " << label->text().toStdString();
            EXPECT_GE(label->geometry().left(), 0) << lang;
        }
    }

    // A language switched while the page is open retranslates the entries
    // and widens them with the bottom right corner held.
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    Host host;
    auto* fab = new WorkspacesFab({}, {}, &host);
    // Moved away from the origin, so there is room to grow to the left and upwards while the
    // bottom right corner stays put.
    fab->setGeometry(QRect(QPoint(0, 0), fab->sizeHint()).translated(600, 400));
    const QPoint corner = fab->geometry().bottomRight();
    fab->show();
    fab->toggle();
    // As the language menu switches it.
    runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
    ThemeCustomizer::notify();
    auto* join = fab->joinEntry()->findChild<QPushButton*>(QStringLiteral("label"));
    EXPECT_EQ(join->text(), QStringLiteral("Вступить по приглашению"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fab->joinEntry()->isVisible(); }, kWaitMs));
    // The new width may arrive only after events are processed, so both conditions are awaited
    // together: wide enough, and still in the same corner.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return join->width() >= join->sizeHint().width() && fab->geometry().bottomRight() == corner; },
        kWaitMs))
        << join->width() << " < " << join->sizeHint().width();
    EXPECT_EQ(fab->geometry().bottomRight(), corner);
    // The guard resets only the translator and the asset directory. The language set through
    // ThemeCustomizer is put back here, while the directory is still in place.
    runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
}
