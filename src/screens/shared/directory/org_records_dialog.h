#pragma once

#include "core/messages/app_message_scope.h"
#include "domain/orgs/org_bank_account.h"
#include "domain/orgs/org_branch.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class KitProgressRing;
class MyText;
class QLineEdit;
class QListWidget;
class QTimer;

// One record of an organisation's bank accounts or branches, as the list
// and the form handle it.
struct OrgRecord
{
    OrgBankAccount account{};
    OrgBranch branch{};
};

// The bank accounts or the branches of one organisation: a paged list
// (20 a page, the next page near the end of the list) with a filter
// (400 ms after the last key) and a form to add, edit and delete a record.
// Every read and write goes through the caller's callbacks, whose failures
// are exceptions the dialog reports. A superseded page is dropped. While
// more pages exist the list ends in a loader row; a failed page shows its
// failure with a way to ask again (the body's "refresh" when no record is
// shown, the loader row's retry otherwise).
class OrgRecordsDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    enum class Kind { bankAccounts, branches };
    struct Page
    {
        QList<OrgRecord> items;
        int page = 1;
        int total = 0;
        int totalPages = 1;
    };
    struct Callbacks
    {
        std::function<QCoro::Task<Page>(QString inn, int page, int limit, std::optional<QString> search)> onList;
        std::function<QCoro::Task<void>(QString inn, OrgRecord record)> onCreate;
        std::function<QCoro::Task<void>(QString inn, OrgRecord record)> onUpdate;
        // Bank accounts: by the settlement account it was loaded with;
        // branches: by the stored KPP.
        std::function<QCoro::Task<void>(QString inn, QString id)> onDelete;
        // Whom what the form says of a change concerns, taken as the change
        // starts (unset: the sign-in alone, as for the directory's
        // organisations). A change is said whatever becomes of the form.
        std::function<AppMessageScope()> outcomeScope;
    };

    OrgRecordsDialog(QWidget* context, Kind kind, QString inn, int initialCount, Callbacks callbacks);

    const QList<OrgRecord>& items() const { return _items; }
    int total() const { return _total; }
    bool isLoading() const { return _loading; }
    bool hasFailed() const { return _failed; }
    // The failure of the last page request as the user reads it.
    const QString& failureText() const { return _failureText; }
    // The last row standing for the pages not loaded yet.
    bool hasLoaderRow() const;
    QString counterText() const;
    QLineEdit* searchEdit() const { return _edit; }

    // Page `page` with `search`; `reset` replaces the items.
    QCoro::Task<void> loadPage(int page, QString search, bool reset);
    QCoro::Task<void> doAdd();
    QCoro::Task<void> editAt(int index);

private:
    void redraw();
    void addLoaderRow();
    void onScrolled();

    Kind _kind;
    QString _inn;
    Callbacks _callbacks;
    QList<OrgRecord> _items;
    QString _search;
    int _page = 1;
    int _pages = 1;
    int _total = 0;
    bool _loading = false;
    bool _failed = false;
    bool _loaded = false;
    QString _failureText;
    quint64 _generation = 0;
    QLineEdit* _edit = nullptr;
    QListWidget* _list = nullptr;
    MyText* _empty = nullptr;
    QWidget* _failureBox = nullptr;
    MyText* _failure = nullptr;
    MyText* _counter = nullptr;
    KitProgressRing* _ring = nullptr;
    QTimer* _timer = nullptr;
};

// The form of one bank account or branch; true when it was saved or
// deleted.
class OrgRecordFormDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    OrgRecordFormDialog(QWidget* context, OrgRecordsDialog::Kind kind, QString inn, std::optional<OrgRecord> existing,
                        OrgRecordsDialog::Callbacks callbacks);

    static QCoro::Task<bool> run(QWidget* context, OrgRecordsDialog::Kind kind, QString inn,
                                 std::optional<OrgRecord> existing, OrgRecordsDialog::Callbacks callbacks);

    class DirStyledField* field(const QString& name) const;
    bool saved() const { return _result; }
    bool isSaving() const { return _saving; }
    // The record of the fields, or none (with its error key) when it must
    // not be saved.
    std::optional<OrgRecord> checkedRecord(QString* errorKey = nullptr) const;
    QCoro::Task<void> doSubmit();
    QCoro::Task<void> doDelete();

private:
    void setSaving(bool saving);

    OrgRecordsDialog::Kind _kind;
    QString _inn;
    std::optional<OrgRecord> _existing;
    OrgRecordsDialog::Callbacks _callbacks;
    QList<class DirStyledField*> _fields;
    class DirSaveCancelPair* _buttons = nullptr;
    QWidget* _delete = nullptr;
    bool _saving = false;
    bool _result = false;
};
