/*
 * Builds the modal in which one product arrives on a stock and turns what was typed into an exact
 * amount in the product's base unit. The chosen product drives the form: setting or clearing it
 * goes through rebuild(), which refills the product row, the note block, the units and the
 * placeholder, then refreshes the buttons. save() converts the quantity with baseQuantity() and
 * either marks the field as refused or hands the amount, note and document ids to the add
 * callback. A shared busy flag locks the inputs while that call runs. Callbacks and coroutines
 * that may outlive the dialog hold it through a QPointer.
 */
#include "screens/shared/stocks/add_product_to_stock_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "domain/units/unit_precision.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_drop_down.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

ReportModalSizing addSizing()
{
    ReportModalSizing s;
    s.initialWidth = 520;
    // Tall enough for the note under the quantity without scrolling (the
    // geometry keeps it inside the window).
    s.initialHeight = 720;
    s.minWidth = 340;
    s.minHeight = 420;
    return s;
}

// Joins the model and the article with " · ", leaving out whichever is missing or empty. With
// neither, the result is empty and rebuild() adds no detail line.
QString subtitleOf(const Product& p)
{
    QStringList parts;
    if (p.model && !p.model->isEmpty())
        parts << *p.model;
    if (p.article && !p.article->isEmpty())
        parts << kitTranslate(TR_KEY("ws_stock_article_prefix")) + QLatin1Char(' ') + *p.article;
    return parts.join(QStringLiteral(" · "));
}

// Appended to the field's own style sheet on a refusal; the textEdited handler removes it by
// putting the saved base style back.
const QString kRefused = QStringLiteral("QLineEdit { border: 1.5px solid #D32F2F; }");

} // namespace

// The base unit has to stay first: rebuild() fills the drop-down in this order, so the base unit
// is what gets preselected. A product without a unit set gives an empty list, which hides the unit
// box.
QStringList AddProductToStockDialog::availableUnits(const Product& product)
{
    QStringList names;
    if (!product.units)
        return names;
    names << product.units->base.name;
    for (const auto& [key, item] : product.units->additional)
        names << item.name;
    return names;
}

// Multiplies the typed amount by the unit's factor in exact decimals, then writes it with the unit
// set's decimals. For example, "2.5" of a unit whose factor is "12" gives 30, written as "30.00"
// when the set has 2 decimals. Zero, negative and unreadable amounts give none.
std::optional<QString> AddProductToStockDialog::baseQuantity(const Product& product, const QString& unitName,
                                                             const QString& typed)
{
    const std::optional<ExactDecimal> amount = ExactDecimal::parse(typed);
    if (!amount || amount->isNegative() || amount->isZero())
        return std::nullopt;
    // The chosen unit's factor to the base unit; one that is not a positive
    // decimal cannot convert, so the amount is refused rather than sent as
    // base units.
    std::optional<ExactDecimal> factor = ExactDecimal::fromInt(1);
    // Without a unit set or a unit name the factor stays 1, so the typed amount already counts as
    // the base quantity.
    if (product.units && !unitName.isEmpty()) {
        const auto factorOf = [](const QString& text) -> std::optional<ExactDecimal> {
            const std::optional<ExactDecimal> f = ExactDecimal::parse(text);
            if (!f || f->isNegative() || f->isZero())
                return std::nullopt;
            return f;
        };
        // The base unit's own factor is read and checked as well, not taken to be 1.
        if (unitName == product.units->base.name) {
            factor = factorOf(product.units->base.toBase);
        } else {
            for (const auto& [key, item] : product.units->additional) {
                if (item.name == unitName) {
                    factor = factorOf(item.toBase);
                    break;
                }
            }
        }
    }
    if (!factor)
        return std::nullopt;
    const std::optional<ExactDecimal> base = amount->mul(*factor);
    // Products without a unit set get 3 decimals, so "0.0004" becomes "0.000" and is refused below
    // as zero.
    const int decimals = product.units ? UnitPrecision::usable(product.units->precision) : 3;
    if (!base)
        return std::nullopt;
    const std::optional<QString> text = base->toFixed(decimals);
    // Rounded away to nothing: not an arrival.
    if (!text || ExactDecimal::parse(*text)->isZero())
        return std::nullopt;
    return text;
}

// Runs the plain text rule first and then the real conversion, so the message agrees with what
// save() accepts. An empty result means baseQuantity() took the value.
QString AddProductToStockDialog::quantityRefusal(const Product& product, const QString& unitName, const QString& typed)
{
    StockQuantityRule rule;
    rule.required = true;
    const QString refusal = stockQuantityRefusal(typed, rule);
    if (!refusal.isEmpty() || baseQuantity(product, unitName, typed))
        return refusal;
    // A number the unit's factor and precision cannot take: a small one
    // rounds away to nothing, a large one overflows.
    const bool small = *ExactDecimal::parse(typed) < ExactDecimal::fromInt(1);
    return kitTranslate(small ? TR_KEY("ws_stock_qty_below_precision") : TR_KEY("ws_stock_qty_too_long"));
}

AddProductToStockDialog::AddProductToStockDialog(QWidget* context, std::optional<Product> product,
                                                 CreateProductFunction createProduct, AddProductFunction onAdd,
                                                 ProductPageFunction searchProducts, const QString& stockName,
                                                 const QString& title,
                                                 const QList<QPair<QString, QString>>& additionalInfo)
    : ReportModalTemplate(context, title.isEmpty() ? kitTranslate(TR_KEY("ws_stock_add_product")) : title,
                          new FormSubmitScope(new QWidget), addSizing())
    , _createProduct(std::move(createProduct))
    , _onAdd(std::move(onAdd))
    , _search(std::move(searchProducts))
{
    setObjectName(QStringLiteral("AddProductToStockDialog"));
    // The cast relies on the base class constructor having been given a FormSubmitScope as its
    // body; changing that argument means changing this line too.
    _scope = static_cast<FormSubmitScope*>(ReportModalTemplate::body());
    auto* outer = kitBareColumn(_scope->child());
    outer->setContentsMargins(16, 8, 16, 16);
    // Only the content scrolls. The buttons are added to the outer column further down, so they
    // stay in view however long the form gets.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #stockDialogContent { background: transparent; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("stockDialogContent"));
    auto* column = kitBareColumn(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* target = MyText::data(kitTranslate(TR_KEY("ws_stock_target_stock")) + QStringLiteral(": ") + stockName,
                                MyTextType::bodyMedium);
    target->setFontWeight(600);
    column->addWidget(target);
    for (const auto& [label, value] : additionalInfo) {
        column->addSpacing(8);
        auto* line = MyText::data(label + QStringLiteral(": ") + value, MyTextType::bodyMedium);
        line->setFontWeight(600);
        column->addWidget(line);
    }
    column->addSpacing(16);
    auto* heading = new MyText(TR_KEY("ws_stock_products_title"), MyTextType::bodyMedium);
    heading->setFontWeight(600);
    column->addWidget(heading);
    column->addSpacing(8);
    auto* productBox = new QWidget;
    _productColumn = kitBareColumn(productBox);
    column->addWidget(productBox);

    _details = new QWidget;
    auto* details = kitBareColumn(_details);
    _unitBox = new QWidget;
    auto* unitColumn = kitBareColumn(_unitBox);
    unitColumn->addSpacing(12);
    auto* unitLabel = new MyText(TR_KEY("ws_stock_unit_label"), MyTextType::bodyMedium);
    unitLabel->setFontWeight(600);
    unitColumn->addWidget(unitLabel);
    unitColumn->addSpacing(8);
    _unit = new KitDropDown;
    _unit->setObjectName(QStringLiteral("stockUnitBox"));
    unitColumn->addWidget(_unit);
    details->addWidget(_unitBox);
    details->addSpacing(12);
    const StockStyledField qty = stockStyledField(TR_KEY("ws_stock_quantity"), QString());
    _quantity = qty.edit;
    _quantity->setObjectName(QStringLiteral("stockQuantityEdit"));
    _quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    details->addWidget(qty.box);
    details->addSpacing(4);
    _quantityError = stockFieldError();
    details->addWidget(_quantityError);
    details->addSpacing(8);
    // Owned by the dialog rather than by a note block, so the typed note survives each time
    // rebuildNote() replaces the block.
    _note = new FormTextController(QString(), this);
    auto* noteSlot = new QWidget;
    _noteSlot = kitBareColumn(noteSlot);
    details->addWidget(noteSlot);
    details->addSpacing(8);
    column->addWidget(_details);
    // Takes up the spare height, keeping the rows at the top while the details are hidden.
    column->addStretch(1);

    outer->addSpacing(8);
    _buttons = new StockSaveCancelButtons(TR_KEY("ws_stock_add_product_btn"));
    outer->addWidget(_buttons);

    // Saved before any refusal can add the red border, so restoring it removes the border
    // completely.
    const QString baseStyle = _quantity->styleSheet();
    // textEdited fires for the user's typing but not for clear() or setText(), so only a real edit
    // lifts the refusal.
    connect(_quantity, &QLineEdit::textEdited, this, [this, baseStyle] {
        if (_refused) {
            _refused = false;
            _quantity->setStyleSheet(baseStyle);
            setStockFieldError(_quantityError, QString());
        }
    });
    // Set directly, then built once; rebuild() touches nearly every widget made above, so it has
    // to come last.
    _product = std::move(product);
    rebuild();
}

// Clearing the product also empties the quantity, while switching from one product to another
// keeps it. The note and the attached documents stay in both cases.
void AddProductToStockDialog::setProduct(std::optional<Product> product)
{
    _product = std::move(product);
    if (!_product)
        _quantity->clear();
    rebuild();
}

void AddProductToStockDialog::rebuild()
{
    QPointer<AddProductToStockDialog> self(this);
    std::optional<StockChosenItem> chosen;
    if (_product) {
        chosen = StockChosenItem{_product->name, {}};
        const QString sub = subtitleOf(*_product);
        if (!sub.isEmpty())
            chosen->details << sub;
    }
    setStockChoiceRow(
        _productColumn, QStringLiteral("stockProductBox"), chosen, TR_KEY("ws_stock_product_not_selected"),
        TR_KEY("ws_stock_select_product"),
        [self] { if (self) detachTask(self->pickProduct()); }, [self] { if (self) self->setProduct(std::nullopt); });

    rebuildNote();
    _details->setVisible(_product.has_value());
    const QStringList units = _product ? availableUnits(*_product) : QStringList();
    _unitBox->setVisible(!units.isEmpty());
    // Refilling drops the earlier choice and selects the first entry, the base unit, even if the
    // new product has a unit of the same name.
    _unit->clear();
    _unit->addItems(units);
    if (_product && _product->units) {
        // Capped: the service's precision can be any number, and a
        // placeholder that many zeros long takes minutes to lay out.
        const int precision = UnitPrecision::usable(_product->units->precision);
        _quantity->setPlaceholderText(QStringLiteral("0.") + QString(precision, QLatin1Char('0')));
    } else {
        _quantity->setPlaceholderText(QStringLiteral("0.00"));
    }
    refreshButtons();
}

// The note with documents is made again for each product: the documents
// dialog it opens is titled with the chosen product. The note text and the
// attached ids stay.
void AddProductToStockDialog::rebuildNote()
{
    QPointer<AddProductToStockDialog> self(this);
    OperationNoteWithDocuments::Options options;
    if (_product) {
        options.productModel = _product->model;
        options.productArticle = _product->article;
        options.productName = _product->name;
    }
    auto* block = new OperationNoteWithDocuments(
        _note, _documentIds,
        [self](QStringList ids) {
            // Keeps the ids in the dialog, because the block that reports them is deleted on the
            // next rebuild and its successor starts from this list.
            if (self && ids != self->_documentIds)
                self->_documentIds = ids;
        },
        options);
    // On the first call the pointer is null and the delete does nothing; later it removes the old
    // block before the new one takes its slot.
    delete _noteBlock;
    _noteBlock = block;
    _noteSlot->addWidget(block);
    block->setEnabled(!_busy);
}

// Called after each rebuild and passed to the sending helper for busy changes. Saving needs a
// product and no running call; the quantity is not checked here but in save().
void AddProductToStockDialog::refreshButtons()
{
    setStockDialogActions(_buttons, _scope, this, &AddProductToStockDialog::save, !_busy && _product.has_value(),
                          _busy);
    _quantity->setReadOnly(_busy);
    _unit->setEnabled(!_busy);
    if (_noteBlock)
        _noteBlock->setEnabled(!_busy);
}

QCoro::Task<void> AddProductToStockDialog::pickProduct()
{
    QPointer<AddProductToStockDialog> self(this);
    // Shared with the selection callback, so the choice has a place to live whichever of the
    // callback and this coroutine goes away first.
    auto picked = std::make_shared<std::optional<Product>>();
    ProductSearchDialogArgs args;
    args.title = kitTranslate(TR_KEY("ws_stock_select_product"));
    args.fetchPage = _search;
    args.onCreateProduct = _createProduct;
    args.onSelected = [picked](PagedPickerDialog* dialog, Product product) {
        *picked = product;
        dialog->accept();
    };
    co_await showProductSearchDialog(this, args);
    // The dialog may be gone by the time the search closes, hence the check. Closing the search
    // without a choice leaves the current product as it was.
    if (self && *picked)
        self->setProduct(*picked);
}

QCoro::Task<void> AddProductToStockDialog::save()
{
    const QString typed = _quantity->text().trimmed();
    // Stops a second submit while one is running, which would otherwise add the same arrival
    // twice.
    if (_busy || !_product)
        co_return;
    const std::optional<QString> quantity = baseQuantity(*_product, _unit->currentText(), typed);
    if (!quantity) {
        _refused = true;
        _quantity->setStyleSheet(_quantity->styleSheet() + kRefused);
        setStockFieldError(_quantityError, quantityRefusal(*_product, _unit->currentText(), typed));
        co_return;
    }
    const QString noteText = _note->text().trimmed();
    // An empty note, or one of spaces alone, is passed as none instead of an empty string; an
    // empty document list is treated the same way.
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    const std::optional<QStringList> docs =
        _documentIds.isEmpty() ? std::nullopt : std::optional<QStringList>(_documentIds);
    // Captures copies of everything it needs, so the request does not read the dialog's fields and
    // later changes to the form cannot alter it.
    const auto send = [onAdd = _onAdd, productId = _product->id, amount = *quantity, note, docs] {
        return onAdd(productId, amount, note, docs);
    };
    auto sent =
        sendStockDialogChange(this, &AddProductToStockDialog::_busy, &AddProductToStockDialog::refreshButtons, send);
    co_await std::move(sent);
}

#include "moc_add_product_to_stock_dialog.cpp"
