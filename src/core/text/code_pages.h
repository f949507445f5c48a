#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code pages that Windows programs on Russian and Western
// systems write: CP866 (DOS Cyrillic, the names inside ZIP archives made on
// Russian Windows), Windows-1251 (Russian spreadsheets) and Windows-1252.
// Decoding maps every byte; a byte a code page leaves undefined becomes the
// code point of the same number.
namespace CodePages {

QString decodeCp866(const QByteArray &bytes);
QString decodeCp1251(const QByteArray &bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(const QByteArray &bytes);

} // namespace CodePages
