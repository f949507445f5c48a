/*
 * Lists the analogues of one product in a window and lets members with write rights add and delete
 * them. load() fetches the links into _analogs and then has missing articles looked up; refresh()
 * hands the whole state to the list body, so a changed member shows only once refresh() has run.
 * Adding leads from a product search through a small form to createAnalog(), which starts a new
 * load(), while deleting drops the row locally. These steps are coroutines that may outlast the
 * window, so they hold it by QPointer and test that before touching members after a wait.
 */
#include "screens/shared/catalogue/product_analogs_dialog.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "domain/products/products_use_cases.h"
#include "screens/shared/catalogue/catalogue_fields.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/linked_items_list_body.h"
#include "ui/kit/my_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ReportModalSizing analogsSizing()
{
    ReportModalSizing s;
    s.initialWidth = 560;
    s.initialHeight = 480;
    s.minWidth = 420;
    s.minHeight = 360;
    s.fillPhone = true;
    return s;
}

} // namespace

// An empty model or article counts as missing, so a product with model "" and article "A-7" is
// labelled "A-7". The name is the last resort and is returned unchecked.
QString ProductAnalogsDialog::productLabel(const Product& p)
{
    if (p.model && !p.model->isEmpty()) {
        return *p.model;
    }
    if (p.article && !p.article->isEmpty()) {
        return *p.article;
    }
    return p.name;
}

// The title reads `product` while the base is built, which comes before _product takes it by move.
// `_body` has to exist before refresh() and load(), as both write to it. The cast of body() relies
// on the FormSubmitScope passed to the base here.
ProductAnalogsDialog::ProductAnalogsDialog(QWidget* context, Product product, FetchPage fetchPage,
                                           std::shared_ptr<ProductsUseCases> products, std::function<bool()> mayWrite)
    : ReportModalTemplate(context, kitTranslate(TR_KEY("ws_analog_title")) + QStringLiteral(" — ") + productLabel(product),
                          new FormSubmitScope(new QWidget), analogsSizing())
    , _product(std::move(product))
    , _fetchPage(std::move(fetchPage))
    , _products(products ? std::move(products) : getIt().getShared<ProductsUseCases>())
    , _mayWrite(std::move(mayWrite))
{
    // Enter adds an analogue, or closes the window of a member who may not.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<ProductAnalogsDialog> self(this);
    scope->setOnSubmit([self] {
        if (!self) {
            return;
        }
        // Asked at each Enter, not once at opening, so a change of rights takes effect in an open
        // window.
        if (self->mayWrite()) {
            detachTask(self->addAnalog());
        } else {
            self->reject();
        }
    });
    auto* column = new QVBoxLayout(scope->child());
    column->setContentsMargins(16, 8, 16, 16);
    _body = new LinkedItemsListBody({});
    column->addWidget(_body);
    refresh();
    detachTask(load());
}

bool ProductAnalogsDialog::mayWrite() const
{
    if (_mayWrite) {
        return _mayWrite();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

// A link joins two products, and the opened one may stand on either side. An inverted link has it
// on the analogue side, so the other product is then read from productId, productName and
// productModel. Missing names and models become empty strings, which lets callers test isEmpty()
// alone.
ProductAnalogsDialog::Other ProductAnalogsDialog::otherOf(const ProductAnalog& a)
{
    if (a.inverted) {
        return Other{a.productId, a.productName.value_or(QString()), a.productModel.value_or(QString())};
    }
    return Other{a.analogProductId, a.analogProductName.value_or(QString()), a.analogProductModel.value_or(QString())};
}

QString ProductAnalogsDialog::rowTitle(const ProductAnalog& a) const
{
    const Other o = otherOf(a);
    if (!o.model.isEmpty()) {
        return o.model;
    }
    // value() gives an empty string both for a product not looked up yet and for one known to have
    // no article; either way the name is shown. A row can therefore change from name to article
    // once loadMissingArticles() is done.
    const QString article = _articlesByProductId.value(o.id);
    return article.isEmpty() ? o.name : article;
}

// Builds the parameters anew from the members each time, rights included. The callbacks go through
// the QPointer because the body keeps them beyond this call.
void ProductAnalogsDialog::refresh()
{
    QPointer<ProductAnalogsDialog> self(this);
    LinkedItemsListBody::Params p;
    p.loading = _loading;
    p.loadFailed = _loadFailed;
    p.onRetry = [self] {
        if (self) {
            detachTask(self->load());
        }
    };
    p.isEmpty = _analogs.isEmpty();
    p.emptyKey = TR_KEY("ws_analog_empty");
    p.itemCount = int(_analogs.size());
    p.itemBuilder = [self](int i) -> QWidget* { return self ? self->buildRow(i) : nullptr; };
    p.canAdd = mayWrite();
    p.addLabel = kitTranslate(TR_KEY("ws_analog_add"));
    p.onAdd = [self] {
        if (self) {
            detachTask(self->addAnalog());
        }
    };
    p.onCancel = [self] {
        if (self) {
            self->reject();
        }
    };
    _body->update(p);
}

QWidget* ProductAnalogsDialog::buildRow(int index)
{
    // A copy, because the delete handler below captures it and must still mean this link after
    // _analogs is replaced or shortened.
    const ProductAnalog a = _analogs.at(index);
    const Other o = otherOf(a);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->addWidget(MyText::data(QStringLiteral("⇄")));
    auto* texts = new QVBoxLayout;
    const QString title = rowTitle(a);
    auto* t = MyText::data(title);
    t->setFontWeight(600);
    texts->addWidget(t);
    auto* info = new QHBoxLayout;
    // Without the comparison a row whose title fell back to the name would show that name twice.
    if (!o.name.isEmpty() && o.name != title) {
        auto* n = MyText::data(o.name, MyTextType::bodySmall);
        n->setMuted(true);
        info->addWidget(n);
    }
    info->addWidget(MyText::data(kitTranslate(TR_KEY("ws_analog_ratio")) + QStringLiteral(": ") + a.ratio,
                                 MyTextType::bodySmall));
    if (a.isBidirectional) {
        info->addWidget(new LinkedItemBadge(TR_KEY("ws_analog_bidirectional_badge"), QColor(0x2E7D32)));
    }
    if (a.inverted) {
        info->addWidget(new LinkedItemBadge(TR_KEY("ws_analog_inverted_badge"), QColor(0xEF6C00)));
    }
    info->addStretch();
    texts->addLayout(info);
    if (a.note && !a.note->isEmpty()) {
        auto* n = MyText::data(*a.note, MyTextType::bodySmall);
        n->setMuted(true);
        texts->addWidget(n);
    }
    line->addLayout(texts, 1);
    // The ring takes the place of the delete button, so a row being deleted offers no second
    // click. The test is by id, not by index, so it stays on the right row when a load() replaces
    // the list meanwhile.
    if (_deletingIds.contains(a.id)) {
        line->addWidget(new KitProgressRing(16, 2.0));
    } else if (mayWrite()) {
        auto* del = new QToolButton;
        del->setIcon(kitGlyphIcon(KitGlyphs::trash, kitDestructiveColor));
        del->setToolTip(kitTranslate(TR_KEY("delete")));
        del->setAutoRaise(true);
        QPointer<ProductAnalogsDialog> self(this);
        connect(del, &QToolButton::clicked, this, [self, a] {
            if (self) {
                detachTask(self->confirmDelete(a));
            }
        });
        line->addWidget(del);
    }
    return row;
}

// Serves the first load, the retry and the reload after an addition. Rows are shown as soon as the
// links arrive, but _loading stays true until the article lookup has ended too. On failure
// _analogs keeps what it held before, since it is assigned only after a successful answer.
QCoro::Task<void> ProductAnalogsDialog::load()
{
    QPointer<ProductAnalogsDialog> self(this);
    // The workspace's analogues: said nothing of once it was left.
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    _loading = true;
    refresh();
    try {
        QList<ProductAnalog> list = co_await _products->listAnalogs(_product.id);
        if (!self) {
            co_return;
        }
        _analogs = list;
        _loadFailed = false;
        refresh();
        // Handles its own errors, so a failed lookup does not mark the list itself as failed.
        co_await loadMissingArticles();
    } catch (...) {
        if (self) {
            _loadFailed = true;
            const AppMessageScopeGuard within(seen);
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("analogs.list.failed"));
        }
    }
    if (self) {
        _loading = false;
        refresh();
    }
}

// Asks for the articles in one batch call, and only for products without a model that are neither
// cached nor already collected. With links to X (no model), X again and Y (model "M1"), just X is
// requested.
QCoro::Task<void> ProductAnalogsDialog::loadMissingArticles()
{
    QStringList ids;
    for (const ProductAnalog& a : _analogs) {
        const Other o = otherOf(a);
        if (o.model.isEmpty() && !_articlesByProductId.contains(o.id) && !ids.contains(o.id)) {
            ids << o.id;
        }
    }
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<ProductAnalogsDialog> self(this);
    try {
        const QList<Product> found = co_await _products->getProductBatch(ids);
        if (!self) {
            co_return;
        }
        for (const Product& p : found) {
            // A product without an article is stored with an empty string, so contains() finds it
            // and later loads do not ask for it again. A product absent from the answer stays
            // uncached and is requested at the next load.
            _articlesByProductId.insert(p.id, p.article.value_or(QString()));
        }
        refresh();
    } catch (...) {
        // The rows fall back to the names.
    }
}

QCoro::Task<void> ProductAnalogsDialog::addAnalog()
{
    if (!mayWrite()) {
        co_return;
    }
    QPointer<ProductAnalogsDialog> self(this);
    std::optional<Product> chosen;
    ProductSearchDialogArgs args;
    args.title = kitTranslate(TR_KEY("ws_analog_select_product"));
    args.fetchPage = _fetchPage;
    // Capturing `chosen` by reference works because this coroutine's frame stays alive while it
    // awaits the search. The product is stored before accept(), so it is there when the wait ends;
    // closing the search without a pick leaves `chosen` unset.
    args.onSelected = [&chosen](PagedPickerDialog* dialog, Product p) {
        chosen = std::move(p);
        dialog->accept();
    };
    co_await showProductSearchDialog(this, args);
    if (!self || !chosen) {
        co_return;
    }
    // A product cannot be its own analogue; the message ends the whole flow and the search is not
    // reopened.
    if (chosen->id == _product.id) {
        CatalogueMessages::errorKey(TR_KEY("ws_analog_same_product_error"));
        co_return;
    }
    // The form: ratio, both ways, note.
    auto* heading = MyText::data(chosen->name + (chosen->model && !chosen->model->isEmpty()
                                                     ? QStringLiteral(" · ") + *chosen->model
                                                     : QString()));
    heading->setFontWeight(600);
    auto* ratioLabel = new MyText(TR_KEY("ws_analog_ratio"), MyTextType::labelMedium);
    auto* ratioHint = new MyText(TR_KEY("ws_analog_ratio_hint"), MyTextType::bodySmall);
    ratioHint->setMuted(true);
    auto* ratio = new QLineEdit(QStringLiteral("1"));
    ratio->setObjectName(QStringLiteral("analogRatio"));
    ratio->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CatalogueFields::styleInput(ratio);
    auto* ratioError = new KitFieldError(ratio);
    // textEdited fires for the user's typing only, so the error stays until the ratio is actually
    // edited.
    QObject::connect(ratio, &QLineEdit::textEdited, ratioError, [ratioError] { ratioError->setError(QString()); });
    auto* both = new QCheckBox(kitTranslate(TR_KEY("ws_analog_bidirectional")));
    auto* noteLabel = new MyText(TR_KEY("ws_analog_note"), MyTextType::labelMedium);
    auto* note = new QPlainTextEdit;
    note->setPlaceholderText(kitTranslate(TR_KEY("ws_analog_note_placeholder")));
    note->setMaximumHeight(70);
    CatalogueFields::styleInput(note);

    // The scaffold takes its save action when built; the action needs the
    // form, so it goes through a holder filled right after.
    auto holder = std::make_shared<std::function<void()>>();
    LinkedItemFormScaffold::Params params;
    params.title = kitTranslate(TR_KEY("ws_analog_create_title"));
    params.fields = {heading, ratioLabel, ratioHint, ratio, ratioError, both, noteLabel, note};
    params.onSave = [holder] {
        if (*holder) {
            (*holder)();
        }
    };
    auto* form = new LinkedItemFormScaffold(this, std::move(params));
    // The save action reaches the form through this guard, not through an owning pointer, and so
    // can tell when the form has gone.
    QPointer<LinkedItemFormScaffold> formGuard(form);
    const Product picked = *chosen;
    *holder = [self, formGuard, picked, ratio, ratioError, both, note] {
        // Everything is passed as a parameter because a coroutine copies its parameters into its
        // frame but not the captures of its lambda. The isSaving() test keeps a second save from
        // storing the link twice.
        detachTask([](QPointer<ProductAnalogsDialog> self, QPointer<LinkedItemFormScaffold> formGuard, Product picked,
           QLineEdit* ratio, KitFieldError* ratioError, QCheckBox* both, QPlainTextEdit* note) -> QCoro::Task<void> {
            if (!self || !formGuard || formGuard->isSaving()) {
                co_return;
            }
            // The ratio remains text from the field to the service call. Input that yields no
            // value sets the error and returns before anything is locked, so the form stays
            // editable.
            const std::optional<QString> text = typedDecimal(ratio->text(), TypedDecimalRange::positive);
            if (!text) {
                ratioError->setError(kitTranslate(TR_KEY("ws_analog_ratio_required")));
                ratio->setFocus();
                co_return;
            }
            formGuard->setSaving(true);
            for (QWidget* w : std::initializer_list<QWidget*>{ratio, both, note}) {
                w->setEnabled(false);
            }
            // The fields are read before the wait starts, so the values sent are those present at
            // saving.
            const bool ok =
                co_await self->createAnalog(picked, *text, both->isChecked(), note->toPlainText().trimmed());
            // Only the form and its fields are touched from here on, so its guard is the one that
            // matters.
            if (!formGuard) {
                co_return;
            }
            formGuard->setSaving(false);
            for (QWidget* w : std::initializer_list<QWidget*>{ratio, both, note}) {
                w->setEnabled(true);
            }
            // A failed save leaves the form open with its entries, ready for another try.
            if (ok) {
                formGuard->accept();
            }
        }(self, formGuard, picked, ratio, ratioError, both, note));
    };
    co_await KitDialogRunner::run(form);
}

QCoro::Task<bool> ProductAnalogsDialog::createAnalog(Product chosen, QString ratio, bool bidirectional, QString note)
{
    // Rights are asked again because they may have changed while the form was open.
    if (!mayWrite()) {
        co_return false;
    }
    QPointer<ProductAnalogsDialog> self(this);
    // Its outcome is said to its user whatever becomes of the dialog.
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        // Named first: a conditional expression inside a co_await expression
        // has both of its operands destroyed by GCC 12.
        const std::optional<QString> analogNote = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
        co_await _products->createAnalog(chosen.id, bidirectional, analogNote, _product.id, ratio);
        {
            // The inner block ends this guard before load() starts, which takes a message scope of
            // its own.
            const AppMessageScopeGuard within(said);
            CatalogueMessages::info(TR_KEY("ws_analog_created"));
        }
        if (self) {
            // The list is fetched again instead of being extended by hand, and the result is
            // returned without waiting for it.
            detachTask(load());
        }
        co_return true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("analogs.create.failed"));
    }
    co_return false;
}

QCoro::Task<void> ProductAnalogsDialog::confirmDelete(ProductAnalog analog)
{
    QPointer<ProductAnalogsDialog> self(this);
    const bool yes = co_await showDeleteConfirmDialog(this, kitTranslate(TR_KEY("ws_analog_delete_title")),
                                                      kitTranslate(TR_KEY("ws_analog_delete_warning")));
    // The window may have been destroyed while the question was open, hence both tests.
    if (yes && self) {
        co_await deleteAnalog(analog.id);
    }
}

// The id is marked before the first refresh(), which makes the ring appear and turns away a
// repeated call for the same link. It is unmarked after success and failure alike; after a failure
// the row stays and gets its button back.
QCoro::Task<bool> ProductAnalogsDialog::deleteAnalog(QString id)
{
    if (!mayWrite() || _deletingIds.contains(id)) {
        co_return false;
    }
    QPointer<ProductAnalogsDialog> self(this);
    // Its outcome is said to its user whatever becomes of the dialog.
    const AppMessageScope said = SessionScope::workspaceMessages();
    _deletingIds.insert(id);
    refresh();
    bool ok = false;
    try {
        co_await _products->deleteAnalog(id);
        ok = true;
        const AppMessageScopeGuard within(said);
        CatalogueMessages::info(TR_KEY("ws_analog_deleted"));
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("analogs.delete.failed"));
    }
    // Without the window there is no list to update, but the caller still learns the real outcome.
    if (!self) {
        co_return ok;
    }
    if (ok) {
        _analogs.removeIf([&id](const ProductAnalog& a) { return a.id == id; });
    }
    _deletingIds.remove(id);
    refresh();
    co_return ok;
}

// Leaves the last two constructor arguments at their defaults, so the registry's use cases and the
// session's rights apply. Completes when the dialog runner does.
QCoro::Task<void> showProductAnalogsDialog(QWidget* context, Product product, ProductAnalogsDialog::FetchPage fetchPage)
{
    co_await KitDialogRunner::run(new ProductAnalogsDialog(context, std::move(product), std::move(fetchPage)));
}

#include "moc_product_analogs_dialog.cpp"
