#pragma once

#include <QWidget>

#include <memory>

class GenericTable;
class Layout;
class QPushButton;
class QToolButton;
class VesperConverterController;
class VesperUseCases;

// "/app/tools/vesper-converter": converts Vesper ".json" exports into
// workbooks on the service and lists the newest 20 conversions.
class VesperConverterScreen : public QWidget
{
    Q_OBJECT

public:
    explicit VesperConverterScreen(QWidget* parent = nullptr);
    // Over these use cases rather than the registry's.
    explicit VesperConverterScreen(std::shared_ptr<VesperUseCases> useCases, QWidget* parent = nullptr);
    ~VesperConverterScreen() override;

    VesperConverterController* controller() const { return _controller; }
    GenericTable* table() const { return _table; }
    QPushButton* uploadButton() const { return _upload; }

    void openUploadDialog();
    void downloadResult(const QString& id);
    void downloadSource(const QString& id);
    void confirmDelete(const QString& id);
    void openRename(const QString& id);

private:
    void rebuildHistory();
    void rebuildUpload();

    VesperConverterController* _controller;
    Layout* _frame = nullptr;
    GenericTable* _table = nullptr;
    QToolButton* _refresh = nullptr;
    QPushButton* _upload = nullptr;
};
