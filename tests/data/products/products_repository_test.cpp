// Workspace products through ProductsUseCases over "authorizedClient".

#include "../authorized_client_fixture.h"
#include "../log_capture.h"

#include "app/session/workspace_session_service.h"
#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"

#include "directory_demo_seed.h"
#include "workspace_scope.h"
#include "products_state.h"
#include "workspace_state.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Runs the workspace product use cases against the test service and checks the requests sent, the
// products stored, batch results, the CSV import and refused sessions. Product calls need
// workspace tokens, while the organisations that serve as manufacturers are reached with the
// account's tokens. Tests connect a workspace, create products with the common unit set given
// here, and address them by the returned ids. Comparing against a fresh copy of that set shows
// whether units came back unchanged.
UnitData pieces() {
    UnitData d;
    d.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    d.precision = 0;
    return d;
}

class ProductsRepositoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        // The two repositories share the client but not the tokens: products use the workspace
        // pair, organisations the account pair. Signing in alone is therefore not enough for
        // products.
        products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    }

    // Creates a product with fixed article A-1 and model M1 and returns its id. Description and
    // full name go out empty, and a missing INN is sent as an empty innManufacturer.
    QString create(const QString &name, std::optional<QString> inn = std::nullopt) {
        return runSync(products->createProduct(QStringLiteral("A-1"), QString(), QString(), inn, QStringLiteral("M1"),
                                               name, pieces()));
    }

    // Returns a marker when the method was not called, so that the mismatch is readable.
    std::string lastRequest(const std::string &method) {
        const auto call = service.recorder().last("/morlan.WsProductsService/" + method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<OrgsUseCases> orgs;
};

} // namespace

TEST_F(ProductsRepositoryTest, RequestsCarryWhatTheCallerGave) {
    connectWorkspace();
    // The ids are made by the service, so both products have to exist before the expected texts
    // below can be put together.
    const QString a = create(QStringLiteral("Bolt"));
    const QString b = create(QStringLiteral("Nut"));
    struct Case {
        const char *name;
        std::function<void()> run;
        std::string method;
        std::string request;
    };
    // listProducts takes the limit before the page: (20, 2) has to arrive as page 2 with limit 20.
    // createAnalog takes the analog's id first and the product's id fourth. The ids are both
    // strings, so only the request text would reveal a swap.
    const std::vector<Case> cases{
        {"list: no sorting, onlyActive false when not given", [&] { runSync(products->listProducts(20, 2, {})); },
         "List", R"(page: 2 limit: 20 sortBy: "" sortOrder: "" search: "" onlyActive: false)"},
        {"picker: only active", [&] { runSync(products->listProducts(10, 1, QStringLiteral("bo"), true)); }, "List",
         R"(page: 1 limit: 10 sortBy: "" sortOrder: "" search: "bo" onlyActive: true)"},
        {"create: no manufacturer", [&] { create(QStringLiteral("Washer")); }, "Create",
         R"(name: "Washer" fullName: "" model: "M1" article: "A-1" description: "" units { base { name: "pcs" fullName: "pieces" toBase: "1" } precision: 0 } innManufacturer: "")"},
        {"activate", [&] { runSync(products->activateProduct(a)); }, "SetActive",
         "id: \"" + a.toStdString() + "\" active: true"},
        {"deactivate differs only in active", [&] { runSync(products->deactivateProduct(a)); }, "SetActive",
         "id: \"" + a.toStdString() + "\" active: false"},
        {"batch in order", [&] { runSync(products->deactivateProductBatch({b, a})); }, "SetActiveBatch",
         "ids: \"" + b.toStdString() + "\" ids: \"" + a.toStdString() + "\" active: false"},
        {"analog without note",
         [&] { runSync(products->createAnalog(b, true, std::nullopt, a, QStringLiteral("2.5"))); }, "CreateAnalog",
         "productId: \"" + a.toStdString() + "\" analogProductId: \"" + b.toStdString() +
             "\" ratio: \"2.5\" isBidirectional: true note: \"\""},
    };
    // List and SetActive occur twice in the table, and the recorder is asked for the latest call.
    // Each request therefore has to be read before the next case runs.
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(lastRequest(c.method), c.request) << c.name;
    }
}

TEST_F(ProductsRepositoryTest, ProductsWithManufacturerUnitsAndAnalogs) {
    connectWorkspace();
    // The manufacturer has to be in the organisation directory before a product can name it; the
    // last check of this test shows the refusal otherwise.
    runSync(orgs->fetchCreate(QStringLiteral("7701234567")));
    const QString bolt = create(QStringLiteral("Bolt"), QStringLiteral("7701234567"));
    const QString nut = create(QStringLiteral("Nut"));

    const Product p = runSync(products->getProduct(bolt));
    EXPECT_EQ(p.name, QStringLiteral("Bolt"));
    EXPECT_FALSE(p.fullName.has_value()); // empty reads as none
    ASSERT_TRUE(p.manufacturer.has_value());
    EXPECT_EQ(p.manufacturer->inn, QStringLiteral("7701234567"));
    EXPECT_EQ(p.units, pieces());
    EXPECT_FALSE(runSync(products->getProduct(nut)).manufacturer.has_value());

    UnitData boxes = pieces();
    // Adds a second unit next to the base, so that the update differs from what create() stored.
    boxes.additional = {{QStringLiteral("box"), UnitItem{QStringLiteral("box"), QStringLiteral("box"), QStringLiteral("50")}}};
    runSync(products->updateProductUnits(bolt, boxes));
    // This update carries no units, and the check below expects the boxes to be still there. The
    // arguments are article, description, full name, id, model and name, all strings, so their
    // order is easy to get wrong.
    runSync(products->updateProduct(QStringLiteral("A-2"), QStringLiteral("zinc"), QStringLiteral("Bolt M8"), bolt,
                                    QStringLiteral("M8"), QStringLiteral("Bolt")));
    const Product changed = runSync(products->getProductBatch({bolt})).front();
    EXPECT_EQ(changed.units, boxes);
    EXPECT_EQ(changed.fullName, QStringLiteral("Bolt M8"));

    // Deactivating hides the product from the list of active ones, which drops to 1, but does not
    // remove it: the id list still has 2.
    runSync(products->deactivateProduct(nut));
    EXPECT_EQ(runSync(products->listProducts(20, 1, {}, true)).items.size(), 1);
    EXPECT_EQ(runSync(products->listProductIDs()).size(), 2);

    // The link is made from bolt to nut and holds both ways. Listed from the nut's side it is
    // marked inverted and names the bolt.
    const ProductAnalog link = runSync(products->createAnalog(nut, true, QStringLiteral("same size"), bolt,
                                                              QStringLiteral("1")));
    const QList<ProductAnalog> ofNut = runSync(products->listAnalogs(nut));
    ASSERT_EQ(ofNut.size(), 1);
    EXPECT_TRUE(ofNut.front().inverted);
    EXPECT_EQ(ofNut.front().productName, QStringLiteral("Bolt"));
    // Deleting by the link's id also takes it out of the bolt's list, the side it was created
    // from.
    runSync(products->deleteAnalog(link.id));
    EXPECT_TRUE(runSync(products->listAnalogs(bolt)).isEmpty());

    // No organisation with this INN was stored, so the product is refused as a whole.
    EXPECT_EQ(failureOf<ApiException>(products->createProduct({}, {}, {}, QStringLiteral("1111111111"), {},
                                                              QStringLiteral("X"), pieces()))
                  .code,
              30010);
}

TEST_F(ProductsRepositoryTest, BatchesTellWhichItemFailed) {
    connectWorkspace();
    const QString a = create(QStringLiteral("A"));
    const QString b = create(QStringLiteral("B"));
    // Has the form of a product id but belongs to no product, so it fails as not found.
    const QString missing = QStringLiteral("00000000-0000-4000-a000-999999999999");

    // The missing id stands between two good ones: b is still handled, giving 2 done and one error
    // that names the id.
    const DeactivateProductBatchResult off = runSync(products->deactivateProductBatch({a, missing, b}));
    EXPECT_EQ(off.deactivated, 2);
    EXPECT_EQ(off.errors, QStringList{missing + QStringLiteral(": product not found")});
    // Only a becomes active again. The deletion below then gets one active and one inactive
    // product and removes both.
    EXPECT_EQ(runSync(products->activateProductBatch({a})).activated, 1);

    const DeleteProductBatchResult gone = runSync(products->deleteProductBatch({a, missing, b}));
    EXPECT_EQ(gone.deleted, 2);
    EXPECT_EQ(gone.errors.size(), 1);
    EXPECT_TRUE(runSync(products->listProductIDs()).isEmpty());
}

TEST_F(ProductsRepositoryTest, CsvImportReportsTheBadLineAndKeepsTheFileOutOfTheLog) {
    connectWorkspace();
    const QByteArray csv = "name,full_name,model,article,description,unit,inn_manufacturer\n"
                           "Bolt,\"Bolt, M8 zinc\",M8,A-8,,pcs,\n"
                           ",nameless,,,,pcs,\n"
                           "Nut,Nut M8,M8,N-8,\"said \"\"hex\"\"\",pcs,\n";
    CreateProductCSVResult result;
    {
        // The inner scope limits the capture to the import, and result is declared outside it to
        // stay usable afterwards.
        LogCapture log;
        result = runSync(products->createProductCSV(csv));
        // The network log names the file's size, never its rows.
        EXPECT_FALSE(log.all().contains(QStringLiteral("Bolt")));
        EXPECT_TRUE(log.all().contains(QStringLiteral("<bytes: %1>").arg(csv.size()))) << log.all().toStdString();
    }
    // The bad row is skipped, and the row after it is still imported: 2 of 3.
    EXPECT_EQ(result.created, 2);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("line 3: the name is empty")});

    const PaginatedProducts page = runSync(products->listProducts(20, 1, QStringLiteral("bolt")));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items.front().fullName, QStringLiteral("Bolt, M8 zinc"));
    EXPECT_EQ(runSync(products->listProducts(20, 1, QStringLiteral("nut"))).items.front().description,
              QStringLiteral("said \"hex\""));

    // With other columns and separators nothing can be read by row, so the whole call fails
    // instead of returning a list of line errors.
    EXPECT_EQ(failureOf<ApiException>(products->createProductCSV("id;title\n1;x\n")).code, 30012);
}

TEST_F(ProductsRepositoryTest, EverythingNeedsAWorkspacePair) {
    // Gives the account's tokens only; the workspace pair is still missing.
    signIn();
    try {
        runSync(products->listProductIDs());
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация рабочего пространства"));
    }
    EXPECT_EQ(service.recorder().count(), 0u);
}

TEST_F(ProductsRepositoryTest, DemoDataHangsTogether) {
    // The demo data is filed under the workspace id derived from the user, so it has to match the
    // workspace connected next.
    testservice::seedDirectoryDemo(service.state(), userId, testservice::workspaceIdOf(userId));
    connectWorkspace();
    const PaginatedProducts page = runSync(products->listProducts(20, 1, {}));
    ASSERT_EQ(page.items.size(), 3);
    for (const Product &p : page.items) {
        ASSERT_TRUE(p.manufacturer.has_value());
        // The manufacturer shown with a product has to agree with the directory's own record of
        // that INN.
        EXPECT_EQ(runSync(orgs->getOrg(p.manufacturer->inn)).fullName, p.manufacturer->fullName);
    }
    EXPECT_EQ(runSync(products->listAnalogs(page.items.at(1).id)).size(), 1);
}

TEST_F(ProductsRepositoryTest, ImportRefusedForAnExpiredSessionIsRepeatedOnce) {
    // Connected to a workspace of the account, as the workspace list connects.
    signIn();
    // The workspace is created directly in the service's state, which gives an id that Connect
    // accepts.
    const QString id = QString::fromStdString(service.state().with<testservice::WorkspaceState>(
        [&](testservice::WorkspaceState &w) { return w.create(userId, "North"); }));
    // The tokens and the session service have to refer to the same workspace, so both are filled
    // by hand with this id.
    wsTokens->save(toDomain(runSync(authorized->connect(QString(), id))));
    WorkspaceSessionService::instance().setWorkspaceId(id);
    const auto reconnects = [&] { return service.recorder().count("/morlan.WorkspaceService/Connect"); };
    // Clears the Connect made above; from here on the count holds only reconnections.
    service.recorder().clear();

    const QByteArray csv = "name,full_name,model,article,description,unit,inn_manufacturer\nBolt,,,,,pcs,\n";
    // One refusal: the first import is turned away, the client connects again and repeats it with
    // success. That makes two imports and one Connect.
    service.state().with<testservice::ProductsState>([](testservice::ProductsState &s) { s.expiredImportReplies = 1; });
    EXPECT_EQ(runSync(products->createProductCSV(csv)).created, 1);
    EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), 2u);
    EXPECT_EQ(reconnects(), 1u);

    // When the repetition is refused the same way, that failure reaches the caller.
    service.state().with<testservice::ProductsState>([](testservice::ProductsState &s) { s.expiredImportReplies = 2; });
    EXPECT_THROW(runSync(products->createProductCSV(csv)), GrpcCallError);
    // The count goes from 1 to 2, not to 3: after the refused repetition there is no further
    // reconnection.
    EXPECT_EQ(reconnects(), 2u);
    // The session service is a singleton that outlives the test, so its workspace id must not
    // carry over into the next one.
    WorkspaceSessionService::instance().setDisconnected();
}
