/*
 * Converts the text rows of the unit dialogs into UnitData and back. It tidies texts but refuses
 * nothing: a factor that cannot be read is passed on as typed, so a caller that needs a valid one
 * checks it with isPositiveFactor() first.
 */
#include "screens/shared/catalogue/unit_data_builder.h"

#include "core/text/exact_decimal.h"

namespace UnitDataBuilder {

UnitData::Entries additionalFrom(const QList<AdditionalUnitEntry>& rows)
{
    UnitData::Entries out;
    for (const AdditionalUnitEntry& row : rows) {
        const QString key = row.name.trimmed();
        if (key.isEmpty()) {
            continue;
        }
        // A factor that reads as one is sent with "." as its decimal point.
        const QString factor = row.toBase.trimmed();
        const UnitItem item{key, row.fullName.trimmed(),
                            typedDecimal(factor, TypedDecimalRange::positive).value_or(factor)};
        bool replaced = false;
        // Searching the list keeps the row order. Example: rows box=10, pack=5, box=12 give
        // box=12, pack=5.
        for (auto& entry : out) {
            if (entry.first == key) {
                entry.second = item;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out.append({key, item});
        }
    }
    return out;
}

UnitData build(const QString& baseName, const QString& baseFullName, int precision,
               const QList<AdditionalUnitEntry>& rows)
{
    UnitData d;
    d.base = UnitItem{baseName.trimmed(), baseFullName.trimmed(), QStringLiteral("1")};
    d.additional = additionalFrom(rows);
    d.precision = precision;
    return d;
}

QList<AdditionalUnitEntry> rowsOf(const UnitData& data, bool readOnly)
{
    QList<AdditionalUnitEntry> rows;
    for (const auto& [key, item] : data.additional) {
        // An item without a name takes its key, as additionalFrom() would otherwise drop the row
        // when the set is built again.
        rows.append(AdditionalUnitEntry::fromValues(item.name.isEmpty() ? key : item.name, item.fullName,
                                                    item.toBase, readOnly));
    }
    return rows;
}

bool isPositiveFactor(const QString& text)
{
    // Has to use the same parser and range as additionalFrom(); otherwise a factor could pass this
    // check and still be sent unconverted.
    return typedDecimal(text, TypedDecimalRange::positive).has_value();
}

} // namespace UnitDataBuilder
