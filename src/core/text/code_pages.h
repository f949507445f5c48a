#pragma once

#include <QByteArrayView>
#include <QString>

// The single-byte code pages that Windows programs on Russian and Western
// systems write: CP866 (DOS Cyrillic, the names inside ZIP archives made on
// Russian Windows), Windows-1251 (Russian spreadsheets) and Windows-1252.
// Decoding maps every byte; a byte a code page leaves undefined becomes the
// code point of the same number.
namespace CodePages {

QString decodeCp866(QByteArrayView bytes);
QString decodeCp1251(QByteArrayView bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(QByteArrayView bytes);

// The length of the well-formed multi-byte UTF-8 sequence that begins at
// `p` (a byte of 0x80 or more) and ends before `end`; 0 when there is none.
int utf8SequenceLength(const unsigned char *p, const unsigned char *end);

} // namespace CodePages
