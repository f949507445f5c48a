#pragma once

#include "domain/notifications/notification_broadcast.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormTextActionButton;
class FormTextController;

// Shows one broadcast read-only: status, audience, platforms, version,
// author, send time, recipients and its texts. Offers cancelling a pending
// broadcast and purging a sent one's inbox copies when the caller allows
// them, repeating it (the dialog's result is then accepted) and closing.
class BroadcastViewDialog : public FormModalTemplate {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<bool>()>;
    static constexpr int kClosed = 2;

    BroadcastViewDialog(QWidget *context, NotificationBroadcast broadcast, Action onCancel, Action onPurgeInbox);

    FormTextActionButton *cancelButton() const { return _cancel; }
    FormTextActionButton *purgeButton() const { return _purge; }
    FormOutlinedButton *repeatButton() const { return _repeat; }
    FormPrimaryButton *closeButton() const { return _closeButton; }
    bool isBusy() const { return _busy; }
    QStringList infoLines() const { return _lines; }

    QCoro::Task<void> cancelBroadcast();
    QCoro::Task<void> purgeInbox();

private:
    void refresh();
    // Runs a confirmed action (a copy: the dialog may go while it runs),
    // busy meanwhile; the dialog closes when it went through.
    QCoro::Task<void> runAction(Action action);

    NotificationBroadcast _broadcast;
    Action _onCancel;
    Action _onPurgeInbox;
    bool _busy = false;
    QStringList _lines;
    FormTextController *_titleEn;
    FormTextController *_titleRu;
    FormTextController *_bodyEn;
    FormTextController *_bodyRu;
    FormTextActionButton *_cancel = nullptr;
    FormTextActionButton *_purge = nullptr;
    FormOutlinedButton *_repeat = nullptr;
    FormPrimaryButton *_closeButton = nullptr;
};

// Completes with true only when the user chose to repeat the broadcast.
QCoro::Task<bool> showBroadcastViewDialog(NotificationBroadcast broadcast, QWidget *context,
                                          BroadcastViewDialog::Action onCancel, BroadcastViewDialog::Action onPurgeInbox);
