#pragma once

#include "domain/products/paginated_products.h"
#include "domain/supply_plans/supply_plan.h"
#include "screens/supply_plans/substitution_row.h"
#include "ui/kit/report_modal_template.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class FormSubmitScope;
class LinkedItemsListBody;
class ProductsUseCases;
class SubstitutionEdit;
class WsSupplyPlansUseCases;

// The substitutions of one plan position: every analog of the planned
// product and every product with an active substitution, with creating,
// editing and cancelling substitutions (members with manager rights), the
// position's documents and the planned product's journal.
class SupplyPlanSubstitutionsDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    using SearchProducts = std::function<QCoro::Task<PaginatedProducts>(int page, int limit,
                                                                         std::optional<QString> search)>;

    struct Services {
        std::shared_ptr<WsSupplyPlansUseCases> supplyPlans; // unset: the registry's
        std::shared_ptr<ProductsUseCases> products;         // unset: the registry's
        std::function<bool()> mayWrite;                     // unset: manager rights of the member
    };

    SupplyPlanSubstitutionsDialog(QWidget* context, SupplyPlan plan, SearchProducts searchProducts,
                                  Services services = {});

    const SupplyPlan& plan() const { return _plan; }
    bool loading() const { return _loading; }
    // The substitutions could not be loaded: the list says so, with a retry.
    bool loadFailed() const { return _loadFailed; }
    bool canWrite() const;
    QList<SubstitutionRow> rows() const { return SubstitutionRow::build(_analogs, _items); }
    // The position had more substitutions than one request returns.
    bool incomplete() const { return _incomplete; }
    bool isRowBusy(const QString& productId) const { return _busyProductIds.contains(productId); }
    LinkedItemsListBody* listBody() const { return _body; }

    QCoro::Task<void> load();
    // What one save of the substitution form came to.
    enum class SaveOutcome {
        notSaved,       // refused or failed; nothing changed
        saved,          // created; an edit also cancelled the old one
        oldStillActive, // an edit created the new one but the old one's cancel failed
    };
    // Stores a substitution of `row`'s product: a new one, or in place of
    // `existing`. An edit creates the new substitution first and cancels the
    // old one through `edit` (the form's; a fresh one when none is given)
    // only after that succeeded, so a failure never loses it; the cancel
    // goes out even when this dialog closed meanwhile. Quantities are
    // checked and normalised here.
    QCoro::Task<SaveOutcome> saveSubstitution(SubstitutionRow row, std::optional<SupplyPlanSubstitution> existing,
                                              QString planned, QString substitute, QString reason,
                                              QStringList documentIds, std::shared_ptr<SubstitutionEdit> edit = {});
    QCoro::Task<void> clearSubstitution(SubstitutionRow row);
    QCoro::Task<bool> cancelSubstitution(SubstitutionRow row);

    // The flows of the buttons.
    QCoro::Task<void> openForm(SubstitutionRow row, bool edit);
    QCoro::Task<void> openPlanDocuments();
    QCoro::Task<void> openProductJournal();
    QCoro::Task<void> openAnalogsDialog();
    QCoro::Task<void> openSubstitutionDocuments(SubstitutionRow row);

    // The text of a decimal quantity as rows show it.
    static QString quantityText(const QString& value);

private:
    void refresh();
    QWidget* buildRow(const SubstitutionRow& row);
    WsSupplyPlansUseCases& supplyPlansApi();
    std::shared_ptr<WsSupplyPlansUseCases> supplyPlansUseCases();
    // The last step of an edit, reloading this dialog while it is there.
    std::shared_ptr<SubstitutionEdit> newEdit();
    ProductsUseCases& productsApi();

    SupplyPlan _plan;
    SearchProducts _searchProducts;
    Services _services;
    FormSubmitScope* _scope = nullptr;
    LinkedItemsListBody* _body = nullptr;
    bool _loading = true;
    bool _loadFailed = false;
    bool _incomplete = false;
    QList<ProductAnalog> _analogs;
    QList<SupplyPlanSubstitutionView> _items;
    QSet<QString> _busyProductIds;
};

QCoro::Task<void> showSupplyPlanSubstitutionsDialog(QWidget* context, SupplyPlan plan,
                                                    SupplyPlanSubstitutionsDialog::SearchProducts searchProducts);
