#pragma once

#include "helpers/widgets/form_modal_geometry.h"
#include "helpers/widgets/modal_metrics.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class KitIconButton;
class MyContainer;
class MyText;
class QScrollArea;
class QVBoxLayout;

struct FormModalTemplateOptions
{
    // The header title, shown as given (callers translate); none: the
    // header shows only the close icon.
    std::optional<QString> title{};
    // An extra control between the title and the close icon (only with a title).
    QWidget* headerAction = nullptr;
    FormModalSizing sizing;
};

// The window of forms and small dialogs: a rounded surface with a header
// (title, optional control, close icon) and a vertically scrolling body.
// It is exactly as wide as the sizing rules say and as tall as its content
// between the minimum and 0.9 of the host's height. On the desktop it can
// be dragged by its header but never leaves the host window; on a narrow
// host it floats centred. The close icon rejects the dialog; every other
// result comes from the body's controls (accept(), done(n)). Escape rejects.
class FormModalTemplate : public QDialog
{
    Q_OBJECT

public:
    using Options = FormModalTemplateOptions;

    FormModalTemplate(QWidget* context, QWidget* child, Options options);

    QWidget* body() const { return _child; }
    MyText* titleText() const { return _title; }
    KitIconButton* closeButton() const { return _close; }
    QWidget* header() const { return _header; }
    QScrollArea* scrollArea() const { return _scroll; }

    QPointF offset() const { return _offset; }
    const FormModalLayout& currentLayout() const { return _layout; }

    // Metrics to place by instead of the host window's (tests, touch hosts).
    void setMetricsOverride(std::optional<ModalMetrics> metrics);
    ModalMetrics metrics() const;

    // Lays the window out again for the current host and content.
    void relayout();
    // One drag step of the header.
    void dragBy(QPointF delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRelayout();
    int contentHeight(int width) const;

    QPointer<QWidget> _host;
    Options _options;
    QWidget* _child;
    MyContainer* _surface;
    QWidget* _header;
    MyText* _title = nullptr;
    KitIconButton* _close;
    QScrollArea* _scroll;
    QWidget* _content;
    QVBoxLayout* _contentLayout;
    QPointF _offset;
    FormModalLayout _layout;
    std::optional<ModalMetrics> _metricsOverride;
    bool _relayoutPending = false;
    bool _dragging = false;
    QPointF _dragLast;
};
