/*
 * Gives the title all the spare width and places an optional control after it. The constructor
 * adds the title first and then calls setTrailing, the same path a later swap takes.
 */
#include "ui/kit/app_page_header.h"

#include "ui/kit/kit_layout_slot.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>

AppPageHeader::AppPageHeader(const QString& titleKey, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , _layout(new QHBoxLayout(this))
    , _title(new MyText(titleKey, MyTextType::titleMedium))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(8);
    _title->setFontWeight(600);
    _title->setFontSize(18);
    _title->setMaxLines(1);
    _title->setOverflow(MyTextOverflow::ellipsis);
    // Together with the stretch of 1, this pushes the trailing control to the right edge.
    _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _layout->addWidget(_title, 1);
    setTrailing(trailing);
}

void AppPageHeader::setTitle(const QString& titleKey)
{
    _title->setText(titleKey);
}

void AppPageHeader::setTrailing(QWidget* trailing)
{
    kitReplaceInLayout(_layout, _trailing, trailing, Qt::AlignVCenter);
}

#include "moc_app_page_header.cpp"
