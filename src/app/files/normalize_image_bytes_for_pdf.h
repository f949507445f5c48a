#pragma once

#include <QByteArray>

#include <QCoroTask>

#include <optional>

// The image as a JPEG: its first frame, scaled down (aspect kept) so that
// neither side exceeds maxSide when one is given, transparency laid on
// white. Decoding and encoding run on a worker. Throws
// ImageNormalizationException (the codec's error, or "Failed to decode
// image for PDF" when there are no pixels).
QCoro::Task<QByteArray> normalizeImageBytesForPdf(QByteArray bytes, std::optional<int> maxSide = std::nullopt,
                                                  int quality = 85);

// The same on the calling thread.
QByteArray normalizeImageBytesForPdfNow(const QByteArray &bytes, std::optional<int> maxSide = std::nullopt,
                                        int quality = 85);
