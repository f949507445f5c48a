/*
 * Builds the error page in layers: paintEvent lays down a dark fill, the picture if it loaded, and
 * a veil, and the child widgets appear on top. A click on the button goes to the controller, which
 * the constructor puts into the registry under its tag and the destructor takes out again. No
 * layout manages the backdrop and the text column, so resizeEvent keeps both at the full page
 * size.
 */
#include "screens/errors/error_404_screen.h"

#include "screens/errors/error_404_controller.h"
#include "app/controller_registry.h"
#include "core/config/app_assets.h"
#include "core/i18n/text_keys.h"
#include "ui/frame/shell_text.h"
#include "screens/errors/bubble_backdrop.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

Error404Screen::Error404Screen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Error404Screen"));
    auto& registry = ControllerRegistry::instance();
    // Held through a QPointer, which turns null if the controller is destroyed before the page;
    // the click handler and the destructor test for that.
    _controller = registry.put(new Error404Controller, Error404Controller::tag);

    const QString picturePath = AppAssets::absolutePath(QStringLiteral("assets/images/dummy/auth.jpg"));
    auto* picture = new QPixmap(picturePath);
    // A picture that cannot be loaded leaves _picture null, and paintEvent then skips it and shows
    // the plain dark fill under the veil.
    if (picture->isNull()) {
        delete picture;
    } else {
        _picture = picture;
    }

    _backdrop = new BubbleBackdrop(this, 50);

    // Created after the backdrop, so it is stacked above it and the text and button stay in front
    // of the bubbles.
    _column = new QWidget(this);
    _column->setAttribute(Qt::WA_TranslucentBackground);
    auto* col = new QVBoxLayout(_column);
    col->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(ShellText::tr(TR_KEY("page_not_found")), _column);
    QFont tf = title->font();
    tf.setPixelSize(36);
    tf.setWeight(QFont::DemiBold);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    col->addWidget(title);
    auto* code = new QLabel(ShellText::tr(TR_KEY("key_404")), _column);
    QFont cf = code->font();
    cf.setPixelSize(200);
    cf.setWeight(QFont::DemiBold);
    code->setFont(cf);
    code->setAlignment(Qt::AlignCenter);
    code->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    col->addWidget(code);
    col->addSpacing(40);
    _back = new QPushButton(ShellText::tr(TR_KEY("back_to_home")), _column);
    _back->setObjectName(QStringLiteral("BackToHome"));
    _back->setFixedSize(200, 44);
    _back->setCursor(Qt::PointingHandCursor);
    _back->setStyleSheet(QStringLiteral("QPushButton { background: #1E88E5; color: white; border: none;"
                                        " border-radius: 8px; font-weight: 600; }"
                                        "QPushButton:hover { background: #1976D2; }"));
    col->addWidget(_back, 0, Qt::AlignHCenter);
    connect(_back, &QPushButton::clicked, this, [this] {
        if (_controller) {
            _controller->goToDashboardScreen();
        }
    });
}

Error404Controller* Error404Screen::controller() const
{
    return _controller.data();
}

Error404Screen::~Error404Screen()
{
    // QPixmap is not a QObject and has no parent to free it, so the page does.
    delete _picture;
    // A page outside the navigator (tests) removes its controller itself.
    auto& registry = ControllerRegistry::instance();
    // Comparing with the page's own pointer spares a different controller registered under the
    // same tag; the second test rules out a match of two nulls.
    if (registry.find<Error404Controller>(Error404Controller::tag) == _controller.data() && _controller) {
        registry.remove<Error404Controller>(Error404Controller::tag);
    }
}

void Error404Screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _backdrop->setGeometry(rect());
    _column->setGeometry(rect());
}

void Error404Screen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x24, 0x2A));
    if (_picture) {
        // Centred, scaled down when larger than the page.
        QSize s = _picture->size();
        // Larger pictures shrink with their proportions kept: 1600x900 on an 800x600 page becomes
        // 800x450, drawn from y = 75. Smaller ones are not enlarged.
        if (s.width() > width() || s.height() > height()) {
            s.scale(size(), Qt::KeepAspectRatio);
        }
        const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.drawPixmap(target, *_picture);
    }
    p.fillRect(rect(), QColor(0, 0, 0, 153)); // the black veil at 60 %
}

#include "moc_error_404_screen.cpp"
