#pragma once

#include "ui/kit/kit_kept_sizes.h"
#include "ui/kit/my_text_style.h"
#include "ui/kit/my_text_type.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

enum class MyTextOverflow { clip, ellipsis, visible };

// The kit's text view. By default the text is a translation key: it is
// shown in the current language and follows language changes. Data (a
// name, an e-mail, a file name) is shown as it is with MyText::data, which
// neither looks it up nor records it as a missing key.
//
// The style comes from the type scale (size, logical weight, letter
// spacing), with optional overrides; the colour defaults to the theme's
// on-surface colour and follows theme changes.
class MyText : public QWidget
{
    Q_OBJECT

public:
    explicit MyText(const QString& text = QString(), MyTextType type = MyTextType::bodyMedium,
                    QWidget* parent = nullptr);

    // A text shown as given, never translated.
    static MyText* data(const QString& text, MyTextType type = MyTextType::bodyMedium, QWidget* parent = nullptr);

    // The text as given (a key, or data).
    QString text() const { return _text; }
    void setText(const QString& text);
    // The text as shown.
    QString shownText() const { return _shown; }

    bool translates() const { return _translates; }
    void setTranslates(bool translates);

    MyTextType type() const { return _type; }
    void setType(MyTextType type);
    void setFontWeight(std::optional<int> logicalWeight);
    void setMuted(bool muted);
    void setExtraMuted(bool extraMuted);
    void setColor(std::optional<QColor> color);
    void setFontSize(std::optional<double> size);
    void setLineHeight(std::optional<double> factor);
    void setTextAlign(Qt::Alignment alignment);
    // 0: no limit.
    void setMaxLines(int maxLines);
    void setOverflow(MyTextOverflow overflow);
    void setSoftWrap(bool softWrap);

    // The resolved style (font and colour) the text is drawn with.
    MyTextStyleData style() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void restyle();
    bool wraps() const;
    double lineAdvance(const QFontMetricsF& fm) const;
    // Lines the text takes at `width`, up to the line limit.
    int linesFor(double width) const;
    QSizeF naturalSize() const;
    void forgetMetrics();

    QString _text;
    QString _shown;
    bool _translates = true;
    MyTextType _type;
    std::optional<int> _weight;
    bool _muted = false;
    bool _extraMuted = false;
    std::optional<QColor> _color;
    std::optional<double> _fontSize;
    std::optional<double> _lineHeight;
    Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int _maxLines = 0;
    MyTextOverflow _overflow = MyTextOverflow::clip;
    std::optional<bool> _softWrap;
    MyTextStyleData _style;
    // Each line count and the natural size cost a shaping pass, and layouts
    // ask for them over and over with the same few widths: they are kept
    // until the text, its style or its wrapping changes.
    mutable std::optional<QSizeF> _natural;
    mutable KitKeptSizes<double> _lineCounts;
};
