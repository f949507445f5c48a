#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A widget's tooltip given by translation key: shown in the current
// language and set anew after every change of language while the widget
// lives. Where the widget's accessible name is its tooltip, the name follows
// too. A later call replaces the key; an empty key clears the tooltip.
//
//   KitToolTipKey::set(button, TR_KEY("refresh"));
class KitToolTipKey : public QObject
{
    Q_OBJECT

public:
    static void set(QWidget* widget, const QString& key);

private:
    explicit KitToolTipKey(QWidget* widget);
    void apply();

    QWidget* _widget;
    QString _key;
};
