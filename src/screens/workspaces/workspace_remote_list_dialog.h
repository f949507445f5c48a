#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <optional>

class FormPrimaryButton;
class MyText;
class QLineEdit;
class QListWidget;
class QStackedLayout;
class QTimer;

// The list dialogs of a workspace's invitations and members: a list the
// service searches (one request, no further pages), a filter field that
// searches 400 ms after the last key with the trimmed text, a counter of
// the rows seen so far over the rows loaded, an "add" button (also Enter)
// and a cancel button. One load at a time: a search asked for while one
// runs follows it.
class WorkspaceRemoteListDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    static constexpr int searchDelayMs = 400;

    QCoro::Task<void> loadList(QString search);
    QString query() const { return _query; }
    bool isLoading() const { return _loading; }
    bool isLoaded() const { return _loaded; }
    bool hasFailed() const { return _failed; }
    QString counterText() const;
    // The rows seen so far: those from the first down to the last one the
    // list shows whole; at least 1, 0 without rows or before the list is
    // shown.
    int rowsSeen() const;

    QLineEdit* filterEdit() const { return _filter; }
    QListWidget* list() const { return _list; }
    FormPrimaryButton* addButton() const { return _add; }

protected:
    WorkspaceRemoteListDialog(QWidget* context, const QString& titleKey, double minHeight);

    // Loads the rows for the search (none for an empty text); returns how
    // many there are. After a throw the list shows none of the rows it
    // holds, but that it could not be loaded, with a retry of the search.
    virtual QCoro::Task<int> fetchRows(std::optional<QString> search) = 0;
    virtual void fillRows(QListWidget* list) = 0;
    virtual int rowCount() const = 0;
    virtual QCoro::Task<void> onAdd() = 0;
    virtual QCoro::Task<void> onRowActivated(int row) = 0;

    // Where the forms it opens are placed: the screen under this dialog,
    // so a tall form is not bounded by this dialog's height.
    QWidget* nestedContext() { return parentWidget() ? parentWidget() : this; }

    // Schedules the first load after the first frame.
    void scheduleFirstLoad();

private:
    void rebuild();
    void updateLastVisible();

    QLineEdit* _filter;
    MyText* _spinner;
    MyText* _counter;
    QListWidget* _list;
    QStackedLayout* _stack;
    FormPrimaryButton* _add;
    QTimer* _delay;
    QString _query;
    bool _loading = false;
    bool _loaded = false;
    bool _failed = false;
    int _lastVisible = 0;
};
