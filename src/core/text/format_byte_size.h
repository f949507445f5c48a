#pragma once

#include <QString>

// A file size for people: "1023 B", "1.5 KB", "25.0 MB" (one decimal, "."
// in every language).
QString formatByteSize(qint64 bytes);
