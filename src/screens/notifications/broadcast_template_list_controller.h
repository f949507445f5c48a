/*
 * Declares the controller behind the template list, which adds the template calls and a search
 * filter to the shared paging and selection of its base class.
 */
#pragma once

#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/broadcast_template_input.h"
#include "screens/notifications/notice_list_controller.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class NotificationsUseCases;

// The broadcast templates: pages of 20, a local search, a selection, and
// create, update and delete.
class BroadcastTemplateListController : public NoticeListController<BroadcastTemplate> {
    Q_OBJECT

public:
    // The constructor hands this name to the base class and BroadcastTemplatesTableBox hands it to
    // its table, so both must go on using the same constant.
    static inline const QString tableView = QStringLiteral("broadcast_template_list_table");
    static inline const QString toolbarView = QStringLiteral("broadcast_template_list_toolbar");

    explicit BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                             QObject *parent = nullptr);

    // False as well when rows are selected but the search hides all of them, because bulkIds is
    // then empty.
    bool canDeleteSelected() const { return !bulkIds().isEmpty() && !anyBusy(); }
    std::optional<BroadcastTemplate> findById(const QString &id) const { return findRow(id); }

    // Deletes the selected templates the search shows.
    QCoro::Task<void> deleteSelected();
    // Asks the service for the template, while findById answers at once without a call.
    QCoro::Task<BroadcastTemplate> loadTemplate(QString id);
    QCoro::Task<bool> createTemplate(BroadcastTemplateInput input);
    QCoro::Task<bool> updateTemplate(QString id, BroadcastTemplateInput input);

private:
    QCoro::Task<ListFetch<BroadcastTemplate>> fetchTemplates(int page);
};
