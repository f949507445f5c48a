#pragma once

#include "domain/units/unit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The JSON files of unit sets: one set as an object, a selection as an
// array. Members are written in a fixed order, indented by two spaces, as
// UTF-8 without a byte-order mark.
namespace UnitsFile {

QByteArray encodeUnit(const Unit& unit);
QByteArray encodeUnits(const QList<Unit>& units);

// The JSON text of one string, with the escapes JSON requires (quotes,
// backslashes, control characters) and every other character unchanged.
QString jsonString(const QString& text);

// The file name offered for one unit set: its name as a plain file name
// with ".json"; "unit.json" when nothing of the name is left.
QString fileNameFor(const Unit& unit);
inline const QString selectionFileName = QStringLiteral("units.json");

// Whether the bytes are UTF-8 (no malformed sequence) holding well-formed
// JSON of any shape; the content is the service's to judge.
bool isUtf8Json(const QByteArray& bytes);

// The name of the first unit set of a unit-set file whose precision no
// quantity can carry (a number that is not a whole one from 0 to
// UnitPrecision::kMax); none when every precision written fits. The file
// holds one set, an array of sets, or {"units": [sets]}; a precision that
// is no number, like the rest of the content, is the service's to judge.
std::optional<QString> setWithUnfitPrecision(const QByteArray& bytes);

} // namespace UnitsFile
