/*
 * Paints a closed combo box by hand and leaves the choosing, the keys and the list itself to
 * QComboBox. Colours are read from the palette in force at each paint and at each opening of the
 * list, and none are kept between calls. The painting and the size hints share the inset and
 * chevron constants, so changing one of them moves both.
 */
#include "ui/kit/kit_drop_down.h"

#include "ui/kit/kit_palette.h"
#include "ui/theme/app_fonts.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {

constexpr char32_t kChevronDown = 0xE06D;
constexpr int kHeight = 44;
constexpr int kInset = 12;
constexpr int kChevron = 18;

} // namespace

KitDropDown::KitDropDown(QWidget* parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The list's rows take the style sheet's look (the platform's own
    // delegate paints its menu rows).
    setItemDelegate(new QStyledItemDelegate(this));
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
}

QSize KitDropDown::sizeHint() const
{
    return {QComboBox::sizeHint().width() + kChevron, kHeight};
}

QSize KitDropDown::minimumSizeHint() const
{
    // Three insets and the chevron, 12 * 3 + 18 = 54 px, with no room counted for text: a layout
    // may squeeze the box that far, and the label is elided.
    return {kInset * 3 + kChevron, kHeight};
}

void KitDropDown::showPopup()
{
    const KitPalette pal = KitPalette::current();
    // Set before the base class opens the list, so that the popup is measured with these row
    // heights and paddings. The selection colour is written as HexArgb because a plain name()
    // would drop its alpha.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                                         " padding: 4px; outline: 0; font-size: 14px; }"
                                         " QAbstractItemView::item { min-height: 36px; padding: 0 8px;"
                                         " border: none; }"
                                         " QAbstractItemView::item:selected { background: %4; color: %2;"
                                         " padding: 0 8px; border: none; }")
                              .arg(pal.card.name(), pal.contentText.name(), pal.divider.name(),
                                   kitWithAlpha(pal.primary, pal.dark ? 70 : 40).name(QColor::HexArgb)));
    // The popup's height is only read after the base class has laid it out and shown it.
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    const QPoint below = mapToGlobal(QPoint(0, height() + 4));
    const QScreen* screen = this->screen();
    // On a screen whose available area ends at y = 1079, a 44 px box at y = 900 gives below = 948;
    // a 160 px list would reach 1108, so it stays where it was put. The test against window()
    // keeps the widget's own window from being moved.
    if (popup != window() && (!screen || below.y() + popup->height() <= screen->availableGeometry().bottom())) {
        popup->move(below);
    }
}

void KitDropDown::paintEvent(QPaintEvent*)
{
    const KitPalette pal = KitPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hasFocus() ? QPen(pal.primary, 1.5) : Qt::NoPen);
    p.setBrush(pal.fieldFill);
    // Pulled in by half the 1.5 px pen, so that the outline is not cut at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);

    const QColor text = isEnabled() ? pal.contentText : kitWithAlpha(pal.contentText, 110);
    const QRect chevron(width() - kInset - kChevron, (height() - kChevron) / 2, kChevron, kChevron);
    // In a box 200 px wide the label runs from 12 to 158 and the chevron starts at 170, one inset
    // apart.
    const QRect label = rect().adjusted(kInset, 0, -(kInset * 2 + kChevron), 0);
    p.setPen(text);
    p.setFont(font());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(currentText(), Qt::ElideRight, label.width()));
    p.setFont(AppFonts::icons(kChevron));
    p.drawText(chevron, Qt::AlignCenter, AppFonts::icon(kChevronDown));
}

#include "moc_kit_drop_down.cpp"
