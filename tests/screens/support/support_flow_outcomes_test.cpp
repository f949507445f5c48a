// What the support, notification, converter and report flows say when they
// end, against the local test service, when the user moves on while they
// run: the page only left; the user connects another workspace and leaves
// the page; or the user signs out, another account signs in and the page
// goes. What is shown, to whom, naming which workspace, and whether a
// converted file is still offered for saving. And a report run, which reads
// its workspace's content: its failure is said within that workspace only.
#include "../two_accounts_fixture.h"
#include "../../data/log_capture.h"
#include "support/wait.h"

#include "app/session/workspace_session_service.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/without_result.h"
#include "data/converter/vesper_repository_impl.h"
#include "data/issues/issues_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "data/reports/ws_reports_repository_impl.h"
#include "domain/converter/vesper_use_cases.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/notifications_use_cases.h"
#include "domain/reports/ws_reports_use_cases.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/reports/report_dialog.h"
#include "screens/reports/ws_reports_controller.h"
#include "screens/reports/ws_reports_dialogs.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/support/create_issue_controller.h"
#include "screens/support/issue_list_controller.h"
#include "screens/tools/vesper_converter_controller.h"
#include "screens/tools/vesper_upload_dialog.h"
#include "ui/kit/kit_file_dialog.h"

#include "app_error.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

// What holds a flow's answer back until the test lets it come: a call the
// service keeps, or the save dialog the user has open.
struct AnswerGate {
    std::function<bool()> held;
    std::function<void()> open;
};

// A flow started on its page: the page (what the user leaves), the flow,
// and for one that runs on its own, when it has ended.
struct RunningFlow {
    std::unique_ptr<QObject> page;
    QCoro::Task<void> flow;
    std::function<bool()> ended{};
};

// The flow of a page that runs its work on its own.
QCoro::Task<void> runsOnItsOwn()
{
    co_return;
}

// Ann has an open support request.
class SupportFlowOutcomesTest : public TwoAccountsFixture {
protected:
    void SetUp() override
    {
        TwoAccountsFixture::SetUp();
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        notifications = std::make_shared<NotificationsUseCases>(
            std::make_shared<NotificationsRepositoryImpl>(authorized, tokens, [] { return QStringLiteral("en"); }));
        vesper = std::make_shared<VesperUseCases>(std::make_shared<VesperRepositoryImpl>(authorized, tokens));
        DocumentFileSaver::choosePathForTests() = [this](const QString &proposed, const QString &) {
            ++savesOffered;
            return files.filePath(proposed);
        };
        issueId = runSync(issues->create(emptyZip(), QStringLiteral("Bolts are off."), QStringLiteral("logs.zip"), {},
                                         QStringLiteral("Balance"), std::nullopt))
                      .id;
    }
    void TearDown() override
    {
        DocumentFileSaver::choosePathForTests() = nullptr;
        TwoAccountsFixture::TearDown();
    }

    static QByteArray emptyZip() { return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); }

    // The next call of `method` kept by the service (answered with
    // `refusal` when given).
    AnswerGate heldCall(const std::string &method, std::optional<grpc::Status> refusal = std::nullopt)
    {
        auto gate = refusal ? service.faults().holdNext(method, *refusal) : service.faults().holdNext(method);
        return AnswerGate{[gate] { return gate->held() == 1; }, [gate] { gate->open(); }};
    }

    QTemporaryDir files;
    int savesOffered = 0;
    std::shared_ptr<IssuesUseCases> issues;
    std::shared_ptr<NotificationsUseCases> notifications;
    std::shared_ptr<VesperUseCases> vesper;
    QString issueId;
};

} // namespace

// Each flow that ends with a message, the user moving on while it runs:
// - only the page left: the outcome is said to Ann as it is;
// - Ann connects South and leaves the page: the outcome is said to her,
//   naming North where it concerns North (a report of North's; support,
//   broadcasts and the converter concern no workspace);
// - Ann signs out, Bob signs in and the page goes: nothing reaches Bob,
//   and Ann's converted file is not offered to him for saving.
TEST_F(SupportFlowOutcomesTest, AFlowsOutcomeReachesItsOwnUserNamingItsWorkspace)
{
    const QString refused = QStringLiteral("Access denied");
    const QString notSaved = QStringLiteral("The report was not saved");
    LogCapture supportLog;
    using Start = std::function<RunningFlow()>;
    using Hold = std::function<AnswerGate()>;
    const struct {
        const char *name;
        Hold hold;
        Start start;
        QStringList pageLeft;
        QStringList otherWorkspace;
        // Files offered for saving while Ann stays signed in.
        int saves;
    } flows[] = {
        {"a support request with a file", [this] { return heldCall("/morlan.IssuesService/CreateIssue"); },
         [this] {
             CreateIssueController::Env env;
             env.services.useCases = [issues = issues] { return issues; };
             env.buildArchive = [](QString) -> QCoro::Task<SupportLogArchive> {
                 co_return SupportLogArchive{QStringLiteral("morlan-logs-20260101.zip"), emptyZip()};
             };
             env.workspaceId = [] { return WorkspaceSessionService::instance().workspaceId(); };
             auto *c = new CreateIssueController(env);
             runSync(c->prepareArchive());
             c->setConsent(true);
             c->setAttachments({{QStringLiteral("photo.png"), QByteArray("png")}});
             return RunningFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->submit(QStringLiteral("Scales"), QStringLiteral("They drift.")))};
         },
         {QStringLiteral("Request sent. We will answer soon.")}, {QStringLiteral("Request sent. We will answer soon.")},
         0},
        {"requests resolved from the list, refused",
         [this] { return heldCall("/morlan.IssuesService/ResolveIssuesBatch", testservice::accessDenied()); },
         [this] {
             IssueCardServices s;
             s.useCases = [issues = issues] { return issues; };
             s.privileged = [] { return true; };
             auto *c = new IssueListController(true, s);
             runSync(c->loadFirst());
             c->setSelected(issueId, true);
             return RunningFlow{std::unique_ptr<QObject>(c), withoutResult(c->resolveSelected({}, std::nullopt))};
         },
         {refused}, {refused}, 0},
        {"a broadcast sent", [this] { return heldCall("/morlan.NotificationsService/CreateBroadcast"); },
         [this] {
             auto *c = new BroadcastListController(notifications, [] { return true; });
             CreateBroadcastInput input;
             input.title = LocaleTexts{{QStringLiteral("en"), QStringLiteral("Maintenance")}};
             input.body = LocaleTexts{{QStringLiteral("en"), QStringLiteral("Sunday")}};
             input.target = QStringLiteral("all");
             return RunningFlow{std::unique_ptr<QObject>(c), withoutResult(c->createBroadcast(input))};
         },
         {QStringLiteral("Broadcast created.")}, {QStringLiteral("Broadcast created.")}, 0},
        {"a file converted", [this] { return heldCall("/morlan.VesperService/Convert"); },
         [this] {
             auto *page = new QWidget;
             auto *c = new VesperConverterController(vesper, page);
             c->setFile(QStringLiteral("export.json"), R"({"items":[{"sku":"A-1","qty":5}]})");
             auto *dialog = new VesperUploadDialog(page, c);
             return RunningFlow{std::unique_ptr<QObject>(page), dialog->convertAndSave()};
         },
         {QStringLiteral("The file has been converted")}, {QStringLiteral("The file has been converted")}, 1},
        {"a report exported, its save dialog closed with the window",
         [] {
             // The save dialog the export opens over the report window.
             auto dialog = []() -> QFileDialog * {
                 for (QWidget *w : QApplication::topLevelWidgets()) {
                     auto *d = qobject_cast<QFileDialog *>(w);
                     if (d && d->objectName() == KitFileDialog::objectName && d->isVisible())
                         return d;
                 }
                 return nullptr;
             };
             return AnswerGate{[dialog] { return dialog() != nullptr; }, [dialog] {
                             if (QFileDialog *d = dialog())
                                 d->reject();
                         }};
         },
         [&supportLog, notSaved] {
             auto *page = new QWidget;
             ReportTableResult table;
             table.tableId = QStringLiteral("rpt_test");
             table.columns = {ReportColumn{QStringLiteral("name"), QStringLiteral("Name")}};
             table.headers = {QStringLiteral("Name")};
             table.rows = {{QStringLiteral("Bolt")}};
             auto *report = new ReportDialog(page, QStringLiteral("Stock balance"), {}, table);
             // The export runs on its own; the support log keeps how it
             // ended, whoever was told.
             report->save();
             return RunningFlow{std::unique_ptr<QObject>(page), runsOnItsOwn(),
                                [&supportLog, notSaved] { return supportLog.all().contains(notSaved); }};
         },
         {notSaved}, {QStringLiteral("In the workspace “North”: ") + notSaved}, 0},
    };
    // The user moves on before the page goes: a report's save dialog closes
    // with its window.
    const struct {
        const char *name;
        Then then;
    } situations[] = {
        {"the page left", Then::pageLeft},
        {"South connected, the page left", Then::otherWorkspace},
        {"Ann signed out, Bob signed in, the page left", Then::otherAccount},
    };
    for (const auto &f : flows) {
        for (const auto &s : situations) {
            SCOPED_TRACE(std::string(f.name) + ", " + s.name);
            annInNorth();
            sink.shown.clear();
            supportLog.entries.clear();
            savesOffered = 0;
            const AnswerGate gate = f.hold();
            RunningFlow started = f.start();
            ASSERT_TRUE(QTest::qWaitFor(gate.held, kWaitMs)) << (sink.errors + sink.infos).join(u'|').toStdString();
            moveOn(s.then);
            started.page.reset();
            gate.open();
            runSync(std::move(started.flow));
            if (started.ended) {
                ASSERT_TRUE(QTest::qWaitFor(started.ended, kWaitMs));
            }

            const QStringList expected = s.then == Then::pageLeft         ? f.pageLeft
                                         : s.then == Then::otherWorkspace ? f.otherWorkspace
                                                                          : QStringList();
            EXPECT_EQ(shownTexts(), expected);
            EXPECT_EQ(savesOffered, s.then == Then::otherAccount ? 0 : f.saves);
            if (s.then == Then::otherAccount) {
                EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
            }
        }
    }
}

// A report run reads the workspace's content: its failure is said while the
// user stays in that workspace, and to nobody once they have left it (its
// screen still there) or signed out.
TEST_F(SupportFlowOutcomesTest, AReportRunsFailureSaysNothingOnceItsWorkspaceWasLeft)
{
    auto reports = std::make_shared<WsReportsUseCases>(std::make_shared<WsReportsRepositoryImpl>(authorized, tokens));
    const struct {
        const char *name;
        Then then;
        int shown;
    } situations[] = {
        {"Ann stays in North", Then::pageLeft, 1},
        {"South connected", Then::otherWorkspace, 0},
        {"Ann signed out, Bob signed in", Then::otherAccount, 0},
    };
    for (const auto &s : situations) {
        SCOPED_TRACE(s.name);
        annInNorth();
        sink.shown.clear();
        QObject screen;
        WsReportsController controller(WsReportsServices{reports, nullptr, nullptr});
        controller.setDialogs(widgetReportsDialogs(&controller));
        const auto gate = service.faults().holdNext("/morlan.WsReportsService/GetSettlementSummary",
                                                    grpc::Status(grpc::StatusCode::INTERNAL, "storage down"));
        QCoro::Task<void> run = controller.showSettlementSummary(&screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        moveOn(s.then);
        gate->open();
        runSync(std::move(run));
        EXPECT_EQ(sink.shown.size(), s.shown);
    }
}
