#pragma once

#include <QString>

// One additional-unit row of the unit dialogs, as values: what a dialog
// starts with and what a copy hands on.
struct AdditionalUnitEntry {
    QString name;
    QString fullName;
    QString toBase;
    bool readOnly = false; // the row cannot be edited or removed

    static AdditionalUnitEntry fromValues(QString name, QString fullName, QString toBase, bool readOnly = false)
    {
        return AdditionalUnitEntry{std::move(name), std::move(fullName), std::move(toBase), readOnly};
    }
    bool operator==(const AdditionalUnitEntry&) const = default;
};
