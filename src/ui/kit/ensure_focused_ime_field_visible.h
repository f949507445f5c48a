#pragma once

// Brings the focused widget into view in every scroll area around it, at
// once: an area that shows it whole is left alone, any other is scrolled
// so that the widget's top edge is at the top of its viewport. Nothing when
// no widget has the focus or it lies in no scroll area.
void ensureFocusedImeFieldVisible();
