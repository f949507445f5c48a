#pragma once

#include <QList>
#include <QString>

// One line of the left navigation: a section heading, an entry that opens a
// route, a vertical gap, a divider or the leave-workspace entry. The lists
// are data so the navigation's content by role can be checked without a
// window.
struct NavigationEntry {
    enum class Kind { Heading, Item, Gap, Divider, LeaveWorkspace };

    Kind kind = Kind::Item;
    QString labelKey;      // translation key of a heading or entry
    QString route;         // the route an entry opens
    char32_t icon = 0;     // Lucide code point
    bool hasCount = false; // shows the administrative issue count
    int gap = 0;           // height of a gap

    bool operator==(const NavigationEntry&) const = default;

    // The service-wide list shown while no workspace is connected. Headings
    // are left out when the navigation is condensed.
    static QList<NavigationEntry> serviceWide(bool privileged, bool user, bool root, bool condensed);
    // The list shown to every member of the connected workspace.
    static QList<NavigationEntry> workspace(bool condensed);
    // The route the brand opens, first match wins.
    static QString brandRoute(bool connected, bool user, bool privileged);
};
