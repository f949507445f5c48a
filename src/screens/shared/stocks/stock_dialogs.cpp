/*
 * Opens the stock dialogs as awaitable calls and finds a path for a new stock. The show functions
 * build a dialog, run it through KitDialogRunner and return no result, so a caller learns of a
 * change through the callback it passed in. askNewStockPath is different: it returns a value, and
 * loops between asking the tree and offering a retry until it has a path or has to give up.
 */
#include "screens/shared/stocks/stock_dialogs.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/stock_name_dialog.h"
#include "screens/shared/stocks/stock_quantities_dialog.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/shared/stocks/top_level_stock_dialog.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>

QCoro::Task<void> showCreateTopLevelStockDialog(QWidget* context, std::optional<Org> org,
                                                std::function<QCoro::Task<bool>(QString inn, QString name)> onCreate,
                                                OrgSearchFunction searchOrgs)
{
    co_await KitDialogRunner::run(new TopLevelStockDialog(context, std::move(org), std::move(onCreate),
                                                          std::move(searchOrgs)));
}

// Answers the proposed path, or none when the user declines a retry or when the context or the
// tree is gone. The caller should treat none as a cancelled creation.
QCoro::Task<std::optional<QString>> askNewStockPath(QWidget* context, StockTree* tree, StockTreeNodePtr parent)
{
    // Both objects can be destroyed while the coroutine waits, so they are held through guarded
    // pointers and tested again after each wait.
    QPointer<QWidget> guard(context);
    QPointer<StockTree> levels(tree);
    for (;;) {
        // Tested at the top of each round, because the tree may have gone while the failure dialog
        // was open.
        if (!levels) {
            co_return std::nullopt;
        }
        auto ask = levels->nextChildPath(parent);
        std::optional<QString> path = co_await std::move(ask);
        // Without the context there is no place to show a failure, and a path found in the
        // meantime is dropped too.
        if (!guard) {
            co_return std::nullopt;
        }
        if (path) {
            co_return path;
        }
        // The service stores the path the client proposes: one made up
        // from a level that was not read could be a stock's that exists.
        auto told = showLoadFailedDialog(guard, TR_KEY("ws_stock_create"), TR_KEY("ws_stock_level_unread"));
        // A yes starts the loop again with a fresh read of the same parent; a no ends it without a
        // path.
        const bool again = co_await std::move(told);
        if (!again || !guard) {
            co_return std::nullopt;
        }
    }
}

QCoro::Task<void> showCreateSubStockDialog(QWidget* context, bool parentIsProvider,
                                           std::function<QCoro::Task<bool>(QString name, bool isProvider)> onCreate,
                                           QString parentName)
{
    // The name starts empty and the provider flag starts at the parent's value; onCreate receives
    // the name and flag that the dialog passes on.
    co_await KitDialogRunner::run(
        new StockNameDialog(context, parentName, QString(), parentIsProvider, std::move(onCreate)));
}

QCoro::Task<void> showEditStockDialog(QWidget* context, QString currentName,
                                      std::function<QCoro::Task<bool>(QString name)> onSave)
{
    // The callback goes into the coroutine's frame: it outlives a closed
    // dialog.
    StockNameDialog::OnSave save = [onSave](QString name, bool) {
        // A lambda coroutine keeps its captures in the lambda object, while its parameters are
        // stored in the coroutine's frame. The inner lambda therefore captures nothing and is
        // given the callback and the name as parameters.
        return [](std::function<QCoro::Task<bool>(QString name)> onSave, QString name) -> QCoro::Task<bool> {
            const bool ok = co_await onSave(name);
            co_return ok;
        }(onSave, std::move(name));
    };
    // There is no parent name for a rename, and the false is a placeholder: the wrapper above
    // ignores the provider flag it gets back.
    co_await KitDialogRunner::run(new StockNameDialog(context, std::nullopt, currentName, false, save));
}

QCoro::Task<void> showAddProductToStockDialog(QWidget* context, std::optional<Product> product,
                                              CreateProductFunction createProduct, AddProductFunction onAdd,
                                              ProductPageFunction searchProducts, QString stockName, QString title,
                                              QList<QPair<QString, QString>> additionalInfo)
{
    co_await KitDialogRunner::run(new AddProductToStockDialog(context, std::move(product), std::move(createProduct),
                                                              std::move(onAdd), std::move(searchProducts), stockName,
                                                              title, additionalInfo));
}

QCoro::Task<void> showStockProductsOperationDialog(QWidget* context, QuantitiesFunction onSubmit,
                                                   QList<StockProductEntry> products, QString buttonLabel,
                                                   QString heading, QString title)
{
    // Shares StockQuantitiesDialog with showInventoryDialog; the mode tells the two apart, and
    // here the caller chooses all the wording.
    co_await KitDialogRunner::run(new StockQuantitiesDialog(context, StockQuantitiesDialog::Mode::move,
                                                            std::move(onSubmit), std::move(products), buttonLabel,
                                                            heading, title));
}

QCoro::Task<void> showInventoryDialog(QWidget* context, QuantitiesFunction onSubmit, QList<StockProductEntry> products,
                                      QString stockName)
{
    // One translated word serves as button label, title and start of the heading, so for a stock
    // called "Main" the heading is that word followed by ": Main".
    const QString word = kitTranslate(TR_KEY("ws_stock_inventory"));
    co_await KitDialogRunner::run(new StockQuantitiesDialog(context, StockQuantitiesDialog::Mode::inventory,
                                                            std::move(onSubmit), std::move(products), word,
                                                            word + QStringLiteral(": ") + stockName, word));
}
