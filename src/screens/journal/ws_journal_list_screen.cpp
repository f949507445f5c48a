/*
 * Builds the journal page from a refresh button, a bar for the selected entries and the table, all
 * around one controller that the screen puts in the registry and takes out on destruction if it is
 * still there. The table hands a row's entry back through the Actions callbacks, and the screen
 * opens the matching dialog. Loading state, selection and rights stay in the controller;
 * rebuildToolbar reads them afresh on each call. The storno, delete and documents dialogs are
 * coroutines started with detachTask, so the screen can be destroyed while one of them waits.
 */
#include "screens/journal/ws_journal_list_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/journal/journal_row_buttons.h"
#include "screens/journal/journal_storno_dialog.h"
#include "screens/journal/journal_view_dialog.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "screens/journal/ws_journal_table_box.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/confirm_list_delete.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

// Order matters here: the table and addView need the controller, and rebuildToolbar uses the
// toolbar widgets without null checks, so it comes after all of them.
WsJournalListScreen::WsJournalListScreen(WsJournalListController* controller, QWidget* parent) : ListScreen(parent)
{
    setObjectName(QStringLiteral("WsJournalListScreen"));
    // With a null argument the screen makes its own controller. Either way the one that put
    // returns is kept, and the destructor compares against it.
    _controller =
        ControllerRegistry::instance().put(controller != nullptr ? controller : new WsJournalListController);
    // The callbacks held by the table and the controller test this pointer first, since it turns
    // null once the screen is destroyed.
    QPointer<WsJournalListScreen> self(this);

    _refresh = kitGlyphToolButton(KitGlyphs::refresh, TR_KEY("refresh"));
    _refresh->setObjectName(QStringLiteral("journalRefreshButton"));
    connect(_refresh, &QToolButton::clicked, this, [this] {
        // A click during a running load is ignored, so the button cannot start a second load
        // beside the first.
        if (!_controller->isLoading()) {
            detachTask(_controller->loadEntries());
        }
    });

    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    _selectedText = MyText::data(QString(), MyTextType::bodySmall);
    _selectedText->setFontWeight(600);
    row->addWidget(_selectedText);
    row->addSpacing(12);
    _deleteSelected = new JournalRowButtons::IconButton(JournalRowButtons::Glyph::remove, kitDestructiveColor);
    _deleteSelected->setObjectName(QStringLiteral("journalDeleteSelectedButton"));
    KitToolTipKey::set(_deleteSelected, TR_KEY("admin_journal_delete_entry"));
    connect(_deleteSelected, &QAbstractButton::clicked, this, [self] {
        // Tested again at the click, because the button's enabled state dates from the last
        // rebuildToolbar.
        if (self && self->_controller->bulkCount() > 0 && !self->_controller->isBatchDeleting()) {
            detachTask(self->showDeleteSelectedEntriesDialog());
        }
    });
    row->addWidget(_deleteSelected);
    row->addStretch();

    WsJournalTableBox::Actions actions;
    actions.onView = [self](const StockJournalFull& e) {
        if (self) {
            self->showView(e);
        }
    };
    actions.onStorno = [self](const StockJournalFull& e) {
        if (self) {
            // showStorno takes its entry by value, so the coroutine frame owns a copy and does not
            // depend on the reference e while the dialog waits.
            detachTask(self->showStorno(e));
        }
    };
    actions.onDelete = [self](const StockJournalFull& e) {
        if (self) {
            detachTask(self->showDeleteEntryDialog(e));
        }
    };
    actions.onDocuments = [self](const StockJournalFull& e) {
        if (self) {
            detachTask(self->showDocuments(e));
        }
    };
    _table = new WsJournalTableBox(_controller, actions, 600);

    _controller->addView(toolbar, [self] {
        if (self) {
            self->rebuildToolbar();
        }
    }, WsJournalListController::kToolbarView);
    setUpPage(TR_KEY("admin_journal"), _refresh, toolbar, _table);
    // Gives the buttons and the count their first state, without waiting for the controller to
    // report a change.
    rebuildToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });
}

WsJournalListScreen::~WsJournalListScreen()
{
    // Removes the registry's controller only if it is still this screen's. When another one has
    // taken the place, it stays registered.
    if (ControllerRegistry::instance().find<WsJournalListController>() == _controller) {
        ControllerRegistry::instance().remove<WsJournalListController>();
    }
}

void WsJournalListScreen::rebuildToolbar()
{
    _refresh->setEnabled(!_controller->isLoading());
    // The delete takes the selected entries the search shows: what the
    // count says.
    const bool any = _controller->bulkCount() > 0;
    // Red when it can act, grey otherwise; not shown to a member who may
    // not delete.
    const bool mayDelete = _controller->rights().allows(ListRights::Action::bulk);
    // Visibility depends on the right alone, enabling on the selection and a running batch too.
    // With 3 entries selected during a batch delete, a member with the bulk right sees the button
    // greyed; without the right it is hidden.
    _deleteSelected->setVisible(mayDelete);
    _deleteSelected->setEnabled(any && !_controller->isBatchDeleting() && mayDelete);
    _selectedText->setText(listSelectionCountText(*_controller));
}

void WsJournalListScreen::showView(const StockJournalFull& entry) { showJournalViewDialog(this, entry); }

QCoro::Task<void> WsJournalListScreen::showStorno(StockJournalFull entry)
{
    co_await showJournalStornoDialog(this, _controller, std::move(entry));
}

QCoro::Task<void> WsJournalListScreen::showDeleteEntryDialog(StockJournalFull entry)
{
    WsJournalListController* c = _controller;
    // The id is copied into both lambdas: the first tells the dialog whether this entry is busy,
    // the second starts its deletion.
    const QString id = entry.id;
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = confirmListDelete(
        this, c, [c, id] { return c->isEntryBusy(id); }, [c, id] { return c->deleteEntry(id); },
        kitTranslate(TR_KEY("admin_journal_delete_title")), kitTranslate(TR_KEY("admin_journal_delete_warning")),
        WsJournalListController::kDialogsView);
    co_await std::move(shown);
}

QCoro::Task<void> WsJournalListScreen::showDeleteSelectedEntriesDialog()
{
    WsJournalListController* c = _controller;
    // Same shape as the single delete, but busy means the whole batch, and the number in the
    // warning is read once, as the dialog is opened.
    auto shown = confirmListDelete(
        this, c, [c] { return c->isBatchDeleting(); }, [c] { return c->deleteSelectedEntries(); },
        kitTranslate(TR_KEY("admin_journal_delete_batch_title")),
        listBulkMessage(c->bulkCount(), TR_KEY("admin_journal_delete_batch_warning")),
        WsJournalListController::kDialogsView);
    co_await std::move(shown);
}

QCoro::Task<void> WsJournalListScreen::showDocuments(StockJournalFull entry)
{
    QPointer<WsJournalListScreen> self(this);
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_journal");
    args.entityId = entry.id;
    args.productModel = entry.productModel;
    args.productArticle = entry.productArticle;
    args.productName = entry.productName;
    co_await showDocumentsDialog(this, std::move(args));
    // The screen may have been destroyed while the dialog was open. If it is still there, the
    // entries are loaded again whatever was done in the dialog, because the table's document count
    // comes from the loaded entry.
    if (self) {
        co_await self->_controller->loadEntries();
    }
}

#include "moc_ws_journal_list_screen.cpp"
