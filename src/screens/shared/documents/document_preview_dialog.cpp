/*
 * Loads a document through a loader function and shows it in a modal window as a PDF, an image, an
 * archive list, markdown or text. The constructor settles the kind from name and content type,
 * draws the first body and schedules load(), which fills _bytes or _error and calls showBody()
 * again. showBody() replaces _content each time, choosing by _loading, _error, _bytes and _kind in
 * that order. The image builder also leaves _imageItem and _imageView for the rotate methods, and
 * showBody() clears them with the old content. Archive entries open in this same dialog again,
 * with their own depth.
 */
#include "screens/shared/documents/document_preview_dialog.h"

#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/logs/morlan_log_highlighter.h"
#include "core/logs/morlan_log_marker.h"
#include "core/logs/morlan_log_palette.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/documents/document.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/shared/documents/archive_preview_list.h"
#include "screens/shared/documents/document_kind_icon.h"
#include "screens/shared/documents/pdf_view_module.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/markdown/markdown_mode_chip.h"

#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Zooms with the wheel between half and six times _base, the scale at which the image fitted the
// view.
class ZoomView : public QGraphicsView
{
public:
    using QGraphicsView::QGraphicsView;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const double factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        // m11 is the view's present scale, since rotation is applied to the item and not to the
        // view. With _base 0.4 the range is 0.2 to 2.4: at 2.3 a step in would give 2.645 and is
        // refused.
        const double next = transform().m11() * factor;
        if (next >= 0.5 * _base && next <= 6 * _base) {
            scale(factor, factor);
        }
    }

public:
    // Stays 1 until the timer in buildImage() has fitted the image and stored the resulting scale.
    double _base = 1;
};

// Fills the preview's text document: the text in the palette's text colour,
// or, when `colourLogs` and the text is a support log of this program, its
// highlighted runs; lines 1.45 high.
void fillPreviewText(QTextDocument* document, const QString& text, bool colourLogs,
                             const MorlanLogPalette& palette)
{
    document->clear();
    QTextCursor cursor(document);
    // One edit block makes the document handle all the insertions below as a single change,
    // instead of one change for each run.
    cursor.beginEditBlock();
    QTextBlockFormat block;
    block.setLineHeight(145, QTextBlockFormat::ProportionalHeight);
    // The format is set on the first block before any text goes in; the blocks that line breaks
    // create afterwards take it over.
    cursor.setBlockFormat(block);
    QTextCharFormat plain;
    plain.setForeground(QColor::fromRgba(palette.text));
    if (!colourLogs || !isMorlanHighlightableLog(text)) {
        cursor.insertText(text, plain);
    } else {
        for (const MorlanLogRun& run : highlightMorlanLog(text, palette)) {
            QTextCharFormat format;
            format.setForeground(QColor::fromRgba(run.color));
            switch (run.weight) {
            case MorlanLogWeight::normal:
                format.setFontWeight(QFont::Normal);
                break;
            case MorlanLogWeight::medium:
                format.setFontWeight(QFont::Medium);
                break;
            case MorlanLogWeight::semiBold:
                format.setFontWeight(QFont::DemiBold);
                break;
            case MorlanLogWeight::bold:
                format.setFontWeight(QFont::Bold);
                break;
            }
            cursor.insertText(run.text, format);
        }
    }
    cursor.endEditBlock();
}

} // namespace

DocumentPreviewDialog::DocumentPreviewDialog(QWidget* context, const QString& name, Loader loader,
                                             const QString& contentType, int depth)
    : ReportModalTemplate(context,
                          LocalizationExtension::key(TR_KEY("ws_document_preview_title"), {{QStringLiteral("name"), name}}),
                          new QWidget, ReportModalSizing{920, 680, 480, 360, true})
    , _name(name)
    , _contentType(contentType)
    , _loader(std::move(loader))
    , _depth(depth)
    , _kind(documentPreviewKind(name, contentType))
{
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    showBody();
    QPointer<DocumentPreviewDialog> self(this);
    // Loading starts from the event loop, after the constructor has returned, so a caller can
    // connect to loaded() first. Closing the dialog before that cancels the start.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            detachTask(self->load());
        }
    });
}

DocumentPreviewDialog::~DocumentPreviewDialog() = default;

QCoro::Task<void> DocumentPreviewDialog::load()
{
    QPointer<DocumentPreviewDialog> self(this);
    _loading = true;
    _error.clear();
    // A fresh image item starts unturned, so the count of quarter turns must start at zero with
    // it.
    _rotation = 0;
    try {
        // This copy lives in the coroutine's frame, so the function object and its captures last
        // through the wait even when the dialog is destroyed meanwhile.
        const auto loader = _loader;
        QByteArray bytes = co_await loader();
        if (!self) {
            co_return;
        }
        _bytes = bytes;
        _loading = false;
    } catch (...) {
        // A dialog closed during the wait also drops the failure: no message appears for a window
        // that is gone.
        if (!self) {
            co_return;
        }
        _error = TR_KEY("ws_document_preview_failed");
        _loading = false;
        // The failure is told twice: the body keeps a general text, and the notifier gets the
        // exception itself.
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("documents.download.failed"));
    }
    showBody();
    Q_EMIT loaded();
}

// Builds a message pane. `translates` says whether `text` is a text key to look up or data to show
// as it stands; `danger` picks the destructive colour over the muted one.
QWidget* DocumentPreviewDialog::centredText(const QString& text, bool danger, bool translates)
{
    auto* box = new QWidget;
    auto* column = kitBareColumn(box);
    auto* label = translates ? new MyText(text) : MyText::data(text);
    label->setObjectName(QStringLiteral("previewMessage"));
    label->setTextAlign(Qt::AlignCenter);
    if (danger) {
        label->setColor(kitDestructiveColor);
    } else {
        label->setMuted(true);
    }
    column->addStretch(1);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

void DocumentPreviewDialog::showBody()
{
    // The cast relies on the constructor, which gave body() its QVBoxLayout before the first call.
    auto* column = static_cast<QVBoxLayout*>(body()->layout());
    if (_content) {
        _content->deleteLater();
        // Both belong to the content being deleted. The rotate methods test _imageItem, so
        // clearing it turns them into mere counting until another image is built.
        _imageView = nullptr;
        _imageItem = nullptr;
    }
    if (_loading) {
        _content = new QWidget;
        auto* c = kitBareColumn(_content);
        c->addStretch(1);
        c->addLayout(kitCentred(new KitProgressRing));
        c->addStretch(1);
    } else if (!_error.isEmpty()) {
        // The order of these tests decides the message: an empty file of an unknown kind is called
        // empty, not unsupported.
        _content = centredText(_error, true, true);
    } else if (_bytes.isEmpty()) {
        _content = centredText(TR_KEY("ws_document_preview_empty"), false, true);
    } else if (!_kind) {
        _content = centredText(TR_KEY("ws_document_preview_unsupported"), false, true);
    } else {
        switch (*_kind) {
        case DocumentPreviewKind::pdf: {
            bool readable = false;
            _content = PdfViewModule::createView(_bytes, &readable);
            if (_content && !readable) {
                // An empty viewer would say nothing: the preview says that the
                // file could not be shown, as well as the message does.
                delete _content;
                _content = nullptr;
                AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("ws_document_preview_failed"));
            }
            // A view that could not be made and one that could not read the bytes both end in this
            // text, so _content is not null when it is named and added below.
            if (!_content) {
                _content = centredText(TR_KEY("ws_document_preview_failed"), true, true);
            }
            break;
        }
        case DocumentPreviewKind::image:
            _content = buildImage();
            break;
        case DocumentPreviewKind::archive:
            _content = new ArchivePreviewList(_name, _contentType, _bytes, _depth);
            break;
        case DocumentPreviewKind::markdown:
            _content = buildMarkdown(decodeDocumentPreviewText(_bytes));
            break;
        case DocumentPreviewKind::text:
            // Plain text may be coloured as a log; the source page of a markdown file passes false
            // and stays in one colour.
            _content = buildText(decodeDocumentPreviewText(_bytes), true);
            break;
        }
    }
    _content->setObjectName(QStringLiteral("previewContent"));
    column->addWidget(_content, 1);
}

QWidget* DocumentPreviewDialog::buildImage()
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(_bytes)) {
        // Bytes no decoder reads would leave a blank pane: the preview says
        // that the file could not be shown.
        return centredText(TR_KEY("ws_document_preview_failed"), true, true);
    }
    auto* box = new QWidget;
    auto* column = kitBareColumn(box);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The text key serves as the tooltip and, untranslated, as the object name, so the name does
    // not change with the language.
    auto makeButton = [this](DocumentAction action, const QString& key, auto slot) {
        auto* button = new QToolButton;
        button->setIcon(documentActionIcon(action));
        button->setFixedSize(28, 28);
        button->setToolTip(MyText(key).shownText());
        button->setObjectName(key);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    row->addWidget(makeButton(DocumentAction::rotateCcw, TR_KEY("ws_document_preview_rotate_ccw"),
                              [this] { rotateAnticlockwise(); }));
    row->addSpacing(6);
    row->addWidget(makeButton(DocumentAction::rotateCw, TR_KEY("ws_document_preview_rotate_cw"),
                              [this] { rotateClockwise(); }));
    column->addLayout(row);
    column->addSpacing(8);
    auto* scene = new QGraphicsScene;
    _imageItem = scene->addPixmap(pixmap);
    _imageItem->setTransformationMode(Qt::SmoothTransformation);
    // Items turn about their top left corner by default; with the centre as origin a turned image
    // stays in place.
    _imageItem->setTransformOriginPoint(_imageItem->boundingRect().center());
    auto* view = new ZoomView(scene);
    // QGraphicsView does not own its scene, so the scene is made a child of the view and goes with
    // it, along with the pixmap item.
    scene->setParent(view);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setFrameShape(QFrame::NoFrame);
    _imageView = view;
    column->addWidget(view, 1);
    // The view gets its real size only when the layout has run, so the fit waits for the event
    // loop. With the view as context the timer is dropped if the view goes first, and the item
    // lives as long as the view's scene.
    QTimer::singleShot(0, view, [view, item = _imageItem] {
        view->fitInView(item, Qt::KeepAspectRatio);
        view->_base = view->transform().m11();
    });
    return box;
}

void DocumentPreviewDialog::rotateClockwise()
{
    // Counts quarter turns from 0 to 3: after 3, which is 270 degrees, comes 4 % 4 = 0.
    _rotation = (_rotation + 1) % 4;
    if (_imageItem) {
        _imageItem->setRotation(_rotation * 90);
        // A quarter turn swaps the width and height the image takes up, so it is fitted again;
        // this replaces a zoom made with the wheel.
        _imageView->fitInView(_imageItem, Qt::KeepAspectRatio);
    }
}

void DocumentPreviewDialog::rotateAnticlockwise()
{
    // Adding 3 is one step back without a negative value: 0 becomes 3, whereas (0 - 1) % 4 is -1
    // in C++.
    _rotation = (_rotation + 3) % 4;
    if (_imageItem) {
        _imageItem->setRotation(_rotation * 90);
        _imageView->fitInView(_imageItem, Qt::KeepAspectRatio);
    }
}

QWidget* DocumentPreviewDialog::buildText(const QString& text, bool colourLogs)
{
    auto* edit = new QTextEdit;
    edit->setObjectName(QStringLiteral("previewText"));
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A bar that is always there keeps the text width constant, so lines do not wrap anew when it
    // would appear.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    edit->document()->setDefaultFont(font);
    edit->setFont(font);
    fillPreviewText(edit->document(), text, colourLogs, MorlanLogPalette::fromContentTheme());
    // Inserting text carries along the edit's own cursor, which stood at the insertion point;
    // moving it back shows the beginning.
    edit->moveCursor(QTextCursor::Start);
    return edit;
}

QWidget* DocumentPreviewDialog::buildMarkdown(const QString& text)
{
    auto* box = new QWidget;
    auto* column = kitBareColumn(box);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    QPushButton* rendered = markdownModeChip(TR_KEY("markdown_editor_view"));
    QPushButton* source = markdownModeChip(TR_KEY("markdown_editor_source"));
    rendered->setObjectName(QStringLiteral("renderedChip"));
    source->setObjectName(QStringLiteral("sourceChip"));
    rendered->setChecked(true);
    // Auto-exclusive buttons work among siblings. The layout makes both chips children of `box`,
    // so checking one unchecks the other.
    rendered->setAutoExclusive(true);
    source->setAutoExclusive(true);
    chips->addWidget(rendered, 1);
    chips->addWidget(source, 1);
    column->addLayout(chips);
    column->addSpacing(10);
    auto* stack = new QStackedWidget;
    // Text of nothing but white space gets a notice as its rendered page, and the source page can
    // still be opened.
    if (text.trimmed().isEmpty()) {
        auto* empty = new MyText(TR_KEY("markdown_editor_empty"));
        empty->setMuted(true);
        stack->addWidget(empty);
    } else {
        // The view scrolls its text itself and lays out only what it shows.
        stack->addWidget(new BroadcastMarkdownBody(text));
    }
    // The source is set out the first time it is asked for.
    connect(source, &QPushButton::toggled, stack, [this, stack, text](bool on) {
        // The rendered page is index 0, so a count of 1 means that the source page has not been
        // built. After the first switch the count is 2 and the same page is shown again.
        if (on && stack->count() < 2) {
            stack->addWidget(buildText(text, false));
        }
        stack->setCurrentIndex(on ? 1 : 0);
    });
    column->addWidget(stack, 1);
    return box;
}

QCoro::Task<void> showDocumentBytesPreviewDialog(QWidget* context, QString name, DocumentPreviewDialog::Loader loader,
                                                 QString contentType, int depth)
{
    // The dialog's result code is dropped, since a preview has nothing to accept or cancel; the
    // task ends when the dialog has run.
    co_await KitDialogRunner::run(new DocumentPreviewDialog(context, name, std::move(loader), contentType, depth));
}

QCoro::Task<void> showDocumentPreviewDialog(QWidget* context, Document document,
                                            std::shared_ptr<DocumentsUseCases> useCases)
{
    const QString id = document.id;
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = showDocumentBytesPreviewDialog(
        context, document.filename,
        [useCases, id] {
            // The inner lambda captures nothing and takes its values as parameters, which a
            // coroutine copies into its frame. Captures would stay in the lambda object and could
            // be gone when the download resumes.
            return [](std::shared_ptr<DocumentsUseCases> useCases, QString id) -> QCoro::Task<QByteArray> {
                co_return (co_await useCases->download(id)).bytes;
            }(useCases, id);
        },
        document.contentType);
    co_await std::move(shown);
}

#include "moc_document_preview_dialog.cpp"
