#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>

// The column titles of a data table: the title in its inset (over two
// lines when one cannot hold it and the header is tall enough), the header
// check box of the check-box column (toggles all rows), and a minimum width
// per column that a drag cannot go below.
class GenericTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GenericTableHeaderView(QWidget* parent = nullptr);

    void setLook(const QColor& title, const QColor& primary, const QFont& font, const QColor& divider = QColor());
    void setMinimumWidths(const QList<int>& widths);
    int minimumWidthOf(int logicalIndex) const;

    // A column title as painted: one line when it fits the width; else its
    // words wrapped over up to `maxLines` lines (the header's height), the
    // last one ending in an ellipsis when the rest does not fit.
    static QStringList titleLines(const QString& title, const QFontMetrics& metrics, int width, int maxLines);

Q_SIGNALS:
    void allCheckToggled(bool checked);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void enforceMinimum(int logicalIndex, int oldSize, int newSize);

    QColor _title;
    QColor _primary;
    QColor _divider;
    QFont _font;
    QList<int> _minimumWidths;
    bool _enforcing = false;
    int _pressedCheck = -1;
};
