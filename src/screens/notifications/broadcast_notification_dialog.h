#pragma once

#include "domain/notifications/app_notification.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class BroadcastMarkdownBody;
class MyText;
class QStackedWidget;

// Shows a broadcast notification to its recipient: its title in the
// header, its time and its markdown body. A notification opened without
// texts (a list row, a toast) is looked up first in the inbox preview, then
// at the service; while the lookup runs a progress ring shows, and when
// nothing is found the dialog says so. A look-up that failed says that the
// notification could not be loaded, with a retry. What is shown is marked
// read.
class BroadcastNotificationDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    using Finder = std::function<QCoro::Task<std::optional<AppNotification>>(QString id)>;

    // `find` looks a notification up by id (the registered use cases when
    // empty).
    BroadcastNotificationDialog(QWidget* context, AppNotification notification, Finder find = {});

    const std::optional<AppNotification>& resolved() const { return _resolved; }
    bool isLoading() const { return _loading; }
    bool isMissing() const { return _missing; }
    // The last look-up at the service failed.
    bool lookupFailed() const { return _failed; }

    BroadcastMarkdownBody* markdownBody() const { return _body; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> resolve();
    void setResolved(std::optional<AppNotification> notification);
    void markRead(const QString& id);
    void render();

    AppNotification _given;
    Finder _find;
    std::optional<AppNotification> _resolved;
    bool _loading = false;
    bool _missing = false;
    bool _failed = false;
    bool _started = false;

    QStackedWidget* _pages;
    MyText* _date;
    BroadcastMarkdownBody* _body;
};

// Shows the dialog over `context`; completes when it closes.
QCoro::Task<void> showBroadcastNotificationDialog(QWidget* context, AppNotification notification);
