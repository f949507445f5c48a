/*
 * Shows the documents of an entity, or of a draft that has only a list of ids, and lets the user
 * add, rename, delete, preview and download them. Each action is a coroutine that changes the
 * shared state (the documents, the busy ids, the loading and uploading flags) and then calls
 * rebuild, which derives the widgets from it. Changes to the set of documents are also reported
 * through the ids callback, and the function that opens the dialog collects the last report as its
 * result. The window can close during an await, so the coroutines check a guarded pointer before
 * they touch members again.
 */
#include "screens/shared/documents/documents_dialog.h"

#include "app/files/pick_document_attachments.h"
#include "app/service_locator.h"
#include "app/session/flow_binding.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/files/document_filename.h"
#include "core/files/document_preview_kind.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/format_byte_size.h"
#include "core/utils/date_texts.h"
#include "core/utils/zip_named_files.h"
#include "domain/documents/documents_repository.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/stocks/product_display_label.h"
#include "screens/shared/documents/document_action_button.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/shared/documents/document_kind_icon.h"
#include "screens/shared/documents/document_preview_dialog.h"
#include "screens/shared/documents/documents_top_row.h"
#include "screens/shared/documents/pick_attachments_over.h"
#include "screens/shared/documents/refused_files.h"
#include "screens/shared/documents/rename_document_dialog.h"
#include "ui/files/widgets_file_picker.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/pin_scroll_bottom_on_shrink.h"
#include "core/utils/detach_task.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kDownloadGlyph = 0xE0B2; // download
constexpr char32_t kPlusGlyph = 0xE13D;     // plus

void showInfo(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
}

// The files of an upload that were not uploaded, named as picked.
QString notSentText(const QStringList& files)
{
    // An empty list gives an empty text, so no heading without names appears.
    if (files.isEmpty()) {
        return {};
    }
    return Translator::translate(TR_KEY("ws_document_upload_not_sent"),
                                 {{QStringLiteral("files"), files.join(QStringLiteral(", "))}});
}

// An upload of several files that did not take them all: how many went, the
// files that did not, and why the last one failed; kept until it is closed.
void showUploadCutOff(int done, int total, const QStringList& notSent, std::exception_ptr failure)
{
    const ResolvedAppMessage reason =
        failure ? AppMessageResolver::instance().resolveError(failure, ERR_KEY("documents.upload.failed"))
                : ResolvedAppMessage{};
    // Built by a function rather than once, because the message keeps it to make its text again
    // later. It captures by value, as the message outlives this call. With three files and one
    // failure it gives 2 of 3, the name left out, then the reason if there is one.
    const auto text = [done, total, notSent, reason](const QString& languageCode) {
        QString text = Translator::translate(TR_KEY("ws_document_upload_stopped"),
                                             {{QStringLiteral("done"), done}, {QStringLiteral("total"), total}})
                       + QLatin1Char('\n') + notSentText(notSent);
        if (const QString why = reason.textIn(languageCode); !why.isEmpty()) {
            text += QLatin1Char('\n') + why;
        }
        return text;
    };
    ResolvedAppMessage message{AppMessageStatus::error, text(QString()), TR_KEY("ws_document_upload_stopped"), true};
    message.retranslate = text;
    AppTooltipNotifier::instance().showResolved(message);
}

} // namespace

QString DocumentsDialog::documentsTitle(const DocumentsDialogArgs& args)
{
    // A title given by the caller may be a translation key or plain text; the product label
    // follows it after a dash only when there is one.
    const QString base = args.title ? kitTranslateIfKey(*args.title) : kitTranslate(TR_KEY("ws_document_title"));
    const QString label = productDisplayLabel(args.productArticle, args.productModel, args.productName);
    return label.isEmpty() ? base : base + QStringLiteral(" — ") + label;
}

QString DocumentsDialog::formatDate(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDayMinutes(time);
}

// The title is read from the arguments in the base initialiser, which runs before the member
// initialiser moves them away. From there on only the member copy may be used.
DocumentsDialog::DocumentsDialog(QWidget* context, DocumentsDialogArgs args,
                                 std::function<void(QStringList)> onIdsChanged)
    : ReportModalTemplate(context, documentsTitle(args), new QWidget, ReportModalSizing{580, 560, 580, 420, true})
    , _args(std::move(args))
    , _onIdsChanged(std::move(onIdsChanged))
    , _useCases(_args.useCases ? _args.useCases : getIt().getShared<DocumentsUseCases>())
{
    // Until a draft's documents are loaded, its ids stand for them.
    if (!isBound()) {
        // Blank ids are dropped and the others trimmed: " 7 " and "" leave only "7".
        for (const QString& id : _args.initialDocumentIds) {
            if (!id.trimmed().isEmpty()) {
                _unloadedIds.append(id.trimmed());
            }
        }
    }
    // The callbacks below hold this guarded pointer and test it, so one that runs after the window
    // is gone does nothing.
    QPointer<DocumentsDialog> self(this);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    const QColor primary = QColor::fromRgba(0xFF1E88E5);
    const DocumentsTopRow top = addDocumentsTopRow(
        column, kitIconKeyLabel(kDownloadGlyph, TR_KEY("ws_document_download_all"), primary),
        [self] {
            if (self) {
                detachTask(self->downloadAll());
            }
        },
        canManage() ? kitIconKeyLabel(kPlusGlyph, TR_KEY("add"), primary) : nullptr,
        [self] {
            if (self) {
                detachTask(self->attachFiles());
            }
        });
    _downloadAllButton = top.downloadAll;
    // May be null, as may the note field below; rebuild tests both before using them.
    _addButton = top.add;
    _listHost = new QVBoxLayout;
    // The tiles keep the line at their bottom edge in place when the list
    // gets shorter or taller (the window resized).
    _tiles = new PinScrollBottomOnShrink;
    _tiles->setObjectName(QStringLiteral("documentList"));
    _tiles->hide();
    // The list area is shared: rebuild shows either these tiles or a placeholder in it.
    _listHost->addWidget(_tiles);
    column->addLayout(_listHost, 1);
    if (canManage()) {
        column->addSpacing(14);
        auto* label = new MyText(TR_KEY("ws_document_note"), MyTextType::bodySmall);
        column->addWidget(label);
        _note = new QPlainTextEdit;
        _note->setPlaceholderText(kitTranslate(TR_KEY("ws_document_note_placeholder")));
        _note->setFixedHeight(56);
        KitFieldStyle::apply(_note, QStringLiteral("QPlainTextEdit"), [] {
            KitFieldStyle::Look look;
            look.resting = KitPalette::current().outline;
            look.restingWidth = 1;
            look.paddingX = 6;
            look.paddingY = 2;
            return look;
        });
        column->addWidget(_note);
    }
    column->addSpacing(16);
    auto* footer = new QWidget;
    footer->setFixedWidth(260);
    auto* footerColumn = kitBareColumn(footer);
    // With the continue step the two ways out differ: continue accepts and returns the ids, cancel
    // rejects and returns nothing. Without it the single button rejects too, but the caller still
    // gets the ids, because changes took effect as they were made.
    if (_args.showContinue) {
        auto* next = new FormPrimaryButton(kitKeyLabel(TR_KEY("ws_document_continue"), Qt::white), [self] {
            if (self) {
                self->done(QDialog::Accepted);
            }
        });
        auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), primary), [self] {
            if (self) {
                self->reject();
            }
        }, FormOutlinedButton::Options{260});
        next->setObjectName(QStringLiteral("continue"));
        footerColumn->addWidget(next);
        footerColumn->addSpacing(10);
        footerColumn->addWidget(cancel);
        _footerButtons = {next, cancel};
    } else {
        auto* cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), [self] {
            if (self) {
                self->reject();
            }
        });
        footerColumn->addWidget(cancel);
        _footerButtons = {cancel};
    }
    column->addLayout(kitCentred(footer));
    // Has to come after the widgets above are made, since rebuild uses the download button and the
    // tile area without a null test.
    rebuild();
    // Loading starts from the event loop, once the constructor has returned. The opening function
    // can thus store the first ids before a load reports new ones.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            detachTask(self->load());
        }
    });
}

bool DocumentsDialog::isBound() const
{
    // Both the type and the id are needed; if either is missing or blank, the dialog works in
    // draft mode.
    return _args.entityType && !_args.entityType->trimmed().isEmpty() && _args.entityId
           && !_args.entityId->trimmed().isEmpty();
}

QScrollArea* DocumentsDialog::tileList() const
{
    return _tiles;
}

bool DocumentsDialog::canManage() const
{
    // Any one of the roles in the mask is enough.
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

// Returns a copy, so a coroutine can go on using it after an await even if the list has changed by
// then.
std::optional<Document> DocumentsDialog::find(const QString& id) const
{
    for (const Document& d : _documents) {
        if (d.id == id) {
            return d;
        }
    }
    return std::nullopt;
}

QStringList DocumentsDialog::ids() const
{
    // Ids still waiting for their documents come first. With "a" and "b" unloaded and "c" just
    // uploaded the result is a, b, c, and it is the same once the load is done.
    QStringList ids = _unloadedIds;
    for (const Document& d : _documents) {
        ids.append(d.id);
    }
    return ids;
}

void DocumentsDialog::notifyIds()
{
    if (_onIdsChanged) {
        _onIdsChanged(ids());
    }
}

void DocumentsDialog::showLoaded(const QList<Document>& loaded)
{
    // Files uploaded while the list loaded stay after it.
    QList<Document> shown = loaded;
    // Merges by id: loaded a, b and present b, c give a, b, c, with b taken from the loaded list.
    for (const Document& d : _documents) {
        if (!std::any_of(loaded.begin(), loaded.end(), [&](const Document& l) { return l.id == d.id; })) {
            shown.append(d);
        }
    }
    _documents = shown;
    // Cleared before the report below, otherwise a draft's ids would be counted twice, once as
    // unloaded and once as documents.
    _unloadedIds.clear();
    notifyIds();
}

// Runs when the window opens and again from the retry of a failed load. Whatever the outcome, the
// loading flag is dropped at the end, provided the window is still there.
QCoro::Task<void> DocumentsDialog::load()
{
    QPointer<DocumentsDialog> self(this);
    _loading = true;
    rebuild();
    try {
        if (isBound()) {
            QList<Document> list = co_await _useCases->listByEntity(*_args.entityId, *_args.entityType);
            if (!self) {
                co_return;
            }
            showLoaded(list);
        } else {
            // A copy, because the loop is suspended between documents and the member may not be
            // relied on meanwhile.
            const QStringList ids = _unloadedIds;
            QList<Document> list;
            // Fetched one after another, which keeps the order of the ids. If one fails, the whole
            // load fails: nothing is shown from it and the unloaded ids stay, so a retry asks for
            // all of them again.
            for (const QString& id : ids) {
                list.append(co_await _useCases->getDocument(id));
                if (!self) {
                    co_return;
                }
            }
            showLoaded(list);
        }
        _loadFailed = false;
    } catch (...) {
        if (!self) {
            co_return;
        }
        // Reset only by a load that succeeds; during a retry the loading flag takes precedence in
        // rebuild, so the progress ring is shown instead of the failure.
        _loadFailed = true;
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("documents.list.failed"));
    }
    if (self) {
        _loading = false;
        rebuild();
    }
}

QCoro::Task<void> DocumentsDialog::attachFiles()
{
    if (isBusy()) {
        co_return;
    }
    QPointer<DocumentsDialog> self(this);
    auto pick = pickAttachmentsOver(this);
    const QList<PickedAttachment> picked = co_await std::move(pick);
    if (!self || picked.isEmpty()) {
        co_return;
    }
    // The files that can be sent go up; the others are named with why (one
    // the service client would refuse as too large is named here too).
    RefusedFiles refused;
    QList<PickedAttachment> files;
    for (const PickedAttachment& file : picked) {
        if (refused.addUnread(file)) {
            continue;
        }
        // A file of exactly the maximum size still goes up.
        if (file.bytes.size() > DocumentsRepository::kMaxUploadBytes) {
            refused.add(file.filename, RefusedFiles::tooLargeKey);
            continue;
        }
        files.append(file);
    }
    // Shown before the upload begins, so refused files are not part of the totals reported at the
    // end.
    refused.show();
    if (files.isEmpty()) {
        co_return;
    }
    _uploading = true;
    rebuild();
    int uploaded = 0;
    // Read once before the first upload, so the whole batch carries the same note even if the
    // field changes. A note of blanks only is sent as none.
    const QString noteText = _note ? _note->toPlainText().trimmed() : QString();
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    std::exception_ptr lastError;
    const bool bound = isBound();
    // Named first: a conditional expression inside a co_await expression has
    // both of its operands destroyed by GCC 12.
    const std::optional<QString> entityId = bound ? _args.entityId : std::nullopt;
    const std::optional<QString> entityType = bound ? _args.entityType : std::nullopt;
    // The batch goes to the workspace and the session it was asked in only,
    // and what it says goes to its user there.
    const FlowBinding binding = FlowBinding::current();
    // An own reference, since the window and its member may be gone while an upload is still under
    // way.
    const std::shared_ptr<DocumentsUseCases> useCases = _useCases;
    // The files not uploaded, whatever stopped them: refused, or never sent
    // once the workspace or the session had ended or the window was closed.
    QStringList notSent;
    bool stopped = false;
    // A failed file does not end the batch: of three files with the second failing, the third is
    // still tried, which gives two uploaded and one not sent. A closed window or a lost binding
    // does end it, and the flag keeps it ended; the remaining files are only noted by name.
    for (const PickedAttachment& file : files) {
        if (stopped || !self || !binding.holds()) {
            stopped = true;
            notSent << file.filename;
            continue;
        }
        try {
            Document doc = co_await useCases->upload(file.bytes, entityId, entityType, file.filename, note);
            ++uploaded;
            // The upload counts even if the window closed during it; only the list on screen is
            // left alone then.
            if (self) {
                _documents.append(doc);
                rebuild();
                notifyIds();
            }
        } catch (...) {
            lastError = std::current_exception();
            notSent << file.filename;
        }
    }
    {
        // The outcome is told within the messages of the place where the batch was started, and
        // before the window is tested, so the user hears of it even after closing the dialog.
        const AppMessageScopeGuard within(binding.messages());
        const int total = int(files.size());
        // The order of the cases matters. A lost binding comes first, as it explains the missing
        // files; then a batch of several with files left out; then the plain error of a single
        // file; success is announced only when none of these applies.
        if (!binding.holds()) {
            binding.reportStop(TR_KEY("ws_document_upload_left_workspace"), TR_KEY("ws_document_upload_session_ended"),
                               {{QStringLiteral("done"), uploaded}, {QStringLiteral("total"), total}},
                               [notSent] { return notSentText(notSent); });
        } else if (!notSent.isEmpty() && total > 1) {
            showUploadCutOff(uploaded, total, notSent, lastError);
        } else if (lastError) {
            AppTooltipNotifier::instance().showErrorFromException(lastError, ERR_KEY("documents.upload.failed"));
        } else if (uploaded > 0) {
            showInfo(TR_KEY("ws_document_uploaded"));
        }
    }
    if (!self) {
        co_return;
    }
    // If nothing went up, the note is kept so that it need not be typed again.
    if (uploaded > 0 && _note) {
        _note->clear();
    }
    _uploading = false;
    rebuild();
}

// Unlinks a document from its entity and deletes it if nothing else holds it. The id is taken by
// value because the tile that started this is replaced while the coroutine runs.
QCoro::Task<void> DocumentsDialog::confirmDelete(QString id)
{
    QPointer<DocumentsDialog> self(this);
    // One running change per document; rename marks its id in the same set.
    if (_busyIds.contains(id)) {
        co_return;
    }
    // The use cases outlive the window: a delete goes on when the window is
    // closed meanwhile, so the document is not left unlinked but kept. It
    // goes on in the workspace and the session it was asked in only.
    const std::shared_ptr<DocumentsUseCases> useCases = _useCases;
    const FlowBinding binding = FlowBinding::current();
    // The name is fetched before the awaits, for the message about a stopped delete; the id stands
    // in when the document is not in the list.
    const std::optional<Document> shown = find(id);
    const QString filename = shown ? shown->filename : id;
    const bool confirmed = co_await showDeleteConfirmDialog(this, TR_KEY("ws_document_delete_title"),
                                                            TR_KEY("ws_document_delete_warning"));
    if (!self || !confirmed) {
        co_return;
    }
    _busyIds.insert(id);
    rebuild();
    bool onlyUnlinked = false;
    try {
        // The links are read afresh, because those in the list may be out of date and they decide
        // between unlinking and deleting.
        const Document fresh = co_await useCases->getDocument(id);
        // A window closed by this point ends the action with nothing removed yet.
        if (!self) {
            co_return;
        }
        // A document held by other entities too loses only this entity's
        // link; it is deleted when nothing else holds it.
        const bool bound = isBound();
        bool othersHoldIt = false;
        for (const DocumentLink& link : fresh.links) {
            // In a draft, every link counts as another holder. The test for a bound dialog comes
            // first, as the entity fields may be empty otherwise.
            if (!bound || link.entityId != _args.entityId->trimmed() || link.entityType != _args.entityType->trimmed()) {
                othersHoldIt = true;
            }
        }
        // Past the workspace or the session the delete was asked in, nothing
        // more is sent: the links removed so far stay removed, and the
        // document is not deleted.
        bool stopped = false;
        int unlinked = 0;
        // These two numbers serve the message about a stopped delete: links removed so far, and
        // links that were to be removed.
        int toUnlink = int(fresh.links.size());
        // A document linked to entities A and B and deleted from A's dialog loses one link and
        // stays with B.
        if (bound && othersHoldIt) {
            toUnlink = 1;
            // Copied out of the arguments, which belong to the window and may vanish during the
            // await.
            const QString entityId = _args.entityId->trimmed();
            const QString entityType = _args.entityType->trimmed();
            stopped = !binding.holds();
            if (!stopped) {
                co_await useCases->unlink(entityId, entityType, id);
                onlyUnlinked = true;
            }
        } else if (!othersHoldIt) {
            // Here the links are this entity's own or, in a draft, there are none and the document
            // is deleted directly.
            for (const DocumentLink& link : fresh.links) {
                if (!binding.holds()) {
                    break;
                }
                co_await useCases->unlink(link.entityId, link.entityType, id);
                ++unlinked;
            }
            // Tested again, because the binding can end during the last unlink. With one link the
            // message then says 1 of 1 and the document is still kept.
            stopped = !binding.holds();
            if (!stopped) {
                co_await useCases->deleteDocument(id);
            }
        } else {
            // Draft mode: the document already belongs to other entities;
            // it only leaves this draft.
            onlyUnlinked = true;
        }
        if (stopped) {
            binding.reportStop(TR_KEY("ws_document_delete_left_workspace"), TR_KEY("ws_document_delete_session_ended"),
                               {{QStringLiteral("file"), filename},
                                {QStringLiteral("done"), unlinked},
                                {QStringLiteral("total"), toUnlink}});
        } else {
            const AppMessageScopeGuard within(binding.messages());
            showInfo(onlyUnlinked ? TR_KEY("ws_document_unlinked") : TR_KEY("ws_document_deleted"));
        }
        if (!self) {
            co_return;
        }
        // The entry goes both when the document was deleted and when it was only unlinked. After a
        // stop it remains in the list.
        if (!stopped) {
            _documents.removeIf([&id](const Document& d) { return d.id == id; });
            notifyIds();
        }
    } catch (...) {
        // A failure is reported even when the window has been closed, as the delete may have been
        // done in part.
        const AppMessageScopeGuard within(binding.messages());
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("documents.delete.failed"));
        if (!self) {
            co_return;
        }
    }
    // Success, a stop and a failure all come here while the window lives, so the tile gets its
    // buttons back.
    _busyIds.remove(id);
    rebuild();
}

QCoro::Task<void> DocumentsDialog::rename(QString id)
{
    QPointer<DocumentsDialog> self(this);
    const auto doc = find(id);
    if (!doc || _busyIds.contains(id)) {
        co_return;
    }
    const auto stem = co_await showRenameDocumentDialog(this, doc->filename);
    // An unchanged name sends no request.
    if (!self || !stem || *stem == documentFilenameStem(doc->filename)) {
        co_return;
    }
    _busyIds.insert(id);
    rebuild();
    // Taken before the request, so that the answer is told where the rename was asked for, even if
    // the user has moved on.
    const AppMessageScope said = FlowBinding::current().messages();
    try {
        const Document updated = co_await _useCases->updateFilename(*stem, id);
        {
            const AppMessageScopeGuard within(said);
            showInfo(TR_KEY("ws_document_renamed"));
        }
        if (!self) {
            co_return;
        }
        // Only the name and the links are taken from the answer, the name as the service returned
        // it rather than as typed. The other fields of the entry stay.
        for (Document& d : _documents) {
            if (d.id == id) {
                d.filename = updated.filename;
                d.links = updated.links;
            }
        }
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("documents.rename.failed"));
        if (!self) {
            co_return;
        }
    }
    _busyIds.remove(id);
    rebuild();
}

// Marks nothing as busy, so the tile keeps its buttons while the file is fetched. An error is
// shown only while the window is open.
QCoro::Task<void> DocumentsDialog::download(QString id)
{
    QPointer<DocumentsDialog> self(this);
    const auto doc = find(id);
    if (!doc) {
        co_return;
    }
    try {
        const DocumentContent content = co_await _useCases->download(id);
        if (!self) {
            co_return;
        }
        co_await DocumentFileSaver::save(this, content.bytes, doc->filename);
    } catch (...) {
        if (self) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("documents.download.failed"));
        }
    }
}

QCoro::Task<void> DocumentsDialog::downloadAll()
{
    // Needs at least one document, so an empty archive is never made.
    if (_documents.isEmpty() || isBusy()) {
        co_return;
    }
    QPointer<DocumentsDialog> self(this);
    _downloadingAll = true;
    rebuild();
    try {
        QList<NamedFile> files;
        // A copy, because the loop is suspended at each download and the member list may change
        // meanwhile.
        const QList<Document> docs = _documents;
        // The contents are gathered in memory one by one. If any download fails, the exception
        // leaves the loop and no archive is saved, not even a partial one.
        for (const Document& d : docs) {
            const DocumentContent content = co_await _useCases->download(d.id);
            if (!self) {
                co_return;
            }
            files.append(NamedFile{content.bytes, d.filename});
        }
        const QByteArray zip = zipNamedFiles(files);
        const QString archiveName = kitTranslate(TR_KEY("ws_document_archive_filename"));
        co_await DocumentFileSaver::save(this, zip, archiveName);
    } catch (...) {
        if (!self) {
            co_return;
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("documents.download.failed"));
    }
    // The save dialog is awaited: the window may have closed meanwhile.
    if (!self) {
        co_return;
    }
    _downloadingAll = false;
    rebuild();
}

QCoro::Task<void> DocumentsDialog::preview(QString id)
{
    const auto doc = find(id);
    if (doc) {
        // No member is used after this await, so no guarded pointer is needed here.
        co_await showDocumentPreviewDialog(this, *doc, _useCases);
    }
}

// Brings the widgets into line with the state; whoever changes a flag or the list has to call it
// afterwards.
void DocumentsDialog::rebuild()
{
    const bool busy = isBusy();
    _downloadAllButton->setEnabled(!_documents.isEmpty() && !busy);
    _downloadAllButton->setLoading(_downloadingAll);
    if (_addButton) {
        _addButton->setEnabled(!busy);
        _addButton->setLoading(_uploading);
    }
    if (_note) {
        _note->setEnabled(!busy);
    }
    for (QWidget* b : _footerButtons) {
        b->setEnabled(!busy);
    }
    if (_placeholder) {
        // Deleted later rather than at once: the retry button sits in this placeholder, and its
        // click runs load, which calls rebuild while the click is still being handled.
        _placeholder->deleteLater();
        _placeholder = nullptr;
    }
    // While loading, the tiles stay hidden even if documents are already in the list.
    const bool tiles = !_loading && !_documents.isEmpty();
    _tiles->setVisible(tiles);
    if (tiles) {
        fillTiles();
    } else {
        _placeholder = new QWidget;
        auto* column = kitBareColumn(_placeholder);
        column->addStretch(1);
        // Loading is tested before failure, and failure before emptiness, so "no documents" is
        // said only after a load that succeeded.
        if (_loading) {
            column->addLayout(kitCentred(new KitProgressRing));
        } else if (_loadFailed) {
            // A list that could not be loaded is no empty one.
            QPointer<DocumentsDialog> self(this);
            auto* failed = new KitLoadFailed([self] {
                if (self) {
                    detachTask(self->load());
                }
            });
            failed->setObjectName(QStringLiteral("documentsFailed"));
            column->addWidget(failed);
        } else {
            auto* empty = new MyText(TR_KEY("ws_document_empty"));
            empty->setMuted(true);
            empty->setTextAlign(Qt::AlignCenter);
            column->addWidget(empty);
        }
        column->addStretch(1);
        _listHost->addWidget(_placeholder);
    }
    Q_EMIT stateChanged();
}

void DocumentsDialog::fillTiles()
{
    // The tiles are made anew in the same area, which keeps its place: an
    // action on a tile far down leaves the list where the user had it.
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    const bool manage = canManage();
    for (const Document& d : _documents) {
        auto* tile = new QFrame;
        tile->setObjectName(QStringLiteral("documentTile"));
        // The object name in the selector keeps the border on the tile itself; without it the
        // labels inside would be framed as well.
        tile->setStyleSheet(QStringLiteral("#documentTile { border: 1px solid rgba(128,128,128,60); border-radius: 8px; }"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(10, 6, 6, 6);
        auto* icon = new QLabel;
        icon->setPixmap(documentKindIcon(documentPreviewKind(d.filename, d.contentType)).pixmap(22, 22));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = MyText::data(d.filename);
        name->setFontWeight(600);
        name->setOverflow(MyTextOverflow::ellipsis);
        texts->addWidget(name);
        auto* meta = MyText::data(formatByteSize(d.size) + QStringLiteral(" · ") + formatDate(d.createdAt),
                                  MyTextType::bodySmall);
        meta->setMuted(true);
        texts->addWidget(meta);
        if (d.note && !d.note->isEmpty()) {
            auto* note = MyText::data(*d.note, MyTextType::bodySmall);
            note->setMuted(true);
            texts->addWidget(note);
        }
        row->addLayout(texts, 1);
        // The ring takes the place of the buttons, so no second action can be started from this
        // tile until the first one ends.
        if (_busyIds.contains(d.id)) {
            row->addWidget(new KitProgressRing(18));
        } else {
            // Copied for the callbacks, which run long after the loop; the reference points into a
            // list that may have changed by then.
            const QString id = d.id;
            auto addButton = [&](DocumentAction action, const QString& key, std::function<void()> run) {
                row->addWidget(documentActionButton(action, key, this, std::move(run)));
            };
            if (isDocumentPreviewable(d.filename, d.contentType)) {
                addButton(DocumentAction::preview, TR_KEY("ws_document_preview"),
                          [this, id] { detachTask(preview(id)); });
            }
            addButton(DocumentAction::download, TR_KEY("ws_document_download"),
                      [this, id] { detachTask(download(id)); });
            // Without the manage role only preview and download are offered.
            if (manage) {
                addButton(DocumentAction::rename, TR_KEY("ws_document_rename"), [this, id] { detachTask(rename(id)); });
                addButton(DocumentAction::remove, TR_KEY("delete"), [this, id] { detachTask(confirmDelete(id)); });
            }
        }
        rows->addWidget(tile);
    }
    // Takes up the spare height, so a few tiles stay at the top.
    rows->addStretch(1);
    _tiles->replaceWidget(inner);
}

QCoro::Task<std::optional<QStringList>> showDocumentsDialog(QWidget* context, DocumentsDialogArgs args)
{
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // Shared with the callback, so the ids remain readable here after the dialog has finished.
    auto collector = std::make_shared<QStringList>();
    // Read before the arguments are moved into the dialog.
    const bool showContinue = args.showContinue;
    auto* dialog = new DocumentsDialog(context, std::move(args), [collector](QStringList ids) { *collector = ids; });
    // A load that fails or has not finished keeps the ids it was given.
    *collector = dialog->ids();
    const int result = co_await KitDialogRunner::run(dialog);
    // Only the continue step can be cancelled; in the other mode any way of closing returns the
    // last ids.
    if (showContinue && result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return *collector;
}

QCoro::Task<std::optional<QStringList>> showBulkOperationDocumentsDialog(QWidget* context, QString title)
{
    // With neither an entity nor ids the dialog starts as an empty draft.
    DocumentsDialogArgs args;
    args.title = title;
    args.showContinue = true;
    co_return co_await showDocumentsDialog(context, std::move(args));
}

// Turns an empty list into no value, for callers that tell "no documents" apart from a list.
std::optional<QStringList> documentIdsOrNull(const QStringList& ids)
{
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return ids;
}

#include "moc_documents_dialog.cpp"
