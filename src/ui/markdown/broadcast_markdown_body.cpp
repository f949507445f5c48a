#include "ui/markdown/broadcast_markdown_body.h"

#include "app/url_service.h"
#include "core/markdown/markdown_task_list.h"
#include "ui/kit/kit_palette.h"
#include "ui/markdown/markdown_document_builder.h"
#include "ui/markdown/markdown_text_document.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QDebug>
#include <QEvent>
#include <QTextCursor>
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
    , _opener([](const QString& target) { openThroughUrlService(target); })
{
    setDocument(new MarkdownTextDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        activateAnchor(url.toString(QUrl::FullyEncoded));
    });
    new ThemeRebuildMixin(this, [this] { render(); });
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

QSize BroadcastMarkdownBody::sizeHint() const
{
    const int width = std::max(200, viewport()->width());
    QTextDocument* doc = document();
    doc->setTextWidth(width);
    return {width, int(doc->size().height()) + 2 * frameWidth()};
}

QVariant BroadcastMarkdownBody::loadResource(int, const QUrl&)
{
    return {};
}

void BroadcastMarkdownBody::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        render();
    }
}

void BroadcastMarkdownBody::render()
{
    _blank = _text.trimmed().isEmpty();
    const int position = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    _tasks = MarkdownDocumentBuilder::render(document(), _text, MarkdownRenderStyle::fromTheme(), bool(_onToggleTask));
    document()->setDocumentMargin(0);
    setTextCursor(QTextCursor(document())); // the view's cursor, not the end of the new text
    verticalScrollBar()->setValue(position);
    updateGeometry();
}

#include "moc_broadcast_markdown_body.cpp"
