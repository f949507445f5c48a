#pragma once

#include "domain/units/unit_data.h"
#include "screens/shared/catalogue/additional_unit_entry.h"

#include <QList>
#include <QString>

// Turns what the unit dialogs hold into a UnitData.
namespace UnitDataBuilder {

// The precision of a unit set whose precision field is left empty.
inline constexpr int kDefaultPrecision = 3;

// Additional units keyed by their trimmed names in row order; rows without
// a name are dropped; a later row with the same name replaces the earlier
// one at its place. Texts are trimmed; a factor that reads as a positive
// decimal is written with "." ("1,5" gives "1.5").
UnitData::Entries additionalFrom(const QList<AdditionalUnitEntry>& rows);

// The whole set: base unit with factor "1", additional units, and the
// precision as the form read it.
UnitData build(const QString& baseName, const QString& baseFullName, int precision,
               const QList<AdditionalUnitEntry>& rows);

// The rows of a unit set's additional units, in its order.
QList<AdditionalUnitEntry> rowsOf(const UnitData& data, bool readOnly);

// Whether a factor to base reads as a decimal number greater than zero
// ("," accepted as the decimal separator; no exponent, no "0x").
bool isPositiveFactor(const QString& text);

} // namespace UnitDataBuilder
