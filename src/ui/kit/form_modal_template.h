#pragma once

#include "ui/kit/form_modal_geometry.h"
#include "ui/kit/kit_deferred_call.h"
#include "ui/kit/kit_modal_frame.h"

#include <optional>

class KitIconButton;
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
// host it floats centred. After the host window changes size, the focused
// field of the body is scrolled into view. The close icon rejects the
// dialog; every other result comes from the body's controls (accept(),
// done(n)). Escape rejects.
class FormModalTemplate : public KitModalFrame
{
    Q_OBJECT

public:
    using Options = FormModalTemplateOptions;

    FormModalTemplate(QWidget* context, QWidget* child, Options options);

    QWidget* body() const { return _child; }
    MyText* titleText() const { return _title; }
    KitIconButton* closeButton() const { return _close; }
    QScrollArea* scrollArea() const { return _scroll; }

    QPointF offset() const { return _offset; }
    const FormModalLayout& currentLayout() const { return _layout; }

    void relayout() override;
    void dragBy(QPointF delta) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentHeight(int width) const;

    Options _options;
    QWidget* _child;
    MyText* _title = nullptr;
    KitIconButton* _close;
    QScrollArea* _scroll;
    QWidget* _content;
    QVBoxLayout* _contentLayout;
    QPointF _offset;
    FormModalLayout _layout;
    // The host changed size: once the body has its new size, the focused
    // field is brought into view.
    bool _revealFocusOnResize = false;
    KitDeferredCall _revealFocus;
};
