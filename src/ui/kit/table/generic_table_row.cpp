/*
 * Derives the text that identifies a table row and decides cheaply whether two rows are the same
 * copy. The text is built on first use and kept in the row, and both setters clear it, so a
 * changed cell or key leads to a new text on the next read. The checked state plays no part in it.
 */
#include "ui/kit/table/generic_table_row.h"

#include <array>

namespace {

QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("null");
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return value.toString();
}

bool holdsValue(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

GenericTableRow::GenericTableRow(Cells cells, bool checked, QVariant key)
    : _cells(std::move(cells))
    , _checked(checked)
    , _key(std::move(key))
{
}

void GenericTableRow::setCell(const QString& field, const QVariant& value)
{
    _cells.insert(field, value);
    _rowKey.clear();
}

void GenericTableRow::setKey(const QVariant& key)
{
    _key = key;
    _rowKey.clear();
}

const QString& GenericTableRow::rowKey() const
{
    // Empty means not derived yet; each form built below starts with a prefix, so a finished key
    // is not empty.
    if (!_rowKey.isEmpty()) {
        return _rowKey;
    }
    if (holdsValue(_key)) {
        _rowKey = QStringLiteral("value_key:") + valueText(_key);
        return _rowKey;
    }
    static const std::array<QString, 4> idFields = {
        QStringLiteral("id"), QStringLiteral("inn"), QStringLiteral("uuid"), QStringLiteral("guid"),
    };
    // Without a value key, a row with a null id and inn 77 gets "inn:77".
    for (const QString& field : idFields) {
        const auto it = _cells.constFind(field);
        if (it != _cells.constEnd() && holdsValue(it.value())) {
            _rowKey = field + QLatin1Char(':') + valueText(it.value());
            return _rowKey;
        }
    }
    // QMap keeps its keys in ascending order of their UTF-16 code units.
    QString key = QStringLiteral("cells:");
    for (auto it = _cells.constBegin(); it != _cells.constEnd(); ++it) {
        key += it.key() + QLatin1Char('=') + valueText(it.value()) + QLatin1Char(';');
    }
    _rowKey = key;
    return _rowKey;
}

GenericTableRow GenericTableRow::checkedCopy() const
{
    GenericTableRow copy(_cells, true, _key);
    // The cells and key are the same, so the text already derived holds for the copy too.
    copy._rowKey = _rowKey;
    return copy;
}

bool GenericTableRow::isCopyOf(const GenericTableRow& other) const
{
    // Sharing means one common map, so equal maps built apart give false.
    if (_checked != other._checked || !_cells.isSharedWith(other._cells)) {
        return false;
    }
    // Comparing two QVariants is costly; rows mostly carry no value key.
    const bool hasKey = _key.isValid();
    return hasKey == other._key.isValid() && (!hasKey || _key == other._key);
}
