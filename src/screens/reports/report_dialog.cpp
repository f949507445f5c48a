/*
 * Shows the context lines, the table and two buttons, and runs the export as a detached coroutine.
 * Resize events of the content widget pass through the event filter to arrangeButtons(), which
 * puts the buttons side by side or one above the other. save() keeps _exporting raised until its
 * coroutine ends. That coroutine holds the dialog weakly, so the window may close while the export
 * goes on, and its outcome is reported under the message scope taken at the start.
 */
#include "screens/reports/report_dialog.h"

#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/resolved_app_message.h"
#include "core/utils/detach_task.h"
#include "screens/reports/export_report_to_xlsx.h"
#include "screens/reports/report_table_view.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/my_text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcReportDialog, "morlan.reports.window")

namespace {

constexpr int kNarrow = 600;
constexpr int kButtonWidth = 200;

} // namespace

// The base wants its body widget up front, so it gets an empty one here; the submit scope with the
// real content is put into it at the end of the constructor.
ReportDialog::ReportDialog(QWidget* context, const QString& title, const QStringList& contextLines,
                           ReportTableResult table)
    : ReportModalTemplate(context, title, new QWidget, ReportModalSizing{1100, 600, 240, 420, true})
    , _reportTitle(title)
    , _contextLines(contextLines)
    , _table(std::move(table))
{
    setObjectName(QStringLiteral("reportDialog"));
    QPointer<ReportDialog> self(this);

    auto* content = new QWidget;
    _content = content;
    content->installEventFilter(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    // Without context lines the whole layout is left out, so its 8 px bottom margin takes no room
    // above the table.
    if (!_contextLines.isEmpty()) {
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->setContentsMargins(0, 0, 0, 8);
        for (const QString& line : _contextLines) {
            MyText* text = MyText::data(line, MyTextType::bodySmall);
            text->setObjectName(QStringLiteral("reportContextLine"));
            text->setFontWeight(600);
            text->setMuted(true);
            text->setSoftWrap(true);
            lines->addWidget(text);
        }
        column->addLayout(lines);
    }
    _tableView = new ReportTableView(_table);
    column->addWidget(_tableView, 1);
    _gap = new QWidget;
    _gap->setFixedHeight(16);
    column->addWidget(_gap);

    _save = new FormOutlinedButton(kitKeyLabel(TR_KEY("save"), QColor::fromRgba(0xFF1E88E5)), [self] {
        if (self)
            self->save();
    });
    _save->setObjectName(QStringLiteral("reportSaveButton"));
    _save->setFixedWidth(kButtonWidth);
    _cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), [self] {
        if (self)
            self->reject();
    });
    _cancel->setObjectName(QStringLiteral("reportCancelButton"));
    _cancel->setFixedWidth(kButtonWidth);
    _buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    _buttons->setSpacing(12);
    column->addLayout(_buttons);
    // The button layout is still empty here, so the early return in arrangeButtons() cannot apply
    // and the buttons get their first places.
    arrangeButtons();

    auto* scope = new FormSubmitScope(content, [self] {
        if (self)
            self->reject();
    });
    auto* bodyColumn = new QVBoxLayout(body());
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(scope);
}

QStringList ReportDialog::exportLines() const
{
    return _contextLines + _table.infoLines;
}

// Chooses by the width of the content, not of the window: 599 px stacks the buttons, 600 px puts
// them in a row, and a width of 0 counts as wide.
void ReportDialog::arrangeButtons()
{
    const bool narrow = _content->width() > 0 && _content->width() < kNarrow;
    const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Resizing sends many events; the layout is rebuilt only when the direction changes or nothing
    // has been placed yet.
    if (_buttons->count() > 0 && _buttons->direction() == direction)
        return;
    // Deleting a layout item leaves its widget alive, so the stretches go away while both buttons
    // stay and are added again below.
    while (_buttons->count() > 0)
        delete _buttons->takeAt(0);
    _buttons->setDirection(direction);
    _gap->setFixedHeight(narrow ? 10 : 16);
    if (narrow) {
        _buttons->addWidget(_save, 0, Qt::AlignHCenter);
        _buttons->addWidget(_cancel, 0, Qt::AlignHCenter);
    } else {
        // Equal stretches on both sides keep the pair centred.
        _buttons->addStretch(1);
        _buttons->addWidget(_save);
        _buttons->addWidget(_cancel);
        _buttons->addStretch(1);
    }
}

bool ReportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _content && event->type() == QEvent::Resize)
        arrangeButtons();
    return ReportModalTemplate::eventFilter(watched, event);
}

void ReportDialog::save()
{
    // A second call during a running export is ignored, so one window never has two save dialogs
    // open.
    if (_exporting)
        return;
    _exporting = true;
    _save->setLoading(true);
    QPointer<ReportDialog> self(this);
    // The report is the workspace's: what its export ends with reaches the
    // user whatever became of this window, naming the workspace when they
    // stand in another one by then, and nobody once that sign-in has ended.
    const AppMessageScope said = SessionScope::workspaceMessages();
    // The pointer and the scope are passed as parameters, not captured: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension.
    detachTask([](auto self, AppMessageScope said) -> QCoro::Task<> {
        if (!self)
            co_return;
        try {
            // The table, lines and title are taken by value, so the export no longer needs the
            // dialog once this call is made.
            auto task = exportReportToXlsx(self, self->_table.headers, self->exportLines(), self->_table.rows,
                                           self->_reportTitle, self->_reportTitle);
            const bool saved = co_await std::move(task);
            if (!saved) {
                // Created after the await, so the scope covers just this message and never spans a
                // suspension. A successful save shows nothing.
                const AppMessageScopeGuard within(said);
                AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{
                    AppMessageStatus::info, Translator::translate(TR_KEY("rpt_save_cancelled")), std::nullopt});
            }
        } catch (...) {
            qCWarning(lcReportDialog) << "export failed";
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
        }
        // The window may have closed during the await, so the pointer is checked again before the
        // button is released.
        if (self) {
            self->_exporting = false;
            self->_save->setLoading(false);
        }
    }(self, said));
}

#include "moc_report_dialog.cpp"
