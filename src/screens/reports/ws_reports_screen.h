#pragma once

#include <QPointer>
#include <QWidget>

class Layout;
class MyContainer;
class WsReportsController;

// The reports page: the catalogue of the twenty workspace reports in five
// bordered groups. Tapping a row asks for the report's parameters, runs it
// and opens the report window. The page owns its controller.
class WsReportsScreen : public QWidget
{
    Q_OBJECT

public:
    // Without a controller the page makes one over the service registry.
    explicit WsReportsScreen(WsReportsController* controller = nullptr, QWidget* parent = nullptr);
    ~WsReportsScreen() override;

    WsReportsController* controller() const { return _controller; }
    // The tappable row of a report, by its title key.
    MyContainer* itemRow(const QString& titleKey) const;

private:
    QWidget* buildCatalogue();

    WsReportsController* _controller;
    Layout* _frame = nullptr;
    QHash<QString, MyContainer*> _rows;
};
