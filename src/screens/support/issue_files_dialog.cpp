/*
 * Shows a list of files in one of two modes: drafts still held in memory, which can be added,
 * renamed and deleted, or files of an existing issue, which are fetched on demand. Both modes
 * share one layout, and `rebuildList()` redraws the rows and button states from the members after
 * each change. The longer actions are coroutines that keep a guarded pointer to the dialog and
 * check it after waiting, since the dialog may be gone by then. Draft changes leave the dialog
 * only when it is accepted; the functions at the end run it and return the outcome.
 */
#include "screens/support/issue_files_dialog.h"

#include "app/files/pick_document_attachments.h"
#include "app/issue_labels.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/errors/api_exception.h"
#include "core/files/document_filename.h"
#include "core/files/document_preview_kind.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/format_byte_size.h"
#include "core/utils/detach_task.h"
#include "core/utils/zip_named_files.h"
#include "domain/issues/issues_use_cases.h"
#include "screens/shared/documents/document_action_button.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/shared/documents/document_kind_icon.h"
#include "screens/shared/documents/document_preview_dialog.h"
#include "screens/shared/documents/documents_top_row.h"
#include "screens/shared/documents/pick_attachments_over.h"
#include "screens/shared/documents/refused_files.h"
#include "screens/shared/documents/rename_document_dialog.h"
#include "screens/support/support_colors.h"
#include "ui/files/widgets_file_picker.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using SupportColors::kPrimary;

ReportModalSizing filesSizing()
{
    return ReportModalSizing{580, 560, 580, 420, true};
}

// Saves a draft's bytes where the user chooses.
QCoro::Task<void> saveIssueDraftCopy(QPointer<QWidget> parent, IssueAttachment draft)
{
    // Taken before the wait, so a later failure is shown under the sign-in that started the save,
    // not whichever one is current when it fails.
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await DocumentFileSaver::save(parent, draft.bytes, draft.filename);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("issues.file_download.failed"));
    }
}

} // namespace

// Draft mode: the dialog edits its own list, and the caller reads it back through `drafts()` on
// acceptance.
IssueFilesDialog::IssueFilesDialog(QWidget *context, const QString &title, QList<IssueAttachment> drafts)
    : ReportModalTemplate(context, title, new QWidget, filesSizing())
    , _draftMode(true)
    , _drafts(std::move(drafts))
{
    build();
}

// Remote mode: `useCases` may be null, in which case `fetchRemote()` asks the service locator when
// a file is needed.
IssueFilesDialog::IssueFilesDialog(QWidget *context, QList<IssueFile> remote, QString issueId,
                                   std::shared_ptr<IssuesUseCases> useCases)
    : ReportModalTemplate(context, kitTranslate(TR_KEY("issue_files_title")), new QWidget, filesSizing())
    , _draftMode(false)
    , _issueId(std::move(issueId))
    , _useCases(std::move(useCases))
    , _remote(std::move(remote))
{
    build();
}

void IssueFilesDialog::build()
{
    setObjectName(QStringLiteral("IssueFilesDialog"));
    QPointer<IssueFilesDialog> self(this);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    // Remote mode passes no label for the add button, and `rebuildList()` allows for `_addButton`
    // being null.
    const DocumentsTopRow top = addDocumentsTopRow(
        column, kitKeyLabel(TR_KEY("ws_document_download_all"), kPrimary),
        [self] {
            if (self)
                detachTask(self->downloadAll());
        },
        _draftMode ? kitKeyLabel(TR_KEY("add"), kPrimary) : nullptr,
        [self] {
            if (self)
                detachTask(self->attachFiles());
        });
    _downloadAllButton = top.downloadAll;
    _addButton = top.add;
    // A layout of its own marks the place of the list, so `rebuildList()` can swap the list widget
    // without disturbing the top row or the footer.
    _listHost = new QVBoxLayout;
    column->addLayout(_listHost, 1);
    column->addSpacing(16);
    auto *footer = new QWidget;
    footer->setFixedWidth(260);
    auto *footerColumn = kitBareColumn(footer);
    if (_draftMode) {
        auto *next = new FormPrimaryButton(kitKeyLabel(TR_KEY("ws_document_continue"), Qt::white), [self] {
            // The button is also disabled while busy, but that state is only refreshed by
            // `rebuildList()`, so the click checks `isBusy()` itself.
            if (self && !self->isBusy())
                self->done(QDialog::Accepted);
        });
        auto *cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), kPrimary), [self] {
            if (self && !self->isBusy())
                self->reject();
        }, FormOutlinedButton::Options{260});
        next->setObjectName(QStringLiteral("continue"));
        cancel->setObjectName(QStringLiteral("cancel"));
        footerColumn->addWidget(next);
        footerColumn->addSpacing(10);
        footerColumn->addWidget(cancel);
        // Kept so that `rebuildList()` can enable or disable the footer together with the rest;
        // the footer itself is built once.
        _footerButtons = {next, cancel};
    } else {
        auto *cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), [self] {
            if (self && !self->isBusy())
                self->reject();
        });
        cancel->setObjectName(QStringLiteral("cancel"));
        footerColumn->addWidget(cancel);
        _footerButtons = {cancel};
    }
    column->addLayout(kitCentred(footer));
    rebuildList();
}

// Redraws everything that depends on the dialog's state: it updates the lasting buttons in place
// and replaces the list widget with a new one. Call it after changing the files or a busy flag,
// because nothing else brings the view up to date.
void IssueFilesDialog::rebuildList()
{
    const bool empty = _draftMode ? _drafts.isEmpty() : _remote.isEmpty();
    _downloadAllButton->setEnabled(!empty && !isBusy());
    _downloadAllButton->setLoading(_downloadingAll);
    if (_addButton) {
        _addButton->setEnabled(!isBusy());
        _addButton->setLoading(_attaching);
    }
    for (QWidget *b : _footerButtons)
        b->setEnabled(!isBusy());
    // A click on a row's own button can lead here through `downloadRemote()`, so deleting the old
    // list at once could destroy the button while its click is still being handled. Deletion waits
    // for the event loop, and hiding keeps the old list from showing beside the new one meanwhile.
    if (_list) {
        _list->hide();
        _list->deleteLater();
    }
    _list = new QWidget;
    auto *column = kitBareColumn(_list);
    if (empty) {
        auto *text = new MyText(TR_KEY("issue_files_empty"));
        text->setObjectName(QStringLiteral("emptyText"));
        text->setMuted(true);
        text->setTextAlign(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(text);
        column->addStretch(1);
    } else {
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *inner = new QWidget;
        auto *rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        const int count = _draftMode ? int(_drafts.size()) : int(_remote.size());
        for (int i = 0; i < count; ++i) {
            const QString name = _draftMode ? _drafts[i].filename : _remote[i].filename;
            // Drafts carry no content type, so their icon and preview choice rest on the file name
            // alone.
            const QString type = _draftMode ? QString() : _remote[i].contentType;
            const qint64 size = _draftMode ? _drafts[i].bytes.size() : _remote[i].size;
            // Only a remote file can be busy by itself. Its row then shows a ring in place of the
            // buttons, so the same download cannot be started again from there.
            const bool rowBusy = !_draftMode && _downloadingIds.contains(_remote[i].id);
            auto *tile = new QFrame;
            tile->setObjectName(QStringLiteral("fileTile"));
            // The selector names the tile, so the border does not spread to the labels and buttons
            // inside it.
            tile->setStyleSheet(
                QStringLiteral("#fileTile { border: 1px solid rgba(128,128,128,60); border-radius: 8px; }"));
            auto *row = new QHBoxLayout(tile);
            row->setContentsMargins(10, 6, 6, 6);
            auto *icon = new QLabel;
            icon->setPixmap(documentKindIcon(documentPreviewKind(name, type)).pixmap(22, 22));
            row->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *nameText = MyText::data(name);
            nameText->setFontWeight(600);
            nameText->setOverflow(MyTextOverflow::ellipsis);
            texts->addWidget(nameText);
            QString meta = formatByteSize(size);
            // A remote file with a known date reads as size, dot, date; other rows show the size
            // alone.
            if (!_draftMode && _remote[i].createdAt)
                meta += QStringLiteral(" · ") + formatIssueDate(_remote[i].createdAt);
            auto *metaText = MyText::data(meta, MyTextType::bodySmall);
            metaText->setMuted(true);
            texts->addWidget(metaText);
            row->addLayout(texts, 1);
            if (rowBusy) {
                row->addWidget(new KitProgressRing(18));
            } else {
                // Captures by reference, which is fine because it is called only within this pass
                // of the loop. The `run` callbacks outlive the pass and so capture by value.
                auto addButton = [&](DocumentAction action, const QString &key, std::function<void()> run) {
                    row->addWidget(documentActionButton(action, key, this, std::move(run)));
                };
                QPointer<IssueFilesDialog> self(this);
                if (_draftMode) {
                    // The callbacks keep their own copy of the draft, so a preview or save is
                    // unaffected if the list changes meanwhile. The bytes are implicitly shared,
                    // so the copy does not duplicate the content.
                    const IssueAttachment draft = _drafts[i];
                    if (isDocumentPreviewable(name, QString())) {
                        addButton(DocumentAction::preview, TR_KEY("ws_document_preview"), [self, draft] {
                            if (self)
                                detachTask(showDocumentBytesPreviewDialog(self, draft.filename, [bytes = draft.bytes] {
                                    // The inner lambda is a coroutine without captures that takes
                                    // the bytes as a parameter. Parameters are copied into the
                                    // coroutine's frame, whereas captures live in the lambda
                                    // object and could be gone when the coroutine resumes.
                                    return [](QByteArray b) -> QCoro::Task<QByteArray> { co_return b; }(bytes);
                                }));
                        });
                    }
                    addButton(DocumentAction::download, TR_KEY("ws_document_download"), [self, draft] {
                        if (self)
                            detachTask(saveIssueDraftCopy(self.data(), draft));
                    });
                    // The index matches the list as drawn now. `renameDraft()` and `deleteDraft()`
                    // check it again, since the list can change while their dialogs are open.
                    addButton(DocumentAction::rename, TR_KEY("ws_document_rename"), [self, i] {
                        if (self)
                            detachTask(self->renameDraft(i));
                    });
                    addButton(DocumentAction::remove, TR_KEY("delete"), [self, i] {
                        if (self)
                            detachTask(self->deleteDraft(i));
                    });
                } else {
                    const IssueFile file = _remote[i];
                    if (isDocumentPreviewable(name, type)) {
                        addButton(DocumentAction::preview, TR_KEY("ws_document_preview"), [self, file] {
                            if (!self)
                                return;
                            DocumentPreviewDialog::Loader loader = [self, file]() {
                                // Dialog pointer and file are passed as parameters for the same
                                // reason as the draft's bytes: they must live in the coroutine's
                                // frame, not in the loader's captures.
                                return [](QPointer<IssueFilesDialog> self, IssueFile file) -> QCoro::Task<QByteArray> {
                                    // A loader has to deliver bytes or fail, so a dialog that is
                                    // already gone is reported as an exception.
                                    if (!self)
                                        throw std::runtime_error("closed");
                                    const IssueLogFile got = co_await self->fetchRemote(file);
                                    co_return got.bytes;
                                }(self, file);
                            };
                            detachTask(showDocumentBytesPreviewDialog(self, file.filename, loader, file.contentType));
                        });
                    }
                    addButton(DocumentAction::download, TR_KEY("ws_document_download"), [self, i] {
                        if (self)
                            detachTask(self->downloadRemote(i));
                    });
                }
            }
            rows->addWidget(tile);
        }
        rows->addStretch(1);
        scroll->setWidget(inner);
        column->addWidget(scroll);
    }
    _listHost->addWidget(_list);
    // Emitted after the new list is in place, so a listener sees the finished state.
    Q_EMIT stateChanged();
}

// Takes the picked files one by one and gathers the refused ones with a reason instead of stopping
// at the first. The tests run in order and the first that applies gives the reason: list full, not
// readable, empty, too large.
void IssueFilesDialog::addDrafts(const QList<PickedAttachment> &picked)
{
    RefusedFiles refused;
    for (const PickedAttachment &file : picked) {
        // Compared with the growing list, so one pick can be accepted in part: with one place left
        // and two good files, the first is added and the second refused for the limit.
        if (_drafts.size() >= kMaxDrafts) {
            refused.add(file.filename, RefusedFiles::limitKey);
            continue;
        }
        if (refused.addUnread(file))
            continue;
        if (file.bytes.isEmpty()) {
            refused.add(file.filename, RefusedFiles::emptyKey);
            continue;
        }
        // A file of exactly `kMaxFileBytes` is still accepted.
        if (file.bytes.size() > kMaxFileBytes) {
            refused.add(file.filename, RefusedFiles::tooLargeKey);
            continue;
        }
        _drafts.append(IssueAttachment{file.filename, file.bytes});
    }
    // The accepted files are drawn before the message about the refused ones appears.
    rebuildList();
    refused.show();
}

QCoro::Task<void> IssueFilesDialog::attachFiles()
{
    // Adding makes sense only for drafts, and not while another operation is running.
    if (isBusy() || !_draftMode)
        co_return;
    QPointer<IssueFilesDialog> self(this);
    auto pick = pickAttachmentsOver(this);
    const QList<PickedAttachment> picked = co_await std::move(pick);
    // An empty list covers a cancelled pick, so nothing is redrawn.
    if (!self || picked.isEmpty())
        co_return;
    addDrafts(picked);
}

QCoro::Task<void> IssueFilesDialog::renameDraft(int index)
{
    if (index < 0 || index >= _drafts.size())
        co_return;
    QPointer<IssueFilesDialog> self(this);
    const QString old = _drafts[index].filename;
    const std::optional<QString> stem = co_await showRenameDocumentDialog(this, old);
    // While the rename dialog was open this dialog may have closed or the list may have changed.
    // The new name is applied only if the index still exists and still holds the old name.
    if (!self || !stem || index >= _drafts.size() || _drafts[index].filename != old)
        co_return;
    // The user edits only the stem; the ending of the old name is put back after it.
    _drafts[index].filename = *stem + documentFilenameExtension(old);
    rebuildList();
}

QCoro::Task<void> IssueFilesDialog::deleteDraft(int index)
{
    if (index < 0 || index >= _drafts.size())
        co_return;
    QPointer<IssueFilesDialog> self(this);
    const QString name = _drafts[index].filename;
    const QString title = TR_KEY("ws_document_delete_title");
    const QString message = TR_KEY("ws_document_delete_warning");
    const bool ok = co_await showDeleteConfirmDialog(this, title, message);
    // Same check as in `renameDraft()`: the confirmation was for this name, so a draft with
    // another name at the index is left alone.
    if (!self || !ok || index >= _drafts.size() || _drafts[index].filename != name)
        co_return;
    _drafts.removeAt(index);
    rebuildList();
}

QCoro::Task<IssueLogFile> IssueFilesDialog::fetchRemote(IssueFile file)
{
    auto useCases = _useCases ? _useCases : getIt().getShared<IssuesUseCases>();
    // The issue's log is fetched by the issue id alone, while other attachments also need their
    // own file id.
    if (isIssueLogAttachment(file))
        co_return co_await useCases->downloadLog(_issueId);
    co_return co_await useCases->downloadFile(file.id, _issueId);
}

QCoro::Task<void> IssueFilesDialog::downloadRemote(int index)
{
    if (index < 0 || index >= _remote.size())
        co_return;
    // Copied because the list belongs to the dialog, and the file is still needed after the waits,
    // even for choosing the error text.
    const IssueFile file = _remote[index];
    QPointer<IssueFilesDialog> self(this);
    // A failure reaches its user whatever became of the dialog, and nobody
    // once that sign-in has ended.
    const AppMessageScope said = SessionScope::signInMessages();
    // Marked before the redraw so that the row shows its progress ring. Ids are used rather than
    // indexes, so several downloads can be tracked separately.
    _downloadingIds.insert(file.id);
    rebuildList();
    try {
        const IssueLogFile got = co_await fetchRemote(file);
        // If the dialog was closed during the fetch, the bytes are dropped and no save dialog
        // appears.
        if (self) {
            // The name comes from the service: the saver reduces it to a plain
            // file name before it reaches the save dialog.
            const QString name = file.filename.isEmpty() ? got.filename : file.filename;
            co_await DocumentFileSaver::save(self.data(), got.bytes, name);
        }
    } catch (...) {
        const AppMessageScopeGuard within(said);
        // The second argument gives the failure text, which differs for the log and for an
        // ordinary file.
        AppTooltipNotifier::instance().showErrorFromException(
            std::current_exception(),
            isIssueLogAttachment(file) ? ERR_KEY("issues.download.failed") : ERR_KEY("issues.file_download.failed"));
    }
    // Reached after success and failure alike, because the catch above does not rethrow; otherwise
    // the row would keep its ring.
    if (self) {
        _downloadingIds.remove(file.id);
        rebuildList();
    }
}

QCoro::Task<void> IssueFilesDialog::downloadAll()
{
    const bool empty = _draftMode ? _drafts.isEmpty() : _remote.isEmpty();
    // Refuses a second run while one is in progress, as well as an empty list.
    if (empty || isBusy())
        co_return;
    QPointer<IssueFilesDialog> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    _downloadingAll = true;
    rebuildList();
    try {
        QList<NamedFile> entries;
        if (_draftMode) {
            for (const auto &d : _drafts)
                entries.append(NamedFile{d.bytes, d.filename});
        } else {
            // The loop waits inside its body, and the dialog with its `_remote` may be destroyed
            // meanwhile. Iterating over a local copy keeps the iterators valid until the check
            // below.
            const QList<IssueFile> files = _remote;
            for (const auto &f : files) {
                // Files are fetched one after another and held in memory until the archive is
                // built. If one fails, the exception leaves the loop and no partial archive is
                // saved.
                const IssueLogFile got = co_await fetchRemote(f);
                if (!self)
                    co_return;
                // The name listed with the issue wins; the name that came with the download fills
                // in when that is empty.
                entries.append(NamedFile{got.bytes, f.filename.isEmpty() ? got.filename : f.filename});
            }
        }
        if (!self)
            co_return;
        const QByteArray zip = zipNamedFiles(entries);
        const QString archiveName = kitTranslate(TR_KEY("issue_files_archive_filename"));
        co_await DocumentFileSaver::save(this, zip, archiveName);
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("issues.file_download.failed"));
    }
    // Clears the flag after a failure too. The early returns above skip this, but they happen only
    // when the dialog no longer exists.
    if (self) {
        _downloadingAll = false;
        rebuildList();
    }
}

QCoro::Task<std::optional<QList<IssueAttachment>>> showIssueAttachmentsDialog(QWidget *context,
                                                                              QList<IssueAttachment> attachments,
                                                                              std::optional<QString> title)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Lives outside the dialog, so the drafts can be returned without reading the dialog after its
    // run has ended.
    auto collected = std::make_shared<QList<IssueAttachment>>();
    auto *dialog = new IssueFilesDialog(context, title.value_or(kitTranslate(TR_KEY("issue_files_title"))),
                                        std::move(attachments));
    // Copies the drafts while the dialog is surely alive, at the moment it is accepted.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, collected] { *collected = dialog->drafts(); });
    const int result = co_await KitDialogRunner::run(dialog);
    // None tells the caller to keep its old attachments; an accepted empty list means that all
    // were removed.
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *collected;
}

QCoro::Task<void> showIssueRemoteFilesDialog(QWidget *context, QList<IssueFile> files, QString issueId)
{
    std::shared_ptr<IssuesUseCases> useCases;
    // Without a registration the dialog still opens and lists the files, since the service is
    // needed only for fetching their content.
    if (getIt().isRegistered<IssuesUseCases>())
        useCases = getIt().getShared<IssuesUseCases>();
    auto *dialog = new IssueFilesDialog(context, std::move(files), std::move(issueId), useCases);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_issue_files_dialog.cpp"
