/*
 * Allocates image memory aligned to 2 MiB on Linux and asks the kernel to back it with huge pages.
 */
#include "screens/auth/huge_page_image.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cstdlib>
#include <sys/mman.h>
#endif

QImage hugePageImage(QSize size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    constexpr size_t kHugePage = 2u << 20;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Formats whose pixels are not whole bytes, and empty sizes, are left to QImage.
    if (size.isEmpty() || depth % 8 != 0)
        return QImage(size, format);
    // Rows aligned as QImage aligns them.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth / 8) + 3) & ~qsizetype(3);
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    // Rounded up to whole 2 MiB blocks: 1920 by 1080 at 24 bits has 5760-byte rows and 6220800
    // bytes, which becomes three blocks, 6291456.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (memory == nullptr)
        return QImage(size, format);
    madvise(memory, rounded, MADV_HUGEPAGE);
    // The image frees the block through the cleanup function once its last copy is gone.
    return QImage(static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format,
                  [](void *data) { std::free(data); }, memory);
#else
    return QImage(size, format);
#endif
}
