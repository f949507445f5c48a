/*
 * Builds the issue list page for either mode around one IssueListController, which is shared
 * through ControllerRegistry and holds the status filter and the selection. Clicks start detached
 * coroutines that call the controller; the page itself changes no issue. The controller reports
 * back through the view added under kToolbar, and rebuildToolbar() then sets texts, ticks and
 * enabled states again from its state. The bulk coroutines keep one order: test the condition,
 * show the dialogs, make sure the page still exists, then act. A page can be destroyed while a
 * dialog is open, so they hold it by QPointer.
 */
#include "screens/support/issue_list_screen.h"

#include "app/admin_issues_badge_service.h"
#include "app/controller_registry.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/support/create_issue_dialog.h"
#include "screens/support/issue_compose_dialog.h"
#include "screens/support/issue_list_controller.h"
#include "screens/support/issues_table_box.h"
#include "screens/support/support_colors.h"
#include "ui/frame/layout.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/inbox_count_badge_host.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_screen.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "core/utils/detach_task.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using SupportColors::kGreen;
using SupportColors::kPrimary;

// Free coroutines: each checks the screen after every dialog it awaited.
QCoro::Task<void> runResolve(QPointer<IssueListScreen> screen)
{
    // The button was enabled or disabled at the last toolbar rebuild, so the condition is asked
    // again here, at the moment of the click.
    if (!screen || !screen->controller()->canBulkResolve())
        co_return;
    QWidget *context = screen;
    const auto result = co_await showIssueResolveNoteDialog(context, true);
    // The screen is tested first because it may have been destroyed while the dialog was open.
    // Without a result nothing is sent and the issues stay as they were.
    if (!screen || !result)
        co_return;
    // A note of nothing but spaces counts as no note: "  " trims to empty and is passed as
    // nullopt, while " done " is passed as "done".
    const QString text = result->text.trimmed();
    // Named first: a temporary made inside a co_await expression is
    // destroyed twice by GCC 12.
    const std::optional<QString> note = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    auto resolving = screen->controller()->resolveSelected(result->attachments, note);
    co_await std::move(resolving);
}

// Commenting has no condition of its own: it shares canBulkResolve() with resolving, and
// rebuildToolbar() enables both buttons by the same rule. The two places must change together.
QCoro::Task<void> runComment(QPointer<IssueListScreen> screen)
{
    if (!screen || !screen->controller()->canBulkResolve())
        co_return;
    QWidget *context = screen;
    const auto result = co_await showIssueBulkCommentDialog(context);
    if (!screen || !result)
        co_return;
    co_await screen->controller()->commentSelected(result->text.trimmed(), result->attachments);
}

QCoro::Task<void> runUnresolve(QPointer<IssueListScreen> screen)
{
    if (!screen || !screen->controller()->canBulkReopen())
        co_return;
    // The warning counts what selectedResolved() returns, not every ticked row: with five issues
    // ticked and two of them resolved it says 2.
    const int count = int(screen->controller()->selectedResolved().size());
    Translator::Params params;
    params.append({QStringLiteral("count"), count});
    const QString message = Translator::translate(TR_KEY("issue_bulk_reopen_warning"), params);
    const QString title = TR_KEY("issue_bulk_reopen_title");
    const QString confirm = TR_KEY("issue_reopen");
    QWidget *context = screen;
    // This dialog takes the message before the title, while showDeleteConfirmDialog() takes the
    // title first. All of them are QString, so swapped arguments would still compile.
    const bool ok = co_await showActionConfirmDialog(context, message, title, confirm);
    if (!screen || !ok)
        co_return;
    co_await screen->controller()->unresolveSelected();
}

// Clears the notifications about the selected issues from the inboxes of
// the users picked: pick first, then confirm.
QCoro::Task<void> runPurgeInbox(QPointer<IssueListScreen> screen)
{
    if (!screen || !screen->controller()->canBulkPurgeInbox())
        co_return;
    QWidget *context = screen;
    // An empty optional ends the action here. A list lives on in the coroutine's frame, so it can
    // still be read after the second dialog.
    const std::optional<QStringList> userIds = co_await pickInboxPurgeUserIds(context);
    if (!screen || !userIds)
        co_return;
    // Counted after the picker closes, so that the warning states the selection as it is then and
    // not as it was at the click.
    const int count = int(screen->controller()->filteredSelected().size());
    Translator::Params params;
    params.append({QStringLiteral("count"), count});
    const QString message = Translator::translate(TR_KEY("issue_inbox_purge_warning"), params);
    const QString title = TR_KEY("issue_inbox_purge_title");
    context = screen;
    const bool ok = co_await showDeleteConfirmDialog(context, title, message);
    // The page is tested again because this is a second wait; the test after the picker says
    // nothing about what happened since.
    if (!screen || !ok)
        co_return;
    co_await screen->controller()->purgeInboxSelected(*userIds);
}

QCoro::Task<void> runDelete(QPointer<IssueListScreen> screen)
{
    if (!screen || !screen->controller()->canBulkDelete())
        co_return;
    const int count = int(screen->controller()->filteredSelected().size());
    Translator::Params params;
    params.append({QStringLiteral("count"), count});
    const QString message = Translator::translate(TR_KEY("issue_bulk_delete_warning"), params);
    const QString title = TR_KEY("issue_bulk_delete_title");
    QWidget *context = screen;
    const bool ok = co_await showDeleteConfirmDialog(context, title, message);
    if (!screen || !ok)
        co_return;
    co_await screen->controller()->deleteSelected();
}

} // namespace

// The order of the steps matters: the controller must be in place before the badge, the chips and
// the table are built on it, and the refresh button, the chips and the bulk bar must exist before
// the first rebuildToolbar(). The mode is fixed here and decides the registry tag, the title, the
// source of the badge, and whether the page gets a bulk bar or a create button.
IssueListScreen::IssueListScreen(bool adminMode, QWidget *parent)
    : QWidget(parent)
    , _adminMode(adminMode)
    , _tag(adminMode ? IssueListController::kAdminTag : IssueListController::kMineTag)
{
    setObjectName(adminMode ? QStringLiteral("AdminIssuesScreen") : QStringLiteral("MyIssuesScreen"));
    // A page of the same mode may already be open (the issue card's route
    // over a list): then both show the registered controller, and only the
    // page that made it removes it.
    auto *made = new IssueListController(adminMode);
    // The address is saved as a number before put(), so that the comparison below needs nothing
    // from `made`, whatever put() did with it. Equal addresses mean the registry took the new
    // controller; different ones mean it returned a controller registered earlier.
    const quintptr madeAddress = reinterpret_cast<quintptr>(made);
    _controller = ControllerRegistry::instance().put(made, _tag);
    _ownsController = reinterpret_cast<quintptr>(_controller.data()) == madeAddress;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    _column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *trailing = new QWidget;
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    Observable<int> *count =
        adminMode ? &AdminIssuesBadgeService::instance().count : &_controller->activeCount;
    trailingRow->addWidget(new InboxCountBadgeHost(count));
    _refresh = new KitIconButton(KitGlyph::refresh, 18, 6);
    _refresh->setObjectName(QStringLiteral("refresh"));
    KitToolTipKey::set(_refresh, TR_KEY("refresh"));
    // The handlers hold the controller weakly: a page that merely shares it does not decide its
    // lifetime, and the page that registered it may remove it first.
    QPointer<IssueListController> guard(_controller);
    connect(_refresh, &QAbstractButton::clicked, this, [guard] {
        if (guard)
            detachTask(guard->loadFirst());
    });
    trailingRow->addWidget(_refresh);
    const QString titleKey = adminMode ? TR_KEY("issue_admin_list") : TR_KEY("issue_my_list");
    _header = new AppPageHeader(titleKey, trailing);
    column->addWidget(_header);

    if (adminMode) {
        _bulkBar = new QWidget;
        _bulkBar->setObjectName(QStringLiteral("bulkBar"));
        // The count and the buttons wrap onto a second row in a narrow window.
        auto *bar = new FlowLayout(_bulkBar, 8);
        bar->setContentsMargins(0, 0, 0, 0);
        _selectedText = MyText::data(QString());
        bar->addWidget(_selectedText);
        QPointer<IssueListScreen> self(this);
        // Each outline takes its label's colour: delete is red on red, as the
        // other lists' delete buttons.
        auto button = [&](const QString &key, const QColor &color, std::function<void()> run) {
            // `run` and `self` are captured by value because the click handler outlives this
            // constructor. The enclosing lambda may capture by reference, since it is called only
            // within the constructor.
            auto *b = new FormOutlinedButton(kitKeyLabel(key, color), [self, run] {
                if (self)
                    run();
            }, FormOutlinedButton::Options{.padding = kOutlinedToolbarPadding, .color = color});
            // The translation key doubles as the object name, by which bulkButton() finds the
            // button and rebuildToolbar() picks its rule. A new button needs a branch there too,
            // or its state is never updated.
            b->setObjectName(key);
            KitToolTipKey::set(b, key);
            bar->addWidget(b);
            _bulkButtons.append(b);
        };
        button(TR_KEY("issue_bulk_resolve"), kGreen, [self] { detachTask(runResolve(self)); });
        button(TR_KEY("issue_bulk_comment"), kPrimary, [self] { detachTask(runComment(self)); });
        button(TR_KEY("issue_bulk_reopen"), kPrimary, [self] { detachTask(runUnresolve(self)); });
        button(TR_KEY("issue_inbox_purge"), kPrimary, [self] { detachTask(runPurgeInbox(self)); });
        button(TR_KEY("issue_bulk_delete"), kitDestructiveColor, [self] { detachTask(runDelete(self)); });
        column->addWidget(_bulkBar);
    }

    auto *chips = new QHBoxLayout;
    chips->setSpacing(16);
    for (const QString &status : IssueListController::allStatuses()) {
        auto *chip = new QCheckBox(issueStatusLabel(status));
        chip->setObjectName(QStringLiteral("status:") + status);
        // The signal is clicked and not toggled: rebuildToolbar() calls setChecked(), which can
        // emit toggled but not clicked, so bringing a chip in line with the controller does not
        // change the filter again.
        connect(chip, &QCheckBox::clicked, this, [guard, status] {
            if (guard)
                detachTask(guard->toggleStatus(status));
        });
        chips->addWidget(chip);
        _chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    _table = new IssuesTableBox(_controller);
    // The stretch of 1 gives the table the height that the header and the toolbars leave.
    column->addWidget(_table, 1);

    if (!adminMode) {
        QPointer<IssueListScreen> self(this);
        auto *fab = new FormPrimaryButton(kitKeyLabel(TR_KEY("issue_create_title"), Qt::white), [self] {
            if (self)
                detachTask(showCreateIssueDialog(self->window()));
        }, {.padding = kFormPrimaryLabelPadding});
        fab->setObjectName(QStringLiteral("createIssue"));
        KitToolTipKey::set(fab, TR_KEY("issue_create_title"));
        _create = fab;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Layout(content, _create, false));

    // The view covers later changes; the direct call after it sets the first state without waiting
    // for one.
    _controller->addView(this, [this] { rebuildToolbar(); }, IssueListController::kToolbar);
    rebuildToolbar();
    // The status and bulk captions follow a change of language.
    new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });
}

void IssueListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The side margins of the other list pages, by the window's width.
    const int side = int(ListScreen::paddingForWidth(window()->width()));
    // Replaces the zero margins set in the constructor. The sides change with the window, while
    // the top stays 0 and the bottom 10.
    _column->setContentsMargins(side, 0, side, 10);
}

IssueListScreen::~IssueListScreen()
{
    auto &registry = ControllerRegistry::instance();
    // Removal needs three things: this page registered the controller, the controller still
    // exists, and the tag still leads to it. Without the last test, a controller registered later
    // under the same tag would be taken away from its page.
    if (_ownsController && _controller && registry.find<IssueListController>(_tag) == _controller)
        registry.remove<IssueListController>(_tag);
}

QCheckBox *IssueListScreen::statusChip(const QString &status) const
{
    // The search goes by the untranslated status in the object name, so it does not depend on the
    // language. An unknown status gives nullptr.
    for (auto *chip : _chips) {
        if (chip->objectName() == QStringLiteral("status:") + status)
            return chip;
    }
    return nullptr;
}

QWidget *IssueListScreen::bulkButton(const QString &name) const
{
    // The list stays empty without a bulk bar, so the user's own page returns nullptr for any
    // name.
    for (auto *b : _bulkButtons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

void IssueListScreen::rebuildToolbar()
{
    // The controller can go before the page, for example when the page that registered it closes
    // first. The toolbar then keeps its last state.
    if (!_controller)
        return;
    const auto &c = *_controller;
    const bool idle = c.idle();
    _refresh->setEnabled(idle);
    for (auto *chip : _chips) {
        // Cuts off the seven characters of the "status:" prefix given in the constructor:
        // "status:resolved" becomes "resolved".
        const QString status = chip->objectName().mid(7);
        chip->setText(issueStatusLabel(status));
        // A check box flips itself on a click, but the controller's set has the last word: if the
        // filter did not change, the next rebuild puts the old tick back.
        chip->setChecked(c.statuses.contains(status));
        chip->setEnabled(idle);
    }
    if (_bulkBar) {
        _selectedText->setText(listSelectionCountText(c));
        // Reopening, purging and deleting are hidden when isRoot() is false and merely disabled
        // when their own condition fails. Resolving and commenting stay visible in the bar and are
        // only enabled or disabled.
        const bool root = c.isRoot();
        for (auto *b : _bulkButtons) {
            const QString name = b->objectName();
            if (name == TR_KEY("issue_bulk_resolve") || name == TR_KEY("issue_bulk_comment")) {
                b->setEnabled(c.canBulkResolve());
            } else if (name == TR_KEY("issue_bulk_reopen")) {
                b->setVisible(root);
                b->setEnabled(c.canBulkReopen());
            } else if (name == TR_KEY("issue_inbox_purge")) {
                b->setVisible(root);
                b->setEnabled(c.canBulkPurgeInbox());
            } else if (name == TR_KEY("issue_bulk_delete")) {
                b->setVisible(root);
                b->setEnabled(c.canBulkDelete());
            }
        }
    }
}

#include "moc_issue_list_screen.cpp"
