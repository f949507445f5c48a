#include "ui/markdown/broadcast_markdown_body.h"

#include "app/url_service.h"
#include "core/markdown/markdown_task_list.h"
#include "core/utils/detach_task.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/markdown/markdown_document_builder.h"
#include "ui/markdown/markdown_text_document.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QDebug>
#include <QEvent>
#include <QScrollBar>

namespace {

QCoro::Task<void> openThroughUrlService(QString target)
{
    try {
        co_await UrlService::goToUrl(target);
    } catch (const std::exception& e) {
        qWarning() << "opening a link failed:" << e.what();
    } catch (...) {
        qWarning() << "opening a link failed";
    }
}

} // namespace

BroadcastMarkdownBody::BroadcastMarkdownBody(const QString& text, std::function<void(int)> onToggleTask,
                                             QWidget* parent)
    : QTextBrowser(parent)
    , _text(text)
    , _onToggleTask(std::move(onToggleTask))
    , _opener([](const QString& target) { detachTask(openThroughUrlService(target)); })
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    viewport()->setAutoFillBackground(false);
    // Tab reaches the text (its links and task boxes answer Enter): it shows
    // the focus as every text field does.
    KitFieldStyle::Look look;
    look.radius = 6;
    look.paddingX = 6;
    look.paddingY = 4;
    KitFieldStyle::apply(this, QStringLiteral("QTextBrowser"), look);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        activateAnchor(url.toString(QUrl::FullyEncoded));
    });
    new ThemeRebuildMixin(this, [this] { followTheme(); });
    render();
}

void BroadcastMarkdownBody::setMarkdownText(const QString& text)
{
    if (text == _text) {
        return;
    }
    _text = text;
    render();
}

void BroadcastMarkdownBody::setOnToggleTask(std::function<void(int)> onToggleTask)
{
    const bool changed = bool(onToggleTask) != bool(_onToggleTask);
    _onToggleTask = std::move(onToggleTask);
    if (changed) {
        render();
    }
}

void BroadcastMarkdownBody::setLinkOpener(std::function<void(const QString&)> opener)
{
    _opener = std::move(opener);
}

void BroadcastMarkdownBody::activateAnchor(const QString& href)
{
    if (href.startsWith(QLatin1String("task:"))) {
        bool ok = false;
        const int index = href.mid(5).toInt(&ok);
        if (ok && _onToggleTask) {
            _onToggleTask(index);
        }
        return;
    }
    if (isSafeBroadcastMarkdownLink(href) && _opener) {
        _opener(href.trimmed());
    }
}

QVariant BroadcastMarkdownBody::loadResource(int, const QUrl&)
{
    return {};
}

void BroadcastMarkdownBody::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        followTheme();
    }
}

void BroadcastMarkdownBody::followTheme()
{
    if (MarkdownRenderStyle::fromTheme() != _style) {
        render();
    }
}

void BroadcastMarkdownBody::render()
{
    _blank = _text.trimmed().isEmpty();
    _style = MarkdownRenderStyle::fromTheme();
    const int position = verticalScrollBar()->value();
    // Built apart from the view: a document the view lays out would be laid
    // out again piece by piece as the text goes in.
    auto* next = new MarkdownTextDocument(this);
    _tasks = MarkdownDocumentBuilder::render(next, _text, _style, bool(_onToggleTask));
    next->setDocumentMargin(0);
    // The view deletes the document it made itself; the previous rendered
    // one is this view's child.
    QTextDocument* previous = document();
    const bool ours = previous->parent() == this;
    setDocument(next);
    if (ours) {
        delete previous;
    }
    // Back where the reader was (the view has laid the new text out as far
    // as its old place).
    verticalScrollBar()->setValue(position);
    Q_EMIT rendered();
}

#include "moc_broadcast_markdown_body.cpp"
