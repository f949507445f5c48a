/*
 * Shows a warning box over the navigator's window and suspends the caller until the box is closed;
 * without a navigator or a host it returns at once.
 */
#include "widgets/session_expired_dialog.h"

#include "controller/navigation/navigation_service.h"
#include "helpers/services/localizations/translator.h"
#include "widgets/navigation/navigator.h"

#include <QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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
    box->setWindowTitle(Translator::translate(QStringLiteral("session_expired")));
    box->setText(Translator::translate(QStringLiteral("session_expired_message")));
    // Keeps markup characters in a translation from being interpreted.
    box->setTextFormat(Qt::PlainText);
    box->addButton(Translator::translate(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open() does not block, and the user can close the box only once the event loop runs again,
    // so awaiting finished afterwards misses nothing.
    box->open();
    co_await qCoro(box.data(), &QMessageBox::finished);
}
