#pragma once

#include "data/converter/vesper_conversion_model.h"

#include <QByteArray>

namespace morlan {
class VesperConvertResponse;
}

// The reply of a conversion: the stored conversion when the service sent
// one, the workbook's bytes, and the workbook's plain file name (empty
// without a conversion).
struct VesperConvertResultModel {
    std::optional<VesperConversionModel> conversion;
    QByteArray bytes;
    QString filename;

    static VesperConvertResultModel fromProto(const morlan::VesperConvertResponse &reply);
};
