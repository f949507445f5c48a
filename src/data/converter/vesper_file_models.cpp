/*
 * Turns the two replies that carry bytes, a conversion and a file download, into models that own
 * copies of those bytes.
 */
#include "data/converter/vesper_convert_result_model.h"
#include "data/converter/vesper_file_data_model.h"

#include "core/utils/plain_file_name.h"

#include "vesper.pb.h"

namespace {

QByteArray bytesOf(const std::string &data) {
    // The explicit size keeps zero bytes: a reply of 50 4B 00 03 stays four bytes long, where a C
    // string would end after two.
    return QByteArray(data.data(), qsizetype(data.size()));
}

} // namespace

VesperConvertResultModel VesperConvertResultModel::fromProto(const morlan::VesperConvertResponse &reply) {
    VesperConvertResultModel m;
    // Without a conversion the filename stays empty, but the bytes below are still filled in.
    if (reply.has_conversion()) {
        m.conversion = VesperConversionModel::fromProto(reply.conversion());
        m.filename = m.conversion->resultFilename;
    }
    m.bytes = bytesOf(reply.xlsxdata());
    return m;
}

VesperFileDataModel VesperFileDataModel::fromProto(const morlan::VesperFileResponse &reply) {
    return VesperFileDataModel{bytesOf(reply.data()), plainFileName(QString::fromStdString(reply.filename())),
                               QString::fromStdString(reply.contenttype())};
}
