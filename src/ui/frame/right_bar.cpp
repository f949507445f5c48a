/*
 * Builds the settings drawer in its constructor: a coloured header with a close control above a
 * light and a dark switch. A switch passes its theme straight to ThemeCustomizer, while the close
 * control merely emits closeRequested and leaves the closing to whoever listens. Header and label
 * colours are read once at construction, whereas paintEvent() looks up the surface colour each
 * time.
 */
#include "ui/frame/right_bar.h"
#include "core/i18n/text_keys.h"

#include "ui/theme/app_theme.h"
#include "core/storage/theme_customizer.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_divider.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/custom_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Draws a cross inset by a fifth of the box on each side: in an 18 by 18 box the strokes run
// between 3.6 and 14.4, which leaves room for the round caps.
void closeShape(QPainter& p, const QRectF& box, const QColor& color)
{
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF r = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

} // namespace

RightBar::RightBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RightBar"));
    setFixedWidth(280);
    const auto& scheme = AppTheme::theme().colorScheme;
    // A theme without a container colour leaves it invalid, and the primary colour stands in.
    const QColor headerBg = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    // QColor's lightness is the mean of the largest and smallest channel, from 0 to 255. #1565C0
    // gives 106 and so white text; #BBDEFB gives 219 and so dark text.
    const QColor headerFg = headerBg.lightness() < 140 ? QColor(Qt::white) : QColor(0xFF0D1B2A);
    const QColor fg = scheme.onSurface;

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("RightBarHeader"));
    header->setFixedHeight(60);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#RightBarHeader { background: %1; } QLabel { color: %2; }")
                              .arg(headerBg.name(), headerFg.name()));
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(24, 0, 24, 0);
    auto* title = new QLabel(ShellText::tr(TR_KEY("settings")), header);
    QFont tf = title->font();
    tf.setPixelSize(16);
    tf.setBold(true);
    title->setFont(tf);
    hrow->addWidget(title, 1);
    auto* close = new GlyphButton(GlyphButton::Painter(&closeShape), 18, header);
    close->setObjectName(QStringLiteral("RightBarClose"));
    close->setColor(headerFg);
    connect(close, &GlyphButton::clicked, this, &RightBar::closeRequested);
    hrow->addWidget(close);
    _close = close;
    col->addWidget(header);

    auto* body = new QWidget(this);
    body->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(fg.name()));
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(24, 24, 24, 24);
    b->setSpacing(0);
    b->addWidget(new QLabel(ShellText::tr(TR_KEY("color_scheme")), body));
    b->addWidget(frameDivider(body));
    b->addSpacing(8);

    // Read once to set the switches' starting positions; a mode that is neither light nor dark
    // would leave both off.
    const ThemeMode mode = ThemeCustomizer::instance().theme;
    // Captures by reference are fine here because addRow is called only within this constructor.
    auto addRow = [&](bool on, ThemeMode target, const QString& key) {
        auto* row = new QWidget(body);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        // The callback outlives the constructor, so it copies target. It ignores the new on/off
        // value: flipping a switch either way selects its own theme, so turning the light one off
        // does not select dark.
        auto* sw = new CustomSwitch(on, [target](bool) { ThemeCustomizer::setTheme(target); }, 32, 16, 13.5, 2.5, row);
        h->addWidget(sw);
        h->addWidget(new QLabel(ShellText::tr(key), row), 1);
        b->addWidget(row);
        return sw;
    };
    _light = addRow(mode == ThemeMode::light, ThemeMode::light, TR_KEY("Light"));
    _light->setObjectName(QStringLiteral("LightSwitch"));
    b->addSpacing(8);
    _dark = addRow(mode == ThemeMode::dark, ThemeMode::dark, TR_KEY("Dark"));
    _dark->setObjectName(QStringLiteral("DarkSwitch"));
    b->addWidget(frameDivider(body));
    auto* topBar = new QLabel(ShellText::tr(TR_KEY("top_bar")), body);
    QFont hf = topBar->font();
    hf.setBold(true);
    topBar->setFont(hf);
    b->addWidget(topBar);
    b->addWidget(frameDivider(body));
    // Takes up the spare height so the rows stay together at the top.
    b->addStretch(1);
    col->addWidget(body, 1);
}

void RightBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::theme().colorScheme.surface);
    // Black at an alpha of 40 out of 255 gives a faint line down the left side, setting the drawer
    // off from the page.
    p.setPen(QColor(0, 0, 0, 40));
    p.drawLine(0, 0, 0, height());
}

#include "moc_right_bar.cpp"
