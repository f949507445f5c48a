/*
 * Shows a message and a balance line, and refreshes the balance through a coroutine the caller
 * supplies. The constructor builds the column, starts a repeating timer and queues one early poll.
 * Both lead to runPoll, which lets one check run at a time and rewrites the label only when a
 * known and different balance comes back. Closing goes through done, which stops the timer, and
 * runPoll takes a stopped timer as the sign to start nothing more.
 */
#include "screens/workspaces/workspace_payment_wait_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPaymentWait, "morlan.workspaces.payment")

namespace {

FormModalTemplateOptions waitOptions(const QString& title)
{
    FormModalTemplateOptions options;
    options.title = title;
    options.sizing.width = 320;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 380;
    options.sizing.minHeight = 220;
    return options;
}

} // namespace

WorkspacePaymentWaitDialog::WorkspacePaymentWaitDialog(QWidget* context, const QString& title, const QString& message,
                                                       std::optional<QString> initialBalance, Poll poll)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), waitOptions(title)),
      _poll(std::move(poll)),
      _balance(std::move(initialBalance))
{
    setObjectName(QStringLiteral("WorkspacePaymentWaitDialog"));
    auto* scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(scope->child());
    auto* text = MyText::data(message);
    text->setSoftWrap(true);
    column->addWidget(text);
    column->addSpacing(16);
    _balanceText = MyText::data(balanceLine());
    _balanceText->setObjectName(QStringLiteral("waitBalance"));
    _balanceText->setFontWeight(600);
    column->addWidget(_balanceText);
    column->addSpacing(20);
    QPointer<WorkspacePaymentWaitDialog> self(this);
    auto close = [self] {
        if (self) {
            self->accept();
        }
    };
    auto* ok = new FormPrimaryButton(kitCallerLabel(QStringLiteral("OK"), Qt::white), close,
                                     FormPrimaryButton::Options{.width = 260});
    ok->setObjectName(QStringLiteral("waitOk"));
    column->addLayout(kitCentred(ok));
    scope->setOnSubmit(close);
    workspaceRelayoutWhenShown(this);

    _timer = new QTimer(this);
    _timer->setInterval(pollIntervalMs);
    connect(_timer, &QTimer::timeout, this, [self] {
        if (self) {
            detachTask(self->runPoll());
        }
    });
    _timer->start();
    // The first check runs as soon as the event loop is reached; the repeating timer alone would
    // leave the initial balance unchecked for 3 s.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            detachTask(self->runPoll());
        }
    });
}

QString WorkspacePaymentWaitDialog::balanceLine() const
{
    return kitTranslate(TR_KEY("workspace_balance")) + QStringLiteral(": ") +
           (_balance ? *_balance : QStringLiteral("—"));
}

QCoro::Task<void> WorkspacePaymentWaitDialog::runPoll()
{
    // The timer test also catches the queued first poll when the dialog was closed before it ran.
    if (_polling || !_timer->isActive()) {
        co_return;
    }
    QPointer<WorkspacePaymentWaitDialog> self(this);
    _polling = true;
    ++_pollsStarted;
    std::optional<QString> result;
    try {
        // The copy lives in the coroutine frame, so the callable and its captures outlast the wait
        // even if the dialog and its _poll are destroyed.
        const auto poll = _poll;
        result = co_await poll();
    } catch (...) {
        // A failed check is not shown; the next tick tries again.
        qCDebug(lcPaymentWait) << "payment check failed";
    }
    // The dialog may be deleted during the wait, so no member is touched before this test.
    if (!self) {
        co_return;
    }
    _polling = false;
    // An unknown result keeps the last balance on show: after "10", none leaves "10" and "15"
    // replaces it. When no balance was known, the first known one counts as different.
    if (result && result != _balance) {
        _balance = result;
        _balanceText->setText(balanceLine());
    }
}

void WorkspacePaymentWaitDialog::done(int result)
{
    // Stopped before the base class closes the dialog, so no later tick starts a poll. A poll
    // already waiting still runs to its end.
    _timer->stop();
    FormModalTemplate::done(result);
}

#include "moc_workspace_payment_wait_dialog.cpp"
