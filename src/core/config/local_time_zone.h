#pragma once

// Names the system's time-zone file in TZ when TZ is unset, as the C library
// would use it anyway. Without a name the C library checks the file again at
// every local-time conversion (a file-system call each time a list row's date
// is read); with one it reads the rules once. A time zone changed while the
// program runs then takes effect at its next start. Call it first in main,
// before any thread starts.
void pinLocalTimeZone();
