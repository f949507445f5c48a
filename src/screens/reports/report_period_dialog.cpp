/*
 * Lets the user choose a start and an end day and returns them as a ReportPeriod. A tap on a field
 * opens a calendar, the clicked day goes to setStartDate() or setEndDate(), and refresh() rewrites
 * both texts. pick() is the way in: it creates the dialog, awaits its run and copies the dates out
 * at the moment of acceptance.
 */
#include "screens/reports/report_period_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/reports/ws_reports_controller.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_container.h"
#include "ui/kit/my_text.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QColor kPrimary = QColor::fromRgba(0xFF1E88E5);

// Built anew for each dialog, so the title is translated when the dialog is created.
FormModalTemplateOptions periodOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("rpt_pick_period_title"));
    options.sizing.width = 360;
    options.sizing.minWidth = 300;
    options.sizing.maxWidth = 420;
    options.sizing.minHeight = 220;
    return options;
}

} // namespace

// The period starts out as the last 30 days: 2,592,000 s is 30 × 86,400, so 31 March 12:00 gives 1
// March 12:00 if no clock change lies between. Both ends keep the time of day of `now` until a day
// is picked.
ReportPeriodDialog::ReportPeriodDialog(QWidget* context, QDateTime now)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), periodOptions())
    , _now(now)
    , _start(now.addSecs(-2'592'000))
    , _end(now)
{
    setObjectName(QStringLiteral("reportPeriodDialog"));
    QPointer<ReportPeriodDialog> self(this);
    // The cast relies on the FormSubmitScope handed to the base constructor above; another body
    // type there would break it.
    auto* scope = static_cast<FormSubmitScope*>(body());
    auto* column = new QVBoxLayout(scope->child());
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(16);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    // Each call also sets the text pointer passed to it, so both must come before refresh(), which
    // writes through them.
    _startField = dateField(TR_KEY("rpt_period_from"), &_startText, true);
    _endField = dateField(TR_KEY("rpt_period_to"), &_endText, false);
    dates->addWidget(_startField, 1);
    dates->addWidget(_endField, 1);
    column->addLayout(dates);

    // Shared by the button and the scope's submit action, so both accept the dialog in the same
    // way.
    auto apply = [self] {
        if (self)
            self->accept();
    };
    _apply = new FormPrimaryButton(kitKeyLabel(TR_KEY("rpt_apply"), Qt::white), apply);
    _apply->setObjectName(QStringLiteral("periodApply"));
    _apply->setFixedWidth(220);
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), kPrimary), [self] {
        if (self)
            self->reject();
    });
    _cancel->setObjectName(QStringLiteral("periodCancel"));
    _cancel->setFixedWidth(220);
    column->addWidget(_apply, 0, Qt::AlignHCenter);
    column->addWidget(_cancel, 0, Qt::AlignHCenter);
    scope->setOnSubmit(apply);
    refresh();
}

// Builds one tappable field and hands its text widget back through `value`; `forStart` decides
// which end of the period the tap edits.
MyContainer* ReportPeriodDialog::dateField(const QString& labelKey, MyText** value, bool forStart)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new MyText(labelKey, MyTextType::labelSmall);
    label->setMuted(true);
    column->addWidget(label);
    *value = MyText::data(QString(), MyTextType::bodyLarge);
    (*value)->setObjectName(forStart ? QStringLiteral("periodFrom") : QStringLiteral("periodTo"));
    column->addWidget(*value);
    auto* field = new MyContainer(inner);
    field->setBordered(true);
    field->setPadding(QMargins(12, 8, 12, 8));
    field->setMinimumHeight(58);
    field->setCursor(Qt::PointingHandCursor);
    QPointer<ReportPeriodDialog> self(this);
    field->setOnTap([self, forStart] {
        if (self)
            self->openCalendar(forStart);
    });
    return field;
}

// A picked day starts at 00:00 local time, replacing the time of day the default start carried.
void ReportPeriodDialog::setStartDate(const QDate& date)
{
    _start = QDateTime(date, QTime(0, 0));
    refresh();
}

void ReportPeriodDialog::setEndDate(const QDate& date)
{
    _end = QDateTime(date, QTime(0, 0));
    refresh();
}

// The calendar limits keep the two days in order. With 10 March to 20 March chosen, the start
// calendar ends at 20 March and the end calendar runs from 10 March to the day of `_now`, so the
// start day cannot pass the end day.
void ReportPeriodDialog::openCalendar(bool forStart)
{
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, and the action and calendar it owns go with it, so each
    // tap builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new QCalendarWidget;
    if (forStart) {
        picker->setMinimumDate(QDate(2020, 1, 1));
        picker->setMaximumDate(_end.date());
        picker->setSelectedDate(_start.date());
    } else {
        picker->setMinimumDate(_start.date());
        picker->setMaximumDate(_now.date());
        picker->setSelectedDate(_end.date());
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(picker);
    menu->addAction(action);
    QPointer<ReportPeriodDialog> self(this);
    // The menu is the connection's context, and the dialog is reached through the weak pointer.
    // Closing the menu after the click also frees the calendar.
    connect(picker, &QCalendarWidget::clicked, menu, [self, menu, forStart](const QDate& date) {
        if (self) {
            if (forStart)
                self->setStartDate(date);
            else
                self->setEndDate(date);
        }
        menu->close();
    });
    // The menu opens at the lower left corner of the tapped field.
    QWidget* anchor = forStart ? static_cast<QWidget*>(_startField) : static_cast<QWidget*>(_endField);
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void ReportPeriodDialog::refresh()
{
    _startText->setText(WsReportsController::displayDate(_start));
    _endText->setText(WsReportsController::displayDate(_end));
}

// Gives no period when the dialog ends in another way than acceptance.
QCoro::Task<std::optional<ReportPeriod>> ReportPeriodDialog::pick(QWidget* context)
{
    QPointer<ReportPeriodDialog> dialog(new ReportPeriodDialog(context));
    const ReportPeriodDialog* raw = dialog.data();
    QDateTime start;
    QDateTime end;
    // The dates are copied while the dialog is certainly alive, so nothing is read from it after
    // the await. The captured references stay valid because both variables live in the coroutine
    // frame.
    QObject::connect(raw, &QDialog::accepted, raw, [&start, &end, raw] {
        start = raw->start();
        end = raw->end();
    });
    auto run = KitDialogRunner::run(dialog.data());
    const int result = co_await std::move(run);
    // `start` is still invalid if the accepted signal never came, so an accepted result without
    // dates also counts as no choice.
    if (result != QDialog::Accepted || !start.isValid())
        co_return std::nullopt;
    co_return ReportPeriod{start, end};
}

#include "moc_report_period_dialog.cpp"
