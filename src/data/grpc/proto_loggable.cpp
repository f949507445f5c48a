/*
 * Turns a protobuf message into nested Qt values by walking its descriptor through reflection, so
 * new message types need no code here. protoToLoggable goes through the declared fields and hands
 * each value to scalarValue; nested messages go on to messageValue, which treats timestamps and
 * Any specially and otherwise returns to protoToLoggable. Byte contents are reduced to their size
 * on every path, including an Any that cannot be decoded.
 */
#include "data/grpc/proto_loggable.h"

#include "core/logs/log_redaction.h"

#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/timestamp.pb.h>
#include <google/protobuf/util/time_util.h>

#include <QVariantList>

#include <memory>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

QString bytesSummary(size_t size) {
    return LogRedaction::binarySummary(qsizetype(size));
}

// Declared ahead because scalarValue and messageValue call each other through nested messages.
QVariant messageValue(const Message &m);

// Reads one value of a field. An index of 0 or more picks an element of a repeated field and -1
// reads a singular one; the index must fit the field, since reflection aborts when a singular
// accessor is used on a repeated field or the reverse.
QVariant scalarValue(const Message &m, const Reflection *r, const FieldDescriptor *f, int index) {
    const bool rep = index >= 0;
    switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f);
    case FieldDescriptor::CPPTYPE_UINT32:
        return rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f);
    case FieldDescriptor::CPPTYPE_INT64:
        // Text keeps all digits: 9007199254740993 is above 2^53 and would be rounded as a JSON
        // number read into a double.
        return QString::number(rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f));
    case FieldDescriptor::CPPTYPE_UINT64:
        return QString::number(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f));
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f);
    case FieldDescriptor::CPPTYPE_FLOAT:
        // Widening shows the float's exact value, so 0.1f is logged as about 0.10000000149.
        return double(rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f));
    case FieldDescriptor::CPPTYPE_BOOL:
        return rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f);
    case FieldDescriptor::CPPTYPE_ENUM: {
        const int number = rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f);
        // An open enum can hold a number this build has no name for; the number itself is then
        // logged.
        if (const auto *v = f->enum_type()->FindValueByNumber(number))
            return QString::fromStdString(v->name());
        return number;
    }
    case FieldDescriptor::CPPTYPE_STRING: {
        // The returned reference may point into scratch, so scratch has to outlive the use of s.
        std::string scratch;
        const std::string &s = rep ? r->GetRepeatedStringReference(m, f, index, &scratch)
                                   : r->GetStringReference(m, f, &scratch);
        // Strings and bytes share one C++ type; only the declared type tells them apart.
        if (f->type() == FieldDescriptor::TYPE_BYTES)
            return bytesSummary(s.size());
        return QString::fromStdString(s);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        return messageValue(rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f));
    }
    return {};
}

// Decides whether a singular field is logged. An optional int32 explicitly set to 0 has presence
// and is kept, while a plain proto3 int32 holding 0 is left out.
bool isSetSingular(const Message &m, const Reflection *r, const FieldDescriptor *f) {
    if (f->has_presence())
        return r->HasField(m, f);
    // proto3 implicit presence: left out when it holds the default value.
    switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return r->GetInt32(m, f) != 0;
    case FieldDescriptor::CPPTYPE_UINT32: return r->GetUInt32(m, f) != 0;
    case FieldDescriptor::CPPTYPE_INT64: return r->GetInt64(m, f) != 0;
    case FieldDescriptor::CPPTYPE_UINT64: return r->GetUInt64(m, f) != 0;
    case FieldDescriptor::CPPTYPE_DOUBLE: return r->GetDouble(m, f) != 0;
    case FieldDescriptor::CPPTYPE_FLOAT: return r->GetFloat(m, f) != 0;
    case FieldDescriptor::CPPTYPE_BOOL: return r->GetBool(m, f);
    case FieldDescriptor::CPPTYPE_ENUM: return r->GetEnumValue(m, f) != 0;
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string scratch;
        return !r->GetStringReference(m, f, &scratch).empty();
    }
    case FieldDescriptor::CPPTYPE_MESSAGE: return r->HasField(m, f);
    }
    return false;
}

QVariant anyValue(const google::protobuf::Any &any) {
    QVariantMap out;
    out.insert(QStringLiteral("@type"), QString::fromStdString(any.type_url()));
    const std::string &url = any.type_url();
    // Takes the part after the last slash: "type.googleapis.com/google.rpc.ErrorInfo" gives
    // "google.rpc.ErrorInfo". Without a slash, rfind returns npos, npos + 1 wraps to 0 and the
    // whole text is the name.
    const std::string typeName = url.substr(url.rfind('/') + 1);
    const Descriptor *d =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(typeName);
    // The generated pool knows only types compiled into the program; for others the type URL and
    // the payload's size are logged.
    if (!d) {
        out.insert(QStringLiteral("value"), bytesSummary(any.value().size()));
        return out;
    }
    const Message *prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
    // The factory keeps ownership of the prototype; the new instance belongs to this function.
    std::unique_ptr<Message> inner(prototype->New());
    // Fields read before a parse failure are dropped in favour of the size summary.
    if (!inner->ParseFromString(any.value())) {
        out.insert(QStringLiteral("value"), bytesSummary(any.value().size()));
        return out;
    }
    const QVariantMap fields = protoToLoggable(*inner);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QVariant messageValue(const Message &m) {
    const Descriptor *d = m.GetDescriptor();
    if (d->full_name() == "google.protobuf.Timestamp") {
        const auto *ts = google::protobuf::DynamicCastToGenerated<google::protobuf::Timestamp>(&m);
        // Declared outside the branch because ts may point to it until the conversion below.
        google::protobuf::Timestamp copy;
        if (!ts) {
            copy.CopyFrom(m);
            ts = &copy;
        }
        return QString::fromStdString(google::protobuf::util::TimeUtil::ToString(*ts));
    }
    if (d->full_name() == "google.protobuf.Any") {
        const auto *any = google::protobuf::DynamicCastToGenerated<google::protobuf::Any>(&m);
        if (any)
            return anyValue(*any);
    }
    return protoToLoggable(m);
}

// Reflection presents a map as repeated entry messages, each with a singular key and value, hence
// the index -1. Keys become texts, so an entry 7: "a" is stored as "7": "a". Values are read
// without a presence check, so an entry holding 0 or an empty text is kept.
QVariant mapValue(const Message &m, const Reflection *r, const FieldDescriptor *f) {
    QVariantMap out;
    const FieldDescriptor *keyField = f->message_type()->map_key();
    const FieldDescriptor *valueField = f->message_type()->map_value();
    const int n = r->FieldSize(m, f);
    for (int i = 0; i < n; ++i) {
        const Message &entry = r->GetRepeatedMessage(m, f, i);
        const Reflection *er = entry.GetReflection();
        const QVariant key = scalarValue(entry, er, keyField, -1);
        out.insert(key.toString(), scalarValue(entry, er, valueField, -1));
    }
    return out;
}

} // namespace

QVariantMap protoToLoggable(const Message &m) {
    const Descriptor *d = m.GetDescriptor();
    if (d->full_name() == "google.protobuf.Any") {
        // Callers may pass an Any directly, as the error log does with status details; it is
        // expanded just like a nested one.
        if (const auto *any = google::protobuf::DynamicCastToGenerated<google::protobuf::Any>(&m))
            return anyValue(*any).toMap();
    }
    QVariantMap out;
    const Reflection *r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor *f = d->field(i);
        const QString key = QString::fromStdString(f->json_name());
        // Map fields also count as repeated, so this test has to come first or they would be
        // logged as lists of entries.
        if (f->is_map()) {
            if (r->FieldSize(m, f) > 0)
                out.insert(key, mapValue(m, r, f));
        } else if (f->is_repeated()) {
            const int n = r->FieldSize(m, f);
            if (n == 0)
                continue;
            QVariantList list;
            list.reserve(n);
            for (int k = 0; k < n; ++k)
                list.append(scalarValue(m, r, f, k));
            out.insert(key, list);
        } else if (isSetSingular(m, r, f)) {
            out.insert(key, scalarValue(m, r, f, -1));
        }
    }
    return out;
}
