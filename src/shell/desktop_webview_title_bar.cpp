/*
 * Looks for the marker as one whole argument, case-sensitively.
 */
#include "shell/desktop_webview_title_bar.h"

bool consumeDesktopWebViewTitleBar(const QStringList& arguments)
{
    return arguments.contains(desktopWebViewTitleBarArgument);
}
