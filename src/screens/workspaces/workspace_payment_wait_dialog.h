#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class MyText;
class QTimer;

// Shown while the payment page is open in the browser: polls the
// workspace's balance every 3 s (one poll at a time; a tick that comes
// while one runs is skipped) and shows it until the user closes it. It has
// no time-out and does not close by itself.
class WorkspacePaymentWaitDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    // The balance now, or none when it is not known.
    using Poll = std::function<QCoro::Task<std::optional<QString>>()>;
    static constexpr int pollIntervalMs = 3000;

    WorkspacePaymentWaitDialog(QWidget* context, const QString& title, const QString& message,
                               std::optional<QString> initialBalance, Poll poll);

    QCoro::Task<void> runPoll();
    bool isPolling() const { return _polling; }
    std::optional<QString> shownBalance() const { return _balance; }
    QString balanceLine() const;
    QTimer* timer() const { return _timer; }
    // How many polls were started (for tests of the skip rule).
    int pollsStarted() const { return _pollsStarted; }

protected:
    void done(int result) override;

private:
    Poll _poll;
    std::optional<QString> _balance;
    bool _polling = false;
    int _pollsStarted = 0;
    QTimer* _timer;
    MyText* _balanceText;
};
