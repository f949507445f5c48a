/*
 * Paints a rounded, coloured box with two white labels and reports presses on it through tapped.
 * The constructor builds the labels, and the close button when the message asks for one; setTexts
 * later swaps only the words. The view does not place itself: its owner calls placeIn when the
 * area or the words change.
 */
#include "ui/kit/snackbar_view.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/theme/app_fonts.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int maxWidth = 560;
constexpr int sideMargin = 16;
constexpr int bottomMargin = 24;
} // namespace

SnackbarView::SnackbarView(const QString& title, const ResolvedAppMessage& message, QWidget* parent)
    : QWidget(parent)
    , _background(backgroundOf(message.status))
{
    setObjectName(QStringLiteral("snackbar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);

    _title = new QLabel(title, this);
    _title->setFont(AppFonts::text(16, QFont::ExtraBold));
    _text = new QLabel(message.text, this);
    _text->setFont(AppFonts::text(14, QFont::Light));
    _text->setWordWrap(true);
    // Plain text keeps a message that contains angle brackets from being read as rich text.
    _text->setTextFormat(Qt::PlainText);
    _title->setTextFormat(Qt::PlainText);
    for (QLabel* l : {_title, _text}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    if (message.keptUntilClosed) {
        // It stays until closed: say so with a close button beside the title.
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->addWidget(_title, 1);
        _close = kitGlyphToolButton(KitGlyphs::x, TR_KEY("close"), QColor(Qt::white), 24);
        _close->setParent(this);
        _close->setObjectName(QStringLiteral("snackbarClose"));
        // The button takes its own clicks, so mousePressEvent does not see them; both ways end in
        // the same signal.
        connect(_close, &QToolButton::clicked, this, &SnackbarView::tapped);
        head->addWidget(_close, 0, Qt::AlignTop);
        layout->addLayout(head);
    } else {
        layout->addWidget(_title);
    }
    layout->addWidget(_text);
}

QColor SnackbarView::backgroundOf(AppMessageStatus status)
{
    return QColor::fromRgba(appMessageStatusBackground(status));
}

QString SnackbarView::title() const
{
    return _title->text();
}

QString SnackbarView::text() const
{
    return _text->text();
}

void SnackbarView::setTexts(const QString& title, const QString& text)
{
    _title->setText(title);
    _text->setText(text);
    // The height follows the new text; the owner places it again.
    updateGeometry();
}

void SnackbarView::placeIn(const QSize& area)
{
    // An area 1000 wide gives 560, centred at x 220; one 400 wide gives 368 at x 16. An area
    // narrower than both margins gives 0, not a negative width.
    const int width = std::max(0, std::min(maxWidth, area.width() - 2 * sideMargin));
    // heightForWidth allows for the lines the wrapped text needs at this width; sizeHint serves
    // when it gives no height.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((area.width() - width) / 2, std::max(0, area.height() - bottomMargin - height), width, height);
}

void SnackbarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_background);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

void SnackbarView::mousePressEvent(QMouseEvent* event)
{
    // An accepted press is not passed on to the parent widget.
    event->accept();
    Q_EMIT tapped();
}

#include "moc_snackbar_view.cpp"
