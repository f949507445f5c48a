#pragma once

#include "domain/notifications/app_notification.h"
#include "domain/notifications/broadcast_report_recipient.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class FormOutlinedButton;
class GenericTable;
class NotificationsUseCases;
class QHBoxLayout;
class QLabel;

// How one inbox item reached its recipient: its title, the recipient, the
// read state, and for a broadcast the push status and the recipient's
// devices from the broadcast's delivery report. A button opens what the
// item points to.
class AdminInboxDeliveryDialog : public ReportModalTemplate {
    Q_OBJECT
public:
    using ViewAction = std::function<QCoro::Task<void>()>;

    AdminInboxDeliveryDialog(QWidget *context, AppNotification notification, ViewAction onView,
                             std::shared_ptr<NotificationsUseCases> useCases = {});

    bool isLoading() const { return _loading; }
    // The delivery report could not be loaded: the devices table says so,
    // with a retry.
    bool loadFailed() const { return _failed; }
    const std::optional<BroadcastReportRecipient> &recipient() const { return _recipient; }
    QString recipientLabel() const;
    bool isUnread() const;
    bool canView() const;
    QStringList chipTexts() const;
    GenericTable *devicesTable() const { return _table; }
    FormOutlinedButton *viewButton() const { return _viewButton; }

    QCoro::Task<void> view();
    // Asks for the delivery report again (the retry of a failed load).
    QCoro::Task<void> reload();

private:
    QCoro::Task<void> load();
    void render();

    AppNotification _notification;
    ViewAction _onView;
    std::shared_ptr<NotificationsUseCases> _useCases;
    std::optional<BroadcastReportRecipient> _recipient;
    bool _loading = false;
    bool _failed = false;
    QLabel *_recipientText;
    QHBoxLayout *_chips;
    QList<QLabel *> _chipLabels;
    GenericTable *_table;
    FormOutlinedButton *_viewButton;
};

QCoro::Task<void> showAdminInboxDeliveryDialog(QWidget *context, AppNotification notification,
                                               AdminInboxDeliveryDialog::ViewAction onView,
                                               std::shared_ptr<NotificationsUseCases> useCases = {});
