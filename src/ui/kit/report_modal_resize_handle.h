#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

// One resize handle of a report window: an edge strip or the bottom-right
// corner (which draws a grip). Drags report their steps to the window.
class ReportModalResizeHandle : public QWidget
{
    Q_OBJECT

public:
    ReportModalResizeHandle(const QString& edge, std::function<void(QPointF)> onDrag, QWidget* parent = nullptr);

    QString edge() const { return _edge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _edge;
    std::function<void(QPointF)> _onDrag;
    bool _dragging = false;
    QPointF _last;
};
