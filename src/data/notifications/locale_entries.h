#pragma once

#include "domain/notifications/locale_texts.h"

#include <google/protobuf/repeated_ptr_field.h>

// The language maps of broadcasts travel as repeated key/value entries, so
// their order survives; these copy them both ways.
namespace LocaleEntries {

template <typename Entry>
LocaleTexts fromProto(const google::protobuf::RepeatedPtrField<Entry> &entries) {
    LocaleTexts out;
    out.reserve(entries.size());
    for (const Entry &e : entries)
        out.append({QString::fromStdString(e.key()), QString::fromStdString(e.value())});
    return out;
}

template <typename Entry>
void toProto(const LocaleTexts &texts, google::protobuf::RepeatedPtrField<Entry> *entries) {
    for (const auto &[key, value] : texts) {
        Entry *e = entries->Add();
        e->set_key(key.toStdString());
        e->set_value(value.toStdString());
    }
}

} // namespace LocaleEntries
