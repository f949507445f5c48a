#pragma once

#include <QWidget>

// The red count mark of one badge state: a 16 px circle with the count in
// white ("99+" above 99), drawn scaled about its centre by `scale`. Shows
// nothing for a count below 1.
class InboxCountBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kColor = 0xFFDC3545;

    explicit InboxCountBadge(int count = 0, QWidget* parent = nullptr);

    int count() const { return _count; }
    void setCount(int count);
    QString label() const;
    static QString labelFor(int count);

    // Paints the mark centred at `centre`.
    static void paintMark(QPainter& painter, QPointF centre, double scale, const QString& label);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _count = 0;
};
