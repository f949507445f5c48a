#pragma once

#include <QVariant>

namespace google::protobuf {
class Message;
}

// A protobuf message in its proto3 JSON shape as plain Qt values, for the
// network log: json field names, fields with presence only when set,
// 64-bit integers as decimal texts, enums by name, timestamps as RFC 3339
// texts, Any with its "@type". Byte fields are never copied: they become
// the byte summary "<bytes: N>".
QVariantMap protoToLoggable(const google::protobuf::Message &message);
