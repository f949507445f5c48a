#pragma once

#include "core/messages/app_message_scope.h"
#include "domain/orgs/org.h"
#include "screens/shared/directory/contact_edit_result.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

class FormPrimaryButton;
class KitLoadFailed;
class KitProgressRing;
class MyText;
class QListWidget;

// The e-mail addresses or the phone numbers of one organisation: a list
// with a small form to add, change or delete a value. Reads and writes go
// through the caller's callbacks; the writes report their own failures. A
// list that could not be read is no empty one: the dialog says so, with a
// retry, and keeps the organisation's own list for its caller.
class OrgContactsDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    enum class Kind { emails, phones };
    struct Callbacks
    {
        std::function<QCoro::Task<QStringList>(QString inn)> onGet;
        std::function<QCoro::Task<bool>(QString inn, QString value)> onCreate;
        std::function<QCoro::Task<bool>(QString inn, QString oldValue, QString newValue)> onUpdate;
        std::function<QCoro::Task<bool>(QString inn, QString value)> onDelete;
        // Whom what the dialog says of a change concerns, taken as the
        // change starts (unset: the sign-in alone, as for the directory's
        // organisations). A change is said whatever becomes of the dialog.
        std::function<AppMessageScope()> outcomeScope;
    };

    OrgContactsDialog(QWidget* context, Kind kind, Org org, Callbacks callbacks);

    // Opens the dialog and completes with the list as it stands when it
    // closes (after the service's own list came in and every change it took).
    static QCoro::Task<QStringList> run(QWidget* context, Kind kind, Org org, Callbacks callbacks);

    const QStringList& values() const { return _values; }
    bool isLoading() const { return _loading; }
    bool loadFailed() const { return _loadFailed; }
    // Reads the list from the service again.
    QCoro::Task<void> fetch();
    bool isBusy() const { return _busy; }
    QListWidget* list() const { return _list; }

    QCoro::Task<void> doAdd();
    QCoro::Task<void> editAt(int index);
    // Steps after the form (tests drive them without the form).
    QCoro::Task<void> addValue(QString value);
    QCoro::Task<void> updateValue(int index, QString value);
    QCoro::Task<bool> deleteAt(int index);

    // The form's check of a value: the trimmed text, or none (with its
    // error key) when it must not be saved.
    static std::optional<QString> checkedValue(Kind kind, const QString& text, QString* errorKey = nullptr);

private:
    void redraw();
    // One change of the list, sent by `send` while the dialog is busy: one
    // that went through is said (`doneKey`) whatever becomes of the dialog,
    // and taken into its list by `apply` while the dialog stands.
    QCoro::Task<bool> sendChange(QString doneKey, std::function<QCoro::Task<bool>()> send,
                                 std::function<void()> apply);

    Kind _kind;
    Org _org;
    Callbacks _callbacks;
    QStringList _values;
    bool _busy = false;
    bool _loading = true;
    bool _loadFailed = false;
    QListWidget* _list = nullptr;
    KitLoadFailed* _failed = nullptr;
    MyText* _empty = nullptr;
    KitProgressRing* _ring = nullptr;
    FormPrimaryButton* _add = nullptr;
};

// The form of one value: returns the new value, a deletion, or none.
class ContactFormDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    ContactFormDialog(QWidget* context, OrgContactsDialog::Kind kind, std::optional<QString> initial,
                      std::function<QCoro::Task<bool>()> onDelete);

    static QCoro::Task<std::optional<ContactEditResult>> run(QWidget* context, OrgContactsDialog::Kind kind,
                                                              std::optional<QString> initial,
                                                              std::function<QCoro::Task<bool>()> onDelete);

    class DirStyledField* field() const { return _field; }
    const std::optional<ContactEditResult>& result() const { return _result; }
    void doSave();
    QCoro::Task<void> doDelete();

private:
    OrgContactsDialog::Kind _kind;
    std::function<QCoro::Task<bool>()> _onDelete;
    class DirStyledField* _field = nullptr;
    std::optional<ContactEditResult> _result;
};
