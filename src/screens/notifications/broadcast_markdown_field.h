#pragma once

#include <QPointer>
#include <QWidget>

class FormTextController;
class MyText;
class QLabel;

// A markdown text of the broadcast forms: its label and a rounded box with
// the first three lines of the text (or "open the editor" while it is
// blank). A click opens the markdown editor (view mode when read-only,
// split otherwise); the saved text replaces the controller's, a read-only
// field never changes.
class BroadcastMarkdownField : public QWidget {
    Q_OBJECT
public:
    BroadcastMarkdownField(const QString &labelKey, FormTextController *controller, bool readOnly,
                           QWidget *parent = nullptr);

    void setController(FormTextController *controller);
    bool isReadOnly() const { return _readOnly; }
    QString previewText() const;

    // The preview of a text: its first three lines after trimming; empty
    // when the text is blank.
    static QString previewOf(const QString &text);

    // Opens the editor.
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    QString _labelKey;
    QPointer<FormTextController> _controller;
    QMetaObject::Connection _listener;
    bool _readOnly;
    QWidget *_box;
    QLabel *_preview;
    QLabel *_icon;
    bool _opening = false;
};
