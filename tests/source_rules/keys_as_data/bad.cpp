// Each line ending in "flagged" shows a key as it is written.
#include "sample_box.h"

void sampleBad(bool wide)
{
    auto* a = MyText::data(TR_KEY("no_data")); // flagged
    auto* b = MyText::data(wide ? TR_KEY("sample_wide") : TR_KEY("sample_narrow"), MyTextType::bodySmall); // flagged
    auto* c = new QLabel(ERR_KEY("common.timeout")); // flagged
    QLabel d(TR_KEY("sample_title")); // flagged
    QLineEdit* edit = new QLineEdit;
    edit->setPlaceholderText(TR_KEY("sample_hint")); // flagged
    edit->setToolTip(TR_KEY("sample_hint")); // flagged
    QLabel* label = new QLabel;
    label->setText(TR_KEY("sample_title")); // flagged
    auto* button = new QPushButton;
    button->setText(wide ? TR_KEY("sample_wide") : QStringLiteral("x")); // flagged

    SampleBox::Params params;
    params.caption = TR_KEY("no_data"); // flagged
    params.hintKey = TR_KEY("sample_hint");
    SampleBox::Params other{};
    other.caption = wide ? TR_KEY("sample_wide") : TR_KEY("sample_narrow"); // flagged
}
