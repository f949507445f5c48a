#pragma once

#include <QWidget>

class MyText;
class QHBoxLayout;

// The title row of a list page: the title on one line (ellipsis when too
// long) and an optional trailing control 8 px after it. The title is a
// translation key: it is shown in the current language and follows a
// change of language.
class AppPageHeader : public QWidget
{
    Q_OBJECT

public:
    explicit AppPageHeader(const QString& titleKey, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    MyText* titleText() const { return _title; }
    void setTitle(const QString& titleKey);
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return _trailing; }

private:
    QHBoxLayout* _layout;
    MyText* _title;
    QWidget* _trailing = nullptr;
};
