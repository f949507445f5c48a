#include "app/notification_plain_text.h"

#include <QRegularExpression>

namespace {

using RE = QRegularExpression;

QString normaliseBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

const QList<RE> &markdownSigns()
{
    static const QList<RE> signs = [] {
        const auto opts = RE::MultilineOption | RE::CaseInsensitiveOption;
        QList<RE> list;
        for (const char *p : {
                 R"(^:::(left|center|right)\s*$)", R"(^#{1,6}\s+\S)", R"(```)", R"(!\[[^\]]*]\([^)]+\))",
                 R"(\[[^\]]+]\([^)]+\))", R"(<span\s+style=)", R"(\*\*[^*\n]+\*\*)", R"(__[^_\n]+__)",
                 R"((?<![\w*])\*[^*\s][^*\n]*\*(?!\w))", R"(^>\s+\S)", R"(^[-*+]\s+\S)", R"(^\d+\.\s+\S)",
                 R"(^---+$)", R"(`[^`]+`)", R"(^\|.+\|)"})
            list.append(RE(QString::fromLatin1(p), opts));
        return list;
    }();
    return signs;
}

void replaceAll(QString &text, const char *pattern, const QString &with, RE::PatternOptions opts = {})
{
    static thread_local QHash<QString, RE> cache;
    const QString key = QString::fromLatin1(pattern) + QString::number(int(opts));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, RE(QString::fromLatin1(pattern), opts));
    text.replace(*it, with);
}

} // namespace

bool looksLikeNotificationMarkdown(const QString &input)
{
    const QString text = normaliseBreaks(input);
    if (text.trimmed().isEmpty())
        return false;
    for (const auto &sign : markdownSigns()) {
        if (sign.match(text).hasMatch())
            return true;
    }
    return false;
}

QString stripNotificationMarkdown(const QString &input)
{
    const auto ml = RE::MultilineOption;
    const QString g1 = QStringLiteral("\\1");
    QString t = normaliseBreaks(input);
    replaceAll(t, R"(^:::(left|center|right)\s*$)", {}, ml);
    replaceAll(t, R"(^:::\s*$)", {}, ml);
    replaceAll(t, R"(```[^\n]*\n([\s\S]*?)```)", g1);
    replaceAll(t, R"(!\[([^\]]*)]\([^)]+\))", g1);
    replaceAll(t, R"(\[([^\]]+)]\([^)]+\))", g1);
    replaceAll(t, R"(<span\s+style="[^"]*"\s*>([\s\S]*?)</span>)", g1, RE::CaseInsensitiveOption);
    replaceAll(t, R"(</?[a-zA-Z][^>]*>)", {});
    replaceAll(t, R"(^#{1,6}\s+)", {}, ml);
    replaceAll(t, R"(^>\s?)", {}, ml);
    replaceAll(t, R"(^[-*+]\s+)", {}, ml);
    replaceAll(t, R"(^\d+\.\s+)", {}, ml);
    replaceAll(t, R"(^---+$)", {}, ml);
    replaceAll(t, R"(\*\*([^*\n]+)\*\*)", g1);
    replaceAll(t, R"(__([^_\n]+)__)", g1);
    replaceAll(t, R"((?<![\w*])\*([^*\n]+)\*(?!\w))", g1);
    replaceAll(t, R"((?<![\w_])_([^_\n]+)_(?!\w))", g1);
    replaceAll(t, R"(~~([^~\n]+)~~)", g1);
    replaceAll(t, R"(`([^`]+)`)", g1);
    t.replace(QLatin1Char('|'), QLatin1Char(' '));
    replaceAll(t, R"([ \t]+\n)", QStringLiteral("\n"));
    replaceAll(t, R"(\n{3,})", QStringLiteral("\n\n"));
    return t.trimmed();
}

QString notificationPlainText(const QString &text)
{
    if (text.isEmpty())
        return text;
    return looksLikeNotificationMarkdown(text) ? stripNotificationMarkdown(text) : text;
}
