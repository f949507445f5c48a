/*
 * Shows the accounts held by a MemberListController as table rows and builds the widgets that need
 * more than text. Rows come from _buildRowForUser, both for freshly fetched pages and for users
 * already loaded; name, e-mail and action cells then look the account up again in the controller.
 * A name cell asks for its picture while it is built, the fetch runs later as a detached task, and
 * avatarsChanged tells the cells to read the result. Clicks are passed to the edit and delete
 * callbacks or to the controller. Work that finishes later holds guarded pointers, because the
 * table or controller may be gone by then.
 */
#include "screens/users/admin_users_table_box.h"

#include "app/service_locator.h"
#include "app/session/avatar_cache.h"
#include "core/i18n/text_keys.h"
#include "core/utils/date_texts.h"
#include "domain/account/user_use_cases.h"
#include "screens/users/member_list_controller.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "ui/frame/frame_icons.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/admin_theme.h"
#include "core/utils/detach_task.h"

#include <QFont>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

using namespace UserDialogParts;

namespace {

const QColor kBlockColor = QColor::fromRgba(0xFFFFB74D);

// Looks only at what the process-wide cache already holds and starts no download. An unregistered
// cache and an empty entry both come out as nullopt, so callers have a single case to test for "no
// picture here".
std::optional<QByteArray> peekAvatarCache(const QString& avatarId)
{
    ServiceLocator& locator = getIt();
    if (!locator.isRegistered<AvatarCache>())
        return std::nullopt;
    std::optional<QByteArray> bytes = locator.getShared<AvatarCache>()->peek(avatarId);
    if (bytes && bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

// A small square button with an icon on its colour at alpha 40.
class RowActionButton : public QWidget
{
public:
    RowActionButton(char32_t icon, QColor color, const QString& tooltipKey, std::function<void()> action,
                    QWidget* parent)
        : QWidget(parent)
        , _icon(icon)
        , _color(color)
        , _action(std::move(action))
    {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        setToolTip(kitTranslate(tooltipKey));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The same colour serves twice: at alpha 40 of 255, about 16 percent, for the background,
        // and unchanged for the icon.
        QColor back = _color;
        back.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(rect(), 6, 6);
        FrameIcons::paint(p, rect(), _icon, 14, _color);
    }
    // The press is the button's: the table under it sees none.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The action runs on release, and only while the pointer is still inside the button, so
        // dragging off before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _action)
            _action();
    }

private:
    char32_t _icon;
    QColor _color;
    std::function<void()> _action;
};

// The avatar circle and the name of a row; repaints when avatars arrive.
class NameCell : public QWidget
{
public:
    NameCell(AdminUsersTableBox* box, QString userId, QString name, QWidget* parent)
        : QWidget(parent)
        , _box(box)
        , _userId(std::move(userId))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        _avatar = new AvatarView(24);
        line->addWidget(_avatar);
        auto* text = MyText::data(name);
        text->setFontSize(14);
        text->setMaxLines(1);
        line->addWidget(text, 1);
        // The cell is the context object of the connection, so the connection ends when the cell
        // is destroyed and the lambda cannot run on a dead cell.
        QObject::connect(box, &AdminUsersTableBox::avatarsChanged, this, [this] { refresh(); });
        refresh();
    }

    // Reads the account again by id on each call instead of keeping a copy, so a changed or
    // removed avatar id is noticed. It runs once at construction and again on every
    // avatarsChanged, whichever avatar that signal was sent for.
    void refresh()
    {
        if (!_box)
            return;
        const std::optional<User> user = _box->_findUser(_userId);
        if (!user || !user->hasAvatar()) {
            _avatar->setImage({});
            _avatar->setLoading(false);
            return;
        }
        // This comes before the bytes are read: a picture found in the shared cache is stored at
        // once and shows in this same pass, and otherwise the id is marked as loading for the
        // check below.
        _box->_ensureAvatarLoaded(*user);
        const std::optional<QByteArray> bytes = _box->avatarBytes(*user->avatarId);
        _avatar->setImage(bytes.value_or(QByteArray()));
        // Loading is shown only while a fetch is pending. After a failed fetch there are no bytes
        // but the id has also left the loading set, so the placeholder stays without a loading
        // sign.
        _avatar->setLoading(!bytes && _box->isAvatarLoading(*user->avatarId));
    }

private:
    QPointer<AdminUsersTableBox> _box;
    QString _userId;
    AvatarView* _avatar;
};

} // namespace

AdminUsersTableBox::AdminUsersTableBox(MemberListController* controller, std::function<void(const User&)> onEdit,
                                       std::function<void(const User&)> onDelete, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{tableId, MemberListController::tableViewId, ERR_KEY("root.users_list.failed"),
                                       false, 600, true},
                   parent)
    , _controller(controller)
    , _onEdit(std::move(onEdit))
    , _onDelete(std::move(onDelete))
{
    // Called from this body because a virtual call made in the base constructor would not reach
    // this class's overrides, and the members above would not be set yet.
    setUpTable();
}

QString AdminUsersTableBox::tableDate(const std::optional<QDateTime>& at)
{
    return morlan::dayMonthYearMinutes(at, QStringLiteral("-"));
}

// Scans the loaded users and returns a copy, so the result stays usable when the controller's list
// changes afterwards. A missing controller gives the same answer as an unknown id.
std::optional<User> AdminUsersTableBox::_findUser(const QString& id) const
{
    if (!_controller)
        return std::nullopt;
    for (const User& u : _controller->users()) {
        if (u.id == id)
            return u;
    }
    return std::nullopt;
}

// Turns a user into cell values keyed by column name; the keys must match those in buildColumns.
// The "action" cell carries the user id rather than text, and the name and action columns both
// depend on that. The id is also the row key, which rowTapped uses to find the account again.
GenericTableRow AdminUsersTableBox::_buildRowForUser(const User& user)
{
    const QString role = _controller ? _controller->roleLabel(user) : QString();
    GenericTableRow::Cells cells{
        {QStringLiteral("check"), QString()},
        {QStringLiteral("name"), user.name},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("role"), role.isEmpty() ? QStringLiteral("-") : role},
        {QStringLiteral("status"), kitTranslate(user.blocked ? TR_KEY("admin_status_blocked")
                                                             : TR_KEY("admin_status_active"))},
        {QStringLiteral("action"), user.id},
        {QStringLiteral("last_login_at"), tableDate(user.lastLoginAt)},
        {QStringLiteral("created_at"), tableDate(user.createdAt)},
        {QStringLiteral("updated_at"), tableDate(user.updatedAt)},
        {QStringLiteral("vemail_at"), tableDate(user.vemailAt)},
        {QStringLiteral("blocked_at"), tableDate(user.blockedAt)},
    };
    return GenericTableRow(cells, _controller && _controller->isSelected(user.id), user.id);
}

QList<GenericTableColumn> AdminUsersTableBox::buildColumns()
{
    // The cell builders are stored in the columns and called later, so they hold a guarded pointer
    // and return no widget once the table is gone.
    QPointer<AdminUsersTableBox> self(this);
    GenericTableColumn name = column(QStringLiteral("name"), TR_KEY("name"), 200, 140);
    name.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        if (!self)
            return nullptr;
        // The column's own value is just the name, which two accounts may share, so the id is
        // taken from the "action" cell of the same row.
        return self->nameCell(ctx.row.cell(QStringLiteral("action")).toString(), ctx.value.toString(), parent);
    };
    GenericTableColumn email = column(QStringLiteral("email"), TR_KEY("email_address"), 250, 190);
    email.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->emailCell(ctx.value.toString(), parent) : nullptr;
    };
    // Wide enough for "Заблокирован" in the status font (narrower saved
    // widths are not taken).
    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("status"), 130, 120);
    status.renderer = [](const GenericTableRendererContext& ctx, int role) -> QVariant {
        if (role == Qt::ForegroundRole) {
            // The cell holds the translated status and no flag, so blocked is recognised by
            // comparing texts. The key here must stay the one _buildRowForUser uses, or blocked
            // accounts take the colour of active ones.
            const bool blocked = ctx.value.toString() == kitTranslate(TR_KEY("admin_status_blocked"));
            return QColor(blocked ? dangerColor : successColor);
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setPixelSize(14);
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    };
    GenericTableColumn action = column(QStringLiteral("action"), TR_KEY("action"), 120, 120);
    action.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->actionCell(ctx.value.toString(), parent) : nullptr;
    };
    return {checkColumn(),
            name,
            email,
            column(QStringLiteral("role"), TR_KEY("admin_role"), 140, 80),
            status,
            action,
            column(QStringLiteral("last_login_at"), TR_KEY("admin_last_login"), 150, 120),
            column(QStringLiteral("created_at"), TR_KEY("admin_created"), 150, 120),
            column(QStringLiteral("updated_at"), TR_KEY("admin_updated"), 150, 120),
            column(QStringLiteral("vemail_at"), TR_KEY("admin_verified"), 150, 120),
            column(QStringLiteral("blocked_at"), TR_KEY("admin_blocked_at"), 150, 120)};
}

// Gets the next page from the controller and converts it to rows. Without a controller it answers
// with an empty last page, so there is nothing further to ask for.
QCoro::Task<GenericTablePage> AdminUsersTableBox::fetchRows(bool reset)
{
    QPointer<AdminUsersTableBox> self(this);
    QPointer<MemberListController> controller = _controller;
    if (!controller)
        co_return GenericTablePage{{}, true};
    const ListPage<User> page = co_await controller->fetchPageForScroll(reset);
    GenericTablePage out;
    out.isLast = page.isLast;
    // The table may have been destroyed during the await. Building rows needs its members, so only
    // the page's isLast goes back in that case.
    if (!self)
        co_return out;
    for (const User& u : page.items)
        out.rows.append(_buildRowForUser(u));
    co_return out;
}

QList<GenericTableRow> AdminUsersTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    if (!_controller)
        return rows;
    // _buildRowForUser is not declared const although it changes nothing in the table, hence the
    // cast.
    auto* self = const_cast<AdminUsersTableBox*>(this);
    for (const User& u : _controller->users())
        rows.append(self->_buildRowForUser(u));
    return rows;
}

void AdminUsersTableBox::rowTapped(const GenericTableRow& row)
{
    // The callback gets the account as the controller holds it now, not values read from the row.
    // A tap on a row whose user has left the list does nothing.
    const std::optional<User> user = _findUser(row.key().toString());
    if (user && _onEdit)
        _onEdit(*user);
}

// Forgets known pictures and failed attempts alike, so an id whose fetch gave nothing may be asked
// for again with the new rows. A fetch already under way is not stopped and still stores its
// result when it ends.
void AdminUsersTableBox::rowsWillSync()
{
    _avatarBytes.clear();
    _avatarLoading.clear();
}

std::optional<QByteArray> AdminUsersTableBox::avatarBytes(const QString& avatarId) const
{
    const auto it = _avatarBytes.constFind(avatarId);
    // An entry without bytes records a fetch that gave nothing. It falls through to the shared
    // cache, so a picture that reached that cache another way is still found.
    if (it != _avatarBytes.constEnd() && it.value() && !it.value()->isEmpty())
        return it.value();
    return peekAvatarCache(avatarId);
}

void AdminUsersTableBox::_ensureAvatarLoaded(const User& user)
{
    if (!user.hasAvatar())
        return;
    const QString avatarId = *user.avatarId;
    // An id present in either container is not requested again. For example, the first cell for id
    // "a" puts it in _avatarLoading and a second cell returns here; if the download is empty, "a"
    // moves to _avatarBytes with no value and still stops further requests until rowsWillSync.
    if (_avatarBytes.contains(avatarId) || _avatarLoading.contains(avatarId))
        return;
    if (std::optional<QByteArray> cached = peekAvatarCache(avatarId)) {
        _avatarBytes.insert(avatarId, cached);
        return;
    }
    // Marked before the timer fires, so cells built in the same pass with the same avatar id queue
    // one fetch between them.
    _avatarLoading.insert(avatarId);
    QPointer<AdminUsersTableBox> self(this);
    const QString userId = user.id;
    // After the current frame: cells are being built right now.
    QTimer::singleShot(0, this, [self, avatarId, userId] {
        if (self)
            detachTask(self->fetchAvatar(avatarId, userId));
    });
}

// The ids are taken by value because the coroutine outlives the call that started it. Missing use
// cases, an empty reply and an exception all end the same way: the id is stored without bytes.
QCoro::Task<void> AdminUsersTableBox::fetchAvatar(QString avatarId, QString userId)
{
    QPointer<AdminUsersTableBox> self(this);
    std::shared_ptr<UserUseCases> users = _controller ? _controller->userUseCases() : nullptr;
    std::optional<QByteArray> bytes;
    if (users) {
        ++_avatarRequests;
        try {
            const QByteArray got = co_await users->downloadAvatar(avatarId, userId);
            if (!got.isEmpty())
                bytes = got;
        } catch (...) {
            // The row keeps its placeholder; the id is not asked again.
        }
    }
    if (!self)
        co_return;
    // Both containers are brought up to date before the signal, because the cells read them while
    // it is being delivered.
    _avatarLoading.remove(avatarId);
    _avatarBytes.insert(avatarId, bytes);
    Q_EMIT avatarsChanged();
}

QWidget* AdminUsersTableBox::nameCell(const QString& userId, const QString& name, QWidget* parent)
{
    return new NameCell(this, userId, name, parent);
}

QWidget* AdminUsersTableBox::emailCell(const QString& email, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    bool verified = false;
    if (_controller) {
        for (const User& u : _controller->users()) {
            // The e-mail is all this cell is given, so the account is found by it and the first
            // match decides. The mark is settled when the cell is built and does not follow later
            // changes by itself.
            if (u.email == email) {
                verified = u.vemail;
                break;
            }
        }
    }
    if (verified) {
        auto* mark = new QWidget;
        mark->setFixedSize(16, 16);
        mark->setObjectName(QStringLiteral("verifiedMark"));
        // Paints the icon from an event filter, which spares a widget class of its own. Returning
        // true for the paint event keeps the widget's own painting from running afterwards. The
        // filter is a child of the mark and is deleted with it.
        struct Painter : QObject {
            using QObject::QObject;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    auto* w = static_cast<QWidget*>(watched);
                    QPainter p(w);
                    p.setRenderHint(QPainter::Antialiasing);
                    FrameIcons::paint(p, w->rect(), iconCheckCircle, 16, successColor);
                    return true;
                }
                return false;
            }
        };
        mark->installEventFilter(new Painter(mark));
        line->addWidget(mark);
    }
    auto* text = MyText::data(email);
    text->setFontSize(14);
    text->setMaxLines(1);
    line->addWidget(text, 1);
    return cell;
}

QWidget* AdminUsersTableBox::actionCell(const QString& userId, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QPointer<AdminUsersTableBox> self(this);
    QPointer<QWidget> guard(cell);
    // Fills the cell from the current state of the account, once right away and again whenever the
    // controller runs it as a view. The raw layout pointer is valid as long as the cell lives,
    // which the guard checks first.
    auto rebuild = [self, guard, userId, line] {
        if (!self || !guard || !self->_controller)
            return;
        // takeAt hands the item over, so it is deleted here. The widget goes through deleteLater
        // because a rebuild can be set off by a click on one of these buttons, whose action is
        // then still running.
        while (QLayoutItem* item = line->takeAt(0)) {
            if (QWidget* w = item->widget())
                w->deleteLater();
            delete item;
        }
        const std::optional<User> user = self->_findUser(userId);
        if (!user)
            return;
        // The ring takes the place of all three buttons, so no second operation can be started
        // from this row while one is running.
        if (self->_controller->isUserBusy(userId)) {
            auto* ring = new KitProgressRing(18, 2.2);
            ring->setObjectName(QStringLiteral("busy"));
            line->addWidget(ring);
            line->addStretch(1);
            return;
        }
        // The buttons act on the account as it was when they were drawn, so a button that says
        // block does block. A later rebuild replaces them with ones holding a newer copy.
        const User u = *user;
        auto* edit = new RowActionButton(iconEdit, primaryColor, TR_KEY("admin_edit_user_title"), [self, u] {
            if (self && self->_onEdit)
                self->_onEdit(u);
        }, nullptr);
        edit->setObjectName(QStringLiteral("edit"));
        auto* block = new RowActionButton(
            u.blocked ? iconUnlock : iconLock, u.blocked ? successColor : kBlockColor,
            u.blocked ? TR_KEY("admin_bulk_unblock") : TR_KEY("admin_bulk_block"), [self, u] {
                // Checked again at the click, since the account may have become busy after these
                // buttons were drawn.
                if (self && self->_controller && !self->_controller->isUserBusy(u.id))
                    detachTask(self->_controller->toggleUserBlocked(u));
            }, nullptr);
        block->setObjectName(u.blocked ? QStringLiteral("unblock") : QStringLiteral("block"));
        auto* remove = new RowActionButton(iconDelete, dangerColor, TR_KEY("delete"), [self, u] {
            if (self && self->_onDelete)
                self->_onDelete(u);
        }, nullptr);
        remove->setObjectName(QStringLiteral("delete"));
        line->addWidget(edit);
        line->addWidget(block);
        line->addWidget(remove);
        line->addStretch(1);
    };
    rebuild();
    if (_controller)
        _controller->addView(cell, rebuild, MemberListController::tableViewId);
    return cell;
}

#include "moc_admin_users_table_box.cpp"
