// The lists' bulk actions take the rows the list shows and the user ticked,
// and only those, on every list with bulk actions: with three rows ticked
// and one of them unticked again, a search that hides the third leaves one
// row to act on. The toolbar counts it (bulkCount), and the action sends it
// and neither the row the search hides nor the unticked one, whether the
// service searches (a new page) or the list filters its loaded rows.
#include "lists_fixture.h"

#include "app/session/avatar_cache.h"
#include "data/admin/root_repository_impl.h"
#include "data/billing/billing_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "domain/admin/root_use_cases.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "screens/notifications/notifications_list_controller.h"
#include "screens/support/issue_list_controller.h"
#include "screens/users/member_list_controller.h"

#include "billing_state.h"


#include <functional>
#include <memory>
#include <string>

using morlan::test::runSync;

namespace {

// One list through the face its toolbar and table see, with its bulk action.
class BulkHandle
{
public:
    virtual ~BulkHandle() = default;
    virtual ListTableController& list() = 0;
    // The first page under `search`.
    virtual QCoro::Task<void> load(QString search) = 0;
    virtual QCoro::Task<void> bulk() = 0;
    // The id of the loaded row named `name`, as the table carries it.
    virtual QString idOf(const QString& name) const = 0;
    virtual QStringList loadedNames() const = 0;
};

template <typename Controller>
class ControllerBulkHandle : public BulkHandle
{
public:
    using Row = typename Controller::RowType;

    ControllerBulkHandle(std::unique_ptr<Controller> controller, std::function<QString(const Row&)> nameOf,
                         std::function<QCoro::Task<void>(Controller&)> bulk)
        : _c(std::move(controller)), _nameOf(std::move(nameOf)), _bulk(std::move(bulk))
    {
    }

    ListTableController& list() override { return *_c; }

    QCoro::Task<void> load(QString search) override
    {
        _c->resetSearchState(search);
        auto page = _c->fetchPage(true);
        co_await std::move(page);
    }

    QCoro::Task<void> bulk() override { return _bulk(*_c); }

    // Among the rows the list shows.
    QString idOf(const QString& name) const override
    {
        for (const Row& row : _c->shownRows()) {
            if (_nameOf(row) == name) {
                return listIdText(_c->idOf(row));
            }
        }
        return {};
    }

    QStringList loadedNames() const override
    {
        QStringList names;
        for (const Row& row : _c->rows()) {
            names << _nameOf(row);
        }
        return names;
    }

private:
    std::unique_ptr<Controller> _c;
    std::function<QString(const Row&)> _nameOf;
    std::function<QCoro::Task<void>(Controller&)> _bulk;
};

class ListBulkTest;

struct ListBulkCase
{
    const char* name;
    // The call the bulk action makes.
    const char* bulkMethod;
    // Adds rows of these names on the service.
    std::function<void(ListBulkTest&, const QStringList&)> seed;
    std::function<std::unique_ptr<BulkHandle>(ListBulkTest&)> open;
};

void PrintTo(const ListBulkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListBulkTest : public ListsFixture, public ::testing::WithParamInterface<ListBulkCase>
{
};

template <typename Controller>
std::unique_ptr<BulkHandle> handle(Controller* controller,
                                   std::function<QString(const typename Controller::RowType&)> nameOf,
                                   std::function<QCoro::Task<void>(Controller&)> bulk)
{
    return std::make_unique<ControllerBulkHandle<Controller>>(std::unique_ptr<Controller>(controller),
                                                              std::move(nameOf), std::move(bulk));
}

} // namespace

TEST_P(ListBulkTest, TheCountAndTheActionTakeTheTickedRowsTheListShows)
{
    const QString shown = QStringLiteral("Alpha red");
    const QString unticked = QStringLiteral("Alpha blue");
    const QString hidden = QStringLiteral("Beta");
    GetParam().seed(*this, {shown, unticked, hidden});
    std::unique_ptr<BulkHandle> list = GetParam().open(*this);
    runSync(list->load(QString()));
    const QString shownId = list->idOf(shown);
    const QString untickedId = list->idOf(unticked);
    const QString hiddenId = list->idOf(hidden);
    ASSERT_FALSE(shownId.isEmpty() || untickedId.isEmpty() || hiddenId.isEmpty())
        << list->loadedNames().join(u'|').toStdString();

    list->list().selectAllFiltered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->list().bulkCount() >= 3; }, morlan::test::kWaitMs));
    list->list().setRowSelected(untickedId, false);
    runSync(list->load(QStringLiteral("Alpha")));
    ASSERT_FALSE(list->idOf(shown).isEmpty());
    EXPECT_TRUE(list->idOf(hidden).isEmpty()) << "the search shows the hidden row";
    EXPECT_EQ(list->list().bulkCount(), 1);

    service.recorder().clear();
    runSync(list->bulk());
    const std::optional<testservice::RecordedCall> call = service.recorder().last(GetParam().bulkMethod);
    ASSERT_TRUE(call.has_value()) << "no " << GetParam().bulkMethod;
    // A row of the administrative inbox is a notification and its recipient:
    // the request names the notification.
    const auto sentId = [](const QString& id) { return id.section(u'|', 0, 0).toStdString(); };
    const std::string sent = call->request->ShortDebugString();
    EXPECT_NE(sent.find(sentId(shownId)), std::string::npos) << sent;
    EXPECT_EQ(sent.find(sentId(hiddenId)), std::string::npos) << "the row the search hides was sent: " << sent;
    EXPECT_EQ(sent.find(sentId(untickedId)), std::string::npos) << "the unticked row was sent: " << sent;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListBulkTest,
    ::testing::Values(
        ListBulkCase{"Products", "/morlan.WsProductsService/DeleteBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto products = t.make<ProductsUseCases, ProductsRepositoryImpl>(t.authorized, t.wsTokens);
                         UnitData pieces;
                         pieces.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
                         for (const QString& n : names) {
                             runSync(products->createProduct(QString(), QString(), QString(), std::nullopt,
                                                             QString(), n, pieces));
                         }
                     },
                     [](ListBulkTest& t) {
                         ProductListServices s;
                         s.products = t.make<ProductsUseCases, ProductsRepositoryImpl>(t.authorized, t.wsTokens);
                         s.mayWrite = [] { return true; };
                         return handle<ProductListController>(
                             new ProductListController(s), [](const Product& p) { return p.name; },
                             [](ProductListController& c) { return c.deleteSelectedProducts(); });
                     }},
        ListBulkCase{"Tariffs", "/morlan.BillingService/DeletePlanBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         t.service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
                             b.plans.clear();
                             b.planOrder.clear();
                             for (const QString& n : names) {
                                 b.addPlan(n.toStdString(), "10.00", 30, 5);
                             }
                         });
                     },
                     [](ListBulkTest& t) {
                         auto billing = t.make<BillingUseCases, BillingRepositoryImpl>(t.authorized, t.tokens);
                         // The screen hands over what it was given; the list
                         // sends no more than the rows it shows.
                         return handle<TariffListController>(
                             new TariffListController(billing), [](const BillingPlan& p) { return p.name; },
                             [](TariffListController& c) -> QCoro::Task<void> {
                                 co_await c.deletePlanBatch(c.selectedIds());
                             });
                     }},
        ListBulkCase{"Users", "/morlan.RootService/DeleteUsersArray",
                     [](ListBulkTest& t, const QStringList& names) {
                         t.service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) {
                             for (const QString& n : names) {
                                 const std::string email =
                                     QString(n).replace(u' ', u'.').toLower().toStdString() + "@example.test";
                                 a.add(email, n.toStdString());
                             }
                         });
                     },
                     [](ListBulkTest& t) {
                         auto avatars = std::make_shared<AvatarCache>(t.avatarDir.path());
                         auto root = t.make<RootUseCases, RootRepositoryImpl>(t.authorized, t.tokens, avatars);
                         return handle<MemberListController>(
                             new MemberListController(root, t.user), [](const User& u) { return u.name; },
                             [](MemberListController& c) { return c.deleteSelectedUsers(); });
                     }},
        ListBulkCase{"Notifications", "/morlan.NotificationsService/MarkNotificationsReadBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.deliver(n.toStdString());
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<NotificationsListController>(
                             new NotificationsListController(t.cases),
                             [](const AppNotification& n) { return n.title; },
                             [](NotificationsListController& c) { return c.markSelectedRead(); });
                     }},
        ListBulkCase{"Broadcasts", "/morlan.NotificationsService/DeleteBroadcastsBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.scheduled(n);
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<BroadcastListController>(
                             new BroadcastListController(t.cases, [] { return true; }),
                             [](const NotificationBroadcast& b) { return b.localeTitle(QStringLiteral("en")); },
                             [](BroadcastListController& c) { return c.deleteSelected(); });
                     }},
        ListBulkCase{"BroadcastTemplates", "/morlan.NotificationsService/DeleteBroadcastTemplatesBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.addTemplate(n);
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<BroadcastTemplateListController>(
                             new BroadcastTemplateListController(t.cases),
                             [](const BroadcastTemplate& b) { return b.name; },
                             [](BroadcastTemplateListController& c) { return c.deleteSelected(); });
                     }},
        ListBulkCase{"AdministrativeInbox", "/morlan.NotificationsService/AdminPurgeRecipientsBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.deliver(n.toStdString());
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<AdminInboxListController>(
                             new AdminInboxListController(t.cases),
                             [](const AppNotification& n) { return n.title; },
                             [](AdminInboxListController& c) { return c.purgeSelected(); });
                     }},
        ListBulkCase{"SupportRequests", "/morlan.IssuesService/DeleteIssuesBatch",
                     [](ListBulkTest& t, const QStringList& names) { t.addIssues(t.bobId.toStdString(), names); },
                     [](ListBulkTest& t) {
                         return handle<IssueListController>(
                             new IssueListController(true, t.issueServices(true)),
                             [](const UserIssue& i) { return i.summary; },
                             [](IssueListController& c) -> QCoro::Task<void> { co_await c.deleteSelected(); });
                     }}),
    [](const ::testing::TestParamInfo<ListBulkCase>& info) { return std::string(info.param.name); });
