#pragma once

#include "domain/products/product.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The last step of adding a plan position: the target and provider, the
// product, the planned quantity in the product's base unit, a note and
// documents. Save hands the normalised quantity (a "," read as the decimal
// separator), the trimmed note or none and the document ids or none to the
// caller; the dialog closes when that answers true.
struct SupplyPlanAddPositionArgs {
    Product product;
    QString targetName;
    QString providerName;
    std::function<QCoro::Task<bool>(QString productId, QString quantity, std::optional<QString> note,
                                    std::optional<QStringList> documentIds)>
        onSave;
};

namespace SupplyPlanAddPositionDialog {
using Args = SupplyPlanAddPositionArgs;
}

// True when a save succeeded.
QCoro::Task<bool> showSupplyPlanAddPositionDialog(QWidget* context, SupplyPlanAddPositionArgs args);
