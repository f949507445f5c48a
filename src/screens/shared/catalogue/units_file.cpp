/*
 * Writes unit sets as JSON text and checks the bytes of unit-set files. Both encoders go through
 * writeUnit, which appends to one string at a given nesting level, and every string value passes
 * through jsonString; conversion to UTF-8 comes last. The two checks are separate from the
 * writing: one tests the encoding and syntax, the other looks only at precisions and leaves other
 * doubtful content alone. Nothing here keeps state between calls.
 */
#include "screens/shared/catalogue/units_file.h"

#include "core/utils/plain_file_name.h"
#include "domain/units/unit_precision.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringConverter>
#include <QStringDecoder>

#include <cmath>

namespace UnitsFile {

namespace {

// Two spaces per level, so level 3 gives six.
QString indent(int level) { return QString(level * 2, QLatin1Char(' ')); }

// One unit set as an object at `level`, without a line break after the
// closing brace.
void writeUnit(QString& out, const Unit& unit, int level)
{
    // Depths are relative to the set's own level. At level 1, inside an array, "name" gets four
    // spaces and the closing brace two. The opening brace is not indented here, so the caller must
    // do that first.
    const QString i1 = indent(level + 1);
    const QString i2 = indent(level + 2);
    const QString i3 = indent(level + 3);
    const QString i4 = indent(level + 4);
    const UnitData& d = unit.units;
    // The text is put together by hand because QJsonObject sorts its keys and would lose the fixed
    // member order.
    out += QStringLiteral("{\n");
    out += i1 + QStringLiteral("\"name\": ") + jsonString(unit.name) + QStringLiteral(",\n");
    out += i1 + QStringLiteral("\"units\": {\n");
    out += i2 + QStringLiteral("\"base\": {\n");
    out += i3 + QStringLiteral("\"name\": ") + jsonString(d.base.name) + QStringLiteral(",\n");
    out += i3 + QStringLiteral("\"full_name\": ") + jsonString(d.base.fullName) + QLatin1Char('\n');
    out += i2 + QStringLiteral("},\n");
    out += i2 + QStringLiteral("\"precision\": ") + QString::number(d.precision) + QStringLiteral(",\n");
    if (d.additional.isEmpty()) {
        out += i2 + QStringLiteral("\"additional\": {}\n");
    } else {
        out += i2 + QStringLiteral("\"additional\": {\n");
        // Additional units keep their order in the list. The last one gets no comma, as JSON
        // forbids a trailing one.
        for (qsizetype k = 0; k < d.additional.size(); ++k) {
            const auto& [key, item] = d.additional[k];
            out += i3 + jsonString(key) + QStringLiteral(": {\n");
            out += i4 + QStringLiteral("\"name\": ") + jsonString(item.name) + QStringLiteral(",\n");
            out += i4 + QStringLiteral("\"full_name\": ") + jsonString(item.fullName) + QStringLiteral(",\n");
            // Written as a quoted string, unlike the precision, so the factor's text goes out
            // exactly as held, without rounding through a double.
            out += i4 + QStringLiteral("\"to_base\": ") + jsonString(item.toBase) + QLatin1Char('\n');
            out += i3 + QLatin1Char('}') + (k + 1 < d.additional.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        }
        out += i2 + QStringLiteral("}\n");
    }
    out += i1 + QStringLiteral("}\n");
    out += indent(level) + QLatin1Char('}');
}

// Whether a precision written in a unit-set file can be stored: a number
// (or a text that reads as one, as protobuf's JSON allows) must be a whole
// one a quantity carries; anything else is left to the service.
bool precisionFitsInFile(const QJsonValue& value)
{
    // Numbers and numeric texts end up in the same test: 3 and " 3 " both go on to the range
    // check, while 2.5 is refused. A missing value or a text such as "abc" counts as fitting,
    // because it is not judged here.
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool read = false;
        number = value.toString().trimmed().toDouble(&read);
        if (!read) {
            return true;
        }
    } else {
        return true;
    }
    // The order matters: infinities, NaN, fractions and huge values are ruled out before the cast,
    // since converting a double outside the range of qint64 is undefined. Below 1e15 a double
    // holds every whole number exactly.
    return std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15
           && UnitPrecision::fits(qint64(number));
}

} // namespace

QString jsonString(const QString& text)
{
    QString out;
    // Room for the text and its two quotes; escapes may make the string grow further.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                // Characters beyond U+FFFF pass through as two surrogates, which stay side by side
                // and are joined again by toUtf8.
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

QByteArray encodeUnit(const Unit& unit)
{
    QString out;
    writeUnit(out, unit, 0);
    return out.toUtf8();
}

QByteArray encodeUnits(const QList<Unit>& units)
{
    // Without this case the loop's layout would spread an empty list over two lines.
    if (units.isEmpty()) {
        return QByteArrayLiteral("[]");
    }
    QString out = QStringLiteral("[\n");
    for (qsizetype i = 0; i < units.size(); ++i) {
        out += indent(1);
        writeUnit(out, units[i], 1);
        out += i + 1 < units.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    out += QLatin1Char(']');
    return out.toUtf8();
}

QString fileNameFor(const Unit& unit)
{
    // A slash in a name is part of the name, not a folder.
    QString name = unit.name;
    // Must happen before plainFileName sees the name: "km/h" goes in as "km_h".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString plain = plainFileName(name);
    return (plain.isEmpty() ? QStringLiteral("unit") : plain) + QStringLiteral(".json");
}

bool isUtf8Json(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of a state kept
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be a QString: decode does its work only on conversion, so with auto the
    // error test below would run before any decoding.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return false;
    }
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

std::optional<QString> setWithUnfitPrecision(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // An object counts as a wrapper only if its "units" is an array. In a single set "units" is
    // itself an object, so that case falls to the last branch. Bytes that do not parse leave the
    // list empty, and nothing is reported.
    QJsonArray sets;
    if (doc.isArray()) {
        sets = doc.array();
    } else if (doc.isObject() && doc.object().value(QStringLiteral("units")).isArray()) {
        sets = doc.object().value(QStringLiteral("units")).toArray();
    } else if (doc.isObject()) {
        sets.append(doc.object());
    }
    for (const QJsonValue& set : sets) {
        // An entry that is not an object turns into an empty one, has no precision and is passed
        // over.
        const QJsonObject units = set.toObject().value(QStringLiteral("units")).toObject();
        if (!precisionFitsInFile(units.value(QStringLiteral("precision")))) {
            // A set without a name gives an empty string, which still means a misfit was found;
            // callers must test the optional, not the text.
            return set.toObject().value(QStringLiteral("name")).toString();
        }
    }
    return std::nullopt;
}

} // namespace UnitsFile
