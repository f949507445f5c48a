// The shared stock tree against the local test service: loading level by
// level, checks over whole subtrees, restoring state across a reload, and
// the paths of new stocks.
#include "../../data/workspace_fixture.h"

#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/shared/stocks/stock_paths.h"
#include "screens/shared/stocks/stock_tree.h"

using morlan::test::runSync;

namespace {

class KeyCapturingSink : public AppMessageSink {
public:
    void showAppMessage(const QString& key, const ResolvedAppMessage&) override { keys << key; }
    QStringList keys;
};

TEST(StockPathsTest, NextChildPathAndContainment)
{
    const struct {
        const char* prefix;
        QStringList siblings;
        const char* next;
    } cases[] = {
        {"", {"1", "2", "7"}, "8"},
        {"", {}, "1"},
        {"3.1.", {"3.1.2", "3.1.x"}, "3.1.3"},
        {"4.", {}, "4.1"},
        {"1.2.", {"1.2.1", "1.2.4", "1.2.x"}, "1.2.5"},
        {"", {"", "-5", "abc"}, "1"}, // empty, negative and non-integer segments count 0
        {"", {"9223372036854775807"}, "9223372036854775807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StockPaths::nextChildPath(QString::fromLatin1(c.prefix), c.siblings), QString::fromLatin1(c.next))
            << c.prefix << c.siblings.join(u',').toStdString();

    EXPECT_EQ(StockPaths::parentPath(QStringLiteral("1.2.5")), QStringLiteral("1.2"));
    EXPECT_EQ(StockPaths::parentPath(QStringLiteral("1")), QString());
    EXPECT_TRUE(StockPaths::isWithin(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_TRUE(StockPaths::isWithin(QStringLiteral("1"), QStringLiteral("1.2.3")));
    EXPECT_FALSE(StockPaths::isWithin(QStringLiteral("1"), QStringLiteral("12")));
    EXPECT_FALSE(StockPaths::isWithin(QStringLiteral("1.2"), QStringLiteral("1")));
    EXPECT_FALSE(StockPaths::isWithin(QString(), QStringLiteral("1")));

    Stock a{QStringLiteral("a"), {}, {}, QStringLiteral("2"), false, false, true};
    Stock child{QStringLiteral("c"), {}, {}, QStringLiteral("2.1"), false, false, false};
    Stock other{QStringLiteral("o"), {}, {}, QStringLiteral("21"), false, false, false};
    EXPECT_TRUE(StockTree::isSameOrDescendant(a, a));
    EXPECT_TRUE(StockTree::isSameOrDescendant(a, child));
    EXPECT_FALSE(StockTree::isSameOrDescendant(a, other));
    EXPECT_FALSE(StockTree::isSameOrDescendant(child, a));

    EXPECT_EQ(StockTreeNode(Stock{}).level(), 0);
    EXPECT_EQ(StockTreeNode(child).level(), 2);
}

// Central(1) > Hall(1.1) > Shelf(1.1.1), Central > Dock(1.2); Shop(2).
class StockTreeTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        AppTooltipNotifier::instance().setSink(&sink);
        central = createTopStock(QStringLiteral("Central"));
        shop = createTopStock(QStringLiteral("Shop"));
        hall = createChild(QStringLiteral("1.1"), QStringLiteral("Hall"));
        shelf = createChild(QStringLiteral("1.1.1"), QStringLiteral("Shelf"));
        dock = createChild(QStringLiteral("1.2"), QStringLiteral("Dock"));
    }
    void TearDown() override
    {
        AppTooltipNotifier::instance().clearSink(&sink);
        WorkspaceFixture::TearDown();
    }
    QString createChild(const QString& path, const QString& name)
    {
        runSync(stocks->createStock(QStringLiteral("7700000002"), name, path, false));
        for (const Stock& s : runSync(stocks->listStockSubtree(central)))
            if (s.name == name)
                return s.id;
        ADD_FAILURE() << "no child " << name.toStdString();
        return {};
    }
    static QStringList names(const QList<StockTreeNodePtr>& nodes)
    {
        QStringList out;
        for (const auto& n : nodes)
            out << n->stock.name;
        return out;
    }

    KeyCapturingSink sink;
    QString central, shop, hall, shelf, dock;
};

TEST_F(StockTreeTest, ExpandsLevelByLevelAndRestoresStateAcrossReload)
{
    StockTree tree(stocks);
    runSync(tree.loadTree());
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Shop"}));
    EXPECT_TRUE(tree.rootSelected());

    StockTreeNodePtr c = tree.findNodeById(central);
    runSync(tree.toggleNode(c));
    runSync(tree.toggleNode(tree.findNodeById(hall)));
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Hall", "Shelf", "Dock", "Shop"}));
    EXPECT_EQ(tree.rootNodeForNode(tree.findNodeById(shelf)), c);

    tree.selectNode(tree.findNodeById(shelf));
    runSync(tree.toggleCheck(tree.findNodeById(shop)));
    runSync(tree.toggleCheck(tree.findNodeById(dock)));
    // A stock added elsewhere appears on reload; state comes back by id.
    runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Yard"), QStringLiteral("1.3"), false));

    service.recorder().clear();
    runSync(tree.loadTree());
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Hall", "Shelf", "Dock", "Yard", "Shop"}));
    ASSERT_TRUE(tree.selectedNode());
    EXPECT_EQ(tree.selectedNode()->stock.id, shelf);
    EXPECT_FALSE(tree.rootSelected());
    EXPECT_EQ(tree.checkedIds(), (QStringList{shop, dock}));
    // One request per restored level, none for the collapsed or unexpanded ones.
    EXPECT_EQ(service.recorder().count("/morlan.WsStocksService/ListNextLevelStocks"), 2u);

    // A collapsed node below a collapsed parent is not remembered.
    runSync(tree.toggleNode(tree.findNodeById(central)));
    runSync(tree.loadTree());
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Shop"}));
    runSync(tree.toggleNode(tree.findNodeById(central)));
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Hall", "Dock", "Yard", "Shop"}));

    // The selected stock is gone after a reload: the root is selected.
    runSync(stocks->deleteStock(shelf));
    runSync(tree.loadTree());
    EXPECT_TRUE(tree.rootSelected());
    EXPECT_FALSE(tree.selectedNode());
    EXPECT_TRUE(sink.keys.isEmpty()) << sink.keys.join(u',').toStdString();
}

TEST_F(StockTreeTest, ChecksTakeTheWholeSubtreeAndUncheckTheLoadedDescendants)
{
    StockTree tree(stocks);
    runSync(tree.loadTree());
    StockTreeNodePtr c = tree.findNodeById(central);
    runSync(tree.toggleCheck(c));
    EXPECT_EQ(tree.checkedIds(), (QStringList{central, hall, shelf, dock}));
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Hall", "Shelf", "Dock", "Shop"}));
    // Leaves stay collapsed with their (empty) level present.
    StockTreeNodePtr leaf = tree.findNodeById(shelf);
    EXPECT_FALSE(leaf->expanded);
    ASSERT_TRUE(leaf->children.has_value());
    EXPECT_TRUE(leaf->children->isEmpty());

    // Checking a leaf leaves it checked and collapsed.
    runSync(tree.toggleCheck(tree.findNodeById(shop)));
    EXPECT_TRUE(tree.isChecked(shop));
    EXPECT_FALSE(tree.findNodeById(shop)->expanded);

    runSync(tree.toggleCheck(c));
    EXPECT_EQ(tree.checkedIds(), (QStringList{shop}));
    EXPECT_TRUE(c->expanded) << "unchecking collapses nothing";

    tree.selectNode(tree.findNodeById(hall));
    tree.selectRoot();
    EXPECT_TRUE(tree.checkedIds().isEmpty());
    EXPECT_TRUE(tree.rootSelected());
}

TEST_F(StockTreeTest, FailuresKeepWhatIsHeldAndALevelNotReadIsReadAgain)
{
    StockTree tree(stocks);
    runSync(tree.loadTree());
    tree.selectNode(tree.findNodeById(shop));

    const grpc::Status down(grpc::StatusCode::UNAVAILABLE, "down");
    service.faults().failNext("/morlan.WsStocksService/ListTopLevelStocks", down);
    runSync(tree.loadTree());
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Shop"}));
    EXPECT_EQ(tree.selectedNode()->stock.id, shop);
    EXPECT_FALSE(tree.treeLoading());
    EXPECT_EQ(sink.keys.size(), 1);

    // A failed expand is no empty level: the node stays folded with its
    // expander, marked, and expanding it again reads the level.
    service.faults().failNext("/morlan.WsStocksService/ListNextLevelStocks", down);
    StockTreeNodePtr c = tree.findNodeById(central);
    runSync(tree.toggleNode(c));
    EXPECT_FALSE(c->expanded);
    EXPECT_FALSE(c->loading);
    EXPECT_FALSE(c->children.has_value());
    EXPECT_TRUE(c->childrenFailed);
    EXPECT_TRUE(c->hasChildren());
    EXPECT_EQ(sink.keys.size(), 2);
    service.recorder().clear();
    runSync(tree.toggleNode(c));
    EXPECT_EQ(service.recorder().count("/morlan.WsStocksService/ListNextLevelStocks"), 1u);
    EXPECT_TRUE(c->expanded);
    EXPECT_FALSE(c->childrenFailed);
    EXPECT_EQ(names(tree.flatVisibleNodes()), (QStringList{"Central", "Hall", "Dock", "Shop"}));

    // A failed subtree request leaves the node checked and its level
    // unread; the retry reads the subtree and checks it.
    StockTreeNodePtr s = tree.findNodeById(hall);
    ASSERT_NE(s, nullptr);
    service.faults().failNext("/morlan.WsStocksService/ListStockSubtree", down);
    runSync(tree.toggleCheck(s));
    EXPECT_TRUE(tree.isChecked(hall));
    EXPECT_EQ(sink.keys.size(), 3);
    EXPECT_TRUE(s->childrenFailed);
    EXPECT_FALSE(s->children.has_value());
    runSync(tree.loadChildrenAgain(s));
    EXPECT_FALSE(s->childrenFailed);
    ASSERT_TRUE(s->children.has_value());
    EXPECT_TRUE(tree.isChecked(shelf));

    // A level that fails while the tree is read again after a refresh stays
    // unread and folded, not empty.
    service.faults().failNext("/morlan.WsStocksService/ListNextLevelStocks", down);
    runSync(tree.loadTree());
    c = tree.findNodeById(central);
    EXPECT_FALSE(c->expanded);
    EXPECT_TRUE(c->childrenFailed);
    EXPECT_TRUE(c->hasChildren());
}

TEST_F(StockTreeTest, NewStockPathsFollowTheLoadedLevel)
{
    StockTree tree(stocks);
    runSync(tree.loadTree());
    EXPECT_EQ(runSync(tree.nextChildPath(nullptr)), QStringLiteral("3"));
    StockTreeNodePtr c = tree.findNodeById(central);
    // The level is loaded for the path, without expanding the parent.
    EXPECT_EQ(runSync(tree.nextChildPath(c)), QStringLiteral("1.3"));
    EXPECT_FALSE(c->expanded);
    EXPECT_EQ(runSync(tree.nextChildPath(tree.findNodeById(shop))), QStringLiteral("2.1"));

    for (const QString& id : {shelf, dock, hall, shop, central})
        runSync(stocks->deleteStock(id));
    runSync(tree.loadTree());
    EXPECT_TRUE(tree.roots().isEmpty());
    EXPECT_TRUE(tree.rootSelected());
    EXPECT_EQ(runSync(tree.nextChildPath(nullptr)), QStringLiteral("1"));
}

// The service stores the path the client proposes: none comes of a level
// that could not be read, where "1.1" or "1" would be a stock's that exists.
TEST_F(StockTreeTest, NoPathComesOfALevelThatCouldNotBeRead)
{
    const grpc::Status down(grpc::StatusCode::UNAVAILABLE, "down");
    StockTree tree(stocks);
    runSync(tree.loadTree());
    StockTreeNodePtr c = tree.findNodeById(central);
    service.faults().failNext("/morlan.WsStocksService/ListNextLevelStocks", down);
    EXPECT_EQ(runSync(tree.nextChildPath(c)), std::nullopt);
    EXPECT_TRUE(c->childrenFailed);
    EXPECT_EQ(runSync(tree.nextChildPath(c)), QStringLiteral("1.3"));

    // The top level: after a failed load it is read again for the path.
    StockTree unread(stocks);
    service.faults().failNext("/morlan.WsStocksService/ListTopLevelStocks", down, 2);
    runSync(unread.loadTree());
    ASSERT_TRUE(unread.loadFailed());
    EXPECT_EQ(runSync(unread.nextChildPath(nullptr)), std::nullopt);
    EXPECT_EQ(runSync(unread.nextChildPath(nullptr)), QStringLiteral("3"));

    // A failed reload keeps the tree shown, which may miss a stock another
    // client made since.
    createTopStock(QStringLiteral("Depot"));
    service.faults().failNext("/morlan.WsStocksService/ListTopLevelStocks", down);
    runSync(tree.loadTree());
    ASSERT_EQ(names(tree.roots()), (QStringList{"Central", "Shop"}));
    EXPECT_EQ(runSync(tree.nextChildPath(nullptr)), QStringLiteral("4"));
}

} // namespace
