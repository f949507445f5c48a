/*
 * Builds and runs the window in which one supply plan position gets its substitute products.
 * load() fetches the analogs and the substitutions into two member lists, refresh() merges them
 * into rows and hands them to the list body, and buildRow() turns a row into a widget whose taps
 * start the coroutine flows. Writes go through saveSubstitution() and cancelSubstitution(), which
 * check rights again and lead back to load(), so the list shows what is stored rather than a local
 * guess. The window can close while a request is pending, so the flows carry a QPointer to it and
 * test that after a wait before touching members. What must outlive the window, such as the
 * service, the message scope and the cancel of a replaced substitution, is held in locals or
 * shared pointers.
 */
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/text/exact_decimal.h"
#include "domain/products/products_use_cases.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "screens/shared/catalogue/catalogue_fields.h"
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/documents/documents_attach_button.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/journal/product_journal_dialog.h"
#include "screens/supply_plans/substitution_edit.h"
#include "screens/supply_plans/supply_plan_quantity.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/linked_items_list_body.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kAccent(0x1E, 0x88, 0xE5);
const QColor kDanger(0xDC, 0x35, 0x45);
constexpr char32_t kFileIcon = 0xE0CC;    // file-text
constexpr char32_t kJournalIcon = 0xE1F5; // history
constexpr char32_t kAnalogIcon = 0xE24A;  // arrow-left-right

// The glyph is ordinary text in the icon font, so it is coloured through the palette's WindowText
// role, which QLabel uses to draw its text. The label has no parent yet; the layout it is added to
// gives it one.
QLabel* iconLabel(char32_t codePoint, int size, const QColor& color)
{
    auto* l = new QLabel(AppFonts::icon(codePoint));
    l->setFont(AppFonts::icons(size));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

ReportModalSizing substitutionsSizing()
{
    ReportModalSizing s;
    s.initialWidth = 640;
    s.initialHeight = 520;
    s.minWidth = 420;
    s.minHeight = 380;
    s.fillPhone = true;
    return s;
}

// The text is translated at the moment of the call. Callers that report after a wait open an
// AppMessageScopeGuard first, so that the message belongs to the workspace the action began in.
void info(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
}

// A row that runs an action when tapped (only while enabled).
class TappableRow : public QWidget
{
public:
    // An empty function makes the row inert: no hover tracking, no hand cursor, no reaction to a
    // click. Callers therefore pass an empty function instead of a separate enabled flag.
    explicit TappableRow(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_Hover, bool(_onTap));
        if (_onTap) {
            setCursor(Qt::PointingHandCursor);
        }
        setAutoFillBackground(false);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The tap counts on release and only inside the row, so pressing and then dragging off the
        // row cancels it. The base handler is skipped after a tap, which keeps the event accepted
        // here instead of passing it on to the parent widget.
        if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onTap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The tint is the accent colour at alpha 0x1A, 26 of 255 or about a tenth, so the text
        // above it stays readable. An inert row has no tint, which tells it apart from one that
        // can be tapped.
        if (_onTap && underMouse()) {
            QPainter p(this);
            QColor hover = kAccent;
            hover.setAlpha(0x1A);
            p.fillRect(rect(), hover);
        }
        QWidget::paintEvent(event);
    }
    // The hover state is not stored: paintEvent asks underMouse() afresh, so entering and leaving
    // need no more than a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    std::function<void()> _onTap;
};

QToolButton* rowButton(const QString& glyph, const QColor& color, const QString& tooltip)
{
    auto* b = new QToolButton;
    b->setText(glyph);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 16px; border: none; padding: 2px; }")
                         .arg(color.name()));
    return b;
}

} // namespace

// The title reads plan.productName while the base class is being built, and bases are initialised
// before members, so the plan is still whole at that point and is moved into _plan afterwards.
// Keep to _plan in the body, since the parameter has been moved from by then.
SupplyPlanSubstitutionsDialog::SupplyPlanSubstitutionsDialog(QWidget* context, SupplyPlan plan,
                                                             SearchProducts searchProducts, Services services)
    : ReportModalTemplate(context,
                          kitTranslate(TR_KEY("ws_substitution_title")) + QStringLiteral(" — ") + plan.productName,
                          new QWidget, substitutionsSizing())
    , _plan(std::move(plan))
    , _searchProducts(std::move(searchProducts))
    , _services(std::move(services))
{
    setObjectName(QStringLiteral("SupplyPlanSubstitutionsDialog"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);

    // The position's documents and the planned product's journal, for every member.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The callbacks below hold this guarded pointer instead of a bare this, so one that fires
    // after the window is gone does nothing.
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    // Captures by reference, which is fine because it runs just here in the constructor; the
    // action it is given is moved into the button and must not refer to locals. Both buttons get
    // stretch 1 and an expanding width, so they split the header evenly, and the text key doubles
    // as the object name.
    const auto headerButton = [&](char32_t glyph, const QString& key, std::function<void()> action) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addStretch();
        line->addWidget(iconLabel(glyph, 18, kAccent));
        auto* label = new MyText(key, MyTextType::labelLarge);
        label->setColor(kAccent);
        line->addWidget(label);
        line->addStretch();
        auto* button = new FormOutlinedButton(content, std::move(action), FormOutlinedButton::Options{{}, 40, {}, kAccent});
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(key);
        header->addWidget(button, 1);
    };
    headerButton(kFileIcon, TR_KEY("ws_supply_plan_document_btn"), [self] {
        if (self) {
            detachTask(self->openPlanDocuments());
        }
    });
    headerButton(kJournalIcon, TR_KEY("ws_product_journal_btn"), [self] {
        if (self) {
            detachTask(self->openProductJournal());
        }
    });
    column->addLayout(header);
    // Starts with empty parameters; refresh() supplies the real ones, so the body must exist
    // before the first call to refresh() or load().
    _body = new LinkedItemsListBody({});
    column->addWidget(_body, 1);

    auto* outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    // Submitting the window does the main action open to the member: adding an analog for one who
    // may write, closing for one who may only read. The right is looked up at that moment, not
    // when the window was built.
    _scope = new FormSubmitScope(inner, [self] {
        if (!self) {
            return;
        }
        if (self->canWrite()) {
            detachTask(self->openAnalogsDialog());
        } else {
            self->reject();
        }
    });
    outer->addWidget(_scope);
    refresh();
    detachTask(load());
}

// The reference stays good as long as _services holds the pointer, that is, as long as this dialog
// lives. Code that must go on after the dialog closes takes supplyPlansUseCases() instead.
WsSupplyPlansUseCases& SupplyPlanSubstitutionsDialog::supplyPlansApi()
{
    return *supplyPlansUseCases();
}

// Looked up in the registry on first use and then kept, so an instance passed in through Services
// takes precedence and the registry is not asked. Returning the shared pointer lets a pending save
// keep the service alive without the dialog.
std::shared_ptr<WsSupplyPlansUseCases> SupplyPlanSubstitutionsDialog::supplyPlansUseCases()
{
    if (!_services.supplyPlans) {
        _services.supplyPlans = getIt().getShared<WsSupplyPlansUseCases>();
    }
    return _services.supplyPlans;
}

ProductsUseCases& SupplyPlanSubstitutionsDialog::productsApi()
{
    if (!_services.products) {
        _services.products = getIt().getShared<ProductsUseCases>();
    }
    return *_services.products;
}

// Nothing is cached: the rows ask while they are built and the write flows ask again before
// acting, so a right withdrawn while the window is open stops the write as well. A mayWrite
// function replaces the role check entirely; without one, holding one of the three roles is
// enough.
bool SupplyPlanSubstitutionsDialog::canWrite() const
{
    if (_services.mayWrite) {
        return _services.mayWrite();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(
        {WsAclRoleBits::owner(), WsAclRoleBits::assistant(), WsAclRoleBits::manager()});
}

QString SupplyPlanSubstitutionsDialog::quantityText(const QString& value) { return formatDecimal(value); }

// Hands the whole current state to the list body in one go, so it has to be called after a change
// to the loading flags, the lists, or the busy set for the change to be seen.
void SupplyPlanSubstitutionsDialog::refresh()
{
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    // The rows are computed once and copied into itemBuilder. The count and the index passed to
    // list.at(i) then refer to the same list, even if a later load replaces _analogs and _items
    // before a row is built.
    const QList<SubstitutionRow> list = rows();
    LinkedItemsListBody::Params p;
    p.loading = _loading;
    p.loadFailed = _loadFailed;
    p.onRetry = [self] {
        if (self) {
            detachTask(self->load());
        }
    };
    p.isEmpty = list.isEmpty();
    p.emptyKey = TR_KEY("ws_substitution_no_analogs");
    p.itemCount = int(list.size());
    p.itemBuilder = [self, list](int i) -> QWidget* { return self ? self->buildRow(list.at(i)) : nullptr; };
    p.canAdd = canWrite();
    p.addLabel = kitTranslate(TR_KEY("ws_substitution_add_analog"));
    p.onAdd = [self] {
        if (self) {
            detachTask(self->openAnalogsDialog());
        }
    };
    p.onCancel = [self] {
        if (self) {
            self->reject();
        }
    };
    _body->update(p);
}

// The row's look follows from three facts: active, writer and busy. An active row shows
// quantities, author and documents, with edit and clear for a writer; an inactive one is a tap
// target for a writer and plain text for a reader. Rows are captured by value in the callbacks, so
// they act on the state that was shown.
QWidget* SupplyPlanSubstitutionsDialog::buildRow(const SubstitutionRow& row)
{
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    const bool busy = _busyProductIds.contains(row.productId);
    const bool active = row.isActive();
    const bool writer = canWrite();
    // Tapping creates a substitution, so it is offered where there is none yet. An active row is
    // changed through its own buttons, which matches the check at the start of openForm().
    const bool tappable = !active && writer;

    auto* tile = new TappableRow(tappable ? std::function<void()>([self, row] {
        if (self) {
            detachTask(self->openForm(row, false));
        }
    })
                                          : std::function<void()>());
    tile->setObjectName(QStringLiteral("substitutionRow:") + row.productId);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(10);

    line->addWidget(iconLabel(kAnalogIcon, 20, active ? kAccent : kitWithAlpha(KitPalette::current().onSurface, 100)), 0,
                    Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = MyText::data(row.titleText());
    title->setFontWeight(600);
    if (!active) {
        title->setMuted(true);
    }
    texts->addWidget(title);

    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    if (row.ratio) {
        first->addWidget(MyText::data(kitTranslate(TR_KEY("ws_analog_ratio")) + QStringLiteral(": ") + *row.ratio,
                                      MyTextType::bodySmall));
    }
    if (active) {
        // Dereferenced without a test, here and further down, so isActive() may be true only for a
        // row whose substitution is set.
        const SupplyPlanSubstitution& s = row.substitution->substitution;
        first->addWidget(MyText::data(kitTranslate(TR_KEY("ws_substitution_col_qty_planned")) + QStringLiteral(": ") +
                                          quantityText(s.qtyPlanned) + QStringLiteral(" → ") +
                                          kitTranslate(TR_KEY("ws_substitution_col_qty_substitute")) +
                                          QStringLiteral(": ") + quantityText(s.qtySubstitute),
                                      MyTextType::bodySmall));
        first->addWidget(new LinkedItemBadge(TR_KEY("ws_substitution_status_active"), QColor(0x2E7D32)));
    } else {
        first->addWidget(
            new LinkedItemBadge(TR_KEY("ws_substitution_status_inactive"), QColor(0x75, 0x75, 0x75)));
    }
    first->addStretch();
    texts->addLayout(first);

    if (active) {
        const SupplyPlanSubstitutionView& v = *row.substitution;
        auto* who = MyText::data(v.userName + QStringLiteral(" · ") +
                                     formatSubstitutionDateTime(v.substitution.createdAt),
                                 MyTextType::bodySmall);
        who->setMuted(true);
        texts->addWidget(who);
        // The reason is optional, and an empty one is treated like a missing one, so no blank line
        // appears under the author.
        if (v.substitution.reason && !v.substitution.reason->isEmpty()) {
            auto* reason = MyText::data(*v.substitution.reason, MyTextType::bodySmall);
            reason->setSoftWrap(true);
            texts->addWidget(reason);
        }
    } else if (writer) {
        auto* hint = new MyText(TR_KEY("ws_substitution_tap_hint"), MyTextType::bodySmall);
        hint->setMuted(true);
        texts->addWidget(hint);
    }
    line->addLayout(texts, 1);

    // While a cancel is running the ring takes the place of the buttons, so the same row cannot be
    // edited or cleared a second time from here.
    if (busy) {
        line->addWidget(new KitProgressRing(18, 2.0), 0, Qt::AlignVCenter);
    } else {
        if (active) {
            const int count = int(row.substitution->substitution.documents.size());
            line->addWidget(new JournalDocumentsCell(count, [self, row] {
                if (self) {
                    detachTask(self->openSubstitutionDocuments(row));
                }
            }));
        }
        if (active && writer) {
            auto* edit = rowButton(QStringLiteral("✎"), kAccent, kitTranslate(TR_KEY("ws_substitution_edit")));
            edit->setObjectName(QStringLiteral("editSubstitution"));
            connect(edit, &QToolButton::clicked, this, [self, row] {
                if (self) {
                    detachTask(self->openForm(row, true));
                }
            });
            line->addWidget(edit);
            auto* clear = rowButton(QStringLiteral("✕"), kDanger, kitTranslate(TR_KEY("ws_substitution_clear")));
            clear->setObjectName(QStringLiteral("clearSubstitution"));
            connect(clear, &QToolButton::clicked, this, [self, row] {
                if (self) {
                    detachTask(self->clearSubstitution(row));
                }
            });
            line->addWidget(clear);
        }
        if (tappable) {
            auto* more = MyText::data(QStringLiteral("›"));
            more->setMuted(true);
            line->addWidget(more);
        }
    }
    return tile;
}

// Fetches the two lists one after the other and stores them together only when both have arrived.
// If the second request fails, the analogs just fetched are dropped and the previous lists stay,
// so the rows never mix new analogs with old substitutions. Failures are handled inside, which
// lets callers start it detached.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::load()
{
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    _loading = true;
    refresh();
    try {
        QList<ProductAnalog> analogs = co_await productsApi().listAnalogs(_plan.productId);
        // The window may have been destroyed during the wait, and with it _plan and the services.
        // This test has to come before the next use of a member, and again after the second
        // request.
        if (!self) {
            co_return;
        }
        const PaginatedSubstitutions page = co_await supplyPlansApi().listSubstitutions(_plan.id);
        if (!self) {
            co_return;
        }
        _analogs = analogs;
        _items = page.items;
        _incomplete = page.isIncomplete();
        _loadFailed = false;
        refresh();
        // A cut-off list is still shown, but with a warning, because a product whose substitution
        // was left out could look as if it had none. The lists are already on screen by then.
        if (_incomplete) {
            AppTooltipNotifier::instance().showResolved(
                ResolvedAppMessage{AppMessageStatus::warn, kitTranslate(TR_KEY("ws_substitution_truncated")),
                                   TR_KEY("ws_substitution_truncated")});
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        // Set here and reset only by a load that succeeds, so during a retry the earlier failure
        // stays recorded next to _loading.
        _loadFailed = true;
        showFailure(ERR_KEY("substitutions.list.failed"));
    }
    // Reached after success and after a reported failure alike, so the loading state cannot stay
    // on while the window is alive.
    if (self) {
        _loading = false;
        refresh();
    }
}

// Checks the quantities, then the right, then creates, and for an edit cancels the old
// substitution last. Refused or failed before the create finishes gives notSaved; a create that
// worked with a cancel that did not gives oldStillActive, and the caller must then repeat the
// cancel and not the save, or a second substitution would be created. The parameters are taken by
// value because they have to live through the waits.
QCoro::Task<SupplyPlanSubstitutionsDialog::SaveOutcome> SupplyPlanSubstitutionsDialog::saveSubstitution(
    SubstitutionRow row, std::optional<SupplyPlanSubstitution> existing, QString planned, QString substitute,
    QString reason, QStringList documentIds, std::shared_ptr<SubstitutionEdit> edit)
{
    const std::optional<QString> plannedQty = SupplyPlanQuantity::normalizePositive(planned);
    const std::optional<QString> substituteQty = SupplyPlanQuantity::normalizePositive(substitute);
    if (!plannedQty || !substituteQty) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("ws_substitution_qty_required"));
        co_return SaveOutcome::notSaved;
    }
    if (!canWrite()) {
        co_return SaveOutcome::notSaved;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    // Everything needed after the first wait is gathered before it: the service, the edit, copies
    // of the ids and the message scope. Past that point the dialog may be gone, so its members are
    // reached only behind a check of self.
    const std::shared_ptr<WsSupplyPlansUseCases> api = supplyPlansUseCases();
    if (existing && !edit) {
        edit = newEdit();
    }
    // A reason of blanks alone is sent as no reason: "  " trims to nothing and becomes nullopt,
    // while " broken " is sent as "broken".
    const QString trimmedReason = reason.trimmed();
    const std::optional<QString> reasonOrNone =
        trimmedReason.isEmpty() ? std::nullopt : std::optional<QString>(trimmedReason);
    const std::optional<QStringList> documents = documentIdsOrNull(documentIds);
    const QString planId = _plan.id;
    const QString productId = row.productId;
    // What the save says goes to its user whatever became of the window.
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        co_await api->createSubstitution(planId, productId, *plannedQty, *substituteQty, reasonOrNone, documents);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("substitutions.create.failed"));
        co_return SaveOutcome::notSaved;
    }
    // An edit ends in this branch, without the created message and the reload below. With an edit
    // made by newEdit(), the reload comes from the callback it was given. No member of the dialog
    // is used here, so the cancel still goes out after the window has closed.
    if (existing) {
        // The new substitution stands; only now is the old one let go.
        const QString oldId = existing->id;
        const bool cancelled = co_await edit->cancelOld(oldId);
        co_return cancelled ? SaveOutcome::saved : SaveOutcome::oldStillActive;
    }
    {
        const AppMessageScopeGuard within(said);
        info(TR_KEY("ws_substitution_created"));
    }
    // Detached, so the caller learns the outcome at once and the form can close without waiting
    // for the list.
    if (self) {
        detachTask(load());
    }
    co_return SaveOutcome::saved;
}

// The callback holds a guarded pointer, not the dialog itself: the edit may live longer than the
// window, and then there is nothing to reload.
std::shared_ptr<SubstitutionEdit> SupplyPlanSubstitutionsDialog::newEdit()
{
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    return std::make_shared<SubstitutionEdit>(supplyPlansUseCases(), [self] {
        if (self) {
            detachTask(self->load());
        }
    });
}

// Marks the product busy, cancels, reloads, and takes the mark off again. Returns true once the
// cancel itself has gone through; a row without a substitution, a missing right, or a cancel
// already running for the product gives false without a request.
QCoro::Task<bool> SupplyPlanSubstitutionsDialog::cancelSubstitution(SubstitutionRow row)
{
    if (!row.substitution || !canWrite() || _busyProductIds.contains(row.productId)) {
        co_return false;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    const AppMessageScope said = SessionScope::workspaceMessages();
    // The mark is kept by product id because load() replaces the row objects. It stays through the
    // reload, so for product A the ring shows until the new list is in, and the old buttons do not
    // come back in between.
    _busyProductIds.insert(row.productId);
    refresh();
    bool ok = false;
    try {
        co_await supplyPlansApi().cancelSubstitution(row.substitution->substitution.id);
        {
            const AppMessageScopeGuard within(said);
            info(TR_KEY("ws_substitution_cancelled"));
        }
        // Set before the reload, so that the result tells about the cancel alone, whatever happens
        // while the list is fetched again.
        ok = true;
        if (!self) {
            co_return true;
        }
        co_await load();
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("substitutions.cancel.failed"));
        if (!self) {
            co_return ok;
        }
    }
    // Common end of success and failure. After a failure the busy mark must go too, or the row
    // would keep its ring and could not be cancelled again.
    if (self) {
        _busyProductIds.remove(row.productId);
        refresh();
    }
    co_return ok;
}

// Asks for confirmation and leaves the rest to cancelSubstitution(), which checks the right and
// the busy mark again, since both may have changed while the question was open.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::clearSubstitution(SubstitutionRow row)
{
    if (!row.substitution) {
        co_return;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    const QString title = kitTranslate(TR_KEY("ws_substitution_cancel_title"));
    const QString message = kitTranslate(TR_KEY("ws_substitution_cancel_warning"));
    const bool yes = co_await showDeleteConfirmDialog(this, title, message);
    if (yes && self) {
        co_await cancelSubstitution(row);
    }
}

// Builds the form, wires its save button to saveSubstitution(), and waits until the form closes.
// Creating and editing share it: an edit fills the inputs from the existing substitution and
// passes that along to be replaced.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::openForm(SubstitutionRow row, bool edit)
{
    // The mode must fit the row: editing needs a substitution and creating needs a row without
    // one. A mismatch, for example edit set on an inactive row, opens nothing.
    if (!canWrite() || (edit && !row.substitution) || (!edit && row.substitution)) {
        co_return;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    std::optional<SupplyPlanSubstitution> existing;
    if (edit) {
        existing = row.substitution->substitution;
    }
    const Product product = row.toProduct();

    auto* heading = MyText::data(product.name + (row.model.isEmpty() ? QString() : QStringLiteral(" · ") + row.model));
    heading->setFontWeight(600);
    auto* plannedProduct = MyText::data(kitTranslate(TR_KEY("ws_supply_plan_col_product")) + QStringLiteral(": ") +
                                            _plan.productName,
                                        MyTextType::bodySmall);
    plannedProduct->setMuted(true);
    auto* plannedLabel = MyText::data(kitTranslate(TR_KEY("ws_substitution_qty_planned")) + QStringLiteral(" (") +
                                          _plan.unitName + QLatin1Char(')'),
                                      MyTextType::labelMedium);
    // Filled with the stored text and not with quantityText(), which is meant for display, so an
    // untouched field is submitted as it was stored.
    auto* planned = new QLineEdit(existing ? existing->qtyPlanned : QString());
    planned->setObjectName(QStringLiteral("qtyPlanned"));
    planned->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CatalogueFields::styleInput(planned);
    auto* substituteLabel = new MyText(TR_KEY("ws_substitution_qty_substitute"), MyTextType::labelMedium);
    auto* substitute = new QLineEdit(existing ? existing->qtySubstitute : QString());
    substitute->setObjectName(QStringLiteral("qtySubstitute"));
    substitute->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CatalogueFields::styleInput(substitute);
    // A refused quantity says why beneath its field.
    auto* plannedError = KitFieldError::clearedOnEdit(planned);
    auto* substituteError = KitFieldError::clearedOnEdit(substitute);
    // An edit starts with the documents of the substitution it replaces, so
    // they go over to the new one unless the member removes them.
    auto documentIds = std::make_shared<QStringList>();
    if (existing) {
        for (const Document& d : existing->documents) {
            *documentIds << d.id;
        }
    }
    // The button's callback replaces the contents of the shared list, and saving reads that same
    // list, so the ids sent are the ones chosen at the moment save is pressed.
    auto* documents = new DocumentsAttachButton(
        *documentIds, [documentIds](QStringList ids) { *documentIds = std::move(ids); }, true, row.model,
        QString(), row.name);
    auto* reasonLabel = new MyText(TR_KEY("ws_substitution_reason"), MyTextType::labelMedium);
    auto* reason = new QPlainTextEdit(existing ? existing->reason.value_or(QString()) : QString());
    reason->setObjectName(QStringLiteral("reason"));
    reason->setPlaceholderText(kitTranslate(TR_KEY("ws_substitution_reason_placeholder")));
    reason->setMaximumHeight(64);
    CatalogueFields::styleInput(reason);
    // Shown when an edit stored the new substitution but could not cancel
    // the old one: the form stays, and save tries the cancel again.
    auto* oldStillActive = new MyText(TR_KEY("ws_substitution_old_still_active"), MyTextType::bodySmall);
    oldStillActive->setObjectName(QStringLiteral("oldStillActive"));
    oldStillActive->setColor(kitDestructiveColor);
    oldStillActive->setVisible(false);
    // The cancel of the replaced substitution; it outlives the form.
    const std::shared_ptr<SubstitutionEdit> replacement = newEdit();

    // The form needs its save callback when it is constructed, but that callback needs a pointer
    // to the form. The holder breaks the circle: onSave calls whatever it contains, and it is
    // filled once the form exists. The stored function refers to the form through a guarded
    // pointer and does not capture the holder, so neither keeps itself alive.
    auto holder = std::make_shared<std::function<void()>>();
    LinkedItemFormScaffold::Params params;
    params.title = kitTranslate(edit ? TR_KEY("ws_substitution_edit_title") : TR_KEY("ws_substitution_create_title"));
    const auto gap = [] {
        auto* g = new QWidget;
        g->setFixedHeight(6);
        return g;
    };
    params.fields = {heading,         plannedProduct, gap(),
                     plannedLabel,    planned,        plannedError,    gap(),
                     substituteLabel, substitute,     substituteError, gap(),
                     documents,       gap(),          reasonLabel,     reason, oldStillActive};
    params.onSave = [holder] {
        if (*holder) {
            (*holder)();
        }
    };
    auto* form = new LinkedItemFormScaffold(this, std::move(params));
    form->setObjectName(QStringLiteral("SubstitutionForm"));
    QPointer<LinkedItemFormScaffold> formGuard(form);
    // These are locked together during a save, so what is on screen stays what was sent.
    QList<QWidget*> inputs{planned, substitute, documents, reason};
    *holder = [self, formGuard, row, existing, planned, substitute, plannedError, substituteError, reason,
               documentIds, inputs, oldStillActive, replacement] {
        // The coroutine takes its data as parameters and captures nothing. Parameters are copied
        // into the coroutine's frame, whereas captures live in the lambda object, a temporary that
        // is gone once the coroutine has suspended. The reason text and the document ids are read
        // at the call, before the first wait.
        detachTask([](QPointer<SupplyPlanSubstitutionsDialog> self, QPointer<LinkedItemFormScaffold> formGuard,
           SubstitutionRow row, std::optional<SupplyPlanSubstitution> existing, QLineEdit* planned,
           QLineEdit* substitute, KitFieldError* plannedError, KitFieldError* substituteError, QString reasonText,
           QStringList ids, QList<QWidget*> inputs, QPointer<MyText> oldStillActive,
           std::shared_ptr<SubstitutionEdit> replacement) -> QCoro::Task<void> {
            // The isSaving() test drops a second press while a save is under way, which would
            // otherwise create the substitution twice.
            if (!self || !formGuard || formGuard->isSaving()) {
                co_return;
            }
            // Takes precedence over the normal save: after an earlier press ended in
            // oldStillActive, going further would store another new substitution. If the retry
            // fails as well, the form stays open and the next press comes back here.
            if (replacement->oldStillActive()) {
                // The new substitution is stored: only the old one's cancel is repeated.
                formGuard->setSaving(true);
                const bool cancelled = co_await replacement->retry();
                if (!formGuard) {
                    co_return;
                }
                formGuard->setSaving(false);
                if (cancelled) {
                    formGuard->accept();
                }
                co_return;
            }
            const QString plannedText = planned->text();
            const QString substituteText = substitute->text();
            // Both quantities are tested before returning, so two bad fields are marked in one go.
            // Focus goes to the first bad one: with both refused it is the planned quantity, with
            // only the second refused it is the substitute. A field that passes has its old error
            // cleared.
            const bool plannedRefused = !SupplyPlanQuantity::normalizePositive(plannedText);
            const bool substituteRefused = !SupplyPlanQuantity::normalizePositive(substituteText);
            const QString why = kitTranslate(TR_KEY("ws_substitution_qty_required"));
            plannedError->setError(plannedRefused ? why : QString());
            substituteError->setError(substituteRefused ? why : QString());
            if (plannedRefused || substituteRefused) {
                (plannedRefused ? planned : substitute)->setFocus();
                co_return;
            }
            formGuard->setSaving(true);
            for (QWidget* w : inputs) {
                w->setEnabled(false);
            }
            // self was tested at the start and there has been no wait since, so the call is valid.
            // The replacement is passed along so that a failed cancel is remembered in the object
            // that the next press asks.
            const SaveOutcome outcome =
                co_await self->saveSubstitution(row, existing, plannedText, substituteText, reasonText, ids, replacement);
            // The input pointers are bare, so the form has to be known to exist before they are
            // touched again.
            if (!formGuard) {
                co_return;
            }
            formGuard->setSaving(false);
            if (outcome == SaveOutcome::oldStillActive) {
                // What was typed is stored; the inputs stay locked.
                if (oldStillActive) {
                    oldStillActive->setVisible(true);
                }
                co_return;
            }
            // Unlocked for a failed save too, so the member can correct the input and try again
            // with what was typed still there.
            for (QWidget* w : inputs) {
                w->setEnabled(true);
            }
            if (outcome == SaveOutcome::saved) {
                formGuard->accept();
            }
        }(self, formGuard, row, existing, planned, substitute, plannedError, substituteError, reason->toPlainText(),
          *documentIds, inputs, oldStillActive, replacement));
    };
    planned->setFocus();
    // Resumes when the form has closed. From here on just the local replacement is used, because
    // the form, and this dialog with it, may no longer exist.
    co_await KitDialogRunner::run(form);
    // However the form closed (saved, cancel, its close icon, or with this
    // dialog), an old substitution still active gets its last attempt.
    replacement->formClosed();
}

// Open to readers as well. The list does not show the position's own documents, so no reload
// follows, unlike openSubstitutionDocuments().
QCoro::Task<void> SupplyPlanSubstitutionsDialog::openPlanDocuments()
{
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("supply_plan");
    args.entityId = _plan.id;
    args.productModel = _plan.productModel;
    args.productArticle = _plan.productArticle;
    args.productName = _plan.productName;
    co_await showDocumentsDialog(this, args);
}

// Identifies the planned product, not a substitute, and adds the plan's id. No member is touched
// after the wait, so no guard is needed.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::openProductJournal()
{
    ProductJournalArgs args;
    args.productArticle = _plan.productArticle;
    args.productId = _plan.productId;
    args.productModel = _plan.productModel;
    args.productName = _plan.productName;
    args.supplyPlanId = _plan.id;
    co_await showProductJournalDialog(this, args);
}

// The analogs dialog expects a Product, so one is put together from the plan's fields, with
// isActive set by hand. The list is reloaded however that dialog was closed, because analogs added
// there become rows here.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::openAnalogsDialog()
{
    if (!canWrite()) {
        co_return;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    Product product;
    product.id = _plan.productId;
    product.name = _plan.productName;
    product.model = _plan.productModel;
    product.article = _plan.productArticle;
    product.isActive = true;
    co_await showProductAnalogsDialog(this, product, _searchProducts);
    if (self) {
        co_await load();
    }
}

// The documents belong to the substitution, not to the product, so a row without one has nothing
// to open. The reload afterwards brings the document count in the row up to date.
QCoro::Task<void> SupplyPlanSubstitutionsDialog::openSubstitutionDocuments(SubstitutionRow row)
{
    if (!row.substitution) {
        co_return;
    }
    QPointer<SupplyPlanSubstitutionsDialog> self(this);
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("supply_plan_substitution");
    args.entityId = row.substitution->substitution.id;
    args.productModel = row.model;
    args.productName = row.name;
    co_await showDocumentsDialog(this, args);
    if (self) {
        co_await load();
    }
}

// Leaves Services at its default, so the use cases come from the registry and the right to write
// from the member's roles. The task finishes when the dialog closes, which lets a caller wait and
// then update its own view.
QCoro::Task<void> showSupplyPlanSubstitutionsDialog(QWidget* context, SupplyPlan plan,
                                                    SupplyPlanSubstitutionsDialog::SearchProducts searchProducts)
{
    auto* dialog = new SupplyPlanSubstitutionsDialog(context, std::move(plan), std::move(searchProducts));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_supply_plan_substitutions_dialog.cpp"
