// The libarchive functions the program calls, each forwarded to the library
// opened on first use (see OnDemandLibrary): reading and writing archives is
// rare, and the library with its own (XML, ACL, compression) libraries no
// longer loads at every start.

#include "core/platform/on_demand_library.h"

#include <archive.h>
#include <archive_entry.h>

namespace {
// Shared by the forwarders below: constructing it only stores the name, and whichever forwarder is
// called first opens the library. Each forwarder then keeps its own function's address in a
// static. A first archive_read_new opens the library and looks up its function, a following
// archive_read_free only looks up its own, and a second archive_read_new does neither. The lookup
// goes through this library's handle, so it finds the library's function and not the forwarder of
// the same name. The name has to be a bare soname: one with a slash ends the program.
OnDemandLibrary libarchive(MORLAN_LIBARCHIVE_SONAME);
} // namespace

// Reading
MORLAN_ON_DEMAND_FUNCTION(libarchive, struct archive *, archive_read_new, (void), ())
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_free, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_format_zip, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_format_tar, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_format_raw, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_filter_gzip, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_filter_bzip2, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_support_filter_xz, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_add_passphrase, (struct archive * a, const char *p), (a, p))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_open_memory, (struct archive * a, const void *buff, size_t size),
                          (a, buff, size))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_read_next_header, (struct archive * a, struct archive_entry **e),
                          (a, e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, la_ssize_t, archive_read_data, (struct archive * a, void *buff, size_t size),
                          (a, buff, size))
MORLAN_ON_DEMAND_FUNCTION(libarchive, const char *, archive_error_string, (struct archive * a), (a))

// Writing
MORLAN_ON_DEMAND_FUNCTION(libarchive, struct archive *, archive_write_new, (void), ())
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_free, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_set_format_zip, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_set_options, (struct archive * a, const char *opts), (a, opts))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_set_bytes_per_block, (struct archive * a, int bytes), (a, bytes))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_open2,
                          (struct archive * a, void *data, archive_open_callback *open, archive_write_callback *write,
                           archive_close_callback *close, archive_free_callback *free),
                          (a, data, open, write, close, free))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_header, (struct archive * a, struct archive_entry *e), (a, e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, la_ssize_t, archive_write_data, (struct archive * a, const void *buff, size_t size),
                          (a, buff, size))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_finish_entry, (struct archive * a), (a))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_write_close, (struct archive * a), (a))

// Entries
MORLAN_ON_DEMAND_FUNCTION(libarchive, struct archive_entry *, archive_entry_new, (void), ())
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_free, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, __LA_MODE_T, archive_entry_filetype, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, const char *, archive_entry_pathname, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, const char *, archive_entry_pathname_utf8, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, const wchar_t *, archive_entry_pathname_w, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, const char *, archive_entry_symlink, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, la_int64_t, archive_entry_size, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, int, archive_entry_size_is_set, (struct archive_entry * e), (e))
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_set_filetype, (struct archive_entry * e, unsigned int type),
                          (e, type))
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_set_perm, (struct archive_entry * e, __LA_MODE_T perm),
                          (e, perm))
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_set_size, (struct archive_entry * e, la_int64_t size),
                          (e, size))
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_set_mtime,
                          (struct archive_entry * e, time_t seconds, long nanoseconds), (e, seconds, nanoseconds))
MORLAN_ON_DEMAND_FUNCTION(libarchive, void, archive_entry_set_pathname_utf8, (struct archive_entry * e, const char *p),
                          (e, p))
