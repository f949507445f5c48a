/*
 * Runs a searchable list whose rows a subclass fetches asynchronously. Typing restarts a delay;
 * its timeout stores the trimmed text in _query and calls loadList, which awaits fetchRows and has
 * rebuild redraw the spinner, rows, counter and page from _loading, _loaded and _failed. _query
 * holds the latest search wanted, and a finishing load compares itself with it to catch up. The
 * constructor loads nothing: scheduleFirstLoad has to be called for the first rows.
 */
#include "screens/workspaces/workspace_remote_list_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

FormModalTemplateOptions listOptions(const QString& titleKey, double minHeight)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(titleKey);
    options.sizing.width = 440;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 600;
    options.sizing.minHeight = minHeight;
    return options;
}

} // namespace

WorkspaceRemoteListDialog::WorkspaceRemoteListDialog(QWidget* context, const QString& titleKey, double minHeight)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), listOptions(titleKey, minHeight)),
      _delay(new QTimer(this))
{
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceRemoteListDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            detachTask(self->onAdd());
        }
    });
    auto* column = kitBareColumn(scope->child());
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(8);
    _filter = workspaceFilledEdit(TR_KEY("filter"));
    _filter->setObjectName(QStringLiteral("listFilter"));
    _filter->setClearButtonEnabled(true);
    _filter->setMinimumHeight(48);
    filterRow->addWidget(_filter, 1);
    _spinner = MyText::data(QStringLiteral("…"), MyTextType::bodySmall);
    filterRow->addWidget(_spinner);
    _counter = MyText::data(QStringLiteral("0"), MyTextType::bodySmall);
    _counter->setFontWeight(600);
    filterRow->addWidget(_counter);
    column->addLayout(filterRow);
    column->addSpacing(12);

    auto* area = new QWidget;
    // The fixed height keeps the dialog from changing size as the progress, failure, empty and
    // list pages replace each other.
    area->setFixedHeight(340);
    // Page numbers follow the order of the addWidget calls below, and rebuild uses them as plain
    // numbers, so both must change together.
    _stack = new QStackedLayout(area);
    auto* progress = new QWidget;
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(new KitProgressRing, 0, Qt::AlignCenter);
    _stack->addWidget(progress); // 0: not loaded yet
    // A list that could not be loaded is no empty list.
    auto* failed = new KitLoadFailed([self] {
        if (self) {
            detachTask(self->loadList(self->_query));
        }
    });
    failed->setObjectName(QStringLiteral("remoteListFailed"));
    _stack->addWidget(failed); // 1: failed
    auto* empty = new MyText(TR_KEY("no_data"));
    empty->setTextAlign(Qt::AlignCenter);
    _stack->addWidget(empty); // 2: no rows
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("remoteList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } "
                                        "QListWidget::item { border-radius: 8px; } "
                                        "QListWidget::item:hover { background: rgba(30, 136, 229, 26); }"));
    _stack->addWidget(_list); // 3: the rows
    column->addWidget(area);
    column->addSpacing(12);

    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _add = new FormPrimaryButton(kitKeyLabel(TR_KEY("add"), Qt::white), [self] {
        if (self) {
            detachTask(self->onAdd());
        }
    });
    _add->setObjectName(QStringLiteral("addButton"));
    buttonColumn->addWidget(_add);
    buttonColumn->addSpacing(12);
    buttonColumn->addWidget(new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue),
                                                   [self] {
                                                       if (self) {
                                                           self->reject();
                                                       }
                                                   },
                                                   FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue}));
    column->addLayout(kitCentred(buttons));

    // Each start() restarts the wait, so a burst of keys gives one search: changes at 0, 200 and
    // 500 ms load once, at 900 ms.
    _delay->setSingleShot(true);
    _delay->setInterval(searchDelayMs);
    connect(_delay, &QTimer::timeout, this, [this] {
        // Stored before loadList is called: if a load is running, that call returns at once and
        // the running load finds the new text here.
        _query = _filter->text().trimmed();
        detachTask(loadList(_query));
    });
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Stopping the delay drops a search still waiting, whose timeout would load the same
        // unfiltered list a second time.
        if (text.isEmpty()) {
            // The clear button: at once, with no search.
            _delay->stop();
            _query.clear();
            detachTask(loadList(QString()));
            return;
        }
        _delay->start();
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        detachTask(onRowActivated(_list->row(item)));
    });
    // The label is set again only when the last visible row changes, not on every scroll step.
    auto onScroll = [this] {
        const int before = _lastVisible;
        updateLastVisible();
        if (before != _lastVisible) {
            _counter->setText(counterText());
        }
    };
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, onScroll);
    // The rows come from the subclass: nothing to fill before it exists.
    _spinner->setVisible(false);
    _stack->setCurrentIndex(0);
    workspaceRelayoutWhenShown(this);
}

void WorkspaceRemoteListDialog::scheduleFirstLoad()
{
    QPointer<WorkspaceRemoteListDialog> self(this);
    // The zero delay lets the subclass constructor finish first, so the virtual fetchRows,
    // fillRows and rowCount reach the subclass.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            detachTask(self->loadList(self->_query));
        }
    });
}

QCoro::Task<void> WorkspaceRemoteListDialog::loadList(QString search)
{
    // The call is dropped, not queued. A new search must already be in _query, or the running load
    // will not follow it up.
    if (_loading) {
        co_return;
    }
    QPointer<WorkspaceRemoteListDialog> self(this);
    _loading = true;
    _failed = false;
    // During a reload this redraws the rows the subclass still holds, with the spinner beside the
    // filter. Only before the first load has ended does the progress page show instead.
    rebuild();
    const std::optional<QString> sent = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    try {
        // The returned count is not used. The rebuild below asks rowCount and fillRows, so the
        // subclass must have stored its rows when this ends.
        co_await fetchRows(sent);
    } catch (...) {
        // A throw can also arrive after the dialog was deleted, so the guard is tested before
        // _failed is written.
        if (!self) {
            co_return;
        }
        _failed = true;
    }
    if (!self) {
        co_return;
    }
    _loading = false;
    // Set after a failure too, since rebuild would otherwise stay on the progress page and never
    // show the retry.
    _loaded = true;
    rebuild();
    // The rebuild above measures before it switches pages, while the list may still be hidden and
    // rowsSeen gives 0. After a first load of 20 rows the counter would stay at "0 / 20" without
    // this second measurement.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->updateLastVisible();
            self->_counter->setText(self->counterText());
        }
    });
    // A search asked for while this one ran was dropped: these rows are no
    // answer to it, and it runs now.
    if (_query != search) {
        // If "ab" was asked for while "a" was loading, the rows of "a" are drawn first and "ab" is
        // loaded next. _loading is already false here, so this call is not dropped.
        detachTask(loadList(_query));
    }
}

int WorkspaceRemoteListDialog::rowsSeen() const
{
    const int rows = rowCount();
    // The y position of the lowest visible pixel line: a viewport 340 high gives 339.
    const int bottom = _list->viewport()->height() - 1;
    if (rows <= 0 || bottom < 0 || !_list->isVisible()) {
        return 0;
    }
    // The list scrolls by rows of their own heights: the rows seen are
    // read from the view, not from the scroll bar's value.
    const QModelIndex last = _list->indexAt(QPoint(1, bottom));
    if (!last.isValid()) {
        return rows; // the rows end above the bottom edge
    }
    // A row counts once it is seen whole.
    const int seen = _list->visualRect(last).bottom() <= bottom ? last.row() + 1 : last.row();
    // A first row taller than the view would count as 0 and is raised to 1. The early return has
    // ruled out rows below 1, so the bounds are in order.
    return std::clamp(seen, 1, rows);
}

void WorkspaceRemoteListDialog::updateLastVisible()
{
    _lastVisible = rowsSeen();
}

QString WorkspaceRemoteListDialog::counterText() const
{
    // After a failure the subclass may still hold rows of an earlier search, so the flag is tested
    // as well as the count.
    if (_failed || rowCount() == 0) {
        return QStringLiteral("0");
    }
    return QStringLiteral("%1 / %2").arg(_lastVisible).arg(rowCount());
}

void WorkspaceRemoteListDialog::rebuild()
{
    _spinner->setVisible(_loading);
    _list->clear();
    // The rows of an earlier search are no answer to the search that
    // failed: the list says that it could not be loaded, with its retry.
    if (!_failed) {
        fillRows(_list);
    }
    updateLastVisible();
    _counter->setText(counterText());
    // The order matters: a failed load may also have no rows, and must show the retry rather than
    // the empty page.
    if (!_loaded) {
        _stack->setCurrentIndex(0);
    } else if (_failed) {
        _stack->setCurrentIndex(1);
    } else if (rowCount() == 0) {
        _stack->setCurrentIndex(2);
    } else {
        _stack->setCurrentIndex(3);
    }
}

#include "moc_workspace_remote_list_dialog.cpp"
