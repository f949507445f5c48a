/*
 * Builds a flat icon button for a document action; it is made without a parent, so the caller must
 * put it in a layout or own it.
 */
#include "screens/shared/documents/document_action_button.h"

#include "ui/kit/kit_translate.h"

#include <QToolButton>

QToolButton* documentActionButton(DocumentAction action, const QString& key, QObject* context,
                                  std::function<void()> run)
{
    auto* b = new QToolButton;
    b->setIcon(documentActionIcon(action));
    b->setToolTip(kitTranslate(key));
    b->setAutoRaise(true);
    b->setObjectName(key);
    QObject::connect(b, &QToolButton::clicked, context, std::move(run));
    return b;
}
