#include "app/list/list_bulk_result.h"

namespace {

// A character that may be part of an id: the id "5" is not found in "15"
// or in "5a".
bool partOfId(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

bool namesId(const QString& text, const QString& id)
{
    if (id.isEmpty()) {
        return false;
    }
    for (qsizetype at = text.indexOf(id); at >= 0; at = text.indexOf(id, at + 1)) {
        const qsizetype end = at + id.size();
        if ((at == 0 || !partOfId(text.at(at - 1))) && (end == text.size() || !partOfId(text.at(end)))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool listErrorSaysGone(const QString& error, const QStringList& sentIds)
{
    const QString lower = error.toLower();
    if (!lower.contains(QLatin1String("not found")) && !lower.contains(QStringLiteral("не найден"))) {
        return false;
    }
    for (const QString& id : sentIds) {
        if (namesId(error, id)) {
            return true;
        }
    }
    return false;
}
