#pragma once

#include <QString>

#include <optional>

// Quantities typed into the supply-plan dialogs: trimmed, "," read as the
// decimal separator. The normalised text (digits with at most one ".") is
// what goes to the service; nothing is rounded.
namespace SupplyPlanQuantity {

// The normalised text of a number greater than zero, or none.
std::optional<QString> normalizePositive(const QString& typed);

} // namespace SupplyPlanQuantity
