#pragma once

#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/create_broadcast_input.h"
#include "screens/notifications/broadcast_form_dialog.h"
#include "screens/shared/notifications/broadcast_picked_user.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>

#include <functional>
#include <optional>

class BroadcastLabeledCheckbox;
class BroadcastSelectField;
class FormOutlinedButton;
class FormPrimaryButton;
class FormTextController;
class MyText;

// Composes a new broadcast: an optional template, the English and Russian
// title and body, the audience (with the picked users for "ids"), the
// platforms, the version and an optional send time, which must lie in the
// future. Save hands the input to the create callback and closes only when
// it succeeded; every refusal keeps what was typed.
class BroadcastCreateDialog : public BroadcastFormDialog {
    Q_OBJECT
public:
    using TemplateLoader = std::function<QCoro::Task<BroadcastTemplate>(QString id)>;
    using CreateCallback = std::function<QCoro::Task<bool>(CreateBroadcastInput input)>;

    BroadcastCreateDialog(QWidget *context, QList<BroadcastTemplate> templates, TemplateLoader loadTemplate,
                          CreateCallback onCreate, std::optional<CreateBroadcastInput> draft, bool root);

    BroadcastSelectField *templateField() const { return _templateField; }
    BroadcastLabeledCheckbox *scheduleBox() const { return _scheduleBox; }
    FormOutlinedButton *usersButton() const { return _usersButton; }
    FormOutlinedButton *sendAtButton() const { return _sendAtButton; }

    QString templateId() const { return _templateId; }
    bool schedule() const { return _schedule; }
    std::optional<QDateTime> sendAt() const { return _sendAt; }
    bool isTemplateLoading() const { return _templateLoading; }
    const QList<BroadcastPickedUser> &pickedUsers() const { return _pickedUsers; }

    void setSchedule(bool schedule);
    void setSendAt(std::optional<QDateTime> at);
    void setPickedUsers(QList<BroadcastPickedUser> users);
    QCoro::Task<void> onTemplateChanged(QString value);
    QCoro::Task<void> pickUsers();
    void pickSendAt();
    // Checks the input (the first failing check is shown) and creates.
    QCoro::Task<void> save() override;
    // The input as it would be sent.
    CreateBroadcastInput buildInput() const;

protected:
    void refresh() override;
    bool isSaveBlocked() const override;

private:
    void applyTemplate(const BroadcastTemplate &t);
    QCoro::Task<void> pickTime(QDate day);

    QList<BroadcastTemplate> _templates;
    TemplateLoader _loadTemplate;
    CreateCallback _onCreate;
    QString _templateId;
    bool _schedule = false;
    std::optional<QDateTime> _sendAt;
    bool _templateLoading = false;
    QList<BroadcastPickedUser> _pickedUsers;

    BroadcastSelectField *_templateField = nullptr;
    BroadcastLabeledCheckbox *_scheduleBox = nullptr;
    FormOutlinedButton *_usersButton = nullptr;
    MyText *_usersLabel = nullptr;
    FormOutlinedButton *_sendAtButton = nullptr;
    MyText *_sendAtLabel = nullptr;
    MyText *_saveLabel = nullptr;
};

QCoro::Task<void> showBroadcastCreateDialog(QWidget *context, std::optional<CreateBroadcastInput> draft,
                                            BroadcastCreateDialog::TemplateLoader loadTemplate,
                                            BroadcastCreateDialog::CreateCallback onCreate,
                                            QList<BroadcastTemplate> templates, bool root);
