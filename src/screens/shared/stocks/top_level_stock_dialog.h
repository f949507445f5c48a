#pragma once

#include "domain/orgs/org.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class FormSubmitScope;
class QPushButton;
class QVBoxLayout;
class StockSaveCancelButtons;

// A top-level stock of an organisation. The stock is named after the
// organisation (short name, else full name); the organisation can be picked
// again or cleared.
class TopLevelStockDialog : public FormModalTemplate {
    Q_OBJECT

public:
    using OnCreate = std::function<QCoro::Task<bool>(QString inn, QString name)>;
    using Search = std::function<QCoro::Task<QList<Org>>(QString query)>;

    TopLevelStockDialog(QWidget* context, std::optional<Org> org, OnCreate onCreate, Search search);

    const std::optional<Org>& org() const { return _org; }
    void setOrg(std::optional<Org> org);
    StockSaveCancelButtons* buttons() const { return _buttons; }
    QCoro::Task<void> pickOrg();
    QCoro::Task<void> save();

    // The stock's name for an organisation.
    static QString stockNameFor(const Org& org);

private:
    void refresh();

    OnCreate _onCreate;
    Search _search;
    std::optional<Org> _org;
    FormSubmitScope* _scope;
    QWidget* _orgBox;
    QVBoxLayout* _orgColumn;
    StockSaveCancelButtons* _buttons;
    bool _busy = false;
};
