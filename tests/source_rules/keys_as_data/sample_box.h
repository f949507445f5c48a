// A kit view of the samples that shows one field of its params as data.
#pragma once

class SampleBox : public QWidget
{
public:
    struct Params
    {
        QString caption; // shown as given
        QString hintKey; // a key, looked up
    };
    explicit SampleBox(Params params);

private:
    Params _params;
    QLabel* _plain;
    MyText* _kit;
};
