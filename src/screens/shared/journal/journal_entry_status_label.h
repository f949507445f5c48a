#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

// An entry's status in its colour: cancelled red, reversal orange,
// inventory light green, anything else (the empty key too) active green.
class JournalEntryStatusLabel : public QWidget
{
    Q_OBJECT

public:
    JournalEntryStatusLabel(const QString& statusKey, int fontSize = 13, QWidget* parent = nullptr);

    QString text() const { return _text; }
    QColor color() const { return colorFor(_statusKey); }

    static QColor colorFor(const QString& statusKey);
    // The translated caption of a status key.
    static QString textFor(const QString& statusKey);
    // The status in a table cell, for an item role: its caption, in its
    // colour, semi-bold at 13 px; nothing for the other roles.
    static QVariant cellData(const QString& statusKey, int role);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString _statusKey;
    QString _text;
};
