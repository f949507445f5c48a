/*
 * Creates labels from ready caption text and lookup keys.
 */
#include "sample_box.h"

SampleBox::SampleBox(Params params)
    : _params(std::move(params))
{
    // Reads the member because the argument is already moved from.
    auto* caption = MyText::data(_params.caption, MyTextType::bodySmall);
    auto* hint = new MyText(_params.hintKey);
    _kit = new MyText(TR_KEY("sample_title"));
    _plain = new QLabel;
}
