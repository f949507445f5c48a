/*
 * Turns journal entries into table rows and the clicks on those rows back into entries.
 * buildColumns sets the columns and how they draw, and rowForEntry fills cells under the same
 * names, so the two must change together. Rows come by two paths: fetchRows awaits a page from the
 * controller, while shownRows rebuilds from the entries it already holds. The documents and action
 * cells carry the entry's id, which entryOf looks up in the controller before a widget is made.
 * Buttons and row clicks then call the Actions callbacks given to the constructor.
 */
#include "screens/journal/ws_journal_table_box.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/journal/journal_entry_status_label.h"
#include "screens/journal/journal_row_buttons.h"
#include "screens/shared/journal/journal_rules.h"
#include "screens/shared/journal/product_journal_dialog.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// The field name must equal the cell key used in rowForEntry. The title is translated here, at the
// time the columns are built, and stored as plain text.
GenericTableColumn textColumn(const char* field, const QString& titleKey, double width, double minWidth)
{
    return GenericTableColumn{QString::fromLatin1(field), kitTranslate(titleKey), width, minWidth};
}

// A green check in a circle, 18 units, for entries in force.
QPixmap inForceIcon(qreal dpr)
{
    // One pixmap is kept, for the last pixel ratio asked for. A call with another ratio draws the
    // icon again and replaces it.
    static QPixmap cached;
    if (!cached.isNull() && qFuzzyCompare(cached.devicePixelRatio(), dpr)) {
        return cached;
    }
    // The backing store grows with the ratio while the drawing stays in 18-unit coordinates: at
    // ratio 2 the pixmap has 36 by 36 pixels, and the circle of 16 units still leaves a margin of
    // 1 on each side.
    QPixmap pixmap(QSize(18, 18) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9D, 0x47));
    p.drawEllipse(QRectF(1, 1, 16, 16));
    QPen tick(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5.2, 9.4), QPointF(7.8, 12), QPointF(12.8, 6.6)}));
    // The painter is ended before the pixmap is copied, so the cache receives a finished drawing
    // that nothing is still painting on.
    p.end();
    cached = pixmap;
    return cached;
}

} // namespace

// The set-up call stands in this body because virtual calls made while the base constructor runs
// do not reach this class's overrides, and _journal and _actions are not set until the base is
// done.
WsJournalTableBox::WsJournalTableBox(WsJournalListController* controller, Actions actions, int height,
                                     QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{QStringLiteral("ws_journal_table_v2"), WsJournalListController::kTableView,
                                       ERR_KEY("root.journal_list.failed"), true, height},
                   parent)
    , _journal(controller)
    , _actions(std::move(actions))
{
    setUpTable();
}

bool WsJournalTableBox::canStorno(const StockJournalFull& entry)
{
    // An absent stornoId and an empty one count the same. An entry that is not cancelled passes
    // with either, and fails as soon as stornoId holds any text.
    return !entry.isCancelled && !(entry.stornoId && !entry.stornoId->isEmpty());
}

QList<GenericTableColumn> WsJournalTableBox::buildColumns()
{
    // The cell callbacks are stored in the columns and may be called later, so they hold a guarded
    // pointer and yield no widget once the table is gone.
    QPointer<WsJournalTableBox> self(this);
    QList<GenericTableColumn> columns;
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    check.enableRowChecked = true;
    columns << check;
    columns << textColumn("created_at", TR_KEY("admin_journal_created_at"), 170, 80);

    GenericTableColumn status = textColumn("status", TR_KEY("admin_journal_storno"), 124, 80);
    // The cell's value is the key that journalEntryStatusKey chose in rowForEntry; cellData turns
    // it into what each role needs.
    status.renderer = [](const GenericTableRendererContext& c, int role) -> QVariant {
        return JournalEntryStatusLabel::cellData(c.value.toString(), role);
    };
    columns << status;

    GenericTableColumn documents = textColumn("documents", TR_KEY("ws_document_title"), 90, 70);
    // This cell's value is the entry's id, there for entryOf to look up and not for reading, so
    // the column uses the no-text renderer and puts a widget in the cell.
    documents.renderer = genericTableNoText;
    documents.cellWidget = [self](const GenericTableRendererContext& context, QWidget* parent) -> QWidget* {
        return self ? self->documentsCell(context, parent) : nullptr;
    };
    columns << documents;

    GenericTableColumn action = textColumn("action", TR_KEY("action"), 120, 120);
    action.renderer = genericTableNoText;
    action.cellWidget = [self](const GenericTableRendererContext& context, QWidget* parent) -> QWidget* {
        return self ? self->actionCell(context, parent) : nullptr;
    };
    columns << action;

    columns << textColumn("product_name", TR_KEY("admin_journal_product_name"), 180, 80);
    columns << textColumn("product_model", TR_KEY("admin_journal_product_model"), 140, 80);
    columns << textColumn("product_article", TR_KEY("admin_journal_product_article"), 140, 80);
    columns << textColumn("manufacturer_name", TR_KEY("admin_journal_manufacturer_name"), 170, 80);
    columns << textColumn("product_units", TR_KEY("admin_journal_product_units"), 80, 80);
    columns << textColumn("quantity", TR_KEY("admin_journal_quantity"), 110, 80);

    // The entry's own flag: an inventory that lowers a stock is still in force.
    GenericTableColumn active = textColumn("is_active", TR_KEY("admin_journal_is_active"), 80, 60);
    active.renderer = [self](const GenericTableRendererContext& c, int role) -> QVariant {
        // The plus and minus are marks for this renderer and are not shown as text. A plus gives
        // the icon under the decoration role; a minus gives nothing, so the cell stays blank.
        if (role == Qt::DisplayRole) {
            return QString();
        }
        if (role == Qt::DecorationRole && c.value.toString() == QLatin1String("+")) {
            return inForceIcon(self ? self->devicePixelRatioF() : 1.0);
        }
        return {};
    };
    columns << active;

    columns << textColumn("stock_dt_name", TR_KEY("admin_journal_stock_dt"), 160, 80);
    columns << textColumn("stock_dt_org", TR_KEY("admin_journal_stock_dt_org"), 160, 80);
    columns << textColumn("stock_kt_name", TR_KEY("admin_journal_stock_kt"), 160, 80);
    columns << textColumn("stock_kt_org", TR_KEY("admin_journal_stock_kt_org"), 160, 80);
    columns << textColumn("user_email", TR_KEY("admin_journal_user_name"), 180, 80);
    columns << textColumn("note", TR_KEY("admin_journal_note"), 200, 80);
    return columns;
}

GenericTableRow WsJournalTableBox::rowForEntry(const StockJournalFull& e, bool selected)
{
    // The id is stored three times: as the row's key for rowTapped, and as the value of the
    // documents and action cells for entryOf. Optional fields that are not set become empty
    // strings, and so does the unit name when the entry has no units.
    return GenericTableRow(
        {{QStringLiteral("check"), QString()},
         {QStringLiteral("created_at"), formatJournalDateTime(e.createdAt)},
         {QStringLiteral("status"), journalEntryStatusKey(e.isCancelled, e.isInventory, e.stornoId)},
         {QStringLiteral("documents"), e.id},
         {QStringLiteral("action"), e.id},
         {QStringLiteral("product_name"), e.productName},
         {QStringLiteral("product_model"), e.productModel},
         {QStringLiteral("product_article"), e.productArticle},
         {QStringLiteral("manufacturer_name"), e.manufacturerShortName},
         {QStringLiteral("product_units"), e.productUnits ? e.productUnits->base.name : QString()},
         {QStringLiteral("quantity"), journalQuantityDisplayFull(e)},
         {QStringLiteral("is_active"), e.isActive ? QStringLiteral("+") : QStringLiteral("-")},
         {QStringLiteral("stock_dt_name"), e.stockDtName.value_or(QString())},
         {QStringLiteral("stock_dt_org"), e.stockDtOrgName.value_or(QString())},
         {QStringLiteral("stock_kt_name"), e.stockKtName.value_or(QString())},
         {QStringLiteral("stock_kt_org"), e.stockKtOrgName.value_or(QString())},
         {QStringLiteral("user_email"), e.userEmail},
         {QStringLiteral("note"), e.note.value_or(QString())}},
        selected, e.id);
}

QCoro::Task<GenericTablePage> WsJournalTableBox::fetchRows(bool reset)
{
    // The controller may be destroyed while the page is awaited. The guarded pointer is tested for
    // each row, and without a controller the rows come out unticked.
    QPointer<WsJournalListController> controller(_journal);
    const auto page = co_await _journal->fetchPageForScroll(reset);
    const auto rowFor = [&controller](const StockJournalFull& e) {
        // The selection is asked for after the await, so a tick changed while the page was loading
        // is taken into account.
        return rowForEntry(e, controller && controller->isSelected(e.id));
    };
    co_return pageOf(page, rowFor);
}

QList<GenericTableRow> WsJournalTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    // Nothing is fetched here: the rows come from the filtered entries the controller holds now,
    // with their present ticks.
    for (const StockJournalFull& e : _journal->filteredEntries()) {
        rows << rowForEntry(e, _journal->isSelected(e.id));
    }
    return rows;
}

void WsJournalTableBox::rowTapped(const GenericTableRow& row)
{
    QString id = row.key().toString();
    // The row's key is the usual source of the id; if it is empty, the action cell, which holds
    // the same id, is used instead.
    if (id.isEmpty()) {
        id = row.cell(QStringLiteral("action")).toString();
    }
    const auto entry = _journal->findEntry(id);
    // An id the controller no longer finds, or an unset callback, makes the click do nothing.
    if (entry && _actions.onView) {
        _actions.onView(*entry);
    }
}

std::optional<StockJournalFull> WsJournalTableBox::entryOf(const GenericTableRendererContext& context) const
{
    // This works for the documents and action columns alone, since the value of the other cells is
    // not an id. An empty value gives no entry, and the cell then gets no widget.
    const QString id = context.value.toString();
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return _journal->findEntry(id);
}

QWidget* WsJournalTableBox::documentsCell(const GenericTableRendererContext& context, QWidget* parent)
{
    const auto entry = entryOf(context);
    if (!entry) {
        return nullptr;
    }
    // The click handler holds its own copies of the entry and the callback, so it needs neither
    // the table nor the context after this method returns.
    const StockJournalFull e = *entry;
    const auto onDocuments = _actions.onDocuments;
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 0, 0);
    row->addWidget(new JournalDocumentsCell(int(e.documents.size()), [onDocuments, e] {
        if (onDocuments) {
            onDocuments(e);
        }
    }));
    row->addStretch();
    return holder;
}

QWidget* WsJournalTableBox::actionCell(const GenericTableRendererContext& context, QWidget* parent)
{
    const auto entry = entryOf(context);
    if (!entry) {
        return nullptr;
    }
    // A busy entry gets the busy cell in place of all its buttons, so no second action can be
    // started from the row meanwhile.
    if (_journal->isEntryBusy(context.value.toString())) {
        return JournalRowButtons::busyCell(parent);
    }
    const StockJournalFull e = *entry;
    // Binds a callback to a copy of the entry, giving the argument-free function a button wants.
    // If the callback was not set, the button is still there but its click does nothing.
    auto call = [e](const std::function<void(const StockJournalFull&)>& f) {
        return [f, e] {
            if (f) {
                f(e);
            }
        };
    };
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(JournalRowButtons::button(cell, JournalRowButtons::Glyph::view, TR_KEY("admin_journal_view_title"),
                                             QColor(0x1E88E5), call(_actions.onView)));
    // A member without manager rights may look but not reverse or delete:
    // those buttons are not offered at all.
    if (offers(ListRights::Action::edit)) {
        // With the edit right, an entry that cannot be reversed gets a gap of 6 here in place of
        // the button; without the right there is neither.
        if (canStorno(e)) {
            row->addWidget(JournalRowButtons::button(cell, JournalRowButtons::Glyph::storno,
                                                     TR_KEY("admin_journal_storno_title"), QColor(0xDC3545),
                                                     call(_actions.onStorno)));
        } else {
            row->addSpacing(6);
        }
    }
    // Deletion does not depend on canStorno: a cancelled entry or a reversal still has this button
    // if the member may remove.
    if (offers(ListRights::Action::remove)) {
        row->addWidget(JournalRowButtons::button(cell, JournalRowButtons::Glyph::remove,
                                                 TR_KEY("admin_journal_delete_entry"), QColor(0xDC3545),
                                                 call(_actions.onDelete)));
    }
    row->addStretch();
    return cell;
}

#include "moc_ws_journal_table_box.cpp"
