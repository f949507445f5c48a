#pragma once

#include "domain/billing/billing_plan.h"
#include "ui/kit/list/list_screen.h"

#include <QCoro/QCoroTask>

class GlyphButton;
class MyText;
class QAbstractButton;
class TariffListController;
class TariffsTableBox;

// The privileged page of tariff plans: the header with its refresh, the
// selection toolbar with the bulk actions, the table, and the create button.
// Every change asks for a confirmation first.
class AdminTariffListScreen : public ListScreen
{
    Q_OBJECT

public:
    // Without a controller the screen registers its own under
    // "admin_tariff_list" (or takes the one registered there).
    explicit AdminTariffListScreen(TariffListController* controller = nullptr, QWidget* parent = nullptr);
    ~AdminTariffListScreen() override;

    TariffListController* controller() const { return _controller; }
    TariffsTableBox* tableBox() const { return _table; }
    GlyphButton* refreshButton() const { return _refresh; }
    GlyphButton* bulkActivateButton() const { return _bulkActivate; }
    GlyphButton* bulkDeactivateButton() const { return _bulkDeactivate; }
    GlyphButton* bulkDeleteButton() const { return _bulkDelete; }
    QAbstractButton* createButton() const { return _create; }
    QString selectionText() const;

    QCoro::Task<void> _showEditDialog(std::optional<BillingPlan> plan);
    QCoro::Task<void> _showActivateConfirm(BillingPlan plan);
    QCoro::Task<void> _showDeactivateConfirm(BillingPlan plan);
    QCoro::Task<void> _showDeleteConfirm(BillingPlan plan);
    QCoro::Task<void> _bulkActivate_();
    QCoro::Task<void> _bulkDeactivate_();
    QCoro::Task<void> _bulkDelete_();

private:
    void updateToolbar();

    TariffListController* _controller;
    TariffsTableBox* _table = nullptr;
    GlyphButton* _refresh = nullptr;
    GlyphButton* _bulkActivate = nullptr;
    GlyphButton* _bulkDeactivate = nullptr;
    GlyphButton* _bulkDelete = nullptr;
    MyText* _selection = nullptr;
    QAbstractButton* _create = nullptr;
};
