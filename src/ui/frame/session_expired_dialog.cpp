#include "ui/frame/session_expired_dialog.h"

#include "app/navigation/navigation_service.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/navigation/navigator.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <coroutine>
#include <memory>

namespace {

// Resumes when the dialog is finished or destroyed, whichever comes first,
// directly from the signal: a queued resumption would be dropped when the
// dialog is deleted before it runs. Kept trivially destructible and awaited
// as a named object (GCC 12 may destroy a temporary awaiter twice).
struct DialogClosed {
    QDialog* dialog;

    bool await_ready() const noexcept { return dialog == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto resumed = std::make_shared<bool>(false);
        auto resumeOnce = [handle, resumed] {
            if (!*resumed) {
                *resumed = true;
                handle.resume();
            }
        };
        QObject::connect(dialog, &QDialog::finished, dialog, resumeOnce);
        QObject::connect(dialog, &QObject::destroyed, resumeOnce);
    }
    void await_resume() const noexcept { }
};

} // namespace

QCoro::Task<void> showSessionExpiredDialog()
{
    auto* navigator = qobject_cast<Navigator*>(NavigationService::instance());
    if (navigator == nullptr || navigator->host() == nullptr) {
        co_return;
    }
    QWidget* window = navigator->host()->window();
    QPointer<QMessageBox> box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("sessionExpiredDialog"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(Translator::translate(TR_KEY("session_expired")));
    box->setText(Translator::translate(TR_KEY("session_expired_message")));
    box->setTextFormat(Qt::PlainText);
    box->addButton(Translator::translate(TR_KEY("ok")), QMessageBox::AcceptRole);
    box->setWindowModality(Qt::WindowModal);
    box->open();
    DialogClosed closed{box.data()};
    co_await closed;
    if (box) {
        box->deleteLater();
    }
}
