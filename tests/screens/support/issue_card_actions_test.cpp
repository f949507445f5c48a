// The live card's own actions run through the card against the test
// service: comment, resolve, withdraw, reopen and delete, each once with the
// card open and once closed (and deleted) while the service's reply is out.
// Either way the change reaches the service, the issue lists, the inbox and
// the user's messages; a closed card is never touched again.

#include "support_fixture.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_compose_dialog.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/shift_enter_text_field.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QToolButton>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

struct MessageKeys : AppMessageSink {
    QStringList keys;
    void showAppMessage(const QString &, const ResolvedAppMessage &m) override
    {
        keys << m.key.value_or(QStringLiteral("<text>"));
    }
};

// The dialog of type T shown over the card, once it is visible.
template <typename T>
T *waitForShown(const std::function<bool(T *)> &match = {})
{
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible() && (!match || match(d)))
                    found = d;
            return found != nullptr;
        },
        kWaitMs);
    return found;
}

void answerCompose(const QString &text)
{
    auto *compose = waitForShown<IssueComposeDialog>();
    ASSERT_TRUE(compose);
    compose->field()->setPlainText(text);
    compose->submit();
}

void confirm()
{
    auto *dialog = waitForShown<FormModalTemplate>(
        [](FormModalTemplate *d) { return d->findChild<QAbstractButton *>(QStringLiteral("confirmButton")); });
    ASSERT_TRUE(dialog);
    dialog->findChild<QAbstractButton *>(QStringLiteral("confirmButton"))->click();
}

// One action as the user starts it on the card, and what it leaves.
struct Action {
    const char *name;
    const char *method;  // the call that changes the issue
    const char *event;   // the message announced after it
    bool reporter;       // Bob acts; otherwise Ann, the support side
    bool resolvedFirst;  // the card opens on a resolved issue
    std::function<void(IssueCardDialog *)> start;
    const char *status;  // on the service afterwards; nullptr: deleted
    int comments;        // on the service afterwards
    bool closesItself;   // an open card closes after it
};

const QList<Action> &actions()
{
    static const QList<Action> list = {
        {"comment", "/morlan.IssuesService/CreateIssueComment", "issues.commented", true, false,
         [](IssueCardDialog *card) {
             card->composerField()->setPlainText(QStringLiteral("The photo of the shelf"));
             card->sendButton()->click();
         },
         "open", 1, false},
        {"resolve", "/morlan.IssuesService/ResolveIssue", "issues.resolved", false, false,
         [](IssueCardDialog *card) {
             card->askResolve();
             answerCompose(QStringLiteral("Fixed in 1.8.1"));
         },
         "resolved", 0, true},
        {"withdraw", "/morlan.IssuesService/WithdrawIssue", "issues.withdrawn", true, false,
         [](IssueCardDialog *card) {
             card->askWithdraw();
             answerCompose(QStringLiteral("Found it myself"));
         },
         "withdrawn", 1, true},
        {"reopen", "/morlan.IssuesService/DeleteIssueResolution", "issues.reopened", false, true,
         [](IssueCardDialog *card) {
             card->askReopen();
             confirm();
         },
         "open", 0, false},
        {"delete", "/morlan.IssuesService/DeleteIssue", "issues.deleted", false, false,
         [](IssueCardDialog *card) {
             card->askDelete();
             confirm();
         },
         nullptr, 0, true},
    };
    return list;
}

class IssueCardActionsTest : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        const Language english = Language::getLanguageFromCode(QStringLiteral("en"));
        ASSERT_TRUE(runSync(Translator::changeLanguage(english)));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(english)));
        AppTooltipNotifier::instance().setSink(&log);
        host.resize(1200, 900);
        host.show();
    }
    void TearDown() override
    {
        AppTooltipNotifier::instance().clearSink(&log);
        IssueCardServices::current() = [] { return IssueCardServices::application(); };
        IssuesListSync::instance().ackGoneFrom({});
        Translator::reset();
        AppAssets::setBaseDir({});
        SupportFixture::TearDown();
    }

    // A fresh issue of Bob's, resolved when asked, and its card open for
    // the one who acts.
    IssueCardDialog *openCard(const Action &a, UserIssue &issue)
    {
        issue = createAsBob();
        if (a.resolvedFirst)
            runSync(issues->resolve({}, issue.id, QStringLiteral("Done")));
        IssueCardServices s = a.reporter ? servicesAs(bobId, false, false) : servicesAs(userId, true, true);
        IssueCardServices::current() = [s] { return s; };
        if (a.reporter)
            signInAs(bobId);
        auto *card = new IssueCardDialog(&host, a.reporter ? std::optional<bool>(false) : std::optional<bool>(true),
                                         issue.id, std::nullopt);
        card->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return card->controller()->issue() && !card->controller()->loading() && !card->controller()->polling(); },
            kWaitMs));
        return card;
    }

    // The issue's status and number of comments on the service; none when
    // it is gone.
    std::optional<std::pair<std::string, int>> stored(const QString &id)
    {
        return service.state().with<testservice::IssuesState>(
            [&](testservice::IssuesState &s) -> std::optional<std::pair<std::string, int>> {
                const testservice::StoredIssue *i = s.find(id.toStdString());
                if (!i)
                    return std::nullopt;
                return std::pair(i->issue.status(), i->issue.comments_size());
            });
    }

    // Everything the action changes has arrived: the stored issue, the lists'
    // revision, the inbox and the event shown.
    bool changeArrived(const Action &a, const QString &id, int revisionBefore, int inboxBefore)
    {
        const auto now = stored(id);
        const bool issue = a.status ? now && now->first == a.status && now->second == a.comments &&
                                          IssuesListSync::instance().revision.value() > revisionBefore
                                    : !now && IssuesListSync::instance().removedIds().contains(id);
        return issue && inboxRefreshes > inboxBefore && log.keys.contains(QString::fromLatin1(a.event));
    }

    void expectTheChangeArrived(const Action &a, const QString &id, int revisionBefore, int inboxBefore)
    {
        const auto now = stored(id);
        if (a.status) {
            ASSERT_TRUE(now);
            EXPECT_EQ(now->first, a.status);
            EXPECT_EQ(now->second, a.comments);
            EXPECT_GT(IssuesListSync::instance().revision.value(), revisionBefore);
        } else {
            EXPECT_FALSE(now);
            EXPECT_TRUE(IssuesListSync::instance().removedIds().contains(id));
        }
        EXPECT_GT(inboxRefreshes, inboxBefore);
        EXPECT_TRUE(log.keys.contains(QString::fromLatin1(a.event))) << log.keys.join(u',').toStdString();
        EXPECT_FALSE(log.keys.contains(QStringLiteral("issue_deleted")));
    }

    MessageKeys log;
    QWidget host;
};

} // namespace

TEST_F(IssueCardActionsTest, EachActionOnAnOpenCard)
{
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.name);
        UserIssue issue;
        QPointer<IssueCardDialog> card = openCard(a, issue);
        const int revision = IssuesListSync::instance().revision.value();
        const int inbox = inboxRefreshes;
        log.keys.clear();
        a.start(card);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const bool cardDone = card && card->closedItself() == a.closesItself &&
                                      (a.closesItself || (!card->controller()->busy() &&
                                                          !card->controller()->sending() &&
                                                          card->controller()->timerActive() &&
                                                          card->controller()->issue() &&
                                                          card->controller()->issue()->status.toStdString() ==
                                                              a.status));
                return cardDone && changeArrived(a, issue.id, revision, inbox);
            },
            kWaitMs));
        expectTheChangeArrived(a, issue.id, revision, inbox);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->closedItself(), a.closesItself);
        if (!a.closesItself) {
            // Still live: the reloaded or answered issue, polled again.
            EXPECT_FALSE(card->controller()->busy());
            EXPECT_FALSE(card->controller()->sending());
            EXPECT_EQ(card->controller()->issue()->status.toStdString(), a.status);
            EXPECT_TRUE(card->controller()->timerActive());
        }
        delete card.data();
        signIn();
    }
}

TEST_F(IssueCardActionsTest, EachActionOnACardClosedWhileTheReplyIsOut)
{
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.name);
        UserIssue issue;
        QPointer<IssueCardDialog> card = openCard(a, issue);
        const int revision = IssuesListSync::instance().revision.value();
        const int inbox = inboxRefreshes;
        const auto calls = service.recorder().count(a.method);
        log.keys.clear();
        const auto gate = service.faults().holdNext(a.method);
        a.start(card);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        ASSERT_TRUE(card->controller()->busy() || card->controller()->sending());
        // The user closes the card; it goes away as the dialog runner
        // deletes it, controller and all.
        card->reject();
        delete card.data();
        gate->open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return changeArrived(a, issue.id, revision, inbox); }, kWaitMs));
        EXPECT_EQ(service.recorder().count(a.method), calls + 1);
        expectTheChangeArrived(a, issue.id, revision, inbox);
        signIn();
    }
}
