/*
 * Shows one journal entry as a column of label and value rows, with a header button to the entry's
 * documents and, when it belongs to an operation, a button below the rows to that operation's
 * documents. fieldRows() turns the entry into text and buildBody() lays it out once, from the copy
 * the dialog holds, so later changes to the list do not reach an open view. Both buttons start a
 * detached coroutine that opens the shared documents dialog, with arguments that differ only in
 * entity type and id.
 */
#include "screens/journal/journal_view_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/text/format_byte_size.h"
#include "core/utils/detach_task.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/journal/journal_entry_status_label.h"
#include "screens/shared/journal/journal_rules.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions viewOptions(QWidget* headerAction)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_journal_view_title"));
    options.headerAction = headerAction;
    options.sizing.width = 480;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 600;
    options.sizing.minHeight = 500;
    return options;
}

// Builds a text button whose content is an icon and a label in the primary colour. The colour is
// read from the current palette when the button is built.
QWidget* documentsButton(const QString& key, char32_t icon, std::function<void()> onPressed)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel;
    // The pixmap is made for the screen's pixel ratio: at a ratio of 2, the 16 by 16 icon is asked
    // for with 32 by 32 device pixels.
    glyph->setPixmap(kitGlyphIcon(icon, KitPalette::current().primary).pixmap(QSize(16, 16), glyph->devicePixelRatioF()));
    row->addWidget(glyph);
    auto* label = new MyText(key, MyTextType::bodySmall);
    label->setFontWeight(600);
    label->setColor(KitPalette::current().primary);
    row->addWidget(label);
    return new FormTextActionButton(content, std::move(onPressed));
}

// Type and id say whose documents are meant; the product fields come from the entry in both cases.
DocumentsDialogArgs documentsArgs(const QString& type, const QString& id, const StockJournalFull& e)
{
    DocumentsDialogArgs args;
    args.entityType = type;
    args.entityId = id;
    args.productModel = e.productModel;
    args.productArticle = e.productArticle;
    args.productName = e.productName;
    return args;
}

} // namespace

// Creates the shared slot, still empty, and hands it to the private constructor, because the
// header button needs something to capture before the dialog exists.
JournalViewDialog::JournalViewDialog(QWidget* context, StockJournalFull entry)
    : JournalViewDialog(context, std::move(entry), std::make_shared<QPointer<JournalViewDialog>>())
{
}

// The base class takes its options, header button included, before this object's own members are
// initialised. The button therefore captures the shared slot instead of the dialog. The lambda's
// copy keeps the slot alive as long as the button needs it, and the QPointer inside turns null
// when the dialog is destroyed, so a late click does nothing.
JournalViewDialog::JournalViewDialog(QWidget* context, StockJournalFull entry,
                                     std::shared_ptr<QPointer<JournalViewDialog>> self)
    : FormModalTemplate(context, new QWidget,
                        viewOptions(documentsButton(TR_KEY("admin_journal_documents_btn"), KitGlyphs::fileText,
                                                    [self] {
                                                        if (*self) {
                                                            detachTask((*self)->openEntryDocuments());
                                                        }
                                                    })))
    , _entry(std::move(entry))
{
    // The header button was made before the dialog: it finds it from here on.
    *self = this;
    setObjectName(QStringLiteral("JournalViewDialog"));
    // Reads _entry, so it can run only after the initialiser list.
    buildBody();
}

// Type and size are left out separately: a document with no type and size 0 gives just its file
// name, and an entry without documents gives "-".
QString JournalViewDialog::documentsText(const QList<Document>& documents)
{
    if (documents.isEmpty()) {
        return QStringLiteral("-");
    }
    QStringList lines;
    for (const Document& d : documents) {
        QString line = d.filename;
        if (!d.contentType.isEmpty()) {
            line += QStringLiteral(" · ") + d.contentType;
        }
        if (d.size > 0) {
            line += QStringLiteral(" · ") + formatByteSize(d.size);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The order here is the order on screen. An absent optional value becomes an empty string and
// keeps its row, so all entries show the same rows.
QList<std::pair<QString, QString>> JournalViewDialog::fieldRows(const StockJournalFull& e)
{
    // The status is worked out as a key from the cancelled flag, the inventory flag and the
    // reversal id, and only then turned into text.
    const QString status = journalEntryStatusKey(e.isCancelled, e.isInventory, e.stornoId);
    return {
        {TR_KEY("admin_journal_created_at"), formatJournalDateTime(e.createdAt)},
        {TR_KEY("admin_journal_storno"), JournalEntryStatusLabel::textFor(status)},
        {TR_KEY("admin_journal_product_name"), e.productName},
        {TR_KEY("admin_journal_product_full_name"), e.productFullName},
        {TR_KEY("admin_journal_product_model"), e.productModel},
        {TR_KEY("admin_journal_product_article"), e.productArticle},
        {TR_KEY("admin_journal_manufacturer_name"), e.manufacturerShortName},
        {TR_KEY("admin_journal_manufacturer_inn"), e.manufacturerInn},
        {TR_KEY("admin_journal_product_units"), e.productUnits ? e.productUnits->base.name : QString()},
        {TR_KEY("admin_journal_quantity"), e.quantity},
        {TR_KEY("admin_journal_is_active"), e.isActive ? QStringLiteral("+") : QStringLiteral("-")},
        {TR_KEY("admin_journal_stock_dt"), e.stockDtName.value_or(QString())},
        {TR_KEY("admin_journal_stock_dt_org"), e.stockDtOrgName.value_or(QString())},
        {TR_KEY("admin_journal_stock_dt_inn"), e.stockDtInn.value_or(QString())},
        {TR_KEY("admin_journal_stock_kt"), e.stockKtName.value_or(QString())},
        {TR_KEY("admin_journal_stock_kt_org"), e.stockKtOrgName.value_or(QString())},
        {TR_KEY("admin_journal_stock_kt_inn"), e.stockKtInn.value_or(QString())},
        {TR_KEY("admin_journal_user_name"), e.userName},
        {TR_KEY("admin_journal_user_email"), e.userEmail},
        {TR_KEY("admin_journal_note"), e.note.value_or(QString())},
        {TR_KEY("ws_document_title"), documentsText(e.documents)},
    };
}

QCoro::Task<void> JournalViewDialog::openEntryDocuments()
{
    DocumentsDialogArgs args = documentsArgs(QStringLiteral("stock_journal"), _entry.id, _entry);
    co_await showDocumentsDialog(this, std::move(args));
}

QCoro::Task<void> JournalViewDialog::openOperationDocuments()
{
    // The same test decides in buildBody() whether the button exists; it is repeated because this
    // method is public. An absent id and an empty one both mean no operation.
    if (!_entry.operationId || _entry.operationId->isEmpty()) {
        co_return;
    }
    DocumentsDialogArgs args = documentsArgs(QStringLiteral("stock_operation"), *_entry.operationId, _entry);
    co_await showDocumentsDialog(this, std::move(args));
}

void JournalViewDialog::buildBody()
{
    QPointer<JournalViewDialog> self(this);
    auto* column = kitBareColumn(body());
    // The returned list lives until the loop ends, so the references to key and value stay valid
    // in the body.
    for (const auto& [key, value] : fieldRows(_entry)) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = new MyText(key, MyTextType::bodySmall);
        label->setFontWeight(600);
        // The fixed width lines the values up in one column. In a dialog 320 wide, at most 320 -
        // 160 - 8 = 152 is left for the value, so both texts may wrap.
        label->setFixedWidth(160);
        label->setSoftWrap(true);
        row->addWidget(label, 0, Qt::AlignTop);
        // The value is finished text and goes through MyText::data, while the label above is given
        // a text key.
        auto* text = MyText::data(value, MyTextType::bodySmall);
        text->setFontWeight(500);
        text->setSoftWrap(true);
        row->addWidget(text, 1, Qt::AlignTop);
        column->addLayout(row);
        column->addSpacing(8);
    }
    if (_entry.operationId && !_entry.operationId->isEmpty()) {
        auto* operation = documentsButton(TR_KEY("ws_document_operation_btn"), KitGlyphs::folderOpen, [self] {
            if (self) {
                detachTask(self->openOperationDocuments());
            }
        });
        operation->setObjectName(QStringLiteral("journalOperationDocumentsButton"));
        column->addWidget(operation, 0, Qt::AlignLeft);
        column->addSpacing(8);
    }
}

void showJournalViewDialog(QWidget* context, const StockJournalFull& entry)
{
    // The dialog takes its own copy of the entry before this returns, so the caller's reference
    // need not outlive the call.
    detachTask(KitDialogRunner::run(new JournalViewDialog(context, entry)));
}

#include "moc_journal_view_dialog.cpp"
