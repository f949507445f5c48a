#pragma once

#include "app/my_controller.h"
#include "domain/converter/vesper_conversion.h"
#include "domain/converter/vesper_convert_result.h"
#include "domain/converter/vesper_file_data.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class VesperUseCases;

// State of the converter page: the chosen file, the running conversion and
// the newest 20 conversions with the total. Views listen under
// "vesper_history" (the table) and "vesper_upload" (the upload dialog).
class VesperConverterController : public MyController
{
    Q_OBJECT

public:
    explicit VesperConverterController(std::shared_ptr<VesperUseCases> useCases, QObject* parent = nullptr);

    void onInit() override;

    QCoro::Task<void> loadHistory();
    void setFile(const QString& name, const QByteArray& bytes);
    void clearFile();
    QCoro::Task<std::optional<VesperConvertResult>> convert();
    QCoro::Task<std::optional<VesperFileData>> downloadSource(QString id);
    QCoro::Task<std::optional<VesperFileData>> downloadResult(QString id);
    QCoro::Task<bool> updateConversionName(QString id, QString name);
    QCoro::Task<void> deleteConversion(QString id);

    // The name a converted workbook is offered under.
    static QString resultFileName(const QString& chosenName, const QString& resultName);

    const std::optional<QString>& fileName() const { return _fileName; }
    const QByteArray& fileBytes() const { return _fileBytes; }
    bool converting() const { return _converting; }
    bool historyLoading() const { return _historyLoading; }
    // The last load of the history failed.
    bool historyFailed() const { return _historyFailed; }
    const QList<VesperConversion>& conversions() const { return _conversions; }
    qint64 total() const { return _total; }
    int revision() const { return _revision; }
    std::optional<VesperConversion> conversion(const QString& id) const;

Q_SIGNALS:
    void historyLoaded();

private:
    std::shared_ptr<VesperUseCases> _useCases;
    std::optional<QString> _fileName;
    QByteArray _fileBytes;
    bool _converting = false;
    QList<VesperConversion> _conversions;
    bool _historyLoading = false;
    bool _historyFailed = false;
    qint64 _total = 0;
    int _revision = 0;
    int _historyGeneration = 0;
};
