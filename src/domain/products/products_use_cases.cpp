/*
 * Hands each product request to the shared repository and returns its task unchanged, without
 * awaiting it. Ids, texts and CSV bytes are not checked here, so validation and error reporting
 * are left to the repository behind the interface. Because the arguments are mostly strings, the
 * main thing these bodies must keep right is the argument order.
 */
#include "domain/products/products_use_cases.h"

// Plain forwards; the list passes no sort fields.

ProductsUseCases::ProductsUseCases(std::shared_ptr<ProductsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedProducts> ProductsUseCases::listProducts(int limit, int page, std::optional<QString> search,
                                                              std::optional<bool> onlyActive)
{
    // The order changes on the way: onlyActive moves from last place to second. A call with limit
    // 50, page 2 and no filter becomes listProducts(50, nullopt, 2, search), and the sort fields
    // default to nullopt.
    return _repository->listProducts(limit, onlyActive, page, search);
}

QCoro::Task<Product> ProductsUseCases::getProduct(QString id) { return _repository->getProduct(id); }

QCoro::Task<QList<Product>> ProductsUseCases::getProductBatch(QStringList ids)
{
    return _repository->getProductBatch(ids);
}

QCoro::Task<QStringList> ProductsUseCases::listProductIDs() { return _repository->listProductIDs(); }

QCoro::Task<QString> ProductsUseCases::createProduct(QString article, QString description, QString fullName,
                                                     std::optional<QString> innManufacturer, QString model,
                                                     QString name, UnitData units)
{
    // An absent manufacturer INN is passed on as nullopt rather than replaced by an empty string.
    return _repository->createProduct(article, description, fullName, innManufacturer, model, name, units);
}

QCoro::Task<CreateProductCSVResult> ProductsUseCases::createProductCSV(QByteArray data)
{
    // The bytes are neither parsed nor split here, so a caller importing in chunks must cut them
    // itself and add up the results.
    return _repository->createProductCSV(data);
}

QCoro::Task<QString> ProductsUseCases::updateProduct(QString article, QString description, QString fullName,
                                                     QString id, QString model, QString name)
{
    // The id goes between fullName and model; the six strings must stay in the repository's order.
    return _repository->updateProduct(article, description, fullName, id, model, name);
}

QCoro::Task<QString> ProductsUseCases::updateProductUnits(QString id, UnitData units)
{
    return _repository->updateProductUnits(id, units);
}

QCoro::Task<QString> ProductsUseCases::activateProduct(QString id) { return _repository->activateProduct(id); }
QCoro::Task<QString> ProductsUseCases::deactivateProduct(QString id) { return _repository->deactivateProduct(id); }
QCoro::Task<QString> ProductsUseCases::deleteProduct(QString id) { return _repository->deleteProduct(id); }

QCoro::Task<ActivateProductBatchResult> ProductsUseCases::activateProductBatch(QStringList ids)
{
    // An empty id list is not filtered out and still reaches the repository.
    return _repository->activateProductBatch(ids);
}

QCoro::Task<DeactivateProductBatchResult> ProductsUseCases::deactivateProductBatch(QStringList ids)
{
    return _repository->deactivateProductBatch(ids);
}

QCoro::Task<DeleteProductBatchResult> ProductsUseCases::deleteProductBatch(QStringList ids)
{
    return _repository->deleteProductBatch(ids);
}

QCoro::Task<QList<ProductAnalog>> ProductsUseCases::listAnalogs(QString productId)
{
    // Nothing here swaps the two ends of an inverted link, so the caller must look at the inverted
    // flag before choosing which product to show.
    return _repository->listAnalogs(productId);
}

QCoro::Task<ProductAnalog> ProductsUseCases::createAnalog(QString analogProductId, bool isBidirectional,
                                                          std::optional<QString> note, QString productId,
                                                          QString ratio)
{
    // The ratio stays text, so this layer neither rounds it nor checks that it is a number.
    return _repository->createAnalog(analogProductId, isBidirectional, note, productId, ratio);
}

QCoro::Task<void> ProductsUseCases::deleteAnalog(QString id) { return _repository->deleteAnalog(id); }
