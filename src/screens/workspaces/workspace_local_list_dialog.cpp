/*
 * Builds the frame of a filterable list dialog and leaves the rows to its subclasses. A filter
 * text goes through filterRows(), whose answer is kept in _shown; rebuild() then refreshes the
 * counter, empties the list and picks a page of _stack: the rows, the "no_data" text, or a failure
 * with a retry. While _readAgain is set, the failure page wins over the other two. A subclass
 * calls start() once its own data is in place, and a successful retry goes back through
 * applyFilter() with the text then in the field.
 */
#include "screens/workspaces/workspace_local_list_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/workspaces/workspace_billing_texts.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions listOptions(const QString& titleKey)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(titleKey);
    options.sizing.width = 520;
    options.sizing.minWidth = 440;
    options.sizing.maxWidth = 600;
    options.sizing.minHeight = 500;
    return options;
}

} // namespace

WorkspaceLocalListDialog::WorkspaceLocalListDialog(QWidget* context, const QString& titleKey, bool withCounter)
    : FormModalTemplate(context, new QWidget, listOptions(titleKey))
{
    workspaceRelayoutWhenShown(this);
    auto* column = kitBareColumn(body());
    _filter = workspaceFilledEdit(TR_KEY("filter"));
    _filter->setObjectName(QStringLiteral("listFilter"));
    _filter->setClearButtonEnabled(true);
    _filter->setMinimumHeight(48);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(8);
    filterRow->addWidget(_filter, 1);
    if (withCounter) {
        _counter = MyText::data(QString(), MyTextType::bodySmall);
        _counter->setMuted(true);
        _counter->setFontWeight(600);
        filterRow->addWidget(_counter);
    }
    column->addLayout(filterRow);
    column->addSpacing(12);

    auto* area = new QWidget;
    // The fixed height keeps the dialog the same size whichever page of the stack is on top.
    area->setFixedHeight(340);
    _stack = new QStackedLayout(area);
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("localList"));
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } "
                                        "QListWidget::item { border-radius: 8px; } "
                                        "QListWidget::item:hover { background: rgba(30, 136, 229, 26); }"));
    // The order of adding gives the page numbers: 0 for the rows, 1 for the empty text, and 2 for
    // the failure that setUnread() adds. rebuild() and showsNoData() use these numbers directly,
    // so a page put in between would break both.
    _stack->addWidget(_list);
    auto* empty = new MyText(TR_KEY("no_data"));
    empty->setMuted(true);
    empty->setTextAlign(Qt::AlignCenter);
    _stack->addWidget(empty);
    column->addWidget(area);
    _note = MyText::data(QString(), MyTextType::bodySmall);
    _note->setObjectName(QStringLiteral("listNote"));
    _note->setMuted(true);
    _note->setSoftWrap(true);
    _note->hide();
    column->addSpacing(8);
    column->addWidget(_note);
    column->addSpacing(8);

    QPointer<WorkspaceLocalListDialog> self(this);
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue),
                                          [self] {
                                              if (self) {
                                                  self->reject();
                                              }
                                          },
                                          FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(cancel));
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) { applyFilter(text); });
    // Clicks arrive even though selection is off. The row passed on is the position in the list as
    // filtered, not in the full data.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        rowActivated(_list->row(item));
    });
}

// Kept apart from the base constructor because filterRows() and fillRows() are pure virtual and
// cannot reach the subclass while the base is being built.
void WorkspaceLocalListDialog::start()
{
    _shown = filterRows(QString());
    rebuild();
}

void WorkspaceLocalListDialog::setUnread(const QString& textKey, std::function<QCoro::Task<bool>()> readAgain)
{
    // Stored before rebuild(), which takes a set _readAgain as the sign to show page 2.
    _readAgain = std::move(readAgain);
    QPointer<WorkspaceLocalListDialog> self(this);
    auto* failed = new KitLoadFailed(textKey, [self] {
        if (self) {
            detachTask(self->runReadAgain());
        }
    });
    failed->setObjectName(QStringLiteral("localListFailed"));
    _stack->addWidget(failed);
    rebuild();
}

// One retry runs at a time: _reading turns away further clicks until the read ends, by an answer
// or by an exception. An answer of false leaves _readAgain set, so the failure page stays and can
// be tried again.
QCoro::Task<void> WorkspaceLocalListDialog::runReadAgain()
{
    if (!_readAgain || _reading) {
        co_return;
    }
    QPointer<WorkspaceLocalListDialog> self(this);
    _reading = true;
    // The local copy keeps the callable alive through the await even if the dialog, and _readAgain
    // with it, is destroyed meanwhile.
    const auto readAgain = _readAgain;
    bool read = false;
    try {
        read = co_await readAgain();
    } catch (...) {
        if (self) {
            _reading = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    _reading = false;
    if (read) {
        // Cleared before the filter runs, as rebuild() would otherwise show the failure page
        // again.
        _readAgain = {};
        applyFilter(_filter->text());
    }
}

void WorkspaceLocalListDialog::setNote(const QString& text)
{
    _note->setText(text);
    _note->setVisible(!text.isEmpty());
}

void WorkspaceLocalListDialog::applyFilter(const QString& text)
{
    _shown = filterRows(text);
    rebuild();
}

bool WorkspaceLocalListDialog::showsNoData() const
{
    return _stack->currentIndex() == 1;
}

QString WorkspaceLocalListDialog::counterText() const
{
    return WorkspaceBillingTexts::counterText(_shown, totalRows());
}

void WorkspaceLocalListDialog::addRow(QListWidget* list, QWidget* row, int height)
{
    auto* item = new QListWidgetItem(list);
    // Only the height counts here: in a vertical list view a row takes at least the width of the
    // viewport.
    item->setSizeHint(QSize(0, height));
    list->setItemWidget(item, row);
}

QWidget* WorkspaceLocalListDialog::makeRow(const QString& mark, const QColor& markColor, QWidget* title,
                                           const QStringList& subtitles, const std::optional<QColor>& subtitleColor,
                                           QWidget* trailing, bool wrapLast)
{
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 6, 8, 6);
    rowLayout->setSpacing(12);
    auto* icon = new QLabel(mark);
    icon->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(markColor.name()));
    rowLayout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    for (qsizetype i = 0; i < subtitles.size(); ++i) {
        auto* sub = MyText::data(subtitles.at(i), MyTextType::bodySmall);
        if (subtitleColor) {
            sub->setColor(*subtitleColor);
        } else {
            sub->setMuted(true);
        }
        if (wrapLast && i == subtitles.size() - 1) {
            sub->setSoftWrap(true);
        } else {
            sub->setMaxLines(1);
            sub->setOverflow(MyTextOverflow::ellipsis);
        }
        texts->addWidget(sub);
    }
    rowLayout->addLayout(texts, 1);
    if (trailing) {
        rowLayout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

void WorkspaceLocalListDialog::rebuild()
{
    if (_counter) {
        _counter->setText(counterText());
    }
    _list->clear();
    if (_readAgain) {
        _stack->setCurrentIndex(2);
        return;
    }
    fillRows(_list);
    // Chosen by what filterRows() answered, not by the rows actually added, so the two have to
    // agree.
    _stack->setCurrentIndex(_shown == 0 ? 1 : 0);
}

#include "moc_workspace_local_list_dialog.cpp"
