/*
 * Decodes an archive and shows its entries as a scrolling list of tiles. The first show event
 * schedules decode(), which ends in a list, in an error text, or in unlockWithPassword() when the
 * archive wants a password. Both coroutines store their outcome in _entries, _error,
 * _passwordNeeded and _loading and then call rebuild(), which makes the whole view anew from those
 * fields and emits stateChanged(). A previewable tile leads through openEntry() to a preview
 * window that reads the entry by its own loader. The widget can be gone when a coroutine resumes,
 * so each checks a QPointer before it touches members again.
 */
#include "screens/shared/documents/archive_preview_list.h"

#include "core/archive/document_archive_background.h"
#include "core/archive/document_archive_exception.h"
#include "core/files/document_preview_kind.h"
#include "core/i18n/text_keys.h"
#include "core/text/format_byte_size.h"
#include "core/utils/detach_task.h"
#include "screens/shared/documents/archive_password_dialog.h"
#include "screens/shared/documents/document_kind_icon.h"
#include "screens/shared/documents/document_preview_dialog.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One entry of the list; a previewable entry opens with a click anywhere on
// it, or with Enter or Space while it has the focus.
class ArchiveEntryTile : public QFrame
{
public:
    // An empty `open` makes an inert tile: it takes no focus, shows no hand cursor, and both
    // handlers below pass their events on to QFrame.
    explicit ArchiveEntryTile(std::function<void()> open) : _open(std::move(open))
    {
        if (_open) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the tile and released outside its rect opens nothing.
        if (_open && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            // The tile may be rebuilt while the preview opens: call a copy.
            const auto open = _open;
            open();
            return;
        }
        QFrame::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (_open && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                      || event->key() == Qt::Key_Space)) {
            event->accept();
            const auto open = _open;
            open();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> _open;
};

} // namespace

ArchivePreviewList::ArchivePreviewList(const QString& name, const QString& contentType, const QByteArray& bytes,
                                       int depth, QWidget* parent)
    : QWidget(parent), _name(name), _contentType(contentType), _bytes(bytes), _depth(depth)
{
    _layout = kitBareColumn(this);
    // _loading starts as true, so this first view is the progress ring; decoding waits for
    // showEvent().
    rebuild();
}

void ArchivePreviewList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts a decode; showing the widget again keeps the entries or the error
    // it has.
    if (!_started) {
        _started = true;
        QPointer<ArchivePreviewList> self(this);
        // The zero timer fires from the event loop once this event is handled, and with `this` as
        // its context it is dropped when the widget is destroyed.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible()) {
                detachTask(self->decode());
            }
        });
    }
}

QCoro::Task<void> ArchivePreviewList::decode()
{
    QPointer<ArchivePreviewList> self(this);
    _loading = true;
    _error.clear();
    _passwordNeeded = false;
    rebuild();
    // C++ allows no co_await inside a catch handler, so the handlers only record the outcome here
    // and the password dialog is awaited after the try block.
    std::optional<QString> failure;
    bool needsPassword = false;
    QList<DocumentArchiveEntry> entries;
    try {
        entries = co_await decodeDocumentArchiveInBackground(_bytes, _name, _contentType, std::nullopt, _depth);
    } catch (const DocumentArchiveException& e) {
        // The message key alone tells a locked archive from a broken one. Other archive failures
        // show their own key; any other exception shows the general text.
        needsPassword = e.messageKey == TR_KEY("ws_document_preview_archive_password_required");
        failure = e.messageKey;
    } catch (...) {
        failure = TR_KEY("ws_document_preview_archive_failed");
    }
    if (!self) {
        co_return;
    }
    if (needsPassword) {
        // _loading is still true here, so the ring stays behind the dialog until
        // unlockWithPassword() sets the final state.
        co_await unlockWithPassword();
        co_return;
    }
    // After a failure `entries` is still empty, so an error never stands beside entries of an
    // earlier decode.
    _entries = entries;
    _error = failure.value_or(QString());
    _loading = false;
    rebuild();
}

// Runs from decode() and again from the unlock button. It changes no field before the dialog ends,
// so the view behind the dialog stays as it was.
QCoro::Task<void> ArchivePreviewList::unlockWithPassword()
{
    QPointer<ArchivePreviewList> self(this);
    // The unlock function captures copies instead of `this`, because the dialog may call it
    // several times and the widget may go meanwhile.
    const QByteArray bytes = _bytes;
    const QString name = _name;
    const QString type = _contentType;
    const int depth = _depth;
    std::function<QCoro::Task<QList<DocumentArchiveEntry>>(QString)> unlock =
        [bytes, name, type, depth](QString password) {
            return decodeDocumentArchiveInBackground(bytes, name, type, std::move(password), depth);
        };
    const auto entries = co_await showArchivePasswordDialog<QList<DocumentArchiveEntry>>(window(), unlock);
    if (!self) {
        co_return;
    }
    // This tests the optional, not the list: an unlocked archive without entries is still a
    // success.
    if (entries) {
        _entries = *entries;
        _error.clear();
        _passwordNeeded = false;
    } else {
        // Cancelling is not final: the error text and _passwordNeeded make rebuild() offer the
        // unlock button.
        _error = TR_KEY("ws_document_preview_archive_password_required");
        _passwordNeeded = true;
    }
    _loading = false;
    rebuild();
}

DocumentPreviewDialog::Loader ArchivePreviewList::entryLoader(DocumentArchiveEntry entry)
{
    // Only the entry goes into the reading coroutine: it is a parameter, so
    // the coroutine keeps its own copy, whatever becomes of this function.
    return [entry]() -> QCoro::Task<QByteArray> { return readDocumentArchiveEntryInBackground(entry); };
}

void ArchivePreviewList::openEntry(int index)
{
    // The method is public, so an index outside the present list is ignored.
    if (index < 0 || index >= _entries.size()) {
        return;
    }
    const DocumentArchiveEntry& entry = _entries.at(index);
    // entryLoader() takes its entry by value, so the loader does not depend on _entries staying as
    // it is. The nesting depth goes along for an entry that is itself an archive.
    detachTask(
        showDocumentBytesPreviewDialog(window(), entry.name(), entryLoader(entry), QString(), entry.nestingDepth));
}

void ArchivePreviewList::rebuild()
{
    if (_view) {
        // Deferred deletion lets a handler that is still running inside the old view return first.
        _view->deleteLater();
    }
    _view = new QWidget;
    auto* column = kitBareColumn(_view);
    // Loading wins over an error, and an error over the list; the list is drawn only when both are
    // out of the way.
    if (_loading) {
        column->addStretch(1);
        column->addLayout(kitCentred(new KitProgressRing));
        column->addStretch(1);
    } else if (!_error.isEmpty()) {
        column->addStretch(1);
        auto* text = new MyText(_error);
        text->setObjectName(QStringLiteral("archiveError"));
        text->setColor(kitDestructiveColor);
        text->setTextAlign(Qt::AlignCenter);
        column->addWidget(text);
        if (_passwordNeeded) {
            column->addSpacing(16);
            QPointer<ArchivePreviewList> self(this);
            auto* unlock = new FormPrimaryButton(kitKeyLabel(TR_KEY("ws_document_preview_archive_unlock"), Qt::white),
                                                 [self] {
                                                     if (self) {
                                                         detachTask(self->unlockWithPassword());
                                                     }
                                                 },
                                                 FormPrimaryButton::Options{220});
            unlock->setObjectName(QStringLiteral("archiveUnlock"));
            column->addLayout(kitCentred(unlock));
        }
        column->addStretch(1);
    } else {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        for (int i = 0; i < _entries.size(); ++i) {
            const DocumentArchiveEntry& entry = _entries.at(i);
            const bool previewable = isDocumentPreviewable(entry.name());
            // The tile keeps an index, not the entry. That holds because both places that assign
            // _entries rebuild the tiles straight afterwards.
            auto* tile = new ArchiveEntryTile(previewable ? std::function<void()>([this, i] { openEntry(i); })
                                                          : std::function<void()>());
            tile->setObjectName(QStringLiteral("archiveEntry"));
            auto* row = new QHBoxLayout(tile);
            row->setContentsMargins(8, 4, 8, 4);
            auto* icon = new QLabel;
            icon->setPixmap(documentKindIcon(documentPreviewKind(entry.name())).pixmap(20, 20));
            row->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* title = MyText::data(entry.path);
            title->setFontWeight(600);
            texts->addWidget(title);
            auto* size = MyText::data(formatByteSize(entry.size), MyTextType::bodySmall);
            size->setMuted(true);
            texts->addWidget(size);
            row->addLayout(texts, 1);
            if (previewable) {
                auto* open = new QToolButton;
                open->setIcon(documentActionIcon(DocumentAction::preview));
                open->setToolTip(MyText(TR_KEY("ws_document_preview")).shownText());
                open->setAutoRaise(true);
                open->setObjectName(QStringLiteral("archiveEntryPreview"));
                // The button accepts the mouse click itself, so the tile beneath does not open the
                // entry a second time.
                connect(open, &QToolButton::clicked, this, [this, i] { openEntry(i); });
                row->addWidget(open);
            }
            rows->addWidget(tile);
        }
        // The stretch takes the spare height, so a few tiles stay at the top at their own size.
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll);
    }
    _layout->addWidget(_view);
    Q_EMIT stateChanged();
}

#include "moc_archive_preview_list.cpp"
