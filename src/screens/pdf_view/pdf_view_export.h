/*
 * Exports the library's symbols while it is built and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(MORLAN_SCREENS_PDF_VIEW_LIBRARY)
#define MORLAN_PDF_VIEW_EXPORT Q_DECL_EXPORT
#else
#define MORLAN_PDF_VIEW_EXPORT Q_DECL_IMPORT
#endif
