/*
 * Shows one row per product with a quantity field, checks what is typed and sends all quantities
 * at once through the callback. The typed texts live in one hash by product id; the fields, row
 * tints, refusal lines and the state of the primary button are all worked out from it. A keystroke
 * stores its text first, then restyles its field, then calls refresh() for the buttons and tints.
 * submit() turns the texts into exact decimals and hands them to the shared sending helper, which
 * is given the busy flag and refresh(). Moving and inventory share this code and differ in the
 * starting texts, the limits and what counts as ready to send.
 */
#include "screens/shared/stocks/stock_quantities_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_toolbar_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_view.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A row holds the quantity field and, under it, up to two lines of why it
// is refused.
constexpr int kQuantityRowHeight = 64;

// Wide enough at first for every column and the table's vertical scroll bar.
ReportModalSizing quantitiesSizing()
{
    ReportModalSizing s;
    s.initialWidth = 900;
    s.initialHeight = 740;
    s.minWidth = 600;
    s.minHeight = 520;
    return s;
}

const QColor kDarkBlue = QColor::fromRgb(0x0D, 0x47, 0xA1);

ExactDecimal balanceOf(const StockProductEntry& p)
{
    // A balance that is not a number holds nothing that can leave the stock.
    return ExactDecimal::parse(p.balance).value_or(ExactDecimal());
}

} // namespace

// Builds the scrolling content first and the buttons below it, outside the scroll area, so they
// stay in view. The callbacks given to the table and the note block hold a guarded pointer, since
// they may be called when the dialog is already going away.
StockQuantitiesDialog::StockQuantitiesDialog(QWidget* context, Mode mode, QuantitiesFunction onSubmit,
                                             QList<StockProductEntry> products, const QString& buttonLabel,
                                             const QString& heading, const QString& title)
    : ReportModalTemplate(context, title, new QWidget, quantitiesSizing())
    , _mode(mode)
    , _onSubmit(std::move(onSubmit))
    , _products(std::move(products))
{
    setObjectName(mode == Mode::move ? QStringLiteral("StockMoveDialog") : QStringLiteral("StockInventoryDialog"));
    // An inventory starts from the known balances, so a product left alone counts as unchanged. A
    // move starts blank, so each quantity has to be entered.
    for (const StockProductEntry& p : _products)
        _texts.insert(p.productId, mode == Mode::inventory ? p.balance : QString());

    auto* outer = kitBareColumn(ReportModalTemplate::body());
    outer->setContentsMargins(16, 8, 16, 16);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #stockDialogContent { background: transparent; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("stockDialogContent"));
    auto* column = kitBareColumn(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* head = MyText::data(heading, MyTextType::bodyMedium);
    head->setFontWeight(600);
    column->addWidget(head);
    column->addSpacing(16);

    QPointer<StockQuantitiesDialog> self(this);
    GenericTableParams p;
    // The saved column widths of the inventory table (those of the narrower
    // columns before are not taken).
    const QString inventoryTable = QStringLiteral("ws_stock_inventory_v2"); // not a key
    // Each title of a move dialog gets its own table id through its hash, apart from the inventory
    // table's.
    p.tableId = mode == Mode::inventory ? inventoryTable
                                        : QStringLiteral("ws_stock_op_v2_") + QString::number(qHash(title));
    p.showToolbar = false;
    p.showRefresh = false;
    p.rowHeight = kQuantityRowHeight;
    // One row more than there are products is counted, for the header. Three products give 4 × 64
    // = 256, raised to 288; five give 384; six give 448, cut to 400.
    p.height = std::clamp(int((_products.size() + 1) * kQuantityRowHeight), 288, 400);
    p.columns = {
        GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("ws_stock_col_product")), 180, 120},
        GenericTableColumn{QStringLiteral("model"), kitTranslate(TR_KEY("ws_stock_col_model")), 180, 80},
        GenericTableColumn{QStringLiteral("unit"), kitTranslate(TR_KEY("ws_stock_col_unit")), 80, 60},
        GenericTableColumn{QStringLiteral("balance"), kitTranslate(TR_KEY("ws_stock_col_balance")), 100, 70},
        GenericTableColumn{QStringLiteral("qty"), kitTranslate(TR_KEY("ws_stock_quantity")), 200, 170},
    };
    // The index must stay that of the "qty" column in the list above; a column put before it would
    // get the fields instead.
    p.columns[4].cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        if (!self)
            return nullptr;
        const QString id = ctx.row.key().toString();
        // The field, and under it the line that says why it is refused.
        auto* cell = new QWidget(parent);
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 2, 0, 2);
        cellColumn->setSpacing(1);
        auto* edit = new QLineEdit(cell);
        edit->setFixedHeight(28);
        cellColumn->addWidget(edit);
        auto* why = MyText::data(QString(), MyTextType::bodySmall, cell);
        why->setObjectName(QStringLiteral("qtyError:") + id);
        why->setColor(StockColors::red);
        why->setFontSize(11);
        why->setMaxLines(2);
        why->setOverflow(MyTextOverflow::ellipsis);
        cellColumn->addWidget(why);
        cellColumn->addStretch(1);
        edit->setObjectName(QStringLiteral("qty:") + id);
        edit->setAlignment(Qt::AlignCenter);
        // No key filter: a sign, a letter or a second point typed or pasted
        // stays visible and is refused with its reason beneath, never
        // dropped into another number ("-100" into 100, "1e3" into 13).
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The text comes from the hash and not from the row, so a cell built again shows what was
        // typed. It is set before textChanged is connected, so building a cell does not count as
        // typing.
        edit->setText(self->_texts.value(id));
        edit->setReadOnly(self->_busy);
        // Works out the refusal line and the frame of this one field from the stored text, so the
        // text has to be stored before it is called.
        const auto restyle = [self, edit, why, id] {
            if (!self)
                return;
            const QString refusal = self->qtyRefusal(id);
            why->setText(refusal);
            why->setToolTip(refusal);
            why->setVisible(!refusal.isEmpty());
            // A refused quantity in red, a changed count in blue; the focus
            // shown by the kit's frame over either.
            KitFieldStyle::Look look;
            look.radius = 6;
            look.paddingX = 2;
            look.restingWidth = 1;
            look.resting = QColor::fromRgb(0x9A, 0xA4, 0xB2);
            // Refusal goes before change: a field is marked blue only in an inventory, and only
            // when its quantity is valid.
            if (self->isQtyInvalid(id)) {
                look.resting = StockColors::red;
                look.more = QStringLiteral("color: %1;").arg(StockColors::red.name());
            } else if (self->_mode == Mode::inventory && self->isQtyChanged(id)) {
                look.resting = QColor::fromRgb(0x90, 0xCA, 0xF9);
                look.more = QStringLiteral("color: %1; font-weight: 600;").arg(kDarkBlue.name());
            }
            edit->setStyleSheet(KitFieldStyle::sheet(QStringLiteral("QLineEdit"), look));
        };
        restyle();
        // The field itself is the context of the connection, so the connection ends with the field
        // and the captured widgets are not used after it.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [self, id, restyle](const QString& text) {
            if (!self)
                return;
            self->_texts.insert(id, text);
            restyle();
            self->refresh();
        });
        return cell;
    };
    p.cellColor = [self](const GenericTableColumn& col, int rowIndex) -> std::optional<QColor> {
        // The row index is used directly in _products, so it is checked against both ends first.
        // The rows below are added in that same order.
        if (!self || col.field != QLatin1String("qty") || rowIndex < 0 || rowIndex >= self->_products.size())
            return std::nullopt;
        const QString id = self->_products[rowIndex].productId;
        if (self->isQtyInvalid(id))
            return QColor::fromRgb(0xFF, 0xEB, 0xEE);
        if (self->_mode == Mode::inventory && self->isQtyChanged(id))
            return QColor::fromRgb(0xE3, 0xF2, 0xFD);
        return std::nullopt;
    };
    for (const StockProductEntry& e : _products) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("name"), e.productName);
        cells.insert(QStringLiteral("model"), e.productModel);
        cells.insert(QStringLiteral("unit"), e.productUnits ? e.productUnits->base.name : QString());
        cells.insert(QStringLiteral("balance"), e.balance);
        // The cell's value stays empty because the field made by cellWidget stands in its place.
        cells.insert(QStringLiteral("qty"), QString());
        // The product id is the row's key, from which cellWidget builds the object names and finds
        // the stored text.
        p.rows.append(GenericTableRow(cells, false, e.productId));
    }
    _table = new GenericTable(p);
    _table->setMinimumHeight(p.height);
    column->addWidget(_table);
    column->addSpacing(16);
    _note = new FormTextController(QString(), this);
    _noteBlock = new OperationNoteWithDocuments(
        _note, _documentIds,
        [self](QStringList ids) {
            if (self && ids != self->_documentIds)
                self->_documentIds = ids;
        },
        OperationNoteWithDocuments::Options{});
    column->addWidget(_noteBlock);
    column->addSpacing(8);
    column->addStretch(1);
    outer->addSpacing(8);
    _buttons = new StockSaveCancelButtons(buttonLabel, true);
    outer->addWidget(_buttons);
    // This has to come last: refresh() uses the table, the note block and the buttons, which must
    // all exist by then.
    refresh();
}

// Child widgets are otherwise deleted by the base class, after the product list and the texts of
// this class are already destroyed.
StockQuantitiesDialog::~StockQuantitiesDialog()
{
    // The table asks this dialog for tints until it goes: it goes first.
    delete _table;
}

// Sets a quantity from code as if it were typed. The text is stored even when the row has no field
// at the moment; the last refresh() covers that case, and the one where the field already held
// this text and sends no signal.
void StockQuantitiesDialog::setQuantityText(const QString& productId, const QString& text)
{
    _texts.insert(productId, text);
    if (auto* edit = _table->findChild<QLineEdit*>(QStringLiteral("qty:") + productId))
        edit->setText(text);
    refresh();
}

// An inventory accepts zero and more, without an upper limit. A move needs more than zero and at
// most the balance: with a balance of 5, "5" passes, while "0", "5.5" and "-1" do not.
bool StockQuantitiesDialog::isQtyValid(const QString& productId) const
{
    const auto q = ExactDecimal::parse(_texts.value(productId));
    if (!q || q->isNegative())
        return false;
    if (_mode == Mode::inventory)
        return true;
    if (q->isZero())
        return false;
    for (const StockProductEntry& p : _products)
        if (p.productId == productId)
            return *q <= balanceOf(p);
    // A move of a product that is not in the list has no balance to check against and is refused.
    return false;
}

// A blank field is not marked as wrong, though that does not make it valid.
bool StockQuantitiesDialog::isQtyInvalid(const QString& productId) const
{
    return !_texts.value(productId).trimmed().isEmpty() && !isQtyValid(productId);
}

// Gives the reason in words under the same limits that isQtyValid() tests. The two are separate,
// so a limit changed in one has to change in the other, or a red field would show no reason.
QString StockQuantitiesDialog::qtyRefusal(const QString& productId) const
{
    StockQuantityRule rule;
    rule.allowZero = _mode == Mode::inventory;
    if (_mode == Mode::move) {
        for (const StockProductEntry& p : _products)
            if (p.productId == productId)
                rule.atMost = p.balance;
    }
    return stockQuantityRefusal(_texts.value(productId), rule);
}

// Compares numbers, not texts. A balance that cannot be parsed counts as zero here, so an
// inventory count of 0 for it is no change.
bool StockQuantitiesDialog::isQtyChanged(const QString& productId) const
{
    if (!isQtyValid(productId))
        return false;
    const auto q = ExactDecimal::parse(_texts.value(productId));
    for (const StockProductEntry& p : _products)
        if (p.productId == productId)
            return *q != balanceOf(p);
    return false;
}

// One quantity that is not valid blocks the whole save. An inventory also needs a difference: with
// balances 5 and 8, counting 5 and 8 keeps the button off, while 5 and 7 turns it on.
bool StockQuantitiesDialog::canSubmit() const
{
    if (_busy || _products.isEmpty())
        return false;
    bool changed = false;
    for (const StockProductEntry& p : _products) {
        if (!isQtyValid(p.productId))
            return false;
        // Once a change is found the comparison is skipped, but the loop goes on, since later
        // products must still be valid.
        changed = changed || isQtyChanged(p.productId);
    }
    return _mode == Mode::move || changed;
}

void StockQuantitiesDialog::refresh()
{
    setStockDialogActions(_buttons, nullptr, this, &StockQuantitiesDialog::submit, canSubmit(), _busy);
    // Nothing the save sends can change while it runs.
    for (QLineEdit* edit : _table->findChildren<QLineEdit*>())
        if (edit->objectName().startsWith(QLatin1String("qty:")))
            edit->setReadOnly(_busy);
    _noteBlock->setEnabled(!_busy);
    // The tints are asked for while painting, so the viewport must repaint after a text changes.
    // The view may not exist yet.
    if (_table->view())
        _table->view()->viewport()->update();
}

QCoro::Task<void> StockQuantitiesDialog::submit()
{
    // Checked again here because submit() is public and can be called without the button. It also
    // stops a second send while one is running.
    if (!canSubmit())
        co_return;
    ProductQuantities map;
    // Reading the parsed value without a test is allowed because canSubmit() has just found every
    // text valid.
    for (const StockProductEntry& p : _products)
        map.append({p.productId, ExactDecimal::parse(_texts.value(p.productId))->toString()});
    // A note of nothing but spaces is sent as no note, and an empty document list as no list.
    const QString noteText = _note->text().trimmed();
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    const std::optional<QStringList> docs =
        _documentIds.isEmpty() ? std::nullopt : std::optional<QStringList>(_documentIds);
    // All values are captured as copies, so the request keeps what was shown at the moment of
    // sending.
    const auto send = [onSubmit = _onSubmit, map, note, docs] { return onSubmit(map, note, docs); };
    auto sent = sendStockDialogChange(this, &StockQuantitiesDialog::_busy, &StockQuantitiesDialog::refresh, send);
    co_await std::move(sent);
}

#include "moc_stock_quantities_dialog.cpp"
