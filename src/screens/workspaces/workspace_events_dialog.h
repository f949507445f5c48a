#pragma once

#include "domain/workspaces/workspace_audit_event.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QList>

class MyText;
class QLineEdit;
class QListWidget;
class QStackedLayout;

// The audit journal of one workspace, read-only, narrowed by a filter as
// the user types (the action code, the user's e-mail and name, the reason).
class WorkspaceEventsDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    WorkspaceEventsDialog(QWidget* context, QList<WorkspaceAuditEvent> events);

    // The translation key of an action code; none for a code not known.
    static std::optional<QString> eventActionKey(const QString& action);
    // The shown text of an action: its translation, else the code as given.
    static QString localizeEventAction(const QString& action);
    // The events the trimmed, lower-cased text lets through, in order.
    static QList<WorkspaceAuditEvent> filterEvents(const QList<WorkspaceAuditEvent>& events, const QString& text);
    // User (e-mail, else name), reason and local time joined by " · ".
    static QString eventSubtitle(const WorkspaceAuditEvent& event);

    void applyFilter(const QString& text);
    const QList<WorkspaceAuditEvent>& shownEvents() const { return _shown; }
    QString counterText() const;
    QLineEdit* filterEdit() const { return _filter; }
    QListWidget* list() const { return _list; }

private:
    void rebuild();

    QList<WorkspaceAuditEvent> _all;
    QList<WorkspaceAuditEvent> _shown;
    QLineEdit* _filter;
    MyText* _counter;
    QListWidget* _list;
    QStackedLayout* _stack;
};

// Opens the dialog and completes when it is closed.
QCoro::Task<void> showWorkspaceEventsDialog(QWidget* context, QList<WorkspaceAuditEvent> events);
