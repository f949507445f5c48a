// The product import and the product save against the local test service
// when the workspace or the session they started in ends while one of their
// calls is out: nothing further is sent, nothing reaches the workspace or
// the user that came after, and the user who started them is told how far
// they got.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/config/app_assets.h"
#include "core/csv/csv_header_controller.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/catalogue/product_csv.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/workspaces/workspace_list_controller.h"

#include "app_error.h"
#include "auth_sessions.h"
#include "products_state.h"
#include "user_service_state.h"
#include "workspace_state.h"
#include "ws_scope.h"

#include <QPointer>
#include <QTest>

#include <functional>
#include <utility>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

constexpr const char *kCreateCsv = "/morlan.WsProductsService/CreateCSV";

// Ann in her workspace North (connected through the workspace list, as the
// user connects one), with South beside it; Bob and his own workspace.
class ProductFlowsWorkspaceTest : public AuthorizedClientFixture {
protected:
    void SetUp() override
    {
        AuthorizedClientFixture::SetUp();
        signIn();
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
        AppTooltipNotifier::instance().setSink(&sink);
        bobId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob"); });
        service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
            north = w.create(userId, "North");
            south = w.create(userId, "South");
            bobs = w.create(bobId, "Bob's shop");
        });
        auto workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        WorkspaceListController::UseCases useCases;
        useCases.workspaces = workspaces;
        hub = std::make_unique<WorkspaceListController>(false, useCases);
        annInNorth();

        services.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        services.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        services.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        services.mayWrite = [] { return true; };
    }
    void TearDown() override
    {
        hub.reset();
        AuthService::instance().clearSession();
        AppTooltipNotifier::instance().clearSink(&sink);
        Translator::reset();
        AppAssets::setBaseDir({});
        AuthorizedClientFixture::TearDown();
    }

    // What the workspace list does when the user connects a workspace.
    void connect(const std::string &id, const char *name)
    {
        Workspace w;
        w.id = QString::fromStdString(id);
        w.name = QString::fromLatin1(name);
        runSync(hub->connectWorkspace(w));
        ASSERT_EQ(WorkspaceSessionService::instance().workspaceName(), w.name);
    }
    // Ann signed in, in North.
    void annInNorth()
    {
        User ann;
        ann.id = QString::fromStdString(userId);
        AuthService::instance().applyUser(ann);
        connect(north, "North");
    }
    // After Ann's sign-out, Bob's sign-in and his workspace connected: what
    // the client holds after another user has taken over.
    void bobTakesOver()
    {
        runSync(tokens->save(toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), bobId)))));
        wsTokens->save(TokenPair{
            QString::fromStdString(testservice::issueWorkspaceAccessToken(service.state(), bobId, bobs)),
            QStringLiteral("ws-refresh")});
        User bob;
        bob.id = QString::fromStdString(bobId);
        AuthService::instance().applyUser(bob);
        WorkspaceSessionService::instance().setWorkspaceId(QString::fromStdString(bobs));
        WorkspaceSessionService::instance().setConnected(QStringLiteral("Bob's shop"));
    }
    int productsIn(const std::string &workspace)
    {
        return service.state().with<testservice::ProductsState>([&](testservice::ProductsState &s) {
            int n = 0;
            for (const auto &[id, p] : s.products)
                n += p.workspaceid() == workspace ? 1 : 0;
            return n;
        });
    }
    // A file of three chunks (rows of 100 bytes), as the import sends it.
    static CsvImportResult threeChunks(int *rows)
    {
        QByteArray file = "name,full_name,model,article,description,inn_manufacturer,unit\n";
        *rows = int(ProductCsv::kChunkLimit / 100) * 2 + 10;
        for (int i = 1; i <= *rows; ++i) {
            const QByteArray r = "Bolt " + QByteArray::number(i).rightJustified(6, '0') + ",,,,,,pcs";
            file += r + QByteArray(99 - r.size(), ' ') + '\n';
        }
        return CsvHeaderController::productColumns().normalizeImportForUpload(file);
    }
    // The rows of the first `n` chunks of `file`, and the file's line where
    // the next chunk begins.
    static std::pair<int, int> sentAndNextLine(const CsvImportResult &file, int n)
    {
        const QList<ProductCsv::UploadChunk> chunks = ProductCsv::splitForUpload(file.bytes);
        int rows = 0;
        for (int i = 0; i < n; ++i)
            rows += int(chunks[i].bytes.count('\n')) - 1; // less the header
        return {rows, file.headerLine + chunks[n].firstLine - 1};
    }

    morlan::test::CapturingSink sink;
    std::unique_ptr<WorkspaceListController> hub;
    ProductListServices services;
    std::string bobId, north, south, bobs;
};

} // namespace

// The user leaves the product page while the import's second chunk is out
// and connects South: the third chunk is not sent, nothing lands in South,
// and the import says what North holds of the file and from which line
// nothing was stored, instead of reporting success. A chunk refused because
// North's session was ended by the switch, or refused as expired, is not
// sent again (not into South, not into North reconnected); one answered
// while South's connect is still finishing (South's pair already held, the
// session of North being ended) is stored in North and counted.
TEST_F(ProductFlowsWorkspaceTest, AnImportStopsWhenItsWorkspaceIsLeft)
{
    int rows = 0;
    const CsvImportResult file = threeChunks(&rows);
    ASSERT_EQ(ProductCsv::splitForUpload(file.bytes).size(), 3);
    Workspace southRow;
    southRow.id = QString::fromStdString(south);
    southRow.name = QStringLiteral("South");
    const grpc::Status expired = testservice::appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20003",
                                                             "Token expired", "Токен истёк");
    const struct {
        const char *name;
        std::optional<grpc::Status> refusal; // what the held chunk is answered with, else the service's answer
        int chunksStored;
        std::function<void(testservice::ReplyGate &chunk)> switchAndAnswer;
    } cases[] = {
        {"South connected, then the chunk is refused: North's session has ended", std::nullopt, 1,
         [&](testservice::ReplyGate &chunk) {
             connect(south, "South");
             chunk.open();
         }},
        {"South connected, then the chunk is refused as expired", expired, 1,
         [&](testservice::ReplyGate &chunk) {
             connect(south, "South");
             chunk.open();
         }},
        {"the chunk answers while South's connect is finishing", std::nullopt, 2,
         [&](testservice::ReplyGate &chunk) {
             const auto ending = service.faults().holdNext("/morlan.AuthService/LogoutWs");
             QCoro::Task<void> connecting = hub->connectWorkspace(southRow);
             ASSERT_TRUE(QTest::qWaitFor([&] { return ending->held() == 1; }, kWaitMs));
             chunk.open();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.shown.isEmpty(); }, kWaitMs));
             ending->open();
             runSync(std::move(connecting));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        connect(north, "North");
        service.recorder().clear();
        sink.shown.clear();
        sink.infos.clear();
        const int inNorth = productsIn(north);
        auto *controller = new ProductListController(services);
        service.faults().add(kCreateCsv, testservice::Fault{}); // the first chunk answers
        const auto gate = c.refusal ? service.faults().holdNext(kCreateCsv, *c.refusal)
                                    : service.faults().holdNext(kCreateCsv);
        QCoro::Task<bool> importing = controller->importProductsFromFile(file.bytes, file.headerLine);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        delete controller; // the page is left

        c.switchAndAnswer(*gate);
        EXPECT_FALSE(runSync(std::move(importing)));

        const auto [stored, nextLine] = sentAndNextLine(file, c.chunksStored);
        EXPECT_EQ(service.recorder().count(kCreateCsv), 2u);
        EXPECT_EQ(service.recorder().count("/morlan.WorkspaceService/Connect"), 1u); // South's, no reconnect
        EXPECT_EQ(productsIn(south), 0);
        EXPECT_EQ(productsIn(north) - inNorth, stored);
        EXPECT_TRUE(sink.infos.isEmpty()) << sink.infos.join(u'|').toStdString();
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown.first().text,
                  QStringLiteral("The import stopped when the workspace was left: %1 rows stored in “North”; "
                                 "the rows from line %2 on were not sent.")
                      .arg(stored)
                      .arg(nextLine));
        EXPECT_TRUE(sink.shown.first().keptUntilClosed);
    }
}

// The session ends while a chunk is out: no further chunk goes with the
// tokens held afterwards, and a chunk refused meanwhile (its workspace
// session ended, or its token expired) is not sent again with the tokens of
// whoever signed in next. Nothing of Ann's ended sign-in is shown: not on
// the sign-in page, not to Bob, who signed in meanwhile.
TEST_F(ProductFlowsWorkspaceTest, AnImportStopsWhenItsSessionEnds)
{
    int rows = 0;
    const CsvImportResult file = threeChunks(&rows);
    const grpc::Status contextGone = testservice::appErrorStatus(
        grpc::StatusCode::FAILED_PRECONDITION, 409, "21024", "The workspace session is not active", "Сессия не активна");
    const grpc::Status expired = testservice::appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20003",
                                                             "Token expired", "Токен истёк");
    const struct {
        const char *name;
        bool bobSignsIn;
        std::optional<grpc::Status> refusal; // what the held chunk is answered with, else stored
    } cases[] = {
        {"signed out", false, std::nullopt},
        {"signed out, then Bob signed in", true, std::nullopt},
        {"signed out, the chunk refused: its workspace session ended", false, contextGone},
        {"signed out, then Bob signed in, the chunk refused: its workspace session ended", true, contextGone},
        {"signed out, then Bob signed in, the chunk refused as expired", true, expired},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProductListController controller(services);
        service.recorder().clear();
        sink.shown.clear();
        const int inNorth = productsIn(north);
        const auto gate = c.refusal ? service.faults().holdNext(kCreateCsv, *c.refusal)
                                    : service.faults().holdNext(kCreateCsv);
        QCoro::Task<bool> importing = controller.importProductsFromFile(file.bytes, file.headerLine);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));

        runSync(AuthService::instance().logout());
        if (c.bobSignsIn)
            bobTakesOver();
        gate->open();
        EXPECT_FALSE(runSync(std::move(importing)));

        EXPECT_EQ(service.recorder().count(kCreateCsv), 1u);
        EXPECT_EQ(service.recorder().count("/morlan.WorkspaceService/Connect"), 0u);
        EXPECT_EQ(service.recorder().count("/morlan.AuthService/RefreshToken"), 0u);
        EXPECT_EQ(productsIn(bobs), 0);
        const int stored = sentAndNextLine(file, c.refusal ? 0 : 1).first;
        EXPECT_EQ(productsIn(north) - inNorth, stored);
        // Ann's sign-in has ended: nobody is told, Bob signed in meanwhile
        // neither (the support log keeps it).
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.errors.join(u'|').toStdString();
        // Ann again, in North, for the next case.
        AuthService::instance().clearSession();
        signIn();
        annInNorth();
    }
}

// A product save whose form was closed goes on; the workspace is left while
// its manufacturer is being entered into the directory: neither the
// workspace's copy of the manufacturer nor the product is sent, to South or
// anywhere, and the user is told the product was not created in North.
TEST_F(ProductFlowsWorkspaceTest, AProductSaveStopsWhenItsWorkspaceIsLeft)
{
    Org maker;
    maker.inn = QStringLiteral("7700000001");
    maker.ogrn = QStringLiteral("1027700000000");
    maker.fullName = QStringLiteral("Maker");
    maker.source = QStringLiteral("registry");
    ProductListController controller(services);
    const auto gate = service.faults().holdNext("/morlan.OrgsService/Create");
    QCoro::Task<bool> saving = controller.createProduct(QStringLiteral("Bolt"), QString(), QString(), QString(),
                                                        QString(), maker, UnitData());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    connect(south, "South");
    gate->open();
    EXPECT_FALSE(runSync(std::move(saving)));

    EXPECT_EQ(service.recorder().count("/morlan.WsOrgsService/CopyGlobal"), 0u);
    EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/Create"), 0u);
    EXPECT_EQ(productsIn(south) + productsIn(north), 0);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first().text,
              QStringLiteral("The product was not created in “North”: the workspace was left while it was being saved."));
    EXPECT_FALSE(controller.hasBusyProducts());
}
