#pragma once

// The kit's corner radii. The application's style initialisation sets the
// current instance at start-up; the default radius of containers, cards and
// buttons is read from it.
struct MyConstantData
{
    double containerRadius = 4;
    double cardRadius = 4;
    double buttonRadius = 4;
};

class MyConstant
{
public:
    static const MyConstantData& constant() { return data(); }
    static void setConstant(const MyConstantData& value) { data() = value; }

private:
    static MyConstantData& data()
    {
        static MyConstantData instance;
        return instance;
    }
};
