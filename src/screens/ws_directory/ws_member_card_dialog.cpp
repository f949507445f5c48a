/*
 * Builds a modal card for one workspace member and fills in the picture afterwards.
 * showWsMemberCardDialog() finds the avatar service if there is one and runs the dialog; the
 * constructor lays out the texts from its own copy of the member, then starts loadAvatar()
 * detached, so the card does not wait for the picture. Resizing goes through applyWidth(), which
 * turns the avatar and the fields from side by side to stacked by way of the layout that
 * cardBody() hands back.
 */
#include "screens/ws_directory/ws_member_card_dialog.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "domain/account/user_use_cases.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPointer>

namespace {

// The label is passed as a text key, the value as ready text, so a value that needs translating is
// translated by the caller, as the status row does. An empty value shows as "—", and a colour also
// makes the value semi-bold.
QWidget* field(const QString& labelKey, const QString& value, std::optional<QColor> color = std::nullopt)
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = new MyText(labelKey);
    label->setFontWeight(600);
    column->addWidget(label);
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("wsMemberField"));
    // The selector names the box by its object name, because a plain QFrame rule would also reach
    // children derived from QFrame, such as a QLabel, and paint the background twice.
    box->setStyleSheet(QStringLiteral("QFrame#wsMemberField { background: rgba(74,96,120,36); border-radius: 8px; }"));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 14, 12, 14);
    auto* text = MyText::data(value.isEmpty() ? QStringLiteral("—") : value);
    if (color) {
        text->setColor(*color);
        text->setFontWeight(600);
    }
    inner->addWidget(text);
    column->addWidget(box);
    return w;
}

// Hands the avatar-and-fields layout back through rowOut, so that applyWidth() can turn it later.
// The layout belongs to the returned body, so the pointer is good for as long as that widget
// lives.
QWidget* cardBody(const WorkspaceMember& m, UserDialogParts::AvatarView* avatar, QBoxLayout** rowOut)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
    top->setSpacing(24);
    auto* avatarBox = new QWidget;
    avatarBox->setFixedWidth(168);
    auto* avatarColumn = new QVBoxLayout(avatarBox);
    avatarColumn->setContentsMargins(0, 0, 0, 0);
    avatarColumn->addWidget(avatar, 0, Qt::AlignHCenter | Qt::AlignTop);
    avatarColumn->addStretch();
    top->addWidget(avatarBox);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    fields->addWidget(field(TR_KEY("name"), m.name));
    fields->addWidget(field(TR_KEY("email_address"), m.email));
    fields->addWidget(field(TR_KEY("ws_role"), WsMembersController::roleLabel(m.acl)));
    // The colours are plain RGB: 0x2E7D32 is red 46, green 125, blue 50.
    fields->addWidget(field(TR_KEY("status"),
                            kitTranslate(m.online ? TR_KEY("ws_status_online") : TR_KEY("ws_status_offline")),
                            m.online ? QColor(0x2E7D32) : QColor(0xDC3545)));
    top->addLayout(fields, 1);
    column->addLayout(top);
    column->addSpacing(24);
    *rowOut = top;
    return body;
}

} // namespace

WsMemberCardDialog::WsMemberCardDialog(QWidget* context, WorkspaceMember member, std::shared_ptr<UserUseCases> users)
    : FormModalTemplate(context, new QWidget,
                        Options{kitTranslate(TR_KEY("ws_member_card_title")), nullptr,
                                FormModalSizing{760, 640, 720, 420, 0.9}})
    , _member(std::move(member))
{
    setObjectName(QStringLiteral("WsMemberCardDialog"));
    workspaceRelayoutWhenShown(this);
    _avatar = new UserDialogParts::AvatarView(128);
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cardBody(_member, _avatar, &_row));
    auto* closeLabel = new MyText(TR_KEY("ws_member_card_close"));
    closeLabel->setColor(QColor(Qt::white));
    closeLabel->setFontWeight(600);
    auto* close = new FormPrimaryButton(closeLabel, [this] { accept(); }, FormPrimaryButtonOptions{260, {}, {}});
    close->setObjectName(QStringLiteral("wsMemberCardClose"));
    column->addWidget(close, 0, Qt::AlignHCenter);
    // Runs last because a QCoro task starts at once, up to its first wait: _avatar must exist by
    // then, and the loading mark must be set before loadAvatar() can clear it. With no avatar or
    // no service, nothing is requested.
    if (_member.hasAvatar() && users) {
        _avatar->setLoading(true);
        detachTask(loadAvatar(std::move(users)));
    }
}

QCoro::Task<void> WsMemberCardDialog::loadAvatar(std::shared_ptr<UserUseCases> users)
{
    // The dialog can be closed during the download, so members are touched again only after this
    // pointer is checked. A failed download leaves the bytes empty and still ends the loading
    // mark.
    QPointer<WsMemberCardDialog> self(this);
    QByteArray bytes;
    try {
        bytes = co_await users->downloadAvatar(_member.avatarId, _member.userId);
    } catch (...) {
        // No picture; the card shows the placeholder.
    }
    if (!self) {
        co_return;
    }
    _avatar->setLoading(false);
    _avatar->setImage(bytes);
}

void WsMemberCardDialog::applyWidth(int width)
{
    // A body 559 wide is stacked, one of 560 is side by side. Nothing is done while the mode stays
    // the same, so the direction and the spacing of 24 set in cardBody() must match the initial
    // _stacked == false.
    const bool stacked = width < 560;
    if (stacked == _stacked || _row == nullptr) {
        return;
    }
    _stacked = stacked;
    _row->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _row->setSpacing(stacked ? 20 : 24);
}

void WsMemberCardDialog::resizeEvent(QResizeEvent* event)
{
    FormModalTemplate::resizeEvent(event);
    applyWidth(body()->width());
}

QCoro::Task<void> showWsMemberCardDialog(QWidget* context, WorkspaceMember member)
{
    std::shared_ptr<UserUseCases> users;
    if (getIt().isRegistered<UserUseCases>()) {
        users = getIt().getShared<UserUseCases>();
    }
    co_await KitDialogRunner::run(new WsMemberCardDialog(context, std::move(member), std::move(users)));
}

#include "moc_ws_member_card_dialog.cpp"
