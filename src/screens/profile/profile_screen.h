#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class FormTextActionButton;
class GlyphButton;
class KitFieldError;
class KitProgressRing;
class MyText;
class ProfileAvatarView;
class ProfileController;
class QBoxLayout;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The signed-in user's profile as a modal dialog: name, e-mail with its
// confirmation code, avatar, the roles held, password, and blocking the own
// account. Everything goes through its ProfileController, registered under
// "profile_controller" while the dialog is open.
class ProfileScreen : public FormModalTemplate
{
    Q_OBJECT

public:
    // Without a controller the dialog makes its own.
    ProfileScreen(QWidget* context, ProfileController* controller = nullptr);
    ~ProfileScreen() override;

    // Opens the dialog over `context`; completes when it closes.
    static QCoro::Task<void> showModal(QWidget* context);

    ProfileController* controller() const { return _controller; }
    QLineEdit* nameField() const { return _name; }
    // Why the name was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    FormPrimaryButton* saveButton() const { return _save; }
    FormOutlinedButton* cancelButton() const { return _cancel; }
    FormTextActionButton* verifyButton() const { return _verify; }
    FormTextActionButton* passwordButton() const { return _password; }
    FormTextActionButton* blockButton() const { return _block; }
    GlyphButton* uploadButton() const { return _upload; }
    GlyphButton* deleteAvatarButton() const { return _deleteAvatar; }
    bool isSideBySide() const { return _sideBySide; }
    int avatarRadius() const;
    bool buttonsStacked() const { return _buttonsStacked; }
    QStringList aclTexts() const;
    QString verifiedBadgeText() const;

    QCoro::Task<void> _submitProfileSave();
    QCoro::Task<void> _pickAndUploadAvatar();
    QCoro::Task<void> _startEmailVerificationFlow();
    QCoro::Task<void> _showChangePasswordDialog();
    QCoro::Task<void> _showDeleteDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBody(QVBoxLayout* column);
    void refresh();
    void relayoutBody();
    void rebuildAcl();

    ProfileController* _controller = nullptr;
    bool _ownsRegistration = false;
    FormSubmitScope* _scope = nullptr;
    QStackedWidget* _stack = nullptr;
    QWidget* _bodyWidget = nullptr;
    QBoxLayout* _bodyLayout = nullptr;
    QWidget* _avatarBlock = nullptr;
    ProfileAvatarView* _avatar = nullptr;
    GlyphButton* _upload = nullptr;
    GlyphButton* _deleteAvatar = nullptr;
    KitProgressRing* _avatarBusy = nullptr;
    QLineEdit* _name = nullptr;
    KitFieldError* _nameError = nullptr;
    MyText* _email = nullptr;
    QWidget* _badge = nullptr;
    FormTextActionButton* _verify = nullptr;
    QScrollArea* _aclScroll = nullptr;
    QWidget* _aclBox = nullptr;
    FormTextActionButton* _password = nullptr;
    MyText* _passwordLabel = nullptr;
    QWidget* _buttonRow = nullptr;
    QBoxLayout* _buttonLayout = nullptr;
    FormPrimaryButton* _save = nullptr;
    FormOutlinedButton* _cancel = nullptr;
    FormTextActionButton* _block = nullptr;
    bool _sideBySide = true;
    bool _buttonsStacked = false;
    int _aclVersion = -1;
};
