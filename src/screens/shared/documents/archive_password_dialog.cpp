/*
 * Asks for an archive's password and hands it to the caller's attempt, staying open with an error
 * after each failed try. The submit scope and the unlock button both lead to submit(), which turns
 * down empty or repeated requests and then detaches a coroutine that awaits the attempt. The busy
 * flag links them: it is set before the coroutine starts and cleared only on failure. The dialog
 * is accepted only when an attempt ends without an exception.
 */
#include "screens/shared/documents/archive_password_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/archive/document_archive_exception.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions passwordOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("ws_document_preview_archive_password_title"));
    options.sizing.maxWidth = 440;
    options.sizing.minWidth = 380;
    options.sizing.minHeight = 280;
    return options;
}

} // namespace

ArchivePasswordDialog::ArchivePasswordDialog(QWidget* context, Attempt attempt)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), passwordOptions())
    , _attempt(std::move(attempt))
{
    // The cast relies on the initialiser above having passed a FormSubmitScope as the body;
    // changing one means changing the other. The content goes into the scope's child.
    auto* scope = static_cast<FormSubmitScope*>(body());
    // The submit and button callbacks hold this guarded pointer, so a call that comes after the
    // dialog is destroyed does nothing.
    QPointer<ArchivePasswordDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            self->submit();
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->addWidget(new MyText(TR_KEY("ws_document_preview_archive_password_hint"), MyTextType::bodyMedium));
    column->addSpacing(16);
    _text = new FormTextController(QString(), this);
    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("showPassword"));
    toggle->setCheckable(true);
    toggle->setText(QStringLiteral("👁"));
    toggle->setAutoRaise(true);
    _field = new MorlanTextField(_text, {}, MorlanTextField::Options{TR_KEY("password"), true, true, toggle});
    connect(toggle, &QToolButton::toggled, _field, [this](bool shown) { _field->setObscureText(!shown); });
    // Editing removes the old error. The handler reads _error, which is created just below, so the
    // field must not report a change before then.
    connect(_field, &MorlanTextField::changed, this, [this] {
        if (!_error->isHidden()) {
            setError(std::nullopt);
        }
    });
    column->addWidget(_field);
    _error = new MyText(QString(), MyTextType::bodySmall);
    _error->setColor(QColor::fromRgba(0xFFDC3545));
    _error->setObjectName(QStringLiteral("passwordError"));
    _error->hide();
    column->addSpacing(8);
    column->addWidget(_error);
    column->addSpacing(20);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _unlock = new FormPrimaryButton(kitKeyLabel(TR_KEY("ws_document_preview_archive_unlock"), Qt::white),
                                    [self] {
                                        if (self) {
                                            self->submit();
                                        }
                                    });
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)), [self] {
        if (self && !self->_busy) {
            self->reject();
        }
    }, FormOutlinedButton::Options{260});
    buttonColumn->addWidget(_unlock);
    buttonColumn->addSpacing(10);
    buttonColumn->addWidget(_cancel);
    column->addLayout(kitCentred(buttons));
    // The focus is asked for twice, the second time one pass of the event loop later, so it also
    // overrides a focus change made in between.
    QTimer::singleShot(0, this, [this] {
        _field->lineEdit()->setFocus();
        QTimer::singleShot(0, this, [this] { _field->lineEdit()->setFocus(); });
    });
}

QString ArchivePasswordDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is right even while the
    // dialog is not on screen; isVisible() would also depend on the parents.
    return _error->isHidden() ? QString() : _error->text();
}

// Without a key the label is emptied and hidden, so it counts as no error.
void ArchivePasswordDialog::setError(const std::optional<QString>& key)
{
    _error->setText(key.value_or(QString()));
    _error->setVisible(key.has_value());
}

void ArchivePasswordDialog::setBusy(bool busy)
{
    _busy = busy;
    _unlock->setLoading(busy);
    _unlock->setEnabled(!busy);
    _cancel->setEnabled(!busy);
}

void ArchivePasswordDialog::submit()
{
    if (_busy) {
        return;
    }
    // Taken untrimmed, since spaces may belong to a password: a single space is submitted, and
    // only a truly empty field is refused.
    const QString password = _field->lineEdit()->text();
    if (password.isEmpty()) {
        setError(TR_KEY("ws_document_preview_archive_password_required"));
        return;
    }
    // Must come before the coroutine starts, so that a second Enter or click returns at the check
    // above instead of starting a parallel attempt.
    setBusy(true);
    setError(std::nullopt);
    detachTask(runSubmit());
}

QCoro::Task<void> ArchivePasswordDialog::runSubmit()
{
    QPointer<ArchivePasswordDialog> self(this);
    const QString password = _field->lineEdit()->text();
    std::optional<QString> failure;
    try {
        // Copied into the coroutine's frame, so the callable outlives the dialog if that is
        // destroyed during the wait.
        const auto attempt = _attempt;
        co_await attempt(password);
    } catch (const DocumentArchiveException& e) {
        // This exception brings its own message key; whatever else is thrown gets the general
        // failure text below.
        failure = e.messageKey;
    } catch (...) {
        failure = TR_KEY("ws_document_preview_archive_failed");
    }
    // Nothing after the wait may touch a member before this check.
    if (!self) {
        co_return;
    }
    if (!failure) {
        // The busy flag stays set, so no further attempt can start while the dialog closes.
        accept();
        co_return;
    }
    // The typed password is left in the field, so the user can correct it and submit again.
    setBusy(false);
    setError(failure);
    _field->lineEdit()->setFocus();
}

#include "moc_archive_password_dialog.cpp"
