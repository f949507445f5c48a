/*
 * Arranges and paints the page around a signed-out form. A column layout sizes the card area and
 * the footer, while placeChildren computes the rectangles of the card and the top actions. It runs
 * after a resize, after a rebuild of the actions and, through a queued call from the event filter,
 * after the content changes size. A theme or language change closes the open menu, rebuilds the
 * actions, restyles the card and repaints.
 */
#include "screens/auth/auth_layout.h"

#include "core/storage/theme_customizer.h"
#include "screens/auth/auth_picture.h"
#include "screens/auth/auth_theme.h"
#include "ui/frame/frame_actions.h"
#include "ui/frame/glyph_button.h"
#include "ui/frame/language_selector.h"
#include "ui/frame/legal_footer.h"
#include "ui/frame/svg_image.h"
#include "ui/kit/custom_popup_menu.h"
#include "ui/kit/kit_palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kCardMaxWidth = 520;
constexpr int kNarrowBelow = 576; // the "xs" window class

} // namespace

// In the dark theme 0.34 * 255 = 86.7 is rounded to an alpha of 87.
QColor AuthLayout::authOverlayColor(bool dark)
{
    return QColor(0, 0, 0, qRound((dark ? 0.34 : 0.10) * 255));
}

// The flag picks just the opacity, 235 for dark and 184 for light; the base colour comes from the
// current palette, so the flag should match the current theme.
QColor AuthLayout::authCardColor(bool dark)
{
    QColor c = KitPalette::current().card;
    c.setAlpha(qRound((dark ? 0.92 : 0.72) * 255));
    return c;
}

AuthLayout::AuthLayout(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , _child(child)
{
    setObjectName(QStringLiteral("AuthLayout"));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _cardArea = new QWidget(this);
    _cardArea->setObjectName(QStringLiteral("AuthCardArea"));
    _cardArea->setAttribute(Qt::WA_TranslucentBackground);
    column->addWidget(_cardArea, 1);
    _cardArea->installEventFilter(this);

    // The card is in no layout; its rectangle comes from placeChildren.
    _card = new QFrame(_cardArea);
    _card->setObjectName(QStringLiteral("AuthCard"));
    // Styled before the form goes in, so the form is polished once.
    restyleCard();
    auto *cardColumn = new QVBoxLayout(_card);
    cardColumn->setContentsMargins(24, 24, 24, 24);
    _scroll = new QScrollArea(_card);
    _scroll->setObjectName(QStringLiteral("AuthCardScroll"));
    // No stop of its own for Tab (it would show nothing): the form's
    // controls take the focus, and the area follows the focused one.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    if (_child) {
        _child->setAttribute(Qt::WA_TranslucentBackground);
        _scroll->setWidget(_child);
        // A layout request on the content means its preferred size may have changed, and the card
        // height depends on it.
        _child->installEventFilter(this);
    }
    cardColumn->addWidget(_scroll);

    _footer = new LegalFooter(this);
    column->addWidget(_footer);

    _topActions = new QWidget(this);
    _topActions->setObjectName(QStringLiteral("AuthTopActions"));
    _topActions->setAttribute(Qt::WA_TranslucentBackground);
    // buildTopActions casts and refills this layout, so it must exist before the first call.
    new QHBoxLayout(_topActions);
    buildTopActions();

    _themeListener = ThemeCustomizer::addListener(this, [this](const ThemeCustomizer &, const ThemeCustomizer &) {
        onThemeChanged();
    });
}

// The listener captures this object, so it is removed before the members go, and an open menu is
// closed while its anchor still exists.
AuthLayout::~AuthLayout()
{
    ThemeCustomizer::removeListener(_themeListener);
    if (_closeLanguageMenu)
        _closeLanguageMenu();
}

void AuthLayout::onThemeChanged()
{
    // This has to come before the rebuild, which clears the callback and replaces the anchor the
    // menu hangs from.
    if (_closeLanguageMenu)
        _closeLanguageMenu();
    buildTopActions();
    restyleCard();
    update();
}

void AuthLayout::buildTopActions()
{
    auto *row = static_cast<QHBoxLayout *>(_topActions->layout());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // takeAt hands over the layout item but deletes neither it nor its widget. The widgets go
    // through deleteLater because the rebuild may have been started by a click on one of them,
    // whose handler is then still running.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    _closeLanguageMenu = {};

    // A sun outline in the dark theme, a moon outline in the light one.
    auto *themeSwitch = new GlyphButton(FrameActions::themeIcon(), 20, _topActions);
    themeSwitch->setObjectName(QStringLiteral("AuthThemeSwitch"));
    themeSwitch->setColor(Qt::white);
    themeSwitch->setFixedSize(28, 28);
    connect(themeSwitch, &GlyphButton::clicked, this, [] { FrameActions::toggleTheme(); });
    row->addWidget(themeSwitch);

    const QString code = ThemeCustomizer::instance().language.code();
    QWidget *flag = nullptr;
    const QString path = LanguageSelector::flagPath(code);
    if (!path.isEmpty()) {
        flag = new SvgImage(path, QSize(24, 18), _topActions);
    } else {
        // Without a flag image the language code stands in, so "en" shows as "EN".
        auto *label = new QLabel(code.toUpper(), _topActions);
        label->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: 12px;"
                                            " background: transparent;"));
        flag = label;
    }
    flag->setObjectName(QStringLiteral("AuthLanguageFlag"));
    // The callback may be called after this page is gone; the guarded pointer is null by then.
    QPointer<AuthLayout> self(this);
    _languageMenu = FrameActions::languageMenu(flag, 125, 8, {this, -110, 20, &_closeLanguageMenu},
                                               [self] {
                                                   if (self)
                                                       self->onThemeChanged();
                                               },
                                               _topActions);
    row->addWidget(_languageMenu);
    // placeChildren reads the size hint of the new row, so it follows once the row is filled.
    _topActions->adjustSize();
    placeChildren();
}

void AuthLayout::restyleCard()
{
    // The colour is written with its alpha, which the default name format would drop, and the id
    // selector keeps the rule off the form's own widgets.
    const QColor fill = authCardColor(authThemeIsDark());
    _card->setStyleSheet(QStringLiteral("#AuthCard { background: %1; border-radius: 8px; border: none; }")
                             .arg(fill.name(QColor::HexArgb)));
}

// Centres the card, at most 520 wide and as tall as its content asks for within the margins. In a
// 1000 by 700 area with margin 24, content 400 high gives 400 + 48 + 0 + 8 = 456, placed at x 240
// and y 122. Content 800 high is capped at 652 and scrolls inside the card.
void AuthLayout::placeChildren()
{
    const QRect area = _cardArea->rect();
    const int margin = _narrow ? 16 : 24;
    const int width = std::min(kCardMaxWidth, std::max(0, area.width() - 2 * margin));
    const int maxHeight = std::max(0, area.height() - 2 * margin);
    int wanted = maxHeight;
    if (_child) {
        // The 48 here and in the height below is the card layout's margin of 24 on both sides; the
        // values must change together.
        const int inner = width - 48;
        int childHeight = _child->sizeHint().height();
        // Wrapped text grows taller as the card narrows, which the plain size hint does not show.
        if (_child->hasHeightForWidth())
            childHeight = std::max(childHeight, _child->heightForWidth(inner));
        childHeight = std::max(childHeight, _child->minimumSizeHint().height());
        wanted = std::min(maxHeight, childHeight + 48 + 2 * _scroll->frameWidth() + 8);
    }
    _card->setGeometry((area.width() - width) / 2, (area.height() - wanted) / 2, width, wanted);

    const QSize actions = _topActions->sizeHint();
    const int top = _narrow ? 12 : 24;
    const int right = _narrow ? 16 : 24;
    // Positioned against the whole page rather than the card area, then raised so the card cannot
    // cover it.
    _topActions->setGeometry(this->width() - right - actions.width(), top, actions.width(), actions.height());
    _topActions->raise();
}

void AuthLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 575 is narrow and 576 is not. The flag is set before placeChildren, which picks
    // its margins from it.
    const bool narrow = event->size().width() < kNarrowBelow;
    _narrow = narrow;
    // The menu must not hang beside an anchor that moved.
    if (_closeLanguageMenu)
        _closeLanguageMenu();
    placeChildren();
}

bool AuthLayout::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == _cardArea || watched == _child)
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // After the content's layout has taken the change in.
        if (!_placementQueued) {
            _placementQueued = true;
            QPointer<AuthLayout> self(this);
            QMetaObject::invokeMethod(this, [self] {
                if (self) {
                    // Cleared before placing, because giving the card a new size can resize the
                    // content and must be able to queue another pass. This settles, as setting an
                    // unchanged rectangle sends no resize.
                    self->_placementQueued = false;
                    self->placeChildren();
                }
            }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AuthLayout::paintEvent(QPaintEvent *)
{
    // The overlay darkens the whole page; it is blended once into the
    // background colour and into the fitted picture rather than over the
    // window at every paint.
    const QColor overlay = authOverlayColor(authThemeIsDark());
    // Blending a black overlay amounts to scaling each channel by one minus its alpha: with 87 of
    // 255 about 0.66 remains, so a channel of 42 becomes about 28.
    const auto darkened = [&overlay](QColor c) {
        const qreal keep = 1.0 - overlay.alphaF();
        return QColor::fromRgbF(c.redF() * keep, c.greenF() * keep, c.blueF() * keep);
    };
    QPainter p(this);
    // The picture's own fit: centred, scaled down when larger, never cropped.
    const AuthPicture::Drawn drawn = AuthPicture::drawnInto(size(), devicePixelRatioF(), overlay, this);
    // Just the area outside the picture is filled; when there is no picture, that is the whole
    // page.
    const QRegion around = QRegion(rect()).subtracted(drawn.target);
    for (const QRect &r : around)
        p.fillRect(r, darkened(_narrow ? QColor(Qt::black) : QColor(0x20, 0x24, 0x2A)));
    if (!drawn.target.isEmpty())
        p.drawPixmap(drawn.target, drawn.pixmap);
}

#include "moc_auth_layout.cpp"
