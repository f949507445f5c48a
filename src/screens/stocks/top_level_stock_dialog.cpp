/*
 * Asks for an organization and creates a top-level stock named after it. The choice lives in
 * `_org`; setOrg and save call refresh, which rebuilds the organization row and hands out the
 * actions that are allowed at that moment. The creation itself is the caller's `onCreate`, which
 * answers whether it worked: the dialog closes on success and stays open for another try
 * otherwise.
 */
#include "screens/stocks/top_level_stock_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/directory/org_search_dialog.h"
#include "screens/stocks/stock_dialog_parts.h"
#include "screens/stocks/stock_toolbar_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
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
    // An empty short name counts as none, so the full name is used in both cases.
    return org.shortName && !org.shortName->isEmpty() ? *org.shortName : org.fullName;
}

TopLevelStockDialog::TopLevelStockDialog(QWidget* context, std::optional<Org> org, OnCreate onCreate, Search search)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), topOptions())
    , _onCreate(std::move(onCreate))
    , _search(std::move(search))
    , _org(std::move(org))
{
    setObjectName(QStringLiteral("CreateTopLevelStockDialog"));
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
    // Must come last: refresh uses `_orgColumn`, `_buttons` and `_scope`, all set above.
    refresh();
}

void TopLevelStockDialog::setOrg(std::optional<Org> org)
{
    _org = std::move(org);
    refresh();
}

void TopLevelStockDialog::refresh()
{
    // The actions made below hold this guard instead of a plain pointer, so one that runs after
    // the dialog is gone does nothing.
    QPointer<TopLevelStockDialog> self(this);
    // The widgets are deleted later rather than at once, because refresh can run from the click of
    // a button in this very row: the clear button calls setOrg, which comes here. The layout item
    // itself can go immediately.
    while (QLayoutItem* item = _orgColumn->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("stockOrgBox"));
    const KitPalette pal = KitPalette::current();
    const QColor fill = pal.dark ? QColor::fromRgb(0x33, 0x3A, 0x45) : QColor::fromRgb(0xF1, 0xF5, 0xF9);
    // The id selector keeps the background and the rounding off the labels inside the box.
    box->setStyleSheet(QStringLiteral("#stockOrgBox { background: %1; border-radius: 10px; }").arg(fill.name()));
    auto* boxColumn = kitBareColumn(box);
    boxColumn->setContentsMargins(12, 10, 12, 10);
    boxColumn->setSpacing(2);
    const auto pick = [self] {
        if (self)
            self->pickOrg();
    };
    if (_org) {
        auto* name = MyText::data(stockNameFor(*_org), MyTextType::bodyMedium);
        name->setFontWeight(600);
        auto* inn = MyText::data(kitTranslate(TR_KEY("admin_org_inn")) + QStringLiteral(": ") + _org->inn,
                                 MyTextType::bodySmall);
        inn->setMuted(true);
        boxColumn->addWidget(name);
        boxColumn->addWidget(inn);
        h->addWidget(box, 1);
        auto* buttons = new QVBoxLayout;
        auto* again = new StockToolbarButton(StockGlyph::edit, StockColors::blue, kitTranslate(TR_KEY("ws_stock_select_org")));
        again->setAction(pick);
        auto* clear = new StockToolbarButton(StockGlyph::remove, StockColors::red, QString());
        clear->setObjectName(QStringLiteral("stockOrgClear"));
        clear->setAction([self] {
            if (self)
                self->setOrg(std::nullopt);
        });
        buttons->addWidget(again);
        buttons->addWidget(clear);
        h->addLayout(buttons);
    } else {
        auto* none = new MyText(TR_KEY("ws_stock_org_not_selected"), MyTextType::bodyMedium);
        none->setMuted(true);
        boxColumn->addWidget(none);
        h->addWidget(box, 1);
        auto* add = new StockToolbarButton(StockGlyph::add, StockColors::blue, kitTranslate(TR_KEY("ws_stock_select_org")));
        add->setAction(pick);
        h->addWidget(add);
    }
    _orgColumn->addWidget(row);

    const bool can = !_busy && _org.has_value();
    const std::function<void()> run = [self] {
        if (self)
            self->save();
    };
    // An empty function stands for a forbidden action. Without an organization only cancel works;
    // while the request runs neither does, so the dialog offers no button to close it midway.
    _buttons->set(can ? run : std::function<void()>(),
                  _busy ? std::function<void()>() : std::function<void()>([self] {
                      if (self)
                          self->reject();
                  }),
                  _busy);
    // Submitting from the form follows the same condition as the save button, so it cannot get
    // round a disabled one.
    _scope->setOnSubmit(can ? run : std::function<void()>());
}

QCoro::Task<void> TopLevelStockDialog::pickOrg()
{
    QPointer<TopLevelStockDialog> self(this);
    // The result is shared between this coroutine and the callback, so the callback does not refer
    // to the coroutine's own variables. It stays empty when the search is closed without a choice,
    // and the present organization is then kept.
    auto picked = std::make_shared<std::optional<Org>>();
    auto* dialog = new OrgSearchDialog(this, true, kitTranslate(TR_KEY("ws_stock_select_org")), _search,
                                       [picked](QDialog* d, const Org& org) {
                                           *picked = org;
                                           d->accept();
                                       });
    co_await KitDialogRunner::run(dialog);
    // The dialog may have been destroyed while the search was open.
    if (self && *picked)
        self->setOrg(*picked);
}

QCoro::Task<void> TopLevelStockDialog::save()
{
    if (_busy || !_org)
        co_return;
    QPointer<TopLevelStockDialog> self(this);
    // Set before the first wait, so a second call made meanwhile returns at the check above.
    _busy = true;
    refresh();
    // Copies, because the members go with the dialog if it is destroyed during the wait, while
    // these locals last as long as the coroutine.
    const OnCreate onCreate = _onCreate;
    const Org org = *_org;
    bool ok = false;
    try {
        ok = co_await onCreate(org.inn, stockNameFor(org));
    } catch (...) {
        // An exception is treated like an answer of false: the dialog stays open and shows no
        // message of its own.
        ok = false;
    }
    if (!self)
        co_return;
    _busy = false;
    if (ok) {
        accept();
        co_return;
    }
    // Gives the buttons their actions back after a failure.
    refresh();
}
