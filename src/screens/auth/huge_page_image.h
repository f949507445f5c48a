#pragma once

#include <QImage>
#include <QSize>

// An uninitialised image whose pixels sit in transparent huge pages where
// the system offers them (Linux, "madvise" mode): filling a large image then
// costs one page fault per 2 MiB instead of one per 4 KiB. Elsewhere, or
// when the memory cannot be had that way, a plain image.
QImage hugePageImage(QSize size, QImage::Format format);
