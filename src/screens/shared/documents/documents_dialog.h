#pragma once

#include "domain/documents/document.h"
#include "ui/kit/report_modal_template.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class DocumentsUseCases;
class FormOutlinedButton;
class PinScrollBottomOnShrink;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

struct DocumentsDialogArgs
{
    std::optional<QString> entityType;
    std::optional<QString> entityId;
    QStringList initialDocumentIds;
    std::optional<QString> productArticle;
    std::optional<QString> productModel;
    std::optional<QString> productName;
    bool showContinue = false;
    std::optional<QString> title; // translated or a key
    // The documents' operations; none: the registry's.
    std::shared_ptr<DocumentsUseCases> useCases;
};

// The documents of one entity (bound mode: entity type and id given) or of
// an operation still being prepared (draft mode): list, upload a batch,
// rename, delete, download one or all as a ZIP, preview.
class DocumentsDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    DocumentsDialog(QWidget* context, DocumentsDialogArgs args, std::function<void(QStringList)> onIdsChanged);

    bool isBound() const;
    bool isLoading() const { return _loading; }
    // The list could not be loaded: said so, with a retry.
    bool loadFailed() const { return _loadFailed; }
    bool isBusy() const { return _uploading || _downloadingAll; }
    const QList<Document>& documents() const { return _documents; }
    // The ids the window stands for: those of a draft not loaded (yet, or
    // after a failed load), then those of the documents shown.
    QStringList ids() const;
    QPlainTextEdit* noteField() const { return _note; }
    // The scrolling list of the documents' tiles.
    QScrollArea* tileList() const;

    QCoro::Task<void> attachFiles();
    QCoro::Task<void> confirmDelete(QString id);
    QCoro::Task<void> rename(QString id);
    QCoro::Task<void> download(QString id);
    QCoro::Task<void> downloadAll();
    QCoro::Task<void> preview(QString id);

    static QString documentsTitle(const DocumentsDialogArgs& args);
    static QString formatDate(const std::optional<QDateTime>& time);

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<void> load();
    bool canManage() const;
    void notifyIds();
    void showLoaded(const QList<Document>& loaded);
    void rebuild();
    void fillTiles();
    std::optional<Document> find(const QString& id) const;

    DocumentsDialogArgs _args;
    std::function<void(QStringList)> _onIdsChanged;
    std::shared_ptr<DocumentsUseCases> _useCases;
    QList<Document> _documents;
    QStringList _unloadedIds;
    bool _loading = true;
    bool _loadFailed = false;
    bool _uploading = false;
    bool _downloadingAll = false;
    QSet<QString> _busyIds;
    // The list area shows the tiles, or in their place the progress or the
    // empty list's text.
    PinScrollBottomOnShrink* _tiles = nullptr;
    QWidget* _placeholder = nullptr;
    QVBoxLayout* _listHost = nullptr;
    QPlainTextEdit* _note = nullptr;
    FormOutlinedButton* _downloadAllButton = nullptr;
    FormOutlinedButton* _addButton = nullptr;
    QList<QWidget*> _footerButtons;
};

// The ids the window last reported; with showContinue none unless the
// continue button closed it.
QCoro::Task<std::optional<QStringList>> showDocumentsDialog(QWidget* context, DocumentsDialogArgs args);
QCoro::Task<std::optional<QStringList>> showBulkOperationDocumentsDialog(QWidget* context, QString title);
std::optional<QStringList> documentIdsOrNull(const QStringList& ids);
