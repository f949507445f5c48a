/*
 * Shows a form that creates a stock from a chosen organisation. The choice lives in _org, and
 * refresh() redraws the choice row and the buttons from _org and _busy, so each change of either
 * has to be followed by it. Picking runs a search dialog and ends in setOrg(); saving hands the
 * organisation's inn and derived name to the creation callback. Both are coroutines that wait
 * while the dialog may be closed.
 */
#include "screens/shared/stocks/top_level_stock_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_toolbar_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions topOptions()
{
    FormModalTemplateOptions o;
    o.title = kitTranslate(TR_KEY("ws_stock_create"));
    o.sizing.width = 420;
    o.sizing.minWidth = 300;
    o.sizing.maxWidth = 500;
    o.sizing.minHeight = 300;
    return o;
}

} // namespace

QString TopLevelStockDialog::stockNameFor(const Org& org)
{
    // An empty short name counts as missing, so the full name is used then too.
    return org.shortName && !org.shortName->isEmpty() ? *org.shortName : org.fullName;
}

TopLevelStockDialog::TopLevelStockDialog(QWidget* context, std::optional<Org> org, OnCreate onCreate, Search search)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), topOptions())
    , _onCreate(std::move(onCreate))
    , _search(std::move(search))
    , _org(std::move(org))
{
    setObjectName(QStringLiteral("CreateTopLevelStockDialog"));
    // The cast is unchecked and relies on the constructor passing a FormSubmitScope as the body;
    // change the two together.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    auto* label = new MyText(TR_KEY("ws_stock_organization"), MyTextType::bodyMedium);
    label->setFontWeight(600);
    column->addWidget(label);
    column->addSpacing(8);
    _orgBox = new QWidget;
    _orgColumn = kitBareColumn(_orgBox);
    column->addWidget(_orgBox);
    column->addSpacing(24);
    _buttons = new StockSaveCancelButtons();
    column->addWidget(_buttons);
    refresh();
}

void TopLevelStockDialog::setOrg(std::optional<Org> org)
{
    _org = std::move(org);
    refresh();
}

void TopLevelStockDialog::refresh()
{
    // The row's callbacks hold this guarded pointer instead of a bare this, so one that runs after
    // the dialog is gone does nothing.
    QPointer<TopLevelStockDialog> self(this);
    std::optional<StockChosenItem> chosen;
    if (_org) {
        const QString inn = kitTranslate(TR_KEY("admin_org_inn")) + QStringLiteral(": ") + _org->inn;
        chosen = StockChosenItem{stockNameFor(*_org), {inn}, 2};
    }
    StockToolbarButton* clear = setStockChoiceRow(
        _orgColumn, QStringLiteral("stockOrgBox"), chosen, TR_KEY("ws_stock_org_not_selected"),
        TR_KEY("ws_stock_select_org"),
        [self] { if (self) detachTask(self->pickOrg()); }, [self] { if (self) self->setOrg(std::nullopt); });
    // The clear button can be null, so it is named only when the row returned one.
    if (clear)
        clear->setObjectName(QStringLiteral("stockOrgClear"));

    // Saving is enabled only with an organisation chosen and no request running; save() checks the
    // same two conditions itself, as it can also be called directly.
    setStockDialogActions(_buttons, _scope, this, &TopLevelStockDialog::save, !_busy && _org.has_value(), _busy);
}

QCoro::Task<void> TopLevelStockDialog::pickOrg()
{
    QPointer<TopLevelStockDialog> self(this);
    // The result is shared with the dialog's callback, so it stays valid for whichever of the two
    // lives longer.
    auto picked = std::make_shared<std::optional<Org>>();
    auto* dialog = new OrgSearchDialog(this, true, kitTranslate(TR_KEY("ws_stock_select_org")), _search,
                                       [picked](QDialog* d, const Org& org) {
                                           *picked = org;
                                           d->accept();
                                       });
    co_await KitDialogRunner::run(dialog);
    // This dialog may have been destroyed during the wait, so self is tested before any member is
    // used. Closing the search without a choice leaves picked empty, and the earlier organisation
    // stays.
    if (self && *picked)
        self->setOrg(*picked);
}

QCoro::Task<void> TopLevelStockDialog::save()
{
    if (_busy || !_org)
        co_return;
    const Org org = *_org;
    // The lambda owns copies of the callback, inn and name, so the request keeps the organisation
    // chosen at the click even if _org changes or the dialog goes away.
    const auto send = [onCreate = _onCreate, inn = org.inn, name = stockNameFor(org)] { return onCreate(inn, name); };
    auto sent = sendStockDialogChange(this, &TopLevelStockDialog::_busy, &TopLevelStockDialog::refresh, send);
    co_await std::move(sent);
}

#include "moc_top_level_stock_dialog.cpp"
