#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class MyText;

// Asks for a document's new name. The extension may be repeated in any
// letter case or left out; another one is refused under the field. Accepts
// with the stem to send (newStem()).
class RenameDocumentDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    RenameDocumentDialog(QWidget* context, const QString& currentFileName);

    QLineEdit* edit() const { return _edit; }
    QString errorText() const;
    const std::optional<QString>& newStem() const { return _stem; }
    void submit();

private:
    QString _current;
    QLineEdit* _edit;
    MyText* _error;
    std::optional<QString> _stem;
};

QCoro::Task<std::optional<QString>> showRenameDocumentDialog(QWidget* context, QString currentFileName);
