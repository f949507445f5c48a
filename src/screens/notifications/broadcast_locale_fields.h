#pragma once

#include <QWidget>

class BroadcastMarkdownField;
class FormTextController;
class QLineEdit;

// The English and Russian title and markdown body of a broadcast or a
// template, editable or read-only.
class BroadcastLocaleFields : public QWidget {
    Q_OBJECT
public:
    BroadcastLocaleFields(FormTextController *titleEn, FormTextController *titleRu, FormTextController *bodyEn,
                          FormTextController *bodyRu, bool readOnly, QWidget *parent = nullptr);

    QLineEdit *titleEnEdit() const { return _titleEn; }
    QLineEdit *titleRuEdit() const { return _titleRu; }
    BroadcastMarkdownField *bodyEnField() const { return _bodyEn; }
    BroadcastMarkdownField *bodyRuField() const { return _bodyRu; }

private:
    QLineEdit *_titleEn;
    QLineEdit *_titleRu;
    BroadcastMarkdownField *_bodyEn;
    BroadcastMarkdownField *_bodyRu;
};
