/*
 * Forwards the converter's requests and returns the repository's tasks directly, without awaiting
 * them. Apart from the history listing, which fixes its own query, arguments go through unchanged.
 */
#include "domain/converter/vesper_use_cases.h"

VesperUseCases::VesperUseCases(std::shared_ptr<VesperRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<VesperConvertResult> VesperUseCases::convert(QByteArray data, QString filename) {
    return _repository->convert(data, filename);
}

QCoro::Task<PaginatedVesperConversions> VesperUseCases::listConversions() {
    // Asks for page 1 with 20 entries, sorted by created_at in descending order; nullopt sets no
    // user id. Older entries cannot be reached through this method.
    return _repository->listConversions(20, 1, QStringLiteral("created_at"), QStringLiteral("desc"), std::nullopt);
}

QCoro::Task<VesperConversion> VesperUseCases::updateConversionName(QString id, QString name) {
    return _repository->updateConversionName(id, name);
}

QCoro::Task<QString> VesperUseCases::deleteConversion(QString id) {
    return _repository->deleteConversion(id);
}

QCoro::Task<VesperFileData> VesperUseCases::downloadSource(QString id) {
    return _repository->downloadSource(id);
}

QCoro::Task<VesperFileData> VesperUseCases::downloadResult(QString id) {
    return _repository->downloadResult(id);
}
