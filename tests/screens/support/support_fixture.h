/*
 * Builds the signed-in sessions, stored issues and card services that the support tests run on,
 * with time that moves only when a test says so. SetUp puts the issue use cases over the base
 * fixture's connection and adds Bob's account; servicesAs then hands a screen callbacks into the
 * fixture, including a factory for timers on its clock. Those callbacks and timers point back at
 * the fixture, so screens must be destroyed before it. The list fixture adds a preferences store
 * that is opened after the base setup and closed before the base teardown.
 */
#pragma once

// The support screens over the test service: Ann (support side) and Bob
// (a reporter), the issue operations, and a poll clock advanced by hand.

#include "../../data/account/repository_fixture.h"

#include "app/issues_list_sync.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "data/issues/issues_repository_impl.h"
#include "domain/issues/issues_use_cases.h"
#include "screens/support/issue_card_services.h"
#include "screens/support/issue_poll_timer.h"

#include "issues_state.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

// The ids of issues, in their order.
inline QStringList idsOf(const QList<UserIssue> &issues)
{
    QStringList ids;
    for (const UserIssue &i : issues)
        ids << i.id;
    return ids;
}

// A clock for the cards' poll timers: advance() fires every period that
// falls within the step, in time order.
class ManualPollClock {
public:
    // Registers itself with the clock by raw pointer and leaves on destruction, so the clock must
    // outlive its timers.
    class Timer final : public IssuePollTimer {
    public:
        explicit Timer(ManualPollClock *clock) : _clock(clock) { _clock->_timers.push_back(this); }
        ~Timer() override { std::erase(_clock->_timers, this); }
        // Starting again replaces the running period: the next tick comes a full interval after
        // the clock's current time.
        void start(int intervalMs, std::function<void()> onTick) override
        {
            _interval = intervalMs;
            _next = _clock->now + intervalMs;
            _onTick = std::move(onTick);
            ++starts;
        }
        void stop() override
        {
            _interval = 0;
            _onTick = {};
        }
        bool isActive() const override { return _interval > 0; }
        int interval() const override { return _interval; }
        // Counts every start, restarts included, and stop does not reset it.
        int starts = 0;

    private:
        friend class ManualPollClock;
        ManualPollClock *_clock;
        int _interval = 0;
        qint64 _next = 0;
        std::function<void()> _onTick;
    };

    // With a 5000 ms timer started at 0, advance(12000) ticks at 5000 and 10000, then leaves now
    // at 12000 and the next tick at 15000. A tick exactly on the target still fires.
    void advance(qint64 ms)
    {
        const qint64 target = now + ms;
        for (;;) {
            Timer *due = nullptr;
            // The earliest tick wins, and on a tie the timer registered first. The search starts
            // afresh after each tick, since a callback may add, stop or destroy timers.
            for (Timer *t : _timers) {
                if (t->_interval > 0 && t->_next <= target && (!due || t->_next < due->_next))
                    due = t;
            }
            if (!due)
                break;
            // The clock stands at the tick's own time during the callback, so a timer started
            // there counts from that moment and not from the target.
            now = due->_next;
            // Moved on before the callback runs, so that a restart inside it has the last word on
            // the next tick.
            due->_next += due->_interval;
            // Runs a copy because the callback may stop or destroy its timer, which would clear
            // the function while it is executing.
            const auto onTick = due->_onTick;
            onTick();
        }
        now = target;
    }

    qint64 now = 0;

private:
    std::vector<Timer *> _timers;
};

class SupportFixture : public RepositoryFixture {
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        // Only creates the account; Bob has no session until signInAs is called with this id.
        bobId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2"); });
        signIn();
    }

    // What the card and the lists reach, for the signed-in `who`.
    IssueCardServices servicesAs(const std::string &who, bool privileged, bool root)
    {
        IssueCardServices s;
        s.useCases = [this] { return issues; };
        s.privileged = [privileged] { return privileged; };
        s.root = [root] { return root; };
        s.userId = [who] { return QString::fromStdString(who); };
        s.refreshInbox = [this]() -> QCoro::Task<void> {
            ++inboxRefreshes;
            co_return;
        };
        s.makeTimer = [this] { return std::make_unique<ManualPollClock::Timer>(&clock); };
        return s;
    }

    // Opens the session directly in the service's state and saves its tokens, replacing those of
    // whoever was signed in.
    void signInAs(const std::string &id)
    {
        morlan::test::runSync(
            tokens->save(toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), id)))));
    }

    // Switches to Bob for the one call, then signs the fixture's default user back in, so the test
    // goes on as before.
    UserIssue createAsBob(const QString &summary = QStringLiteral("Balance does not match"))
    {
        signInAs(bobId);
        // An empty zip archive: just the 22-byte end record, 4 bytes of signature and 18 zeros.
        const QByteArray zip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        UserIssue created = morlan::test::runSync(
            issues->create(zip, QStringLiteral("Bolts M8 are off by 12."), QStringLiteral("logs.zip"), {}, summary,
                           std::nullopt));
        signIn();
        return created;
    }

    std::size_t polls() { return service.recorder().count("/morlan.IssuesService/PollIssueComments"); }

    // `count` issues of Bob's straight into the service, listed newest first:
    // "Bolts N" at even N, "Nuts N" at odd N, every fifth one resolved.
    void seedBobIssues(int count)
    {
        service.state().with<testservice::IssuesState>([&](testservice::IssuesState &state) {
            for (int n = 0; n < count; ++n) {
                // Shaped like a UUID: n = 7 gives 00001007-aaaa-4bbb-8ccc-100000000007. The first
                // group stays at eight digits while n is below 9000.
                const std::string id = "0000" + std::to_string(1000 + n) + "-aaaa-4bbb-8ccc-"
                                       + std::to_string(100000000000LL + n);
                testservice::StoredIssue stored;
                morlan::Issue &issue = stored.issue;
                issue.set_id(id);
                issue.set_reporterid(bobId);
                issue.set_reporteremail("bob@example.test");
                issue.set_summary((n % 2 == 0 ? "Bolts " : "Nuts ") + std::to_string(n));
                issue.set_description("Off by one.");
                issue.set_status(n % 5 == 0 ? "resolved" : "open");
                // One minute apart, so a higher n is a newer issue.
                issue.mutable_createdat()->set_seconds(1'780'000'000 + n * 60);
                state.order.push_back(id);
                // The move empties stored, so issue, which refers into it, must not be used after
                // this.
                state.byId[id] = std::move(stored);
            }
        });
    }

    std::shared_ptr<IssuesUseCases> issues;
    std::string bobId;
    ManualPollClock clock;
    int inboxRefreshes = 0;
};

// The lists keep their filters and column widths in the preferences: each
// test has a store of its own.
class SupportListFixture : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        morlan::test::runSync(
            LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    }
    void TearDown() override
    {
        // Pending writes go out before the store closes, while the temporary directory still
        // exists; it is removed with the fixture.
        morlan::test::runSync(LocalStorage::flush());
        LocalStorage::close();
        SupportFixture::TearDown();
    }

    QTemporaryDir prefs;
};
