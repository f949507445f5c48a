/*
 * Shows a searchable list that is fetched page by page through a function the caller supplies.
 * Typing, clearing, retrying and scrolling all end in loadPage, which updates the rows and page
 * numbers and then has rebuildList and refreshState bring the widgets in line. A generation number
 * decides which of several overlapping loads may write its result. Taps and the add button go to
 * the caller's callbacks along with the dialog itself.
 */
#include "screens/shared/catalogue/paged_picker_dialog.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "screens/shared/catalogue/catalogue_fields.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

FormModalTemplateOptions pagedPickerOptions(const QString& title)
{
    FormModalTemplateOptions o;
    o.title = title;
    o.sizing.width = 440;
    o.sizing.maxWidth = 600;
    o.sizing.minWidth = 340;
    o.sizing.minHeight = 500;
    return o;
}

} // namespace

// The base class is initialised first, so it reads `options.title` before the options are moved
// into the member.
PagedPickerDialog::PagedPickerDialog(QWidget* context, Options options)
    : FormModalTemplate(context, new QWidget, pagedPickerOptions(options.title))
    , _options(std::move(options))
    , _debounce(new QTimer(this))
{
    auto* column = kitBareColumn(body());
    auto* searchRow = new QWidget;
    searchRow->setFixedHeight(48);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("pickerSearch"));
    _search->setPlaceholderText(kitTranslate(TR_KEY("filter")));
    _search->setMinimumHeight(40);
    CatalogueFields::styleInput(_search);
    row->addWidget(_search, 1);
    _spinner = new KitProgressRing(16, 2.0);
    row->addWidget(_spinner);
    _clear = new QToolButton;
    _clear->setText(QStringLiteral("✕"));
    _clear->setAutoRaise(true);
    row->addWidget(_clear);
    _counter = MyText::data(QStringLiteral("0 / 0"), MyTextType::bodySmall);
    _counter->setMuted(true);
    row->addWidget(_counter);
    column->addWidget(searchRow);
    column->addSpacing(8);

    _stack = new QStackedWidget;
    _stack->setFixedHeight(kListHeight);
    auto* loadingPage = new QWidget;
    auto* lc = new QVBoxLayout(loadingPage);
    lc->addStretch();
    lc->addWidget(new KitProgressRing(28, 2.6), 0, Qt::AlignHCenter);
    lc->addStretch();
    auto* emptyPage = new QWidget;
    auto* ec = new QVBoxLayout(emptyPage);
    ec->addStretch();
    auto* noData = new MyText(TR_KEY("no_data"));
    noData->setMuted(true);
    ec->addWidget(noData, 0, Qt::AlignHCenter);
    ec->addStretch();
    // A first page that could not be loaded: said so, with a retry.
    auto* failedPage = new KitLoadFailed([this] { reload(); });
    failedPage->setObjectName(QStringLiteral("pickerFailed"));
    _retry = failedPage->retryButton();
    _retry->setObjectName(QStringLiteral("pickerRetry"));
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("pickerList"));
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    // Per-pixel scrolling makes the scroll bar's value a pixel offset, which both the near-end
    // test below and updateLastVisible rely on.
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setStyleSheet(QStringLiteral("QListWidget::item { border-bottom: 1px solid rgba(127,127,127,40); padding: 4px 8px; }"
                                        "QListWidget::item:hover { background: rgba(30,136,229,24); }"));
    // The order fixes the page numbers: 0 loading, 1 no data, 2 the list, 3 load failed.
    // refreshState, showsNoData and showsLoadFailed use these numbers directly, so a change of
    // order must be made there too.
    _stack->addWidget(loadingPage);
    _stack->addWidget(emptyPage);
    _stack->addWidget(_list);
    _stack->addWidget(failedPage);
    column->addWidget(_stack);
    column->addSpacing(16);

    // The button callbacks and the deferred first load hold this guarded pointer and check it, so
    // they do nothing once the dialog is gone.
    QPointer<PagedPickerDialog> self(this);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* bc = kitBareColumn(buttons);
    if (_options.onAdd) {
        _add = new FormPrimaryButton(kitKeyLabel(TR_KEY("add"), Qt::white), [self] {
            if (self && self->_options.onAdd) {
                self->_options.onAdd(self);
            }
        });
        _add->setObjectName(QStringLiteral("pickerAdd"));
        bc->addWidget(_add);
        bc->addSpacing(10);
    }
    bc->addWidget(new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)), [self] {
        if (self) {
            self->reject();
        }
    }, FormOutlinedButton::Options{260}));
    column->addLayout(kitCentred(buttons));

    _debounce->setSingleShot(true);
    _debounce->setInterval(kDebounceMs);
    connect(_debounce, &QTimer::timeout, this, [this] { applySearchText(_search->text()); });
    // Each keystroke restarts the timer, so the search runs only after a pause of kDebounceMs. The
    // refresh happens at once so that the clear button follows the text without that delay.
    connect(_search, &QLineEdit::textChanged, this, [this] {
        _debounce->start();
        refreshState();
    });
    connect(_clear, &QToolButton::clicked, this, [this] {
        // Signals are blocked so that emptying the field does not start the timer, and a timer
        // already running is stopped; otherwise a second, identical search would follow the
        // immediate one.
        _search->blockSignals(true);
        _search->clear();
        _search->blockSignals(false);
        _debounce->stop();
        applySearchText(QString());
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { tapRow(_list->row(item)); });
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The next page is asked for slightly early: with a maximum of 1000, any value from 900
        // counts as the end.
        onScrolled(value >= _list->verticalScrollBar()->maximum() - 100);
    });
    // Keeps a search typed just before closing from starting after the dialog has finished.
    connect(this, &QDialog::finished, _debounce, &QTimer::stop);
    refreshState();
    // Deferred to the event loop, so the first load starts only after construction is complete.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_search->setFocus();
            detachTask(self->loadPage(1, true));
        }
    });
}

QString PagedPickerDialog::counterText() const
{
    return QString::number(_lastVisible) + QStringLiteral(" / ") + QString::number(_total);
}

bool PagedPickerDialog::showsNoData() const { return _stack->currentIndex() == 1; }

bool PagedPickerDialog::showsLoadFailed() const { return _stack->currentIndex() == 3; }

// Text of blanks only is trimmed to nothing, which loadPage turns into a fetch without a search
// term.
void PagedPickerDialog::applySearchText(const QString& text)
{
    _searchText = text.trimmed();
    detachTask(loadPage(1, true));
}

void PagedPickerDialog::reload()
{
    detachTask(loadPage(1, true));
}

// Loads one page; `reset` starts the list anew and may overtake a running load, while a further
// page is fetched only when nothing else is loading. The await can outlast both the dialog and the
// search it was started for, so members are touched again only after the check that follows it.
QCoro::Task<void> PagedPickerDialog::loadPage(int page, bool reset)
{
    if (_loading && !reset) {
        co_return; // a next page while a load runs: dropped
    }
    QPointer<PagedPickerDialog> self(this);
    // A reset takes a new number and a further page keeps the current one. If load 4 is still
    // running when a reset makes it 5, the result of 4 no longer matches and is dropped.
    const quint64 generation = reset ? ++_generation : _generation;
    // Set before the list is emptied, so that scroll signals raised by the rebuild cannot ask for
    // another page.
    _loading = true;
    if (reset) {
        _rows.clear();
        rebuildList();
    }
    refreshState();
    const std::optional<QString> search = _searchText.isEmpty() ? std::nullopt : std::optional<QString>(_searchText);
    std::optional<PickerPage> result;
    try {
        // The local copy keeps the function and its captures alive for the whole await, even if
        // the dialog and its options are destroyed meanwhile.
        const auto fetch = _options.fetch;
        result = co_await fetch(page, kPageSize, search);
    } catch (...) {
        // The loader may have said why; the list says that it could not be
        // loaded (a later page: the rows stay and scrolling asks again).
    }
    // The pointer is tested first, since reading `_generation` needs a living dialog. An overtaken
    // load leaves `_loading` alone because that flag now belongs to the newer one.
    if (!self || generation != _generation) {
        co_return; // the dialog went, or a newer search owns the list
    }
    // A failure takes over the view only when there are no rows. If page 3 fails, `_page` stays 2
    // and the next scroll to the end asks for page 3 again.
    _failed = !result && _rows.isEmpty();
    if (result) {
        if (reset) {
            _rows = result->rows;
        } else {
            _rows += result->rows;
        }
        _page = result->page;
        _totalPages = result->totalPages;
        _total = result->total;
    }
    _loading = false;
    // Set after a failure too, otherwise refreshState would stay on the first loading page and
    // never offer the retry.
    _loadedOnce = true;
    rebuildList();
    refreshState();
    // Counting waits for the next turn of the event loop, when the list has had a chance to lay
    // out its new items.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->updateLastVisible();
        }
    });
}

// Recreates the items from `_rows` in the same order, so that an item's row is also its index
// there; tapRow depends on this. Clearing loses the scroll position, so it is saved first and put
// back at the end.
void PagedPickerDialog::rebuildList()
{
    const int keep = _list->verticalScrollBar()->value();
    _list->clear();
    for (const PickerRow& r : _rows) {
        QString text = (_options.rowIcon.isEmpty() ? QString() : _options.rowIcon + QStringLiteral("  ")) + r.title;
        if (!r.subtitle.isEmpty()) {
            text += QLatin1Char('\n') + r.subtitle;
        }
        auto* item = new QListWidgetItem(text);
        item->setSizeHint(QSize(0, kRowHeight));
        _list->addItem(item);
    }
    // The "…" item marks that more pages exist. It sits one past the last entry of `_rows` and is
    // disabled, so it cannot be picked.
    if (_page < _totalPages && !_rows.isEmpty()) {
        auto* more = new QListWidgetItem(QStringLiteral("…"));
        more->setTextAlignment(Qt::AlignCenter);
        more->setFlags(Qt::NoItemFlags);
        more->setSizeHint(QSize(0, kRowHeight));
        _list->addItem(more);
    }
    _list->verticalScrollBar()->setValue(keep);
}

// Derives what is visible from the load flags, the rows and the total. The order of the tests
// matters: before the first load has ended the total is still unknown, and after a failure an
// empty list must not be reported as no data.
void PagedPickerDialog::refreshState()
{
    _spinner->setVisible(_loading);
    _clear->setVisible(!_search->text().isEmpty());
    int shown = 2;
    if (!_loadedOnce) {
        shown = 0;
    } else if (_failed) {
        shown = _loading ? 0 : 3; // a retry runs: the ring
    } else if (_total == 0 && _rows.isEmpty()) {
        shown = 1;
    }
    _stack->setCurrentIndex(shown);
    _counter->setText(counterText());
}

void PagedPickerDialog::updateLastVisible()
{
    if (_rows.isEmpty()) {
        _lastVisible = 0;
    } else {
        // The rows the list shows, the one cut by its bottom edge included,
        // so the counter matches what the user sees.
        const int viewport = _list->viewport()->height();
        int seen = 0;
        if (viewport >= kRowHeight) {
            // An invalid index means the rows end above the bottom edge, so all of them are in
            // view.
            const QModelIndex last = _list->indexAt(QPoint(1, viewport - 1));
            seen = last.isValid() ? last.row() + 1 : int(_rows.size());
        } else {
            // Not laid out yet: the list's own height, rows cut by it counted.
            const int offset = _list->verticalScrollBar()->value();
            seen = int(std::ceil(double(offset + kListHeight) / kRowHeight));
        }
        // The upper bound leaves out the "…" item: with 20 rows loaded and that item at the bottom
        // edge, `seen` is 21 and the counter gets 20.
        _lastVisible = std::clamp(seen, 1, int(_rows.size()));
    }
    _counter->setText(counterText());
}

void PagedPickerDialog::onScrolled(bool atEnd)
{
    updateLastVisible();
    // With `_page` 1 of 3 this asks for page 2; on page 3 of 3 it asks for nothing. The loading
    // test matters because one scroll movement can report the end many times.
    if (atEnd && _page < _totalPages && !_loading) {
        detachTask(loadPage(_page + 1, false));
    }
}

void PagedPickerDialog::tapRow(int index)
{
    // The range check also turns away the "…" item, whose row equals the size of `_rows`. The tap
    // does not close the dialog here; the callback gets the dialog and decides.
    if (index < 0 || index >= _rows.size() || !_options.onTap) {
        return;
    }
    _options.onTap(this, _rows[index].payload);
}

#include "moc_paged_picker_dialog.cpp"
