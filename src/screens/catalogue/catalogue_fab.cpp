#include "screens/catalogue/catalogue_fab.h"

#include "ui/kit/kit_translate.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

CatalogueFab::CatalogueFab(const QString& objectName, Item fileItem, Item manualItem, QWidget* parent)
    : QWidget(parent), _anim(new QVariantAnimation(this))
{
    setFixedWidth(220);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addStretch();
    _file = makeItem(fileItem);
    _manual = makeItem(manualItem);
    column->addWidget(_file, 0, Qt::AlignRight);
    column->addWidget(_manual, 0, Qt::AlignRight);
    _main = new QPushButton(QStringLiteral("+"));
    _main->setObjectName(objectName);
    _main->setFixedSize(56, 56);
    _main->setCursor(Qt::PointingHandCursor);
    _main->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1E88E5; color: white; border: none; border-radius: 28px; font-size: 26px; }"
        "QPushButton:disabled { background: #90CAF9; }"));
    column->addWidget(_main, 0, Qt::AlignRight);
    connect(_main, &QPushButton::clicked, this, [this] {
        if (!_submitting) {
            setOpen(!_open);
        }
    });
    _anim->setDuration(250);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyAnimation(v.toDouble()); });
    applyAnimation(0);
}

QPushButton* CatalogueFab::makeItem(const Item& item)
{
    auto* b = new QPushButton(kitTranslate(item.labelKey));
    b->setObjectName(item.objectName);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(base); border: 1px solid rgba(127,127,127,80); border-radius: 18px;"
        " padding: 6px 16px; font-weight: 600; }"
        "QPushButton:hover { background: rgba(30,136,229,30); }"));
    b->setGraphicsEffect(new QGraphicsOpacityEffect(b));
    auto action = item.action;
    connect(b, &QPushButton::clicked, this, [this, action] {
        if (_submitting) {
            return;
        }
        setOpen(false);
        if (action) {
            action();
        }
    });
    return b;
}

void CatalogueFab::setSubmitting(bool submitting)
{
    _submitting = submitting;
    _main->setEnabled(!submitting);
    _file->setEnabled(!submitting);
    _manual->setEnabled(!submitting);
}

void CatalogueFab::setOpen(bool open)
{
    if (_open == open) {
        return;
    }
    _open = open;
    _main->setText(open ? QStringLiteral("×") : QStringLiteral("+"));
    _anim->stop();
    _anim->setDirection(open ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    _anim->start();
}

void CatalogueFab::applyAnimation(double t)
{
    // The manual item shows first (0 to 0.6 of the run), the file item after it (0.2 to 1).
    auto part = [t](double from, double to) { return std::clamp((t - from) / (to - from), 0.0, 1.0); };
    const double manual = part(0.0, 0.6);
    const double file = part(0.2, 1.0);
    for (auto [button, value] : {std::pair{_manual, manual}, std::pair{_file, file}}) {
        static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->setOpacity(value);
        button->setVisible(value > 0.01);
    }
}
