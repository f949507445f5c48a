#pragma once

#include "ui/kit/form_modal_template.h"

#include "ui/kit/kit_dialog_runner.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class FormPrimaryButton;
class FormOutlinedButton;
class FormTextController;
class MorlanTextField;
class MyText;

// Asks for an archive's password and tries it at once through `attempt`,
// which runs the unlock (off the UI thread) and throws
// DocumentArchiveException for an expected failure. The dialog stays open
// until an attempt succeeds (accepted) or the user cancels.
class ArchivePasswordDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using Attempt = std::function<QCoro::Task<void>(QString password)>;
    ArchivePasswordDialog(QWidget* context, Attempt attempt);

    MorlanTextField* passwordField() const { return _field; }
    QString errorText() const;
    bool isBusy() const { return _busy; }
    void submit();

private:
    QCoro::Task<void> runSubmit();
    void setBusy(bool busy);
    void setError(const std::optional<QString>& key);

    Attempt _attempt;
    FormTextController* _text;
    MorlanTextField* _field;
    MyText* _error;
    FormPrimaryButton* _unlock;
    FormOutlinedButton* _cancel;
    bool _busy = false;
};

// The password dialog over an unlock that gives T; none when cancelled.
template <typename T>
QCoro::Task<std::optional<T>> showArchivePasswordDialog(QWidget* context,
                                                       std::function<QCoro::Task<T>(QString)> unlock);

template <typename T>
QCoro::Task<std::optional<T>> showArchivePasswordDialog(QWidget* context,
                                                       std::function<QCoro::Task<T>(QString)> unlock)
{
    auto result = std::make_shared<std::optional<T>>();
    auto* dialog = new ArchivePasswordDialog(context, [unlock, result](QString password) {
        return [](std::function<QCoro::Task<T>(QString)> unlock, std::shared_ptr<std::optional<T>> result,
                  QString password) -> QCoro::Task<void> {
            *result = co_await unlock(std::move(password));
        }(unlock, result, std::move(password));
    });
    const int code = co_await KitDialogRunner::run(dialog);
    if (code != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return std::move(*result);
}
