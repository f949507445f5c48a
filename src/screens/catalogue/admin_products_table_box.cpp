/*
 * Shows products as table rows with a set of action buttons that depends on the user's rights, the
 * product's state and the workspace connection. Products come from the controller in pages or from
 * its loaded list, and rowForProduct flattens both into the same text cells together with their
 * selection mark. The product id is the row key and the action cell's value, and through it taps
 * and buttons find the product again. What a click does is left to the callbacks passed in, while
 * the controller, held by a plain pointer, must outlive the box.
 */
#include "screens/catalogue/admin_products_table_box.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/catalogue/catalogue_cells.h"
#include "screens/catalogue/product_list_controller.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

AdminProductsTableBox::AdminProductsTableBox(ProductListController* controller, Actions actions, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{.tableId = QStringLiteral("admin_products_table_v1"),
                                       .tableViewId = QStringLiteral("product_list_table"),
                                       .pageErrorKey = ERR_KEY("root.products_list.failed"),
                                       .checkedRowsFirst = true},
                   parent)
    , _products(controller)
    , _actions(std::move(actions))
{
    setUpTable();
}

QList<GenericTableColumn> AdminProductsTableBox::buildColumns()
{
    QList<GenericTableColumn> columns;
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    // This column has no title and its cells hold empty text; the flag is what makes it the column
    // for checking rows.
    check.enableRowChecked = true;
    columns << check;
    columns << GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("admin_product_name")), 180, 120};
    columns << GenericTableColumn{QStringLiteral("model"), kitTranslate(TR_KEY("admin_product_model")), 140, 100};
    columns << GenericTableColumn{QStringLiteral("article"), kitTranslate(TR_KEY("admin_product_article")), 130, 90};
    columns << GenericTableColumn{QStringLiteral("manufacturer"), kitTranslate(TR_KEY("admin_product_manufacturer")),
                                  160, 120};
    GenericTableColumn active{QStringLiteral("is_active"), kitTranslate(TR_KEY("admin_product_is_active")), 100, 80};
    active.alignment = Qt::AlignCenter;
    // Draws the text "true" as a green tick and anything else as a red cross. The text is written
    // by rowForProduct, so the two must agree on the word. Roles other than text and colour get an
    // empty QVariant.
    active.renderer = [](const GenericTableRendererContext& c, int role) -> QVariant {
        const bool on = c.value.toString() == QLatin1String("true");
        if (role == Qt::DisplayRole) {
            return on ? QStringLiteral("✔") : QStringLiteral("✖");
        }
        if (role == Qt::ForegroundRole) {
            // QColor ignores the alpha part when built from a plain RGB number, so six digits are
            // enough for an opaque colour.
            return QColor(on ? 0x2E7D32 : 0xE53935);
        }
        return {};
    };
    columns << active;
    // Wide enough for the five buttons a row can have at most: edit, the active switch, save,
    // analogues and delete.
    GenericTableColumn action{QStringLiteral("action"), kitTranslate(TR_KEY("action")), 226, 226};
    QPointer<AdminProductsTableBox> self(this);
    // The cell's value is the product id, which is there for actionCell to read and not for the
    // user, so the column has a renderer of its own beside the widget.
    action.renderer = genericTableNoText;
    // The guarded pointer covers a call that comes after the box is gone: the cell then gets no
    // widget.
    action.cellWidget = [self](const GenericTableRendererContext& context, QWidget* parent) -> QWidget* {
        return self ? self->actionCell(context, parent) : nullptr;
    };
    columns << action;
    columns << GenericTableColumn{QStringLiteral("full_name"), kitTranslate(TR_KEY("admin_product_full_name")), 200, 140};
    columns << GenericTableColumn{QStringLiteral("created_at"), kitTranslate(TR_KEY("admin_product_created_at")), 150,
                                  120};
    columns << GenericTableColumn{QStringLiteral("updated_at"), kitTranslate(TR_KEY("admin_product_updated_at")), 150,
                                  120};
    return columns;
}

// Static, with the selection passed in, so fetchRows can still build rows when the controller has
// gone. The cell names must match the column ids in buildColumns. Missing optional texts become
// empty cells.
GenericTableRow AdminProductsTableBox::rowForProduct(const Product& p, bool selected)
{
    QString maker;
    if (p.manufacturer) {
        // The short name is preferred, but only if it has text: a short name that is absent or
        // empty falls back to the full name. A product without a manufacturer leaves the cell
        // empty.
        maker = p.manufacturer->shortName && !p.manufacturer->shortName->isEmpty() ? *p.manufacturer->shortName
                                                                                   : p.manufacturer->fullName;
    }
    return GenericTableRow({{QStringLiteral("check"), QString()},
                            {QStringLiteral("name"), p.name},
                            {QStringLiteral("model"), p.model.value_or(QString())},
                            {QStringLiteral("article"), p.article.value_or(QString())},
                            {QStringLiteral("manufacturer"), maker},
                            {QStringLiteral("is_active"), p.isActive ? QStringLiteral("true") : QStringLiteral("false")},
                            {QStringLiteral("action"), p.id},
                            {QStringLiteral("full_name"), p.fullName.value_or(QString())},
                            {QStringLiteral("created_at"), CatalogueCells::formatDateTime(p.createdAt)},
                            {QStringLiteral("updated_at"), CatalogueCells::formatDateTime(p.updatedAt)}},
                           selected, p.id);
}

QCoro::Task<GenericTablePage> AdminProductsTableBox::fetchRows(bool reset)
{
    // The controller may be destroyed during the await below. Its selection is therefore asked
    // through this guarded pointer, and the rows count as unselected if it is gone.
    QPointer<ProductListController> controller(_products);
    const auto page = co_await _products->fetchPageForScroll(reset);
    const auto rowFor = [&controller](const Product& p) {
        return rowForProduct(p, controller && controller->isSelected(p.id));
    };
    co_return pageOf(page, rowFor);
}

// Rebuilds the rows from the loaded products without a request, reading each selection mark anew,
// so the rows match the controller's selection at the time of the call.
QList<GenericTableRow> AdminProductsTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    for (const Product& p : _products->products()) {
        rows << rowForProduct(p, _products->isSelected(p.id));
    }
    return rows;
}

void AdminProductsTableBox::rowTapped(const GenericTableRow& row)
{
    // The row key is the product id set by rowForProduct. A product no longer in the list, or a
    // missing callback, makes the tap do nothing.
    const auto product = _products->findProduct(row.key().toString());
    if (product && _actions.onOpenJournal) {
        _actions.onOpenJournal(*product);
    }
}

// Builds the widget for one action cell: none for an empty or unknown id, the busy cell while the
// product is being changed, otherwise a row of buttons. Rights, connection and active state are
// read at this moment, so a later change shows only when the cell is built again.
QWidget* AdminProductsTableBox::actionCell(const GenericTableRendererContext& context, QWidget* parent)
{
    const QString id = context.value.toString();
    if (id.isEmpty()) {
        return nullptr;
    }
    // Found through the list's index by id: a painted cell costs the same
    // at any length of the list.
    const Product* product = _products->rowById(id);
    if (!product) {
        return nullptr;
    }
    // Checked before any button is made, so a product being changed offers no further action from
    // its row.
    if (_products->isProductBusy(id)) {
        return CatalogueCells::busyCell(parent);
    }
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    // The pointer leads into the controller's list, which can change while the cell is on screen.
    // The handlers therefore work on a copy of the product taken now.
    const Product p = *product;
    const Actions a = _actions;
    // Wraps a product callback into the argument-free handler a button takes. The inner lambda
    // copies both the callback and the product, so it stays valid after this method returns, and
    // an empty callback is skipped because calling it would throw.
    auto call = [p](const std::function<void(const Product&)>& f) {
        return [f, p] {
            if (f) {
                f(p);
            }
        };
    };
    // Changing and deleting are offered as the list's rights allow.
    if (offers(ListRights::Action::edit)) {
        row->addWidget(CatalogueCells::actionButton(cell, KitGlyphs::pencil,
                                                    TR_KEY("admin_edit_product_title"), CatalogueCells::kBlue,
                                                    call(a.onEdit)));
        // One callback serves both directions. An active product gets the orange pause button and
        // an inactive one the green play button, and the product handed over carries the state it
        // had when the cell was built.
        row->addWidget(CatalogueCells::actionButton(
            cell, p.isActive ? KitGlyphs::pause : KitGlyphs::play,
            p.isActive ? TR_KEY("admin_bulk_deactivate") : TR_KEY("admin_bulk_activate"),
            p.isActive ? CatalogueCells::kOrange : CatalogueCells::kGreen, call(a.onToggleActive)));
    }
    // Saving to a file is outside the rights checks, so this button appears on every row that is
    // not busy.
    row->addWidget(CatalogueCells::actionButton(cell, KitGlyphs::save, TR_KEY("admin_product_save_to_file"),
                                                CatalogueCells::kAmber, call(a.onSaveToFile)));
    // The first test covers a predicate that was never supplied, which hides the button just as a
    // "no" answer does.
    if (a.workspaceConnected && a.workspaceConnected()) {
        row->addWidget(CatalogueCells::actionButton(cell, KitGlyphs::link, TR_KEY("ws_analog_title"),
                                                    CatalogueCells::kPurple, call(a.onAnalogs)));
    }
    // Deleting is a right of its own: a user may see this button without the edit ones, or the
    // other way round.
    if (offers(ListRights::Action::remove)) {
        row->addWidget(CatalogueCells::actionButton(cell, KitGlyphs::trash, TR_KEY("delete"), CatalogueCells::kRed,
                                                    call(a.onDelete)));
    }
    // Takes up the remaining width, so the buttons stay together at the start of the cell however
    // many of them are shown.
    row->addStretch();
    return cell;
}

#include "moc_admin_products_table_box.cpp"
