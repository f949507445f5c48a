#pragma once

#include <QByteArray>
#include <QString>

namespace morlan {
class VesperFileResponse;
}

// A downloaded source or result file. The name is reduced to a plain file
// name and may be empty; nothing else is changed.
struct VesperFileDataModel {
    QByteArray bytes;
    QString filename;
    QString contentType;

    static VesperFileDataModel fromProto(const morlan::VesperFileResponse &reply);
};
