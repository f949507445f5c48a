#pragma once

#include "app/list/list_state.h"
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
class BroadcastTemplateListController : public MyController, public ListState<BroadcastTemplate, QString> {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("broadcast_template_list_table");
    static inline const QString toolbarView = QStringLiteral("broadcast_template_list_toolbar");
    static constexpr int kPageSize = 20;

    explicit BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                             QObject *parent = nullptr);

    void onInit() override;
    void onThemeChanged() override;

    // Grows with every clearing of the whole selection.
    int selectionRevision = 0;

    const QList<BroadcastTemplate> &items() const { return rows(); }
    bool anyBusy() const { return isLoading() || isLoadingMore() || ListState::isListBusy(); }
    bool isListBusy() const override { return anyBusy(); }
    QList<BroadcastTemplate> filteredItems() const { return shownRows(); }
    bool canDeleteSelected() const { return !bulkIds().isEmpty() && !anyBusy(); }
    std::optional<BroadcastTemplate> findById(const QString &id) const { return findRow(id); }

    QCoro::Task<void> loadFirst(bool silent = false) { return refreshFirstPage(silent); }
    void setSearchQuery(const QString &text) { resetSearchState(text); }
    // Deletes the selected templates the search shows.
    QCoro::Task<void> deleteSelected();
    QCoro::Task<BroadcastTemplate> loadTemplate(QString id);
    QCoro::Task<bool> createTemplate(BroadcastTemplateInput input);
    QCoro::Task<bool> updateTemplate(QString id, BroadcastTemplateInput input);

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<ListFetch<BroadcastTemplate>> fetchTemplates(int page);
    QCoro::Task<ListBulkResult> deleteBatch(QStringList ids);
    QCoro::Task<bool> save(std::optional<QString> id, BroadcastTemplateInput input);
    void clearWholeSelection();

    std::shared_ptr<NotificationsUseCases> _useCases;
};
