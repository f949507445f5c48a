/*
 * Shows the members as table rows and loads their avatars on demand. Rows carry the user id as
 * their key, and both the name cells and a click use it to look the member up in the controller. A
 * cell asks the box for its avatar; the box looks in its own map, then in the shared cache, and
 * only then downloads, after which avatarsChanged makes the cells read their state again. The map
 * and the set of running loads are shared by all rows and are emptied when the controller's reload
 * counter moves.
 */
#include "screens/ws_directory/ws_members_table_box.h"

#include "app/service_locator.h"
#include "app/session/avatar_cache.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "domain/account/user_use_cases.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace {

const QColor kOnline(0x2E7D32);
const QColor kOffline(0xDC3545);

// Empty bytes count as a miss, the same as an unregistered cache, so callers get either a real
// picture or nothing.
std::optional<QByteArray> peekAvatarCache(const QString& avatarId)
{
    ServiceLocator& locator = getIt();
    if (!locator.isRegistered<AvatarCache>()) {
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = locator.getShared<AvatarCache>()->peek(avatarId);
    if (bytes && bytes->isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

// The avatar circle and the name; repaints when avatars arrive.
class MemberNameCell : public QWidget
{
public:
    MemberNameCell(WsMembersTableBox* box, QString userId, const QString& name, QWidget* parent)
        : QWidget(parent), _box(box), _userId(std::move(userId))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        _avatar = new UserDialogParts::AvatarView(24);
        line->addWidget(_avatar);
        auto* text = MyText::data(name);
        text->setFontSize(14);
        text->setMaxLines(1);
        line->addWidget(text, 1);
        // The cell is the connection's context object, so the connection ends when the table drops
        // the cell.
        QObject::connect(box, &WsMembersTableBox::avatarsChanged, this, [this] { refresh(); });
        refresh();
    }

    void refresh()
    {
        if (!_box || !_box->membersController()) {
            return;
        }
        const std::optional<WorkspaceMember> member = _box->membersController()->findMember(_userId);
        if (!member || !member->hasAvatar()) {
            _avatar->setImage({});
            _avatar->setLoading(false);
            return;
        }
        // Must come before the two reads below: it either stores cached bytes or marks the id as
        // loading, and those lines show the result. After a failed download there are no bytes and
        // no load, which leaves the placeholder.
        _box->ensureAvatarLoaded(*member);
        const std::optional<QByteArray> bytes = _box->avatarBytes(*member->avatarId);
        _avatar->setImage(bytes.value_or(QByteArray()));
        _avatar->setLoading(!bytes && _box->isAvatarLoading(*member->avatarId));
    }

private:
    QPointer<WsMembersTableBox> _box;
    QString _userId;
    UserDialogParts::AvatarView* _avatar;
};

} // namespace

WsMembersTableBox::WsMembersTableBox(WsMembersController* controller,
                                     std::function<void(const WorkspaceMember&)> onOpen, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{kTableId, WsMembersController::tableId, ERR_KEY("root.users_list.failed"), false,
                                       600, false},
                   parent)
    , _controller(controller)
    , _onOpen(std::move(onOpen))
    , _seenReload(controller->reloadCounter())
{
    setUpTable();
    QPointer<WsMembersTableBox> self(this);
    controller->addView(this, [self] {
        if (self) {
            self->onTableUpdate();
        }
    }, WsMembersController::tableId);
}

void WsMembersTableBox::onTableUpdate()
{
    if (_controller->reloadCounter() != _seenReload) {
        // A refresh: avatars that failed are tried again.
        _seenReload = _controller->reloadCounter();
        // Dropping the entries without bytes is what allows a new try, as ensureAvatarLoaded()
        // skips any id the map contains. Pictures in the shared cache are found there again
        // without a request.
        _avatarBytes.clear();
        _avatarLoading.clear();
    }
}

GenericTableRow WsMembersTableBox::rowForMember(const WorkspaceMember& member)
{
    // The status is stored as a fixed word, not as a caption, because the status renderer compares
    // it with "online" and translates it only for display. The key must stay the user id, which
    // findMember() expects.
    return GenericTableRow({{QStringLiteral("name"), member.name},
                            {QStringLiteral("email"), member.email},
                            {QStringLiteral("role"), WsMembersController::roleLabel(member.acl)},
                            {QStringLiteral("status"), member.online ? QStringLiteral("online") : QStringLiteral("offline")}},
                           false, member.userId);
}

QList<GenericTableColumn> WsMembersTableBox::buildColumns()
{
    QPointer<WsMembersTableBox> self(this);
    GenericTableColumn name{QStringLiteral("name"), kitTranslate(TR_KEY("name")), 200, 140};
    name.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        return new MemberNameCell(self, ctx.row.key().toString(), ctx.value.toString(), parent);
    };
    GenericTableColumn email{QStringLiteral("email"), kitTranslate(TR_KEY("email_address")), 250, 160};
    GenericTableColumn role{QStringLiteral("role"), kitTranslate(TR_KEY("ws_role")), 160, 100};
    GenericTableColumn status{QStringLiteral("status"), kitTranslate(TR_KEY("status")), 120, 80};
    // Called once for each item role: it gives the caption, the colour and the font, and an empty
    // value for other roles, which leaves them at their defaults.
    status.renderer = [](const GenericTableRendererContext& ctx, int r) -> QVariant {
        const bool online = ctx.value.toString() == QLatin1String("online");
        if (r == Qt::DisplayRole) {
            return kitTranslate(online ? TR_KEY("ws_status_online") : TR_KEY("ws_status_offline"));
        }
        if (r == Qt::ForegroundRole) {
            return online ? kOnline : kOffline;
        }
        if (r == Qt::FontRole) {
            QFont f;
            f.setPixelSize(14);
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    };
    return {name, email, role, status};
}

QCoro::Task<GenericTablePage> WsMembersTableBox::fetchRows(bool reset)
{
    QPointer<WsMembersController> controller(_controller);
    auto call = _controller->fetchPageForScroll(reset);
    const ListPage<WorkspaceMember> page = co_await std::move(call);
    // Uses the same conversion as shownRows(), so a fetched row and a redrawn one have the same
    // cells and key.
    co_return pageOf(page, &WsMembersTableBox::rowForMember);
}

QList<GenericTableRow> WsMembersTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    for (const WorkspaceMember& m : _controller->members()) {
        rows << rowForMember(m);
    }
    return rows;
}

void WsMembersTableBox::rowTapped(const GenericTableRow& row)
{
    // Looked up again by key, as the row holds only display texts. If the member is no longer in
    // the list, the click does nothing.
    const std::optional<WorkspaceMember> member = _controller->findMember(row.key().toString());
    if (member && _onOpen) {
        _onOpen(*member);
    }
}

std::optional<QByteArray> WsMembersTableBox::avatarBytes(const QString& avatarId) const
{
    const auto it = _avatarBytes.constFind(avatarId);
    // An entry without bytes means the download was tried and gave nothing. The shared cache is
    // still asked then, so a picture that reached it some other way is shown.
    if (it != _avatarBytes.constEnd() && it.value() && !it.value()->isEmpty()) {
        return it.value();
    }
    return peekAvatarCache(avatarId);
}

void WsMembersTableBox::ensureAvatarLoaded(const WorkspaceMember& member)
{
    if (!member.hasAvatar()) {
        return;
    }
    const QString avatarId = *member.avatarId;
    // An entry without bytes counts as well, which is why a failed id is not requested on each
    // redraw.
    if (_avatarBytes.contains(avatarId) || _avatarLoading.contains(avatarId)) {
        return;
    }
    if (std::optional<QByteArray> cached = peekAvatarCache(avatarId)) {
        _avatarBytes.insert(avatarId, cached);
        return;
    }
    // Marked now and not when the timer fires: if two rows share an avatar id and are built in one
    // pass, the second finds the mark and starts no download of its own.
    _avatarLoading.insert(avatarId);
    QPointer<WsMembersTableBox> self(this);
    const QString userId = member.userId;
    // After the current frame: cells are being built right now.
    QTimer::singleShot(0, this, [self, avatarId, userId] {
        if (self) {
            detachTask(self->fetchAvatar(avatarId, userId));
        }
    });
}

// The ids are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<void> WsMembersTableBox::fetchAvatar(QString avatarId, QString userId)
{
    QPointer<WsMembersTableBox> self(this);
    std::shared_ptr<UserUseCases> users = _controller->userUseCases();
    std::optional<QByteArray> bytes;
    if (users) {
        ++_avatarRequests;
        try {
            const QByteArray got = co_await users->downloadAvatar(avatarId, userId);
            if (!got.isEmpty()) {
                bytes = got;
            }
        } catch (...) {
            // The row keeps its placeholder; the id is not asked again.
        }
    }
    if (!self) {
        co_return;
    }
    // Both containers are brought up to date before the signal, since the cells read them while
    // handling it. The entry is stored even without bytes, also when there is no user service, and
    // so marks the id as tried.
    _avatarLoading.remove(avatarId);
    _avatarBytes.insert(avatarId, bytes);
    Q_EMIT avatarsChanged();
}

#include "moc_ws_members_table_box.cpp"
