#pragma once

// The vertical scroll position of a table body, in pixels. The table's view
// implements it over its scroll bar; tests use a fake.
class TableScrollController
{
public:
    virtual ~TableScrollController() = default;

    // False while the body is not laid out (not shown yet, or hidden).
    virtual bool hasPosition() const = 0;
    virtual double pixels() const = 0;
    virtual double maxScrollExtent() const = 0;
    virtual double viewportDimension() const = 0;
    virtual void jumpTo(double pixels) = 0;
};
