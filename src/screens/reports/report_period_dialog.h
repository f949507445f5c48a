#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class MyContainer;
class MyText;
struct ReportPeriod;

// Asks for a report period: "from" and "to" dates side by side (each opens
// a calendar bounded by the other date; "to" never after now, "from" never
// before 1 January 2020), then "apply" or "cancel". Opens with the last
// 30 days up to now.
class ReportPeriodDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    explicit ReportPeriodDialog(QWidget* context, QDateTime now = QDateTime::currentDateTime());

    QDateTime start() const { return _start; }
    QDateTime end() const { return _end; }
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date);
    // Opens the calendar of one field ("from" or "to").
    void openCalendar(bool forStart);

    MyText* startText() const { return _startText; }
    MyText* endText() const { return _endText; }
    FormPrimaryButton* applyButton() const { return _apply; }

    static QCoro::Task<std::optional<ReportPeriod>> pick(QWidget* context);

private:
    MyContainer* dateField(const QString& labelKey, MyText** value, bool forStart);
    void refresh();

    QDateTime _now;
    QDateTime _start;
    QDateTime _end;
    MyText* _startText = nullptr;
    MyText* _endText = nullptr;
    MyContainer* _startField = nullptr;
    MyContainer* _endField = nullptr;
    FormPrimaryButton* _apply = nullptr;
    FormOutlinedButton* _cancel = nullptr;
};
