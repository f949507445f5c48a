#pragma once

#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/broadcast_template_input.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class NotificationsUseCases;

// The broadcast templates: pages of 20, a local search, a selection, and
// create, update and delete.
class BroadcastTemplateListController : public MyController, public ListTableController {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("broadcast_template_list_table");
    static inline const QString toolbarView = QStringLiteral("broadcast_template_list_toolbar");

    explicit BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                             QObject *parent = nullptr);

    void onInit() override;
    void onThemeChanged() override;

    QList<BroadcastTemplate> items;
    QStringList selectedIds; // insertion order
    bool loading = false;
    bool loadingMore = false;
    bool busy = false;
    QString searchQuery;
    int selectionRevision = 0;

    bool anyBusy() const { return loading || loadingMore || busy; }
    QList<BroadcastTemplate> filteredItems() const;
    int selectedCount() const { return int(selectedIds.size()); }
    bool hasSelected() const { return !selectedIds.isEmpty(); }
    bool isSelected(const QString &id) const { return selectedIds.contains(id); }
    bool canDeleteSelected() const { return hasSelected() && !anyBusy(); }
    std::optional<BroadcastTemplate> findById(const QString &id) const;

    QCoro::Task<void> loadFirst(bool silent = false);
    QCoro::Task<void> loadMore();
    void setSearchQuery(const QString &text);
    void setSelected(const QString &id, bool checked);
    QCoro::Task<void> deleteSelected();
    QCoro::Task<BroadcastTemplate> loadTemplate(QString id);
    QCoro::Task<bool> createTemplate(BroadcastTemplateInput input);
    QCoro::Task<bool> updateTemplate(QString id, BroadcastTemplateInput input);

    // ListTableController
    MyController *listViewController() override { return this; }
    void resetSearchState(const QString &text) override { setSearchQuery(text); }
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    void setRowSelected(const QString &id, bool selected) override { setSelected(id, selected); }
    bool isRowSelected(const QString &id) const override { return isSelected(id); }
    bool isListBusy() const override { return anyBusy(); }

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<bool> save(std::optional<QString> id, BroadcastTemplateInput input);
    void updateAll();
    void updateTable();
    void clearSelection();

    std::shared_ptr<NotificationsUseCases> _useCases;
    quint64 _loadTicket = 0;
};
