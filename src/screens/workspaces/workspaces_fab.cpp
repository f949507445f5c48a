/*
 * Draws a round main button with two labelled entries above it and moves the entries between
 * closed and open. One progress value from 0 to 1 drives the whole layout: toggle() starts the
 * animation, and each value it emits goes to applyAnimation(), which places the buttons, fades the
 * entries and rebuilds the mask. A resize goes through applyAnimation() as well, so positions are
 * worked out in one place. Tapping an entry toggles the group first and then calls the callback
 * given to the constructor.
 */
#include "screens/workspaces/workspaces_fab.h"

#include "core/i18n/text_keys.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QEasingCurve>

#include <algorithm>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegion>
#include <QVariantAnimation>

namespace {

constexpr int kMinWidth = 220; // wider when an entry's label needs it
constexpr int kRightInset = 28;  // 44 from the page's edge with the frame's 16
constexpr int kBottomInset = 40; // 56 likewise
constexpr int kMain = 56;
constexpr int kMini = 40;
constexpr int kGap = 12;

// Maps the stretch of the run between from and to onto 0..1, clamped outside it, then eases it.
// For v = 0.3 in 0.0..0.6, t is 0.5 and the eased result 1 - 0.5³ = 0.875.
double interval(double v, double from, double to)
{
    const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

// %1 takes half the button's side, which turns the square into a circle: 28 px for the 56 px
// button.
const char* kRoundStyle = "QPushButton { background: #1E88E5; color: white; border: none; border-radius: %1px; "
                          "font-size: %2px; font-weight: 600; } QPushButton:disabled { background: #90A4AE; }";

} // namespace

WorkspacesFab::WorkspacesFab(std::function<void()> onCreate, std::function<void()> onJoin, QWidget* parent)
    : QWidget(parent), _onCreate(std::move(onCreate)), _onJoin(std::move(onJoin)), _anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("WorkspacesFab"));
    setAttribute(Qt::WA_TranslucentBackground);
    _main = new QPushButton(QStringLiteral("+"), this);
    _main->setObjectName(QStringLiteral("workspace_main_fab"));
    _main->setFixedSize(kMain, kMain);
    _main->setCursor(Qt::PointingHandCursor);
    _main->setStyleSheet(QString::fromLatin1(kRoundStyle).arg(kMain / 2).arg(26));
    connect(_main, &QPushButton::clicked, this, [this] { toggle(); });
    _join = makeEntry(TR_KEY("workspace_fab_join"), [this] { runJoin(); });
    _create = makeEntry(TR_KEY("workspace_fab_create"), [this] { runCreate(); });
    _anim->setDuration(250);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyAnimation(v.toDouble()); });
    // Puts the group into its closed state at once. All three buttons must exist by now, as
    // applyAnimation() uses each of them.
    applyAnimation(0);
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer&, const ThemeCustomizer&) { retranslate(); });
}

QWidget* WorkspacesFab::makeEntry(const QString& key, std::function<void()> run)
{
    auto* entry = new QWidget(this);
    // The name doubles as the translation key that retranslate() reads back.
    entry->setObjectName(key);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    auto* label = new QPushButton(kitTranslate(key));
    label->setObjectName(QStringLiteral("label"));
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("QPushButton { background: palette(base); color: palette(text); border: none; "
                                        "border-radius: 8px; padding: 6px 12px; font-weight: 600; }"));
    row->addWidget(label);
    auto* mini = new QPushButton(key == TR_KEY("workspace_fab_join") ? QStringLiteral("⇥") : QStringLiteral("✚"));
    mini->setObjectName(QStringLiteral("button"));
    mini->setFixedSize(kMini, kMini);
    mini->setCursor(Qt::PointingHandCursor);
    mini->setStyleSheet(QString::fromLatin1(kRoundStyle).arg(kMini / 2).arg(18));
    row->addWidget(mini);
    // Centres the 40 px button over the 56 px main one: (56 - 40) / 2 = 8 px on its right.
    row->addSpacing((kMain - kMini) / 2);
    connect(label, &QPushButton::clicked, this, run);
    connect(mini, &QPushButton::clicked, this, run);
    // applyAnimation() casts the entry's effect to this type without a check, so it must stay an
    // opacity effect.
    entry->setGraphicsEffect(new QGraphicsOpacityEffect(entry));
    return entry;
}

int WorkspacesFab::entryWidth() const
{
    return std::max({kMinWidth, _create->sizeHint().width(), _join->sizeHint().width()});
}

QSize WorkspacesFab::sizeHint() const
{
    // Always the open size; the mask lets clicks outside the buttons through.
    return QSize(entryWidth() + kRightInset, kMain + 2 * (kMini + kGap) + kBottomInset);
}


bool WorkspacesFab::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    // During a run the current value is kept, so a resize does not make the entries jump to an end
    // state.
    if (e->type() == QEvent::Resize || e->type() == QEvent::ParentChange) {
        // Keep the main button at the corner whatever the size.
        applyAnimation(_anim->state() == QAbstractAnimation::Running ? _anim->currentValue().toDouble()
                                                                     : (_expanded ? 1.0 : 0.0));
    }
    return handled;
}

void WorkspacesFab::retranslate()
{
    for (QWidget* entry : {_create, _join}) {
        entry->findChild<QPushButton*>(QStringLiteral("label"))->setText(kitTranslate(entry->objectName()));
    }
    // Grow or shrink to the new labels with the corner held; the resize
    // places the buttons again.
    const QSize size = sizeHint();
    // QRect::right() and bottom() name the last pixel inside the rectangle, hence the + 1 to reach
    // the true edge.
    const QRect now = geometry();
    setGeometry(now.right() + 1 - size.width(), now.bottom() + 1 - size.height(), size.width(), size.height());
}

void WorkspacesFab::applyAnimation(double v)
{
    const int right = width() - kRightInset;
    const int bottom = height() - kBottomInset;
    const int entryW = entryWidth();
    _main->move(right - kMain, bottom - kMain);
    const struct {
        QWidget* entry;
        double value;
        int index;
    } entries[] = {{_create, interval(v, 0.0, 0.6), 1}, {_join, interval(v, 0.2, 1.0), 2}};
    for (const auto& e : entries) {
        const int h = kMini;
        // Entry 1 starts 56 + 52 - 12 = 96 px above bottom and ends at the main button's top;
        // entry 2 starts at 148 px, which leaves 12 px between the two.
        const int top = bottom - kMain - e.index * (kMini + kGap) + kGap;
        // At value 0 the entries sit 40 and 80 px below their places, and the offset shrinks to 0
        // as they open.
        const int slide = int((1 - e.value) * e.index * 40);
        e.entry->setGeometry(right - entryW, top + slide, entryW, h);
        static_cast<QGraphicsOpacityEffect*>(e.entry->graphicsEffect())->setOpacity(e.value);
        e.entry->setVisible(e.value > 0.01);
    }
    _main->setText(v > 0.5 ? QStringLiteral("✕") : QStringLiteral("+"));
    QRegion shape(_main->geometry());
    for (QWidget* entry : {_create, _join}) {
        // isVisibleTo() asks about the entry's own state, so the mask is right even before this
        // widget is shown.
        if (entry->isVisibleTo(this)) {
            shape += entry->geometry();
        }
    }
    setMask(shape);
}

// The flag is kept beside the disabled buttons because toggle(), runCreate() and runJoin() can
// also be called from code, where a disabled button stops nothing.
void WorkspacesFab::setBusy(bool busy)
{
    _busy = busy;
    _main->setEnabled(!busy);
    _create->setEnabled(!busy);
    _join->setEnabled(!busy);
}

void WorkspacesFab::toggle()
{
    if (_busy) {
        return;
    }
    _expanded = !_expanded;
    _anim->stop();
    // Read before the start and end values change. A toggle at 0.4 turns back from 0.4 instead of
    // jumping to an end.
    const double from = _anim->currentValue().isValid() ? _anim->currentValue().toDouble() : (_expanded ? 0.0 : 1.0);
    _anim->setStartValue(from);
    _anim->setEndValue(_expanded ? 1.0 : 0.0);
    _anim->start();
}

void WorkspacesFab::runCreate()
{
    if (_busy) {
        return;
    }
    // Comes before the callback: if that set the busy flag, a later toggle() would be refused and
    // the group would stay open.
    toggle();
    if (_onCreate) {
        _onCreate();
    }
}

void WorkspacesFab::runJoin()
{
    if (_busy) {
        return;
    }
    toggle();
    if (_onJoin) {
        _onJoin();
    }
}

#include "moc_workspaces_fab.cpp"
