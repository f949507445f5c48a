#pragma once

#include "domain/converter/vesper_repository.h"

#include <memory>

// The converter screen's operations.
class VesperUseCases {
public:
    explicit VesperUseCases(std::shared_ptr<VesperRepository> repository);

    QCoro::Task<VesperConvertResult> convert(QByteArray data, QString filename);
    // The newest 20 conversions, with the number of all of them.
    QCoro::Task<PaginatedVesperConversions> listConversions();
    QCoro::Task<VesperConversion> updateConversionName(QString id, QString name);
    // The service's reply text, possibly empty.
    QCoro::Task<QString> deleteConversion(QString id);
    QCoro::Task<VesperFileData> downloadSource(QString id);
    QCoro::Task<VesperFileData> downloadResult(QString id);

private:
    std::shared_ptr<VesperRepository> _repository;
};
