/*
 * Builds the page that manages billing plans and turns its buttons into controller calls. A tap or
 * row action starts a coroutine, which opens a dialog and, once the user agrees, awaits the
 * matching controller operation. Row actions carry one plan, while bulk actions fix their list of
 * ids before asking. State flows back through a view registered on the controller, which refreshes
 * the selection text and the enabled state of the toolbar. Dialogs can outlast the page, so the
 * coroutines check a QPointer before they touch it again.
 */
#include "screens/billing/admin_tariff_list_screen.h"

#include "app/controller_registry.h"
#include "core/utils/detach_task.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "core/i18n/text_keys.h"
#include "screens/billing/tariff_actions.h"
#include "screens/billing/tariff_edit_dialog.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/billing/tariffs_table_box.h"
#include "ui/frame/frame_icons.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {

using TariffActions::kActivateGlyph;
using TariffActions::kBlue;
using TariffActions::kDeactivateGlyph;
using TariffActions::kDeleteGlyph;
using TariffActions::kGreen;
using TariffActions::kOrange;
using TariffActions::kRed;

constexpr char32_t kRefreshGlyph = 0xE145; // refresh-cw
constexpr char32_t kPlusGlyph = 0xE13D;    // plus

// fromRgba reads the value as ARGB and keeps its alpha: 0x61 is 97 of 255, so this is a mid grey
// at about 38% opacity.
const QColor kDisabled = QColor::fromRgba(0x61808080);

GlyphButton* toolButton(char32_t glyph, const QString& tooltipKey, const QString& name)
{
    auto* button = new GlyphButton(glyph, 20);
    button->setObjectName(name);
    // The key goes in first because the accessible name on the next line is read back from the
    // tooltip.
    KitToolTipKey::set(button, tooltipKey);
    button->setAccessibleName(button->toolTip());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    return button;
}

// Colour and enabled state change together here; setting only one elsewhere would leave a grey
// button that works or a coloured one that does not.
void setButtonState(GlyphButton* button, bool enabled, const QColor& color)
{
    button->setEnabled(enabled);
    button->setColor(enabled ? color : kDisabled);
}

} // namespace

AdminTariffListScreen::AdminTariffListScreen(TariffListController* controller, QWidget* parent)
    : ListScreen(parent)
    , _controller(controller)
{
    setObjectName(QStringLiteral("AdminTariffListScreen"));
    if (!_controller) {
        // Looks for a registered controller before making one, so a second screen built without a
        // controller shares the first one's plans and selection instead of registering another
        // under the same tag.
        _controller = ControllerRegistry::instance().find<TariffListController>(TariffListController::tag);
        if (!_controller) {
            _controller = ControllerRegistry::instance().put(new TariffListController(), TariffListController::tag);
        }
    }
    QPointer<AdminTariffListScreen> self(this);

    _refresh = toolButton(kRefreshGlyph, TR_KEY("refresh"), QStringLiteral("tariffRefresh"));
    // The state is asked again at the tap, since the button's look only follows the last toolbar
    // update. A reload is not started during another load or while a plan has an operation
    // running.
    _refresh->setOnTap([self] {
        if (self && !self->_controller->isLoading() && !self->_controller->hasBusyPlans()) {
            detachTask(self->_controller->loadPlans());
        }
    });

    auto* toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("tariffToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    _selection = MyText::data(QString(), MyTextType::bodySmall);
    _selection->setFontWeight(600);
    row->addWidget(_selection);
    row->addSpacing(8);
    _bulkActivate = toolButton(kActivateGlyph, TR_KEY("admin_bulk_activate"), QStringLiteral("tariffBulkActivate"));
    // Mind the names: _bulkActivate is the button and _bulkActivate_ the coroutine it starts, and
    // the other two bulk actions follow the same pattern. The handler itself cannot await, so the
    // task goes to detachTask.
    _bulkActivate->setOnTap([self] {
        if (self) {
            detachTask(self->_bulkActivate_());
        }
    });
    _bulkDeactivate =
        toolButton(kDeactivateGlyph, TR_KEY("admin_bulk_deactivate"), QStringLiteral("tariffBulkDeactivate"));
    _bulkDeactivate->setOnTap([self] {
        if (self) {
            detachTask(self->_bulkDeactivate_());
        }
    });
    _bulkDelete = toolButton(kDeleteGlyph, TR_KEY("admin_bulk_delete"), QStringLiteral("tariffBulkDelete"));
    _bulkDelete->setOnTap([self] {
        if (self) {
            detachTask(self->_bulkDelete_());
        }
    });
    row->addWidget(_bulkActivate);
    row->addWidget(_bulkDeactivate);
    row->addWidget(_bulkDelete);
    row->addStretch(1);

    // The table takes these callbacks in its constructor, so they are filled in before it is
    // created.
    TariffsTableBox::Actions actions;
    actions.edit = [self](const BillingPlan& plan) {
        if (self) {
            detachTask(self->_showEditDialog(plan));
        }
    };
    actions.activate = [self](const BillingPlan& plan) {
        if (self) {
            detachTask(self->_showActivateConfirm(plan));
        }
    };
    actions.deactivate = [self](const BillingPlan& plan) {
        if (self) {
            detachTask(self->_showDeactivateConfirm(plan));
        }
    };
    actions.remove = [self](const BillingPlan& plan) {
        if (self) {
            detachTask(self->_showDeleteConfirm(plan));
        }
    };
    _table = new TariffsTableBox(_controller, actions);

    auto* create = new QToolButton;
    create->setObjectName(QStringLiteral("tariffCreate"));
    KitToolTipKey::set(create, TR_KEY("admin_tariff_create_title"));
    create->setAccessibleName(create->toolTip());
    create->setCursor(Qt::PointingHandCursor);
    create->setFixedSize(56, 56);
    create->setFont(FrameIcons::font(24));
    create->setText(FrameIcons::glyph(kPlusGlyph));
    // Both colours go through one arg call: %1 becomes "#1e88e5" and %2 the hover shade.
    // darker(115) divides the colour's brightness by 1.15, here from 229 to about 199.
    create->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border: none; border-radius: 16px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(kBlue.name(), kBlue.darker(115).name()));
    // An empty plan is what puts the edit dialog into its create mode.
    connect(create, &QToolButton::clicked, this, [self] {
        if (self) {
            detachTask(self->_showEditDialog(std::nullopt));
        }
    });
    _create = create;

    setUpPage(TR_KEY("ws_nav_tariffs"), _refresh, toolbar, _table, create);
    _controller->addView(toolbar, [self] {
        if (self) {
            self->updateToolbar();
        }
    }, TariffListController::toolbarView);
    // Sets the first state without waiting for the controller to notify. updateToolbar uses the
    // selection text, the refresh button and the three bulk buttons unchecked, so it must not run
    // before they exist.
    updateToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { updateToolbar(); });
}

// The controller belongs to the registry: the route that built the screen
// removes it when it leaves the stack.
AdminTariffListScreen::~AdminTariffListScreen() = default;

QString AdminTariffListScreen::selectionText() const
{
    return listSelectionCountText(*_controller);
}

// A busy plan blocks refresh and bulk actions alike, while loading blocks only refresh. With three
// plans counted and one of them busy, all four buttons are grey; with three counted during a plain
// load, the bulk buttons stay usable.
void AdminTariffListScreen::updateToolbar()
{
    const bool busy = _controller->hasBusyPlans();
    // The bulk actions take the selected plans the search shows: what the
    // count says.
    const bool bulk = _controller->bulkCount() > 0 && !busy;
    _selection->setText(selectionText());
    setButtonState(_refresh, !_controller->isLoading() && !busy, kBlue);
    setButtonState(_bulkActivate, bulk, kGreen);
    setButtonState(_bulkDeactivate, bulk, kOrange);
    setButtonState(_bulkDelete, bulk, kRed);
}

QCoro::Task<void> AdminTariffListScreen::_showEditDialog(std::optional<BillingPlan> plan)
{
    // The save callback is kept by the dialog, so it holds the controller weakly and does not
    // refer to this screen.
    QPointer<TariffListController> controller(_controller);
    TariffSaveCallback save;
    if (plan) {
        // Only the id is needed for the update, and it is copied now because the plan itself is
        // moved into the dialog at the end.
        const QString id = plan->id;
        save = [controller, id](TariffFormValues v) {
            // The inner lambda is a coroutine and captures nothing on purpose. Its arguments are
            // copied into the coroutine frame, whereas captures would stay in the temporary lambda
            // object, which is gone once the call returns and the save is still waiting. A
            // vanished controller gives false, which the dialog treats as not saved.
            return [](QPointer<TariffListController> controller, QString id, TariffFormValues v) -> QCoro::Task<bool> {
                if (!controller) {
                    co_return false;
                }
                co_return co_await controller->updatePlan(id, v.name, v.description, v.price, v.periodDays,
                                                          v.maxMembers);
            }(controller, id, std::move(v));
        };
    } else {
        save = [controller](TariffFormValues v) {
            return [](QPointer<TariffListController> controller, TariffFormValues v) -> QCoro::Task<bool> {
                if (!controller) {
                    co_return false;
                }
                co_return co_await controller->createPlan(v.name, v.description, v.price, v.periodDays, v.maxMembers);
            }(controller, std::move(v));
        };
    }
    co_await showTariffEditDialog(this, std::move(save), std::move(plan));
}

// Takes the plan by value so that the coroutine frame owns it: the reference the table passed to
// the row callback need not live until the user answers.
QCoro::Task<void> AdminTariffListScreen::_showActivateConfirm(BillingPlan plan)
{
    QPointer<AdminTariffListScreen> self(this);
    const bool ok = co_await showActionConfirmDialog(this, TR_KEY("admin_tariff_activate_warning"),
                                                     TR_KEY("admin_tariff_activate_title"),
                                                     TR_KEY("admin_tariff_activate"));
    // The screen may have been destroyed while the dialog was open, so self is tested before the
    // _controller member is read.
    if (ok && self) {
        co_await _controller->activatePlan(plan.id);
    }
}

QCoro::Task<void> AdminTariffListScreen::_showDeactivateConfirm(BillingPlan plan)
{
    QPointer<AdminTariffListScreen> self(this);
    const bool ok = co_await showActionConfirmDialog(this, TR_KEY("admin_tariff_deactivate_warning"),
                                                     TR_KEY("admin_tariff_deactivate_title"),
                                                     TR_KEY("admin_tariff_deactivate"));
    if (ok && self) {
        co_await _controller->deActivatePlan(plan.id);
    }
}

QCoro::Task<void> AdminTariffListScreen::_showDeleteConfirm(BillingPlan plan)
{
    QPointer<AdminTariffListScreen> self(this);
    // The argument order differs between the two helpers: this one takes the title before the
    // warning, showActionConfirmDialog the warning before the title.
    const bool ok =
        co_await showDeleteConfirmDialog(this, TR_KEY("admin_tariff_delete_title"), TR_KEY("admin_tariff_delete_warning"));
    if (ok && self) {
        co_await _controller->deletePlan(plan.id);
    }
}

// The ids are fixed before the question is asked, so the number in the text and the plans acted on
// agree. If three plans are counted and the search changes while the dialog is open, those three
// are still the ones activated.
QCoro::Task<void> AdminTariffListScreen::_bulkActivate_()
{
    // What the count says: the selected plans the search shows.
    const QStringList ids = _controller->bulkIds();
    // The toolbar disables the button at a count of zero, but this method is public and can be
    // called without it; an empty list ends here with no dialog.
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<AdminTariffListScreen> self(this);
    const bool ok = co_await showActionConfirmDialog(this, listCountedText(TR_KEY("admin_tariffs_activate_warning"), int(ids.size())),
                                                     TR_KEY("admin_tariff_activate_title"), TR_KEY("admin_bulk_activate"));
    if (ok && self) {
        co_await _controller->activatePlanBatch(ids);
    }
}

QCoro::Task<void> AdminTariffListScreen::_bulkDeactivate_()
{
    // What the count says: the selected plans the search shows.
    const QStringList ids = _controller->bulkIds();
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<AdminTariffListScreen> self(this);
    const bool ok = co_await showActionConfirmDialog(this, listCountedText(TR_KEY("admin_tariffs_deactivate_warning"), int(ids.size())),
                                                     TR_KEY("admin_tariff_deactivate_title"), TR_KEY("admin_bulk_deactivate"));
    if (ok && self) {
        co_await _controller->deActivatePlanBatch(ids);
    }
}

QCoro::Task<void> AdminTariffListScreen::_bulkDelete_()
{
    // The same snapshot as in the other bulk actions. It matters most here, because the user
    // agrees to delete exactly this many plans.
    const QStringList ids = _controller->bulkIds();
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<AdminTariffListScreen> self(this);
    const bool ok = co_await showDeleteConfirmDialog(this, TR_KEY("admin_tariff_delete_title"),
                                                     listCountedText(TR_KEY("admin_tariffs_delete_warning"),
                                                                     int(ids.size())));
    if (ok && self) {
        co_await _controller->deletePlanBatch(ids);
    }
}

#include "moc_admin_tariff_list_screen.cpp"
