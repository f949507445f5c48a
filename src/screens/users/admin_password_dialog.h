#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QPointer>

class FormOutlinedButton;
class FormPrimaryButton;
class FormTextController;
class MemberListController;
class MorlanTextField;

// Sets a new password for an account as administrator. The typed password
// is a secret: it is sent once and otherwise kept only in the field.
class AdminPasswordDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    AdminPasswordDialog(QWidget* context, MemberListController* controller, QString userId);
    ~AdminPasswordDialog() override;

    MorlanTextField* field() const { return _field; }
    FormPrimaryButton* okButton() const { return _ok; }
    bool isObscured() const { return _obscured; }
    void setObscured(bool obscured);

    QCoro::Task<void> submit();

private:
    void refresh();
    bool busy() const;

    QPointer<MemberListController> _controller;
    QString _userId;
    FormTextController* _password;
    MorlanTextField* _field = nullptr;
    FormPrimaryButton* _ok = nullptr;
    FormOutlinedButton* _cancel = nullptr;
    bool _obscured = true;
};
