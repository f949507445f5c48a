/*
 * Builds a page that lists conversions in a table and starts the upload, rename, download and
 * delete actions. The screen puts one controller in the registry under a fixed tag and registers
 * two views on it: the history view rebuilds the table's parameters, the upload view switches the
 * upload button. Row buttons carry a conversion id back to the screen, which looks it up in the
 * controller when needed. Work that waits on the service or a dialog runs as detached coroutines
 * holding a QPointer to the screen, since the page can close before they finish.
 */
#include "screens/tools/vesper_converter_screen.h"

#include "app/controller_registry.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/date_texts.h"
#include "core/utils/detach_task.h"
#include "domain/converter/vesper_use_cases.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/tools/vesper_converter_controller.h"
#include "screens/tools/vesper_rename_dialog.h"
#include "screens/tools/vesper_upload_dialog.h"
#include "ui/frame/layout.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The constructor registers the controller under this tag and the destructor looks it up by the
// same tag, so both must use this constant.
const QString kTag = QStringLiteral("vesper_converter_screen");

// The translation key doubles as the object name, so the same names repeat in each table row; look
// a button up within its row's box, not across the table.
QToolButton* actionButton(QWidget* parent, char32_t glyph, const QString& key, const QColor& color)
{
    QToolButton* b = kitGlyphToolButton(glyph, key, color, 34);
    b->setParent(parent);
    b->setObjectName(key);
    return b;
}

} // namespace

VesperConverterScreen::VesperConverterScreen(QWidget* parent)
    : VesperConverterScreen(getIt().getShared<VesperUseCases>(), parent)
{
}

VesperConverterScreen::VesperConverterScreen(std::shared_ptr<VesperUseCases> useCases, QWidget* parent)
    : QWidget(parent)
{
    // The pointer put returns is kept for the screen's lifetime: the views, dialogs and row
    // buttons go through it, and the destructor compares it with what the registry then holds.
    _controller = ControllerRegistry::instance().put(new VesperConverterController(std::move(useCases)), kTag);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 10);
    column->setSpacing(0);
    _refresh = kitGlyphToolButton(KitGlyphs::refresh, TR_KEY("refresh"));
    connect(_refresh, &QToolButton::clicked, this, [this] { detachTask(_controller->loadHistory()); });
    column->addWidget(new AppPageHeader(TR_KEY("tools_converter_title"), _refresh));
    column->addSpacing(24);
    // Starts with default parameters; the rebuildHistory call at the end of the constructor
    // supplies the columns and rows.
    _table = new GenericTable(GenericTableParams{});
    column->addWidget(_table, 1);

    _upload = new QPushButton(kitGlyphIcon(KitGlyphs::upload, QColor(Qt::white)),
                              kitTranslate(TR_KEY("tools_converter_upload_btn")));
    _upload->setObjectName(QStringLiteral("uploadFab"));
    _upload->setCursor(Qt::PointingHandCursor);
    _upload->setStyleSheet(QStringLiteral("QPushButton { background: #1E88E5; color: white; border-radius: 16px;"
                                          " padding: 10px 18px; font-weight: 600; }"
                                          "QPushButton:disabled { background: #90CAF9; }"));
    connect(_upload, &QPushButton::clicked, this, &VesperConverterScreen::openUploadDialog);
    auto* fab = new QWidget;
    auto* fabRow = new QHBoxLayout(fab);
    fabRow->setContentsMargins(0, 0, 44, 56);
    fabRow->addWidget(_upload);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    _frame = new Layout(content, fab, false);
    root->addWidget(_frame);

    // Two view ids keep the updates apart: a history change rebuilds the table, while an upload
    // change only toggles a button. VesperUploadDialog registers under "vesper_upload" on the same
    // controller as well. Both rebuilds are then called once by hand to show the current state.
    _controller->addView(this, [this] { rebuildHistory(); }, QStringLiteral("vesper_history"));
    _controller->addView(this, [this] { rebuildUpload(); }, QStringLiteral("vesper_upload"));
    rebuildHistory();
    rebuildUpload();
    // The button's caption and the table's headers follow a change of language.
    new ThemeRebuildMixin(this, [this] {
        _upload->setText(kitTranslate(TR_KEY("tools_converter_upload_btn")));
        rebuildHistory();
    });
}

VesperConverterScreen::~VesperConverterScreen()
{
    // The registration is removed only while the tag still leads to this screen's controller, so a
    // different controller held under the tag stays in place.
    if (ControllerRegistry::instance().find<VesperConverterController>(kTag) == _controller) {
        ControllerRegistry::instance().remove<VesperConverterController>(kTag);
    }
}

void VesperConverterScreen::rebuildUpload()
{
    _upload->setEnabled(!_controller->converting());
}

void VesperConverterScreen::rebuildHistory()
{
    _refresh->setEnabled(!_controller->historyLoading());
    GenericTableParams p;
    p.tableId = QStringLiteral("vesper_conv_v1");
    p.showToolbar = true;
    p.searchHint = TR_KEY("filter");
    p.showRefresh = false;
    p.emptyText = TR_KEY("no_data");
    p.loading = _controller->historyLoading();
    p.loadFailed = _controller->historyFailed();
    // The inner lambda captures nothing and takes the pointer as a parameter. A coroutine copies
    // its parameters into its frame, but lambda captures stay in the closure object, which here is
    // a temporary gone before a suspended load resumes.
    p.onRefresh = [self = QPointer<VesperConverterScreen>(this)]() {
        return [](QPointer<VesperConverterScreen> self) -> QCoro::Task<void> {
            if (self) {
                co_await self->_controller->loadHistory();
            }
        }(self);
    };
    p.hasMore = false;
    p.rowHeight = 48;
    p.height = 600;
    // The count comes from the controller's total, not from the number of rows built below, so the
    // two may differ.
    auto* total = MyText::data(QString::number(_controller->total()), MyTextType::bodySmall);
    total->setObjectName(QStringLiteral("conversionTotal"));
    total->setMuted(true);
    total->setFontWeight(600);
    p.toolbarTrailing = total;
    p.columns = {
        GenericTableColumn{QStringLiteral("displayName"), kitTranslate(TR_KEY("tools_converter_col_name")), 260, 140},
        GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("tools_converter_col_source")), 260, 140},
        GenericTableColumn{QStringLiteral("action"), kitTranslate(TR_KEY("action")), 180, 180},
        GenericTableColumn{QStringLiteral("date"), kitTranslate(TR_KEY("tools_converter_col_date")), 160, 120},
    };
    QPointer<VesperConverterScreen> self(this);
    // Index 2 is the "action" column in the list above; moving the columns means changing this
    // index. The factory may run after the screen has gone or the conversion has left the history,
    // and then returns no widget.
    p.columns[2].cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        const QString id = ctx.value.toString();
        if (!self->_controller->conversion(id)) {
            return nullptr;
        }
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        // These QColor values have no alpha byte: the QRgb constructor ignores alpha, so 0xFB8C00
        // gives an opaque colour.
        auto* edit = actionButton(box, KitGlyphs::pencil, TR_KEY("tools_converter_edit_name"),
                                  QColor(0xFB8C00));
        auto* result = actionButton(box, KitGlyphs::fileCheck, TR_KEY("tools_converter_download_result"),
                                    QColor(0x43A047));
        auto* source = actionButton(box, KitGlyphs::download, TR_KEY("tools_converter_download_source"),
                                    QColor(0x1E88E5));
        auto* remove = actionButton(box, KitGlyphs::trash, TR_KEY("delete"), QColor(0xE53935));
        // The box is the context object, so the connections end with the cell. The id is captured
        // by copy because the handlers run long after this factory returns.
        QObject::connect(edit, &QToolButton::clicked, box, [self, id] { if (self) self->openRename(id); });
        QObject::connect(result, &QToolButton::clicked, box, [self, id] { if (self) self->downloadResult(id); });
        QObject::connect(source, &QToolButton::clicked, box, [self, id] { if (self) self->downloadSource(id); });
        QObject::connect(remove, &QToolButton::clicked, box, [self, id] { if (self) self->confirmDelete(id); });
        for (auto* b : {edit, result, source, remove}) {
            row->addWidget(b);
        }
        row->addStretch(1);
        return box;
    };
    for (const VesperConversion& c : _controller->conversions()) {
        GenericTableRow::Cells cells;
        // An unnamed conversion shows its source file: an empty name with source "a.json" gives
        // "a.json" in both of the first two columns.
        cells.insert(QStringLiteral("displayName"), c.name.isEmpty() ? c.sourceFilename : c.name);
        cells.insert(QStringLiteral("name"), c.sourceFilename);
        // The action cell holds the id rather than text to show; the cell factory above reads it
        // back through ctx.value.
        cells.insert(QStringLiteral("action"), c.id);
        cells.insert(QStringLiteral("date"), morlan::dayMonthYearMinutes(c.createdAt, QStringLiteral("—")));
        p.rows.append(GenericTableRow(cells, false, c.id));
    }
    _table->setParams(std::move(p));
}

void VesperConverterScreen::openUploadDialog()
{
    // The chosen file lives in the controller, not in the dialog, so without this a new dialog
    // would open showing a file left from an earlier one.
    _controller->clearFile();
    detachTask(KitDialogRunner::run(new VesperUploadDialog(this, _controller)));
}

void VesperConverterScreen::openRename(const QString& id)
{
    // An id that is no longer in the history opens nothing.
    if (const auto c = _controller->conversion(id)) {
        detachTask(KitDialogRunner::run(new VesperRenameDialog(this, _controller, *c)));
    }
}

namespace {

// Saves fetched bytes under the first non-empty name. Parameters are taken by value because the
// coroutine outlives its caller's references. With no data, or once the screen has gone, it ends
// without a save dialog.
QCoro::Task<void> saveDownload(QPointer<VesperConverterScreen> self, std::optional<VesperFileData> data,
                               QString preferred, QString fallback, AppMessageScope said)
{
    if (!self || !data) {
        co_return;
    }
    // With an empty preferred name and an empty data filename, a result is saved as "result.xlsx";
    // with data filename "b.xlsx" it becomes "b.xlsx".
    QString name = !preferred.isEmpty() ? preferred : (!data->filename.isEmpty() ? data->filename : fallback);
    try {
        co_await DocumentFileSaver::save(self.data(), data->bytes, name);
    } catch (...) {
        // The error is raised within the message scope taken when the download started, not the
        // one current when the save fails.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("vesper.download.failed"));
    }
}

QCoro::Task<void> runDownload(QPointer<VesperConverterScreen> self, QString id, bool result)
{
    // A QCoro task runs at once up to its first suspension, so this scope and the names below are
    // read during the user's click, before the sign-in or the history can change.
    const AppMessageScope said = SessionScope::signInMessages();
    VesperConverterController* controller = self->controller();
    const auto conversion = controller->conversion(id);
    const QString preferred = conversion ? (result ? conversion->resultFilename : conversion->sourceFilename) : QString();
    auto task = result ? controller->downloadResult(id) : controller->downloadSource(id);
    auto data = co_await std::move(task);
    const QString fallbackName = result ? QStringLiteral("result.xlsx") : QStringLiteral("source.json");
    co_await saveDownload(self, std::move(data), preferred, fallbackName, said);
}

QCoro::Task<void> runDelete(QPointer<VesperConverterScreen> self, QString id)
{
    const QString text = kitTranslate(TR_KEY("tools_converter_delete_confirm"));
    // The screen may close while the question is open, so the pointer is checked again before the
    // controller is reached through it.
    const bool confirmed = co_await showDeleteConfirmDialog(self, text, text);
    if (self && confirmed) {
        co_await self->controller()->deleteConversion(id);
    }
}

} // namespace

void VesperConverterScreen::downloadResult(const QString& id)
{
    detachTask(runDownload(this, id, true));
}

void VesperConverterScreen::downloadSource(const QString& id)
{
    detachTask(runDownload(this, id, false));
}

void VesperConverterScreen::confirmDelete(const QString& id)
{
    detachTask(runDelete(this, id));
}

#include "moc_vesper_converter_screen.cpp"
