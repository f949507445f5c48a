/*
 * Builds the profile dialog and its follow-up dialogs for the e-mail code, the password and
 * blocking, and keeps them in step with one ProfileController registered under a tag. The widgets
 * are created once in the constructor; each controller update then runs refresh(), which copies
 * state into them, rebuilds the role list and picks the layout for the present width. User actions
 * go the other way: a button checks the controller's busy flag and starts a detached coroutine,
 * which awaits the controller. Callbacks and coroutines hold QPointers, because a dialog may be
 * gone when an answer arrives.
 */
#include "screens/profile/profile_screen.h"

#include "app/controller_registry.h"
#include "app/files/pick_gallery_image_bytes.h"
#include "app/forms/form_text_controller.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/profile/profile_avatar_view.h"
#include "screens/profile/profile_controller.h"
#include "ui/files/widgets_file_picker.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

const QColor kBlue = QColor::fromRgba(0xFF1E88E5);
const QColor kRed = QColor::fromRgba(0xFFE53935);
const QColor kGreen = QColor::fromRgba(0xFF2E7D32);
constexpr char32_t kUploadGlyph = 0xE19E;
constexpr char32_t kEditGlyph = 0xE1F9;
constexpr char32_t kDeleteGlyph = 0xE18E;
constexpr char32_t kEyeGlyph = 0xE0BA;
constexpr char32_t kEyeOffGlyph = 0xE0BB;

MyText* label(const QString& key, MyTextType type = MyTextType::bodyMedium)
{
    auto* text = new MyText(key, type);
    text->setFontWeight(600);
    return text;
}

// The profile's filled, rounded field, with the kit's focus frame.
void profileStyleField(QLineEdit* edit)
{
    KitFieldStyle::Look look;
    look.fill = QStringLiteral("rgba(74, 96, 120, 36)");
    look.paddingX = 8;
    look.paddingY = 6;
    KitFieldStyle::apply(edit, QStringLiteral("QLineEdit"), look);
}

QFrame* framedBox()
{
    auto* box = new QFrame;
    // The object name gives the style sheet an id selector, so the border stays on this frame. A
    // rule without a selector would reach the child widgets as well and draw a border around them
    // too.
    box->setObjectName(QStringLiteral("profileBox"));
    box->setStyleSheet(QStringLiteral("#profileBox { border: 1px solid rgba(128, 128, 128, 90); border-radius: 8px; }"));
    return box;
}

// The OK and cancel buttons of a profile dialog, centred; while the
// controller's `busy` flag is set, OK spins and neither can be pressed.
void profileDialogButtons(FormModalTemplate* dialog, QVBoxLayout* column, ProfileController* controller,
                          bool ProfileController::*busy, std::function<void()> submit, const QString& okName)
{
    QPointer<FormModalTemplate> dialogGuard(dialog);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    auto* ok = new FormPrimaryButton(kitKeyLabel(TR_KEY("ok"), Qt::white), std::move(submit));
    ok->setObjectName(okName);
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), kBlue), [dialogGuard] {
        if (dialogGuard) {
            dialogGuard->reject();
        }
    }, FormOutlinedButton::Options{260});
    buttonColumn->addWidget(ok);
    buttonColumn->addSpacing(12);
    buttonColumn->addWidget(cancel);
    column->addLayout(kitCentred(buttons));
    QPointer<ProfileController> guard(controller);
    // Registered as a view of the dialog, so the buttons follow the controller's updates. The flag
    // comes as a pointer to member, which lets the code dialog pass isVerifyingCode and the
    // password dialog isChangingPassword. QPointer has no ->* operator, so data() supplies the
    // plain pointer after the null check.
    controller->addView(dialog, [guard, busy, ok, cancel] {
        if (guard) {
            const bool isBusy = guard.data()->*busy;
            ok->setLoading(isBusy);
            ok->setEnabled(!isBusy);
            cancel->setEnabled(!isBusy);
        }
    });
}

GlyphButton* roundButton(char32_t glyph, const QColor& color, QWidget* parent = nullptr)
{
    auto* b = new GlyphButton(glyph, 18, parent);
    b->setColor(color);
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

FormModalTemplateOptions profileOptions()
{
    FormModalTemplateOptions o;
    o.sizing.maxWidth = 720;
    o.sizing.minWidth = 640;
    o.sizing.minHeight = 520;
    return o;
}

// Width, minimum and maximum are all 320, which fixes the width. The height has just a lower
// bound, 300 for the code dialog and 420 for the password dialog.
FormModalTemplateOptions smallDialogOptions(double minHeight)
{
    FormModalTemplateOptions o;
    o.sizing.width = 320;
    o.sizing.maxWidth = 320;
    o.sizing.minWidth = 320;
    o.sizing.minHeight = minHeight;
    return o;
}

// A password field of the password dialog: text hidden until its eye is
// pressed. Its content never leaves the field except to the controller.
QLineEdit* passwordField(const QString& hintKey, QVBoxLayout* column)
{
    // The holder is 260 wide, like the labels, errors and buttons of the dialog, so they line up.
    // The edit stretches over what the eye and the gap leave: 260 - 30 - 4 = 226.
    auto* holder = new QWidget;
    holder->setFixedWidth(260);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("passwordField"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(kitTranslate(hintKey));
    profileStyleField(edit);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    auto* eye = roundButton(kEyeOffGlyph, QColor::fromRgba(0xFF757575));
    eye->setFixedSize(30, 30);
    QPointer<QLineEdit> guard(edit);
    QPointer<GlyphButton> eyeGuard(eye);
    eye->setOnTap([guard, eyeGuard] {
        if (!guard || !eyeGuard) {
            return;
        }
        // This is the state before the press: a masked field becomes readable and its button gets
        // kEyeGlyph, and the next press undoes both.
        const bool hidden = guard->echoMode() == QLineEdit::Password;
        guard->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eyeGuard->setGlyph(hidden ? kEyeGlyph : kEyeOffGlyph);
    });
    row->addWidget(edit, 1);
    row->addWidget(eye);
    column->addLayout(kitCentred(holder));
    return edit;
}

} // namespace

ProfileScreen::ProfileScreen(QWidget* context, ProfileController* controller)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), profileOptions())
{
    setObjectName(QStringLiteral("ProfileScreen"));
    // A controller already registered under the tag wins over the one passed in, which is then
    // deleted; with none registered, the passed one or a new one is put there. Callers therefore
    // give up the controller they pass, unless it is the registered one itself.
    _controller = ControllerRegistry::instance().find<ProfileController>(ProfileController::tag);
    if (!_controller) {
        _controller = ControllerRegistry::instance().put(controller ? controller : new ProfileController(),
                                                         ProfileController::tag, ControllerRegistry::Lifetime::Permanent);
        // Remembered for the destructor: the screen that registered the controller is the one that
        // removes it.
        _ownsRegistration = true;
    } else if (controller && controller != _controller) {
        delete controller;
    }
    // The cast rests on the initialiser above, which passes a FormSubmitScope as the dialog's
    // body.
    _scope = static_cast<FormSubmitScope*>(body());
    QPointer<ProfileScreen> self(this);
    _scope->setOnSubmit([self] {
        if (self && !self->_controller->isLoading && !self->_controller->isSaving) {
            detachTask(self->_submitProfileSave());
        }
    });
    auto* column = kitBareColumn(_scope->child());
    auto* heading = new MyText(TR_KEY("account_detail"), MyTextType::titleLarge);
    heading->setFontWeight(600);
    column->addWidget(heading);
    column->addSpacing(16);

    // The page order matters: refresh() selects index 0 for the progress ring and 1 for the form.
    _stack = new QStackedWidget;
    auto* loading = new QWidget;
    auto* loadingColumn = kitBareColumn(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addLayout(kitCentred(new KitProgressRing(32, 3)));
    loadingColumn->addStretch(1);
    loading->setMinimumHeight(300);
    _stack->addWidget(loading);
    _bodyWidget = new QWidget;
    _stack->addWidget(_bodyWidget);
    column->addWidget(_stack);
    // The form has to exist before the view is registered and refresh() runs, because refresh()
    // uses its widgets without null checks.
    buildBody(kitBareColumn(_bodyWidget));

    _controller->addView(this, [self] {
        if (self) {
            self->refresh();
        }
    });
    // Shows the present state at once, without waiting for the next update(); a controller found
    // in the registry may have finished loading already.
    refresh();
}

ProfileScreen::~ProfileScreen()
{
    // The view goes first, while the controller is still registered. A screen that merely found
    // the controller leaves the registration to its owner.
    if (_controller) {
        _controller->removeView(this);
    }
    if (_ownsRegistration) {
        ControllerRegistry::instance().remove<ProfileController>(ProfileController::tag);
    }
}

// Creates the widgets of the form once, with callbacks that go through the guarded "self".
// Visibility, captions and spinners are left to refresh(), and the sizes and directions that
// depend on the width to relayoutBody().
void ProfileScreen::buildBody(QVBoxLayout* outer)
{
    QPointer<ProfileScreen> self(this);
    _bodyLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    _bodyLayout->setContentsMargins(0, 0, 0, 0);
    _bodyLayout->setSpacing(16);
    outer->addLayout(_bodyLayout);

    // Avatar block.
    _avatarBlock = new QWidget;
    _avatarBlock->setObjectName(QStringLiteral("profileAvatarBlock"));
    auto* avatarColumn = kitBareColumn(_avatarBlock);
    _avatar = new ProfileAvatarView(64);
    avatarColumn->addLayout(kitCentred(_avatar));
    avatarColumn->addSpacing(10);
    auto* avatarButtons = new QWidget;
    auto* avatarRow = new QHBoxLayout(avatarButtons);
    avatarRow->setContentsMargins(0, 0, 0, 0);
    avatarRow->setSpacing(8);
    _upload = roundButton(kUploadGlyph, kBlue);
    _upload->setObjectName(QStringLiteral("profileAvatarUpload"));
    // The busy test keeps a new picture from being picked while an upload or a deletion runs; both
    // share isAvatarBusy.
    _upload->setOnTap([self] {
        if (self && !self->_controller->isAvatarBusy) {
            detachTask(self->_pickAndUploadAvatar());
        }
    });
    _deleteAvatar = roundButton(kDeleteGlyph, kRed);
    _deleteAvatar->setObjectName(QStringLiteral("profileAvatarDelete"));
    KitToolTipKey::set(_deleteAvatar, TR_KEY("profile_avatar_delete"));
    _deleteAvatar->setOnTap([self] {
        if (self && !self->_controller->isAvatarBusy) {
            detachTask(self->_controller->deleteAvatar());
        }
    });
    _avatarBusy = new KitProgressRing(18, 2);
    avatarRow->addStretch(1);
    avatarRow->addWidget(_upload);
    avatarRow->addWidget(_deleteAvatar);
    avatarRow->addWidget(_avatarBusy);
    avatarRow->addStretch(1);
    avatarColumn->addWidget(avatarButtons);
    avatarColumn->addStretch(1);
    _bodyLayout->addWidget(_avatarBlock);

    // The rest.
    auto* rest = new QWidget;
    auto* column = kitBareColumn(rest);
    column->addWidget(label(TR_KEY("name")));
    column->addSpacing(8);
    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("profileName"));
    _name->setPlaceholderText(kitTranslate(TR_KEY("name")));
    profileStyleField(_name);
    // textEdited is emitted for typing but not for setText(), so text put in by the controller is
    // not sent back to it.
    connect(_name, &QLineEdit::textEdited, this, [self](const QString& text) {
        if (self) {
            self->_controller->nameController->setText(text);
        }
    });
    connect(_controller->nameController, &FormTextController::textChanged, _name, [self](const QString& text) {
        // Besides ending the round trip, the comparison spares the cursor: setText() moves it to
        // the end, which would disturb typing in the middle of the name.
        if (self && self->_name->text() != text) {
            self->_name->setText(text);
        }
    });
    column->addWidget(_name);
    _nameError = KitFieldError::clearedOnEdit(_name);
    column->addSpacing(4);
    column->addWidget(_nameError);
    column->addSpacing(12);

    // E-mail.
    column->addWidget(label(TR_KEY("email_address")));
    column->addSpacing(8);
    QFrame* emailBox = framedBox();
    auto* emailRow = new QHBoxLayout(emailBox);
    emailRow->setContentsMargins(12, 8, 8, 8);
    _email = MyText::data(QString());
    _email->setFontWeight(600);
    emailRow->addWidget(_email, 1);
    auto* badge = new QLabel(kitTranslate(TR_KEY("profile_email_verified")));
    badge->setObjectName(QStringLiteral("profileVerifiedBadge"));
    // The placeholder becomes kGreen as "#2e7d32", since QColor::name() leaves out the alpha. The
    // background is the same green, 46, 125, 50, at alpha 30 of 255.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(46, 125, 50, 30); border-radius: 11px;"
                                        " padding: 3px 10px; font-weight: 600; }")
                             .arg(kGreen.name()));
    _badge = badge;
    emailRow->addWidget(_badge);
    auto* verifyLabel = new MyText(TR_KEY("profile_verify"));
    verifyLabel->setColor(kBlue);
    verifyLabel->setFontWeight(600);
    _verify = new FormTextActionButton(verifyLabel, [self] {
        if (self && !self->_controller->isSendingCode) {
            detachTask(self->_startEmailVerificationFlow());
        }
    }, kBlue);
    _verify->setObjectName(QStringLiteral("profileVerify"));
    emailRow->addWidget(_verify);
    column->addWidget(emailBox);
    column->addSpacing(16);

    // Access rights.
    column->addWidget(label(TR_KEY("profile_access_rights")));
    column->addSpacing(8);
    QFrame* aclFrame = framedBox();
    auto* aclFrameColumn = kitBareColumn(aclFrame);
    _aclScroll = new QScrollArea;
    _aclScroll->setObjectName(QStringLiteral("profileAcl"));
    _aclScroll->setWidgetResizable(true);
    _aclScroll->setFrameShape(QFrame::NoFrame);
    // A bar that is shown at any length keeps the width for the text the same, whether or not the
    // list overflows.
    _aclScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The second selector reaches the viewport's child, the box that rebuildAcl() puts in, so a
    // new box is transparent without a style of its own.
    _aclScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    aclFrameColumn->addWidget(_aclScroll);
    column->addWidget(aclFrame);
    column->addSpacing(12);

    // Password.
    _passwordLabel = new MyText(TR_KEY("profile_change_password"));
    _passwordLabel->setColor(kBlue);
    _passwordLabel->setFontWeight(600);
    _password = new FormTextActionButton(_passwordLabel, [self] {
        if (self && !self->_controller->isChangingPassword) {
            detachTask(self->_showChangePasswordDialog());
        }
    }, kBlue);
    _password->setObjectName(QStringLiteral("profilePassword"));
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(_password);
    passwordRow->addStretch(1);
    column->addLayout(passwordRow);
    column->addSpacing(16);

    // Save and cancel.
    _buttonRow = new QWidget;
    _buttonLayout = new QBoxLayout(QBoxLayout::LeftToRight, _buttonRow);
    _buttonLayout->setContentsMargins(0, 0, 0, 0);
    _buttonLayout->setSpacing(12);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), [self] {
        if (self && !self->_controller->isSaving && !self->_controller->isLoading) {
            detachTask(self->_submitProfileSave());
        }
    });
    _save->setObjectName(QStringLiteral("profileSave"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), kBlue), [self] {
        if (self) {
            self->reject();
        }
    });
    _cancel->setObjectName(QStringLiteral("profileCancel"));
    // Side by side each takes half the row less the gap; stacked, the row.
    _save->setSizePolicy(QSizePolicy::Expanding, _save->sizePolicy().verticalPolicy());
    _cancel->setSizePolicy(QSizePolicy::Expanding, _cancel->sizePolicy().verticalPolicy());
    _buttonLayout->addWidget(_save, 1);
    _buttonLayout->addWidget(_cancel, 1);
    column->addWidget(_buttonRow);
    column->addSpacing(12);

    // Blocking the own account.
    auto* blockLabel = new MyText(TR_KEY("profile_delete_title"));
    blockLabel->setColor(kRed);
    blockLabel->setFontWeight(600);
    // The text keys speak of deletion, yet the action behind the dialog is
    // blockCurrentUserAndLogout(): the account is blocked and the user signed out.
    _block = new FormTextActionButton(blockLabel, [self] {
        if (self && !self->_controller->isBlocking) {
            detachTask(self->_showDeleteDialog());
        }
    }, kRed);
    _block->setObjectName(QStringLiteral("profileBlock"));
    auto* blockRow = new QHBoxLayout;
    blockRow->addStretch(1);
    blockRow->addWidget(_block);
    column->addLayout(blockRow);

    _bodyLayout->addWidget(rest, 1);
}

int ProfileScreen::avatarRadius() const
{
    return _avatar->radius();
}

QString ProfileScreen::verifiedBadgeText() const
{
    // isHidden() asks whether the badge itself was hidden, so the answer holds even before the
    // dialog is on screen, when isVisible() would be false.
    return _badge->isHidden() ? QString() : static_cast<QLabel*>(_badge)->text();
}

// Names and descriptions of the roles both appear; with no roles it is the text of the empty
// notice. Before the first rebuildAcl() the list is empty.
QStringList ProfileScreen::aclTexts() const
{
    QStringList out;
    if (!_aclBox) {
        return out;
    }
    for (MyText* t : _aclBox->findChildren<MyText*>()) {
        out << t->text();
    }
    return out;
}

// Builds a fresh box on each refresh instead of comparing the old roles with the new ones.
void ProfileScreen::rebuildAcl()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("profileAclItems"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    if (_controller->aclItems.isEmpty()) {
        auto* empty = new MyText(TR_KEY("profile_access_rights_empty"), MyTextType::bodySmall);
        empty->setMuted(true);
        column->addWidget(empty);
    }
    bool first = true;
    for (const ProfileAclItem& item : _controller->aclItems) {
        if (!first) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 70);"));
            column->addWidget(line);
        }
        first = false;
        auto* name = MyText::data(item.name);
        name->setFontWeight(600);
        column->addWidget(name);
        // A blank description gives a dash, which covers the roles whose description
        // _buildAclItems() had to clear. The trimming serves the test alone; other text is shown
        // as it came.
        const QString description = item.description.trimmed().isEmpty() ? QStringLiteral("-") : item.description;
        auto* text = MyText::data(description, MyTextType::bodySmall);
        text->setSoftWrap(true);
        column->addWidget(text);
    }
    column->addStretch(1);
    // QScrollArea::setWidget() deletes the box it held before, so _aclBox has to be replaced
    // straight after and must not be used in between.
    _aclScroll->setWidget(box);
    _aclBox = box;
}

void ProfileScreen::refresh()
{
    ProfileController& c = *_controller;
    _stack->setCurrentIndex(c.isLoading ? 0 : 1);
    if (_name->text() != c.nameController->text()) {
        _name->setText(c.nameController->text());
    }
    _email->setText(c.email.toLower());
    _badge->setVisible(c.emailVerified);
    _verify->setVisible(!c.emailVerified);
    _verify->setLoading(c.isSendingCode);

    // The avatar row has three looks: while busy just the ring, with an avatar the edit and delete
    // buttons, and without one the upload button alone.
    const bool hasAvatar = c.hasAvatar();
    _upload->setGlyph(hasAvatar ? kEditGlyph : kUploadGlyph);
    KitToolTipKey::set(_upload, hasAvatar ? TR_KEY("profile_avatar_change") : TR_KEY("profile_avatar_upload"));
    _upload->setVisible(!c.isAvatarBusy);
    _deleteAvatar->setVisible(hasAvatar && !c.isAvatarBusy);
    _avatarBusy->setVisible(c.isAvatarBusy);

    _passwordLabel->setText(c.hasPassword ? TR_KEY("profile_change_password") : TR_KEY("profile_set_password"));
    _password->setLoading(c.isChangingPassword);
    _password->setEnabled(!c.isChangingPassword);
    _save->setLoading(c.isSaving);
    _save->setEnabled(!c.isSaving);
    _cancel->setEnabled(!c.isSaving);
    _block->setLoading(c.isBlocking);
    _block->setEnabled(!c.isBlocking);
    rebuildAcl();
    relayoutBody();
}

void ProfileScreen::relayoutBody()
{
    // Falls back to the scope's width while the body has none of its own. At 560 the avatar stands
    // beside the form with radius 64; at 559 it moves above it with radius 56.
    const int width = _bodyWidget->width() > 0 ? _bodyWidget->width() : _scope->width();
    _sideBySide = width >= 560;
    _bodyLayout->setDirection(_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth() sets both limits. When stacked, QWIDGETSIZE_MAX releases the maximum but
    // raises the minimum to the same value, so the lines below bring that back to 0; without them
    // the block would demand an enormous width.
    _avatarBlock->setFixedWidth(_sideBySide ? 168 : QWIDGETSIZE_MAX);
    if (!_sideBySide) {
        _avatarBlock->setMinimumWidth(0);
    }
    _avatar->setRadius(_sideBySide ? 64 : 56);
    const int rowWidth = _buttonRow->width() > 0 ? _buttonRow->width() : width;
    // The button row is measured by itself, since beside the avatar it is narrower than the body:
    // a row of 359 stacks Save above Cancel, while 360 keeps them side by side.
    _buttonsStacked = rowWidth < 360;
    _buttonLayout->setDirection(_buttonsStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    QWidget* top = window();
    // Decided by the top-level window rather than the dialog body: 600 or wider gives the role
    // list a height of 140, anything else 90.
    _aclScroll->setFixedHeight(top && top->width() >= 600 ? 140 : 90);
}

void ProfileScreen::resizeEvent(QResizeEvent* event)
{
    FormModalTemplate::resizeEvent(event);
    relayoutBody();
}

// Checks the name at the field first, so the refusal appears beneath it and not as the
// controller's general message. saveProfileAndCloseDialogOnResult() repeats the check on its own.
QCoro::Task<void> ProfileScreen::_submitProfileSave()
{
    if (_controller->isSaving) {
        co_return;
    }
    if (_name->text().trimmed().isEmpty()) {
        _nameError->setError(kitTranslate(TR_KEY("profile_name_required")));
        _name->setFocus();
        co_return;
    }
    QPointer<ProfileScreen> self(this);
    // Text set by code does not raise textEdited, so the field is copied over once more before
    // saving. It goes across untrimmed; the controller turns "  Ann " into "Ann".
    _controller->nameController->setText(_name->text());
    const bool close = co_await _controller->saveProfileAndCloseDialogOnResult();
    if (close && self) {
        accept();
    }
}

QCoro::Task<void> ProfileScreen::_pickAndUploadAvatar()
{
    QPointer<ProfileScreen> self(this);
    std::optional<PickedFileBytes> picked;
    try {
        // A registered picker has precedence; the widget picker, given this dialog, is the
        // fallback.
        std::shared_ptr<FilePicker> picker = getIt().isRegistered<FilePicker>() ? getIt().getShared<FilePicker>()
                                                                               : std::make_shared<WidgetsFilePicker>(this);
        picked = co_await pickGalleryImageBytes(picker);
    } catch (...) {
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                             ERR_KEY("user.upload_avatar.read_failed"));
        co_return;
    }
    if (!picked || !self) {
        co_return;
    }
    co_await _controller->uploadAvatar(picked->bytes, picked->filename);
}

// The dialog opens after the code has been sent, so a failed request leaves just the controller's
// message and no dialog to fill in.
QCoro::Task<void> ProfileScreen::_startEmailVerificationFlow()
{
    QPointer<ProfileScreen> self(this);
    const bool sent = co_await _controller->requestEmailVerificationCode();
    if (!sent || !self) {
        co_return;
    }
    QPointer<ProfileController> controller(_controller);
    auto* dialog = new FormModalTemplate(this, new FormSubmitScope(new QWidget), smallDialogOptions(300));
    dialog->setObjectName(QStringLiteral("ProfileCodeDialog"));
    auto* scope = static_cast<FormSubmitScope*>(dialog->body());
    auto* column = kitBareColumn(scope->child());
    auto* title = new MyText(TR_KEY("profile_verify_email_title"), MyTextType::titleMedium);
    title->setFontWeight(600);
    column->addWidget(title);
    column->addSpacing(8);
    auto* sentText = new MyText(TR_KEY("profile_verify_email_code_sent"));
    sentText->setSoftWrap(true);
    column->addWidget(sentText);
    column->addSpacing(16);
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("profileCode"));
    code->setFixedWidth(260);
    code->setMaxLength(6);
    // The pattern accepts zero to six digits, so the field can be emptied again while typing, and
    // a letter is refused as it is typed. The edit owns the validator.
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code));
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    code->setPlaceholderText(kitTranslate(TR_KEY("profile_enter_verification_code")));
    profileStyleField(code);
    column->addLayout(kitCentred(code));
    column->addSpacing(20);
    QPointer<FormModalTemplate> dialogGuard(dialog);
    QPointer<QLineEdit> codeGuard(code);
    auto submit = [self, controller, dialogGuard, codeGuard] {
        // confirmEmailCode() raises isVerifyingCode before its first await, so a second press
        // during the request ends here.
        if (!controller || controller->isVerifyingCode || !codeGuard) {
            return;
        }
        const QString text = codeGuard->text().trimmed();
        // An empty code is passed along too: the controller refuses it with a message and gives
        // false, so the dialog stays open. The dialog is also the context for the callback, which
        // closes it on success alone.
        detachTask(controller->confirmEmailCode(text), dialogGuard.data(), [self, dialogGuard](bool ok) {
            if (ok && self && dialogGuard) {
                dialogGuard->accept();
            }
        });
    };
    scope->setOnSubmit(submit);
    profileDialogButtons(dialog, column, _controller, &ProfileController::isVerifyingCode, submit,
                         QStringLiteral("profileCodeOk"));
    code->setFocus();
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> ProfileScreen::_showChangePasswordDialog()
{
    QPointer<ProfileScreen> self(this);
    QPointer<ProfileController> controller(_controller);
    // Copied once so that the title, the fields and the checks agree for as long as this dialog is
    // open; the controller's flag turns true when a first password has been set.
    const bool hasPassword = _controller->hasPassword;
    auto* dialog = new FormModalTemplate(this, new FormSubmitScope(new QWidget), smallDialogOptions(420));
    dialog->setObjectName(QStringLiteral("ProfilePasswordDialog"));
    auto* scope = static_cast<FormSubmitScope*>(dialog->body());
    auto* column = kitBareColumn(scope->child());
    auto* title = new MyText(hasPassword ? TR_KEY("profile_change_password") : TR_KEY("profile_set_password"),
                             MyTextType::titleMedium);
    title->setFontWeight(600);
    column->addWidget(title);
    column->addSpacing(16);
    const auto fieldLabel = [column](const QString& key) {
        auto* l = new MyText(key, MyTextType::bodySmall);
        l->setFontWeight(600);
        auto* holder = new QWidget;
        holder->setFixedWidth(260);
        kitBareColumn(holder)->addWidget(l);
        column->addLayout(kitCentred(holder));
        column->addSpacing(6);
    };
    // Each field says beneath it why it was refused.
    QList<QPointer<KitFieldError>> errors;
    // Each call appends one error, so the errors follow the order in which the fields are made.
    // The submit handler pairs them by index, which means the calls below must keep the order of
    // its "fields" list.
    const auto field = [&](const QString& key, const char* name) {
        fieldLabel(key);
        QLineEdit* edit = passwordField(key, column);
        edit->setObjectName(QLatin1String(name));
        auto* error = KitFieldError::clearedOnEdit(edit);
        auto* holder = new QWidget;
        holder->setFixedWidth(260);
        kitBareColumn(holder)->addWidget(error);
        column->addLayout(kitCentred(holder));
        errors.append(error);
        column->addSpacing(12);
        return edit;
    };
    QLineEdit* oldField = hasPassword ? field(TR_KEY("profile_old_password"), "profileOldPassword") : nullptr;
    QLineEdit* newField = field(TR_KEY("profile_new_password"), "profileNewPassword");
    QLineEdit* repeatField = field(TR_KEY("profile_confirm_password"), "profileRepeatPassword");
    column->addSpacing(8);

    QPointer<FormModalTemplate> dialogGuard(dialog);
    QPointer<QLineEdit> oldGuard(oldField);
    QPointer<QLineEdit> newGuard(newField);
    QPointer<QLineEdit> repeatGuard(repeatField);
    // The errors are captured by copy, so this lambda has to come after the last field has been
    // made.
    auto submit = [self, controller, dialogGuard, hasPassword, oldGuard, newGuard, repeatGuard, errors] {
        if (!controller || controller->isChangingPassword) {
            return;
        }
        if ((hasPassword && !oldGuard) || !newGuard || !repeatGuard) {
            return;
        }
        // The controller's own rules, said at the fields they refuse.
        const QList<QLineEdit*> fields = hasPassword ? QList<QLineEdit*>{oldGuard, newGuard, repeatGuard}
                                                     : QList<QLineEdit*>{newGuard, repeatGuard};
        // A mismatch counts when there is a new password to compare with. New "abc" and repeat
        // "abd" refuse the repeat field as different; new "abc" and an empty repeat refuse it as
        // missing, because emptiness decides the text.
        const bool mismatch = !newGuard->text().isEmpty() && newGuard->text() != repeatGuard->text();
        QLineEdit* firstRefused = nullptr;
        // The loop goes through all fields before the handler returns, so each gets its message or
        // loses an old one; the focus then goes to the first refused.
        for (qsizetype i = 0; i < fields.size() && i < errors.size(); ++i) {
            const bool empty = fields[i]->text().isEmpty();
            const bool refused = empty || (mismatch && fields[i] == repeatGuard.data());
            if (errors[i]) {
                errors[i]->setError(!refused ? QString()
                                             : kitTranslate(empty ? TR_KEY("profile_password_fields_required")
                                                                  : TR_KEY("profile_password_mismatch")));
            }
            if (refused && !firstRefused) {
                firstRefused = fields[i];
            }
        }
        if (firstRefused) {
            firstRefused->setFocus();
            return;
        }
        // Sent exactly as typed.
        const QString oldPassword = hasPassword ? oldGuard->text() : QString();
        detachTask(controller->changePassword(oldPassword, newGuard->text(), repeatGuard->text()), dialogGuard.data(),
                   [self, dialogGuard](bool ok) {
                       if (ok && self && dialogGuard) {
                           dialogGuard->accept();
                       }
                   });
    };
    scope->setOnSubmit(submit);
    profileDialogButtons(dialog, column, _controller, &ProfileController::isChangingPassword, submit,
                         QStringLiteral("profilePasswordOk"));
    (oldField ? oldField : newField)->setFocus();
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> ProfileScreen::_showDeleteDialog()
{
    QPointer<ProfileScreen> self(this);
    QPointer<ProfileController> controller(_controller);
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = showReactiveDeleteConfirmDialog<ProfileController>(
        this, [](ProfileController* c) { return c && c->isBlocking; },
        [self, controller](QDialog* dialog) {
            // The captured pointers are passed on as parameters, because a coroutine copies its
            // parameters into its frame, while captures stay in the lambda object, which may be
            // destroyed during the await. The inner lambda therefore captures nothing.
            return [](QPointer<ProfileScreen> self, QPointer<ProfileController> controller,
                      QDialog* dialog) -> QCoro::Task<void> {
                if (!controller || controller->isBlocking) {
                        co_return;
                }
                QPointer<QDialog> guard(dialog);
                const bool ok = co_await controller->blockCurrentUserAndLogout();
                // Closes the confirmation before the profile beneath it. Each has its own guard,
                // since replacing the routes with the login page may have taken either away
                // already.
                if (ok && guard) {
                        guard->accept();
                }
                if (ok && self) {
                        self->accept();
                }
            }(self, controller, dialog);
        },
        TR_KEY("profile_delete_title"), TR_KEY("profile_delete_warning"),
        ReactiveDeleteConfirmOptions<ProfileController>{TR_KEY("profile_delete_title"), QString(), nullptr,
                                                            ProfileController::tag});
    co_await std::move(shown);
}

// No controller is passed, so the screen uses the one registered under the tag or makes one
// itself; in the second case its destructor removes the registration again.
QCoro::Task<void> ProfileScreen::showModal(QWidget* context)
{
    auto* dialog = new ProfileScreen(context);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_profile_screen.cpp"
