#pragma once

#include "domain/billing/billing_plan.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

// The plans the workspace editor offers and names, as one request reads
// them: at most a fixed count, and whether the service holds more.
struct WorkspacePlans
{
    QList<BillingPlan> items;
    bool hasMore = false;
};

// Reads the plans again; none when they could not be read.
using WorkspacePlansRead = std::function<QCoro::Task<std::optional<WorkspacePlans>>()>;

// The retry of a dialog whose plans could not be read: reads them with
// `read` and hands them to the dialog (takePlans) while it lives. Answers
// whether they came.
template <typename Dialog>
QCoro::Task<bool> readPlansInto(QPointer<Dialog> dialog, WorkspacePlansRead read)
{
    auto call = read();
    std::optional<WorkspacePlans> plans = co_await std::move(call);
    if (!dialog || !plans) {
        co_return false;
    }
    dialog->takePlans(std::move(*plans));
    co_return true;
}
