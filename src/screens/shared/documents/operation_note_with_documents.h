/*
 * Declares a widget that joins an operation's note to its documents button; the options are given
 * once, at construction.
 */
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class DocumentsAttachButton;
class QPlainTextEdit;
class QLineEdit;
class FormTextController;

// The note of a stock operation with the documents button above it.
class OperationNoteWithDocuments : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool enabled = true;
        std::optional<QString> productModel;
        std::optional<QString> productArticle;
        std::optional<QString> productName;
        std::optional<QString> label; // a key; none: "ws_stock_note"
        // Used by the multi-line field only: with a `maxLines` of 1 or less the field is a
        // single-line edit and `minLines` is ignored.
        int minLines = 4;
        int maxLines = 5;
    };

    OperationNoteWithDocuments(FormTextController* note, QStringList documentIds,
                               std::function<void(QStringList)> onDocumentIdsChanged, Options options,
                               QWidget* parent = nullptr);

    DocumentsAttachButton* attachButton() const { return _button; }
    QWidget* noteField() const { return _field; }

private:
    DocumentsAttachButton* _button;
    // A QLineEdit or a QPlainTextEdit; a caller after its text must cast to the right one.
    QWidget* _field;
};
