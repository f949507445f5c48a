/*
 * Lists billing plans with a filter and reports the id of the one picked. The constructor narrows
 * the given plans to _visible, filterRows derives _shown from that, and fillRows draws _shown, so
 * a row number is an index into _shown and not into _visible. After a retry, takePlans replaces
 * _visible under the same current plan, selection and restriction that the dialog was opened with.
 */
#include "screens/workspaces/workspace_plan_picker_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_billing_texts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

using namespace WorkspaceBillingTexts;

// Members are initialised in the order they are declared, so _visible reads selectedPlanId before
// it is moved into _selected. Declaring _selected ahead of _visible would pass a moved-from id to
// the resolver.
WorkspacePlanPickerDialog::WorkspacePlanPickerDialog(QWidget* context, const QList<BillingPlan>& plans,
                                                     const std::optional<BillingPlan>& currentPlan,
                                                     std::optional<QString> selectedPlanId, OnSelected onSelected,
                                                     bool restrict, bool morePlans, WorkspacePlansRead readPlansAgain)
    : WorkspaceLocalListDialog(context, TR_KEY("workspace_assign_plan"), false),
      _currentPlan(currentPlan),
      _restrict(restrict),
      _visible(resolveVisiblePlansForPicker(plans, currentPlan, selectedPlanId, restrict)),
      _selected(std::move(selectedPlanId)),
      _onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("WorkspacePlanPickerDialog"));
    if (morePlans) {
        setNote(kitTranslate(TR_KEY("workspace_plans_cut_note")));
    }
    if (readPlansAgain) {
        // The retry closure may be called when the dialog is gone, so it carries a guarded
        // pointer, which readPlansInto tests after its wait.
        QPointer<WorkspacePlanPickerDialog> guard(this);
        setUnread(TR_KEY("workspace_plans_failed"),
                  [guard, readPlansAgain] { return readPlansInto(guard, readPlansAgain); });
    }
    // By now the members are set and virtual calls reach this class, so filterRows and fillRows
    // can be called from here on. The base constructor could not reach them.
    start();
    QPointer<WorkspacePlanPickerDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->filterEdit()->setFocus();
        }
    });
}

// The period is the one part that is there for every plan; price, member limit and inactive mark
// appear only when they apply. An active plan without price or limit therefore shows its period
// alone, with no separator.
QString WorkspacePlanPickerDialog::planSubtitle(const BillingPlan& plan)
{
    QStringList parts;
    if (!plan.price.isEmpty()) {
        parts << kitTranslate(TR_KEY("workspace_plan_price")) + QStringLiteral(": ") + plan.price;
    }
    parts << kitTranslate(TR_KEY("workspace_plan_period")) + QStringLiteral(": ") + planPeriodText(plan.periodDays);
    if (plan.maxMembers) {
        parts << kitTranslate(TR_KEY("workspace_max_members")) + QStringLiteral(": ") +
                     QString::number(*plan.maxMembers);
    }
    if (!plan.isActive) {
        parts << kitTranslate(TR_KEY("workspace_plan_inactive"));
    }
    return parts.join(QStringLiteral(" · "));
}

qsizetype WorkspacePlanPickerDialog::filterRows(const QString& text)
{
    // Replaces the whole list, so row numbers from an earlier filter no longer name the same
    // plans.
    _shown = filterPlans(_visible, text);
    return _shown.size();
}

void WorkspacePlanPickerDialog::fillRows(QListWidget* list)
{
    for (const BillingPlan& p : _shown) {
        // Compared by id, so the mark survives plans being read again. With no selected id, no row
        // is marked.
        const bool selected = _selected && p.id == *_selected;
        auto* title = MyText::data(p.name);
        title->setFontWeight(600);
        QLabel* check = nullptr;
        if (selected) {
            check = new QLabel(QStringLiteral("✓"));
            check->setStyleSheet(QStringLiteral("color: #1E88E5; font-size: 18px; font-weight: 700;"));
            check->setFixedSize(24, 24);
            check->setAlignment(Qt::AlignCenter);
        }
        auto* row = makeRow(p.isActive ? QStringLiteral("●") : QStringLiteral("○"),
                            QColor::fromRgba(p.isActive ? 0xFF1E88E5 : 0xFF9E9E9E), title, {planSubtitle(p)},
                            p.isActive ? std::nullopt : std::optional<QColor>(QColor::fromRgba(0xFFF57C00)), check,
                            true);
        if (selected) {
            // A plain widget paints its style-sheet background only with this attribute. The
            // object name in the selector keeps the background off the labels inside the row.
            row->setAttribute(Qt::WA_StyledBackground);
            row->setObjectName(QStringLiteral("selectedPlanRow"));
            row->setStyleSheet(QStringLiteral("#selectedPlanRow { background: rgba(30, 136, 229, 40); "
                                              "border-radius: 8px; }"));
        }
        row->setCursor(Qt::PointingHandCursor);
        addRow(list, row, 60);
    }
}

void WorkspacePlanPickerDialog::takePlans(WorkspacePlans plans)
{
    // Only _visible changes here; _shown keeps its old rows until filterRows runs again.
    _visible = resolveVisiblePlansForPicker(plans.items, _currentPlan, _selected, _restrict);
    if (plans.hasMore) {
        setNote(kitTranslate(TR_KEY("workspace_plans_cut_note")));
    }
}

void WorkspacePlanPickerDialog::pick(int row)
{
    // With three rows shown, 0 to 2 are accepted; -1 and 3 are ignored and the dialog stays open.
    if (row < 0 || row >= _shown.size()) {
        return;
    }
    // The id is copied out first, so it stays valid whatever the callback does to the lists.
    const QString id = _shown.at(row).id;
    if (_onSelected) {
        _onSelected(id);
    }
    accept();
}

// The choice arrives through onSelected. The task carries no value, so awaiting it does not tell
// whether a plan was picked.
QCoro::Task<void> showPlanPickerDialog(QList<BillingPlan> plans, QWidget* context,
                                       std::optional<BillingPlan> currentPlan, std::optional<QString> selectedPlanId,
                                       WorkspacePlanPickerDialog::OnSelected onSelected, bool restrict,
                                       bool morePlans, WorkspacePlansRead readPlansAgain)
{
    auto* dialog = new WorkspacePlanPickerDialog(context, plans, currentPlan, std::move(selectedPlanId),
                                                 std::move(onSelected), restrict, morePlans, std::move(readPlansAgain));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_plan_picker_dialog.cpp"
