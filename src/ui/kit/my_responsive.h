#pragma once

#include "ui/kit/my_screen_media_type.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// Builds its child for the width class of the space it is given, and
// builds it again only when the class changes (or a new builder is set):
// resizing within a class keeps the child it built last.
class MyResponsive : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget*(MyResponsive* context, QSize constraints, MyScreenMediaType type)>;

    explicit MyResponsive(Builder builder, QWidget* parent = nullptr);

    // A new configuration: the kept child is dropped and built again.
    void setBuilder(Builder builder);

    QWidget* child() const { return _child; }
    std::optional<MyScreenMediaType> currentType() const { return _type; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(bool force);

    Builder _builder;
    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
    std::optional<MyScreenMediaType> _type;
};
