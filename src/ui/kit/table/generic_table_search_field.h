#pragma once

#include <QFrame>

class KitProgressRing;
class QHBoxLayout;
class QLineEdit;

// The search field of a table's toolbar: 48 high, outlined with rounded
// corners, a search glyph before the text, and at its end a small ring
// while the table is busy and an optional trailing view (a counter).
class GenericTableSearchField : public QFrame
{
    Q_OBJECT

public:
    explicit GenericTableSearchField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _edit; }
    KitProgressRing* ring() const { return _ring; }
    void setBusy(bool busy);
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return _trailing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* _edit;
    KitProgressRing* _ring;
    QWidget* _end;
    QHBoxLayout* _endLayout;
    QWidget* _trailing = nullptr;
};
