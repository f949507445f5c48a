/*
 * Makes a single pass over the last path part, dropping forbidden characters, then trims the ends
 * by moving two indexes.
 */
#include "core/utils/plain_file_name.h"

QString plainFileName(const QString &name) {
    // lastIndexOf gives -1 for an absent separator, so a name without any is kept from index 0.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString last = name.mid(cut + 1);
    QString out;
    out.reserve(last.size());
    for (const QChar c : last) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"|?*").contains(c))
            continue;
        out.append(c);
    }
    // Windows drops trailing blanks and dots, so "..  " would still name
    // the parent folder there.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out.at(begin).isSpace())
        ++begin;
    while (end > begin && (out.at(end - 1).isSpace() || out.at(end - 1) == QLatin1Char('.')))
        --end;
    return out.mid(begin, end - begin);
}
