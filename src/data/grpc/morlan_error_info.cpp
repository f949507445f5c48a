/*
 * Decodes the error detail that travels in a call's serialized status. The bytes become a Status,
 * its details are searched for the application's ErrorInfo, and that detail's reason and string
 * metadata become an ApiException. Malformed input at any of these steps gives an empty status, a
 * missing value or a default, not a failure.
 */
#include "data/grpc/morlan_error_info.h"

#include "core/errors/pick_localized_text.h"

namespace {

std::optional<QString> metadata(const google::rpc::ErrorInfo &info, const char *key) {
    const auto &md = info.metadata();
    auto it = md.find(key);
    if (it == md.end())
        return std::nullopt;
    return QString::fromStdString(it->second);
}

// The whole text must be a decimal number: "42" gives 42, while "42a", an empty text and a missing
// one give none.
std::optional<int> parseInt(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int v = text->toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

std::optional<google::rpc::ErrorInfo>
findMorlanErrorInfo(const google::protobuf::RepeatedPtrField<google::protobuf::Any> &details) {
    for (const google::protobuf::Any &any : details) {
        if (!any.Is<google::rpc::ErrorInfo>())
            continue;
        google::rpc::ErrorInfo info;
        // A detail that fails to unpack or belongs to another domain is passed over, and the
        // search goes on.
        if (any.UnpackTo(&info) && info.domain() == kMorlanErrorDomain)
            return info;
    }
    return std::nullopt;
}

google::rpc::Status parseStatusDetails(const QByteArray &serialized) {
    google::rpc::Status status;
    // A failed parse can leave some fields filled in, so they are cleared to keep half-read
    // details from being used.
    if (!serialized.isEmpty() && !status.ParseFromArray(serialized.constData(), int(serialized.size())))
        status.Clear();
    return status;
}

std::optional<ApiException> apiExceptionFromErrorInfo(const google::rpc::ErrorInfo &info, int statusCode,
                                                      const std::optional<QString> &message,
                                                      const QString &locale) {
    const std::optional<int> code = parseInt(QString::fromStdString(info.reason()));
    const int http = parseInt(metadata(info, "http")).value_or(0);
    const int grpc = parseInt(metadata(info, "grpc")).value_or(statusCode);

    QList<AppErrorText> texts;
    // Empty translations are left out, so they cannot be picked in place of a filled one.
    if (auto en = metadata(info, "message_en"); en && !en->isEmpty())
        texts.append(AppErrorText{QStringLiteral("en"), *en});
    if (auto ru = metadata(info, "message_ru"); ru && !ru->isEmpty())
        texts.append(AppErrorText{QStringLiteral("ru"), *ru});

    QString text = pickLocalizedText(texts, locale);
    if (text.isEmpty())
        text = message.value_or(QString());
    // The text may by now be the call's own message, so a detail with no code and no translations
    // still gives an exception when that message is not empty.
    if (!code && text.isEmpty())
        return std::nullopt;

    return ApiException(http, code, grpc, text, texts, metadata(info, "detail").value_or(QString()),
                        std::nullopt);
}
