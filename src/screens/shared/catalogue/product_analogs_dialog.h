#pragma once

#include "domain/products/product.h"
#include "domain/products/product_analog.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "ui/kit/report_modal_template.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

class LinkedItemsListBody;
class ProductsUseCases;

// The analogues of one product: listed for every member, added (through
// the product search) and deleted by members with manager rights.
class ProductAnalogsDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    using FetchPage = std::function<QCoro::Task<PaginatedProducts>(int page, int limit, std::optional<QString> search)>;

    // `products`: unset takes the registry's; `mayWrite`: unset asks the
    // workspace session for manager rights.
    ProductAnalogsDialog(QWidget* context, Product product, FetchPage fetchPage,
                         std::shared_ptr<ProductsUseCases> products = nullptr, std::function<bool()> mayWrite = {});

    // The other product of a link, as its row shows it.
    struct Other {
        QString id;
        QString name;
        QString model;
    };
    static Other otherOf(const ProductAnalog& analog);
    QString rowTitle(const ProductAnalog& analog) const;
    static QString productLabel(const Product& product);

    const QList<ProductAnalog>& analogs() const { return _analogs; }
    bool loading() const { return _loading; }
    // The analogs could not be loaded: the list says so, with a retry.
    bool loadFailed() const { return _loadFailed; }
    bool mayWrite() const;

    QCoro::Task<void> load();
    QCoro::Task<void> addAnalog();
    // Adds `chosen` as an analogue with the form's values (what the form's
    // save runs); true when stored.
    QCoro::Task<bool> createAnalog(Product chosen, QString ratio, bool bidirectional, QString note);
    QCoro::Task<void> confirmDelete(ProductAnalog analog);
    QCoro::Task<bool> deleteAnalog(QString id);

private:
    QCoro::Task<void> loadMissingArticles();
    void refresh();
    QWidget* buildRow(int index);

    Product _product;
    FetchPage _fetchPage;
    std::shared_ptr<ProductsUseCases> _products;
    std::function<bool()> _mayWrite;
    LinkedItemsListBody* _body;
    QList<ProductAnalog> _analogs;
    bool _loading = true;
    bool _loadFailed = false;
    QSet<QString> _deletingIds;
    QHash<QString, QString> _articlesByProductId;
};

QCoro::Task<void> showProductAnalogsDialog(QWidget* context, Product product, ProductAnalogsDialog::FetchPage fetchPage);
