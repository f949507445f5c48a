#pragma once

#include <QCoroTask>
#include <QTime>

#include <optional>

class FormModalTemplate;
class QWidget;

// Asks for a time of day, always in the 24-hour format whatever the
// system's setting: large hour and minute fields (arrow keys, the wheel or
// typing), cancel and OK. Completes with the time, or nothing on cancel.
FormModalTemplate* createAppTimePicker(QWidget* context, QTime initial);
QCoro::Task<std::optional<QTime>> showAppTimePicker(QWidget* context, QTime initial);
