/*
 * Shows a text with its own line breaking, line height and elision. The text passes through
 * refresh(), which translates it if asked, and then restyle(), which resolves the font and colour.
 * Size hints and heightForWidth() rely on measurements cached until forgetMetrics() clears them,
 * while paintEvent() lays the text out afresh. The wrap mode, line limit and line advance must be
 * the same in measuring and painting, or the reserved height will not match what is drawn.
 */
#include "ui/kit/my_text.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_translate.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// A text layout breaks lines only at line separators; a newline draws
// nothing and runs the lines around it together.
QString withLineSeparators(QString text)
{
    // The swap is one character for one, so positions in the layout also index _shown.
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

MyText::MyText(const QString& text, MyTextType type, QWidget* parent)
    : QWidget(parent)
    , _text(text)
    , _type(type)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    new ThemeRebuildMixin(this, [this] { refresh(); });
    refresh();
}

MyText* MyText::data(const QString& text, MyTextType type, QWidget* parent)
{
    // Starts empty and switches translation off before the text is set, so the given text never
    // goes through kitTranslate().
    auto* t = new MyText(QString(), type, parent);
    t->_translates = false;
    t->setText(text);
    return t;
}

void MyText::setText(const QString& text)
{
    // refresh() never leaves _shown null, so a null here would mean that nothing has been prepared
    // yet.
    if (text == _text && !_shown.isNull()) {
        return;
    }
    _text = text;
    refresh();
}

void MyText::setTranslates(bool translates)
{
    _translates = translates;
    refresh();
}

void MyText::setType(MyTextType type)
{
    _type = type;
    restyle();
}

void MyText::setFontWeight(std::optional<int> logicalWeight)
{
    _weight = logicalWeight;
    restyle();
}

void MyText::setMuted(bool muted)
{
    _muted = muted;
    restyle();
}

void MyText::setExtraMuted(bool extraMuted)
{
    _extraMuted = extraMuted;
    restyle();
}

void MyText::setColor(std::optional<QColor> color)
{
    _color = color;
    restyle();
}

void MyText::setFontSize(std::optional<double> size)
{
    _fontSize = size;
    restyle();
}

void MyText::setLineHeight(std::optional<double> factor)
{
    _lineHeight = factor;
    restyle();
}

void MyText::setTextAlign(Qt::Alignment alignment)
{
    _alignment = alignment;
    // Alignment changes neither line breaks nor size, so the cached metrics stay valid and a
    // repaint is enough.
    update();
}

void MyText::setMaxLines(int maxLines)
{
    // 0 means no limit, and negative values become 0.
    _maxLines = std::max(0, maxLines);
    forgetMetrics();
    updateGeometry();
    update();
}

void MyText::setOverflow(MyTextOverflow overflow)
{
    _overflow = overflow;
    update();
}

void MyText::setSoftWrap(bool softWrap)
{
    _softWrap = softWrap;
    forgetMetrics();
    updateGeometry();
    update();
}

MyTextStyleData MyText::style() const
{
    return _style;
}

void MyText::refresh()
{
    _shown = _translates ? kitTranslate(_text) : _text;
    if (_shown.isNull()) {
        _shown = QStringLiteral("");
    }
    setAccessibleName(_shown);
    restyle();
}

// An explicit weight or size wins over the table entry for the type. Without either, the weight is
// 500, while the size stays unset and is left to getStyle().
void MyText::restyle()
{
    const auto& weights = MyTextStyle::defaultTextFontWeight();
    const auto& spacings = MyTextStyle::defaultLetterSpacing();
    const auto& sizes = MyTextStyle::defaultTextSize();
    int weight = 500;
    if (_weight) {
        weight = *_weight;
    } else if (const auto it = weights.find(_type); it != weights.end()) {
        weight = it->second;
    }
    double spacing = 0.15;
    if (const auto it = spacings.find(_type); it != spacings.end()) {
        spacing = it->second;
    }
    std::optional<double> size = _fontSize;
    if (!size) {
        if (const auto it = sizes.find(_type); it != sizes.end()) {
            size = it->second;
        }
    }
    _style = MyTextStyle::getStyle(_color, size, weight, _lineHeight, spacing, _muted, 0.0, _extraMuted);
    // The measurements depend on the font, so they are dropped before the layout is told to ask
    // for sizes again.
    forgetMetrics();
    updateGeometry();
    update();
}

bool MyText::wraps() const
{
    // Unlimited text wraps by default; a one-line limit does not.
    return _softWrap.value_or(_maxLines != 1);
}

double MyText::lineAdvance(const QFontMetricsF& fm) const
{
    if (_lineHeight) {
        // The factor applies to the font's pixel size: 1.5 at 14 pixels gives 21. The font must be
        // sized in pixels, since Qt reports -1 for one sized in points.
        return *_lineHeight * _style.font.pixelSize();
    }
    return fm.lineSpacing();
}

// Anything that alters the text, font, wrapping or line limit has to come through here, because
// the kept line counts are looked up by width alone.
void MyText::forgetMetrics()
{
    _natural.reset();
    _lineCounts.clear();
}

// Counts lines by running a real text layout at the given width and stopping at the line limit.
// The result is at least 1, so an empty text still takes up one line.
int MyText::linesFor(double width) const
{
    if (_shown.isEmpty()) {
        return 1;
    }
    if (const std::optional<int> kept = _lineCounts.find(width)) {
        return *kept;
    }
    QTextLayout layout(withLineSeparators(_shown), _style.font);
    QTextOption option;
    option.setWrapMode(wraps() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width may be zero or negative once margins are taken off, so the layout gets at
        // least 1.
        line.setLineWidth(std::max(1.0, width));
        ++lines;
        if (_maxLines > 0 && lines >= _maxLines) {
            break;
        }
    }
    layout.endLayout();
    lines = std::max(1, lines);
    _lineCounts.keep(width, lines);
    return lines;
}

// The size without wrapping: the widest of the newline-separated parts, and one line advance per
// part up to the limit. Three parts with a limit of 2 and an advance of 20 give a height of 40,
// and the third part does not affect the width.
QSizeF MyText::naturalSize() const
{
    if (!_natural) {
        const QFontMetricsF fm(_style.font);
        double width = 0;
        int lines = 0;
        for (const QString& part : _shown.split(QLatin1Char('\n'))) {
            width = std::max(width, fm.horizontalAdvance(part));
            ++lines;
            if (_maxLines > 0 && lines >= _maxLines) {
                break;
            }
        }
        _natural = QSizeF(width, lines * lineAdvance(fm));
    }
    return *_natural;
}

QSize MyText::sizeHint() const
{
    const QSizeF natural = naturalSize();
    const QMargins m = contentsMargins();
    // The extra pixel gives the text some slack over its measured width, so that a rounding
    // difference does not wrap or elide it.
    return QSize(int(std::ceil(natural.width())) + 1 + m.left() + m.right(),
                 int(std::ceil(natural.height())) + m.top() + m.bottom());
}

QSize MyText::minimumSizeHint() const
{
    const QFontMetricsF fm(_style.font);
    const QMargins m = contentsMargins();
    // Text that can wrap, be clipped or be elided may shrink to one line as wide as an ellipsis;
    // only unwrapped, visible text insists on its full size.
    if (_overflow == MyTextOverflow::ellipsis || _overflow == MyTextOverflow::clip || wraps()) {
        return QSize(int(std::ceil(fm.horizontalAdvance(QStringLiteral("\u2026")))) + m.left() + m.right(),
                     int(std::ceil(lineAdvance(fm))) + m.top() + m.bottom());
    }
    return sizeHint();
}

bool MyText::hasHeightForWidth() const
{
    return wraps();
}

int MyText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const QFontMetricsF fm(_style.font);
    // Lines are counted for the width inside the margins, which are then added back to the height.
    // Three lines with an advance of 20.5 make 61.5, rounded up to 62.
    const int lines = linesFor(width - m.left() - m.right());
    return int(std::ceil(lines * lineAdvance(fm))) + m.top() + m.bottom();
}

void MyText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(_style.font);
    p.setPen(_style.color);
    const QRectF area = contentsRect();
    const QFontMetricsF fm(_style.font);
    const double advance = lineAdvance(fm);

    QTextLayout layout(withLineSeparators(_shown), _style.font);
    QTextOption option;
    option.setWrapMode(wraps() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    option.setAlignment(_alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max(1.0, area.width()));
        lines.append(line);
        if (_maxLines > 0 && int(lines.size()) >= _maxLines) {
            break;
        }
    }
    layout.endLayout();

    const double total = lines.size() * advance;
    double y = area.top();
    if (_alignment & Qt::AlignVCenter) {
        // Two lines with an advance of 20 in an area 60 high start 10 below its top. Text taller
        // than the area gives a negative shift and sticks out equally above and below.
        y += (area.height() - total) / 2;
    } else if (_alignment & Qt::AlignBottom) {
        y += area.height() - total;
    }
    // Half of the difference between advance and font height goes above each line: advance 24 and
    // height 18 shift the glyphs down by 3. An advance below the font height moves them up.
    const double leading = (advance - fm.height()) / 2;

    if (_overflow != MyTextOverflow::visible) {
        p.setClipRect(area);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines.at(i);
        const bool last = i == lines.size() - 1;
        // The last laid out line ends before the text does when the line limit cut it short.
        const bool truncated = last && line.textStart() + line.textLength() < _shown.size();
        // Half a pixel of tolerance keeps rounding from counting as overflow.
        const bool overflowsWidth = line.naturalTextWidth() > area.width() + 0.5;
        const double lineTop = y + i * advance + leading;
        if (_overflow == MyTextOverflow::ellipsis && (truncated || overflowsWidth)) {
            // Takes everything from this line's start to the end of the text, not just the line,
            // so that the elision sees the hidden remainder; newlines become spaces to keep it on
            // one line.
            const QString rest = _shown.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString elided = fm.elidedText(rest, Qt::ElideRight, area.width());
            QRectF lineRect(area.left(), lineTop, area.width(), fm.height());
            p.drawText(lineRect, int(_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                       elided);
        } else {
            // Subtracting the line's own y cancels its position in the layout, so lineTop alone
            // places it.
            line.draw(&p, QPointF(area.left(), lineTop - line.y()));
        }
    }
}

void MyText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

#include "moc_my_text.cpp"
