// Keys looked up, keys given to views that look them up, and data: nothing
// here is flagged.
#include "sample_box.h"

void sampleGood(bool wide, const QString& name)
{
    auto* a = new MyText(TR_KEY("no_data"));
    a->setText(TR_KEY("sample_title")); // MyText looks its text up
    auto* b = MyText::data(kitTranslate(TR_KEY("no_data")));
    auto* c = MyText::data(name, MyTextType::bodySmall);
    auto* d = new QLabel(kitTranslate(TR_KEY("sample_title")));
    QLineEdit* edit = new QLineEdit;
    edit->setPlaceholderText(Translator::translate(wide ? TR_KEY("sample_wide") : TR_KEY("sample_narrow")));
    edit->setToolTip(kitDataToolTip(name));
    QLabel* label = new QLabel;
    label->setText(kitTranslate(TR_KEY("sample_title")));
    label->setText(name);

    SampleBox::Params params;
    params.caption = kitTranslate(TR_KEY("no_data"));
    params.hintKey = TR_KEY("sample_hint");
    // Another struct with a field of the same name takes keys.
    TableParams table;
    table.caption = TR_KEY("no_data");
}
