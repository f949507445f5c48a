#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FormPrimaryButton;
class FormSubmitScope;
class FormTextActionButton;
class MyText;

// The body of a deletion confirmation bound to a screen's busy state: the
// message, a red delete action and a cancel button. While busy every action
// is disabled and the delete action shows its spinner; otherwise Enter
// cancels (the caller's scope takes `submitAction()`), as the highlighted
// cancel button says: only the delete action itself deletes.
class DeleteConfirmContent : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString message{};
        bool busy = false;
        std::function<void()> onConfirm{};
        std::function<void()> onCancel{};
        std::optional<QString> confirmLabel{}; // default: the text of "delete"
    };

    explicit DeleteConfirmContent(Options options, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return _options.busy; }
    // The submit action for the surrounding scope (cancel): none while busy.
    std::function<void()> submitAction() const;

    FormTextActionButton* confirmButton() const { return _confirm; }
    FormPrimaryButton* cancelButton() const { return _cancel; }

private:
    void apply();

    Options _options;
    FormTextActionButton* _confirm;
    FormPrimaryButton* _cancel;
};
