/*
 * Shows the account menu as a layer over the whole window with a small panel on it.
 * AccountMenu::open works out the panel's place from the button and hands the layer to the
 * window's OverlayHost; the constructor styles the panel and has addEntries fill it. Both ways
 * out, choosing an entry and pressing outside the panel, go through dismiss, which takes effect
 * once and gives the layer back to the host or deletes it.
 */
#include "ui/frame/account_menu.h"

#include "app/frame/frame_geometry.h"
#include "core/config/app_config.h"
#include "core/i18n/text_keys.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_icons.h"
#include "ui/kit/overlay_host.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Returns null, with no menu made, when there is no button, no overlay host or no position for the
// panel; callers have to check the result.
AccountMenu* AccountMenu::open(QWidget* button, Actions actions)
{
    if (button == nullptr) {
        return nullptr;
    }
    OverlayHost* host = OverlayHost::install(button->window());
    if (host == nullptr) {
        return nullptr;
    }
    // The button's rectangle in its window's coordinates, since the position is worked out against
    // the window's size and not against the button's own parent.
    const QRectF rect(QPointF(button->mapTo(button->window(), QPoint(0, 0))), QSizeF(button->size()));
    const auto pos = FrameGeometry::accountMenuPosition(rect, QSizeF(button->window()->size()));
    if (!pos) {
        return nullptr;
    }
    auto* menu = new AccountMenu(host, pos->toPoint(), std::move(actions));
    host->insert(menu, true);
    return menu;
}

AccountMenu::AccountMenu(QWidget* window, const QPoint& at, Actions actions)
    : QWidget(window)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("AccountMenuLayer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(window->rect());

    const bool dark = FrameColors::dark();
    const QColor bg = dark ? QColor(0xFF1B1B1C) : QColor(Qt::white);
    QColor fg = dark ? QColor(Qt::white) : QColor(0, 0, 0);
    if (!dark) {
        // Black at 87 % opacity: name(HexArgb) below writes it as "#de000000", as 0.87 of 255
        // comes to 222, or 0xDE. Plain name() would lose the alpha.
        fg.setAlphaF(0.87);
    }

    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("AccountMenu"));
    _panel->setGeometry(at.x(), at.y(), static_cast<int>(FrameGeometry::accountMenuWidth),
                        static_cast<int>(FrameGeometry::accountMenuHeight));
    _panel->setAttribute(Qt::WA_StyledBackground);
    // The background rule names the panel's object name, so it does not spread to the widgets
    // inside; the two %2 markers are both filled with the text colour.
    _panel->setStyleSheet(QStringLiteral("#AccountMenu { background: %1; border-radius: 8px; }"
                                         "QPushButton { border: none; text-align: left; padding: 0 14px;"
                                         " font-weight: 600; color: %2; background: transparent; }"
                                         "QPushButton:hover { background: rgba(127,127,127,30); }"
                                         "QLabel { color: %2; background: transparent; }")
                              .arg(bg.name(), fg.name(QColor::HexArgb)));
    auto* shadow = new QGraphicsDropShadowEffect(_panel);
    shadow->setColor(QColor(0, 0, 0, 60));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(16);
    _panel->setGraphicsEffect(shadow);

    // The column needs 6 + 5 × 44 + 1 + 22 = 249 pixels. The panel's height is fixed from
    // FrameGeometry above and does not grow with its layout, so adding an entry means checking
    // that constant too.
    auto* col = new QVBoxLayout(_panel);
    col->setContentsMargins(0, 6, 0, 0);
    col->setSpacing(0);
    // Reads the member, because the parameter has been moved from in the initializer list.
    addEntries(_panel, col, _actions, {.height = 44, .margin = 14, .spacing = 10, .iconSize = 16},
               [this] { dismiss(); });
    auto* version = new QLabel(QStringLiteral("v") + AppConfig::appVersion(), _panel);
    version->setFixedHeight(22);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setContentsMargins(0, 0, 12, 0);
    QFont vf = version->font();
    vf.setPixelSize(11);
    version->setFont(vf);
    version->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    col->addWidget(version);
}

// Fills a panel of the caller's choosing, with the sizes taken from metrics. The callbacks are
// copied into the connections, so actions need only last for the call; an empty close or an empty
// action is skipped on a click.
void AccountMenu::addEntries(QWidget* panel, QVBoxLayout* column, const Actions& actions, EntryMetrics metrics,
                             std::function<void()> close)
{
    auto add = [&](char32_t icon, const QString& key, bool danger, std::function<void()> action) {
        auto* button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("AccountMenuEntry:") + key);
        button->setFixedHeight(metrics.height);
        button->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(metrics.margin, 0, metrics.margin, 0);
        row->setSpacing(metrics.spacing);
        auto* glyph = new QLabel(FrameIcons::glyph(icon), button);
        glyph->setFont(FrameIcons::font(metrics.iconSize));
        auto* text = new QLabel(ShellText::tr(key), button);
        QFont tf = text->font();
        tf.setWeight(QFont::DemiBold);
        text->setFont(tf);
        if (danger) {
            const QString style = QStringLiteral("color: %1;").arg(QColor(0xFFDC3545).name());
            glyph->setStyleSheet(style);
            text->setStyleSheet(style);
        }
        // The labels lie over the button; letting the mouse through them makes the whole row act
        // as one button.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(glyph);
        row->addWidget(text, 1);
        column->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, panel, [close, action = std::move(action)] {
            // Closing comes first, so the menu is already hidden when the action runs and, say,
            // opens a window.
            if (close) {
                close();
            }
            if (action) {
                action();
            }
        });
    };
    add(0xE19F, TR_KEY("profile_label"), false, actions.profile);
    add(0xE5BD, TR_KEY("tech_support"), false, actions.techSupport);
    add(0xE117, TR_KEY("issue_my_list"), false, actions.myIssues);
    add(0xE0F9, TR_KEY("about_program"), false, actions.about);
    auto* line = new QWidget(panel);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(FrameColors::border().name()));
    column->addWidget(line);
    add(0xE10E, TR_KEY("log_out"), true, actions.logout);
}

// Can be reached more than once before the layer is gone, so the flag lets only the first call
// through. Hiding takes the menu off the screen at once; a layer the host does not hold is deleted
// later, from the event loop.
void AccountMenu::dismiss()
{
    if (_dismissed) {
        return;
    }
    _dismissed = true;
    hide();
    if (auto* host = qobject_cast<OverlayHost*>(parentWidget()); host && host->contains(this)) {
        host->remove(this);
    } else {
        deleteLater();
    }
}

// A press that the panel's children leave unhandled, such as one on the version label, travels up
// to this layer too, hence the test against the panel's geometry, which is in the layer's own
// coordinates like the event's position.
void AccountMenu::mousePressEvent(QMouseEvent* event)
{
    // A tap outside the menu closes it without any action.
    if (!_panel->geometry().contains(event->position().toPoint())) {
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

#include "moc_account_menu.cpp"
