#pragma once

#include <Qt>

class QBoxLayout;
class QWidget;

// Puts `widget` into the place of `layout` that `slot` tracks (a child, a
// trailing view): the widget held there before leaves the layout and is
// deleted later. Returns false, changing nothing, when `widget` is already
// the one held.
bool kitReplaceInLayout(QBoxLayout* layout, QWidget*& slot, QWidget* widget, Qt::Alignment alignment = {});
