#pragma once

// The check of the screens' fields against the kit's own measure of a
// focus shown (tests/ui/kit/kit_focus_test.cpp): each line, text and spin
// field of a window that Tab reaches changes, when focused, at least as
// many pixels as its width and height together.

#include "support/focus_ink.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace morlan::test {

// The fields of `window` that Tab reaches; a spin box's own line counts as
// the spin box.
inline QList<QWidget*> focusableFields(QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool line = qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        const bool field = line || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
                           || qobject_cast<QAbstractSpinBox*>(w);
        if (field && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            fields << w;
        }
    }
    return fields;
}

// Measures every field of `window` (shown and active); answers them.
inline QList<QWidget*> expectEveryFieldShowsItsFocus(QWidget* window)
{
    // Its layout settled, as the user first sees it.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    const QList<QWidget*> fields = focusableFields(window);
    EXPECT_FALSE(fields.isEmpty()) << "no field found";
    for (QWidget* field : fields) {
        SCOPED_TRACE(std::string(field->metaObject()->className()) + " " + field->objectName().toStdString());
        // A field below the fold is brought into view first.
        for (QWidget* p = field->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(field);
            }
        }
        const int ink = focusInk(window, field);
        EXPECT_GE(ink, field->width() + field->height()) << "focus shown by " << ink << " pixels";
    }
    return fields;
}

} // namespace morlan::test
