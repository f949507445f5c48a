#pragma once

#include "core/files/document_preview_kind.h"
#include "ui/kit/report_modal_template.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

class QStackedWidget;
struct Document;
class DocumentsUseCases;

// The preview of one file in a movable window: PDF pages, an image with
// rotation and zoom, text, markdown (rendered or source) and the file list
// of an archive. The bytes come from the loader once, when the window opens.
class DocumentPreviewDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QByteArray>()>;
    DocumentPreviewDialog(QWidget* context, const QString& name, Loader loader, const QString& contentType = {},
                          int depth = 0);
    ~DocumentPreviewDialog() override;

    bool isLoading() const { return _loading; }
    const QByteArray& bytes() const { return _bytes; }
    QString errorText() const { return _error; }
    int rotation() const { return _rotation; }
    void rotateClockwise();
    void rotateAnticlockwise();
    std::optional<DocumentPreviewKind> kind() const { return _kind; }
    QWidget* content() const { return _content; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<void> load();
    void showBody();
    QWidget* buildImage();
    // The selectable monospace text; a support log of this program coloured
    // when `colourLogs`.
    QWidget* buildText(const QString& text, bool colourLogs);
    QWidget* buildMarkdown(const QString& text);
    QWidget* centredText(const QString& text, bool danger, bool translates);

    QString _name;
    QString _contentType;
    Loader _loader;
    int _depth = 0;
    std::optional<DocumentPreviewKind> _kind;
    bool _loading = true;
    QByteArray _bytes;
    QString _error;
    int _rotation = 0;
    QWidget* _content = nullptr;
    class QGraphicsView* _imageView = nullptr;
    class QGraphicsPixmapItem* _imageItem = nullptr;
};

QCoro::Task<void> showDocumentBytesPreviewDialog(QWidget* context, QString name, DocumentPreviewDialog::Loader loader,
                                                 QString contentType = {}, int depth = 0);
QCoro::Task<void> showDocumentPreviewDialog(QWidget* context, Document document,
                                            std::shared_ptr<DocumentsUseCases> useCases);
