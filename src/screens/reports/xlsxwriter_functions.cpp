// The libxlsxwriter functions the XLSX export calls, each forwarded to the
// library opened on the first export (see OnDemandLibrary) instead of at
// every start.

#include "core/platform/on_demand_library.h"

#include <xlsxwriter.h>

namespace {
// This has to stand above the forwards, as each of them names it as its first argument. The
// unnamed namespace keeps the name `xlsxwriter` local to this source.
OnDemandLibrary xlsxwriter(MORLAN_XLSXWRITER_SONAME);
} // namespace

// The parameters and the arguments each stand in parentheses, so that their commas do not split
// the macro's own arguments. The argument list has to repeat the parameter names in the same
// order. Swapping two of the same type, such as `first_col` and `last_col` in
// worksheet_set_column, would still compile but pass the wrong values. Return and parameter types
// have to agree with the declarations in xlsxwriter.h. A further library function used by the
// export needs its own entry here, or its calls do not go through the library object above.
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_workbook *, workbook_new_opt,
                          (const char *filename, lxw_workbook_options *options), (filename, options))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_worksheet *, workbook_add_worksheet,
                          (lxw_workbook * workbook, const char *sheetname), (workbook, sheetname))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_format *, workbook_add_format, (lxw_workbook * workbook), (workbook))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_error, workbook_close, (lxw_workbook * workbook), (workbook))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, lxw_workbook_free, (lxw_workbook * workbook), (workbook))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, char *, lxw_strerror, (lxw_error error), (error))

MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_align, (lxw_format * format, uint8_t alignment), (format, alignment))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_bg_color, (lxw_format * format, lxw_color_t color), (format, color))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_bold, (lxw_format * format), (format))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_italic, (lxw_format * format), (format))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_font_size, (lxw_format * format, double size), (format, size))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, void, format_set_pattern, (lxw_format * format, uint8_t index), (format, index))

MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_error, worksheet_write_string,
                          (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char *string,
                           lxw_format *format),
                          (worksheet, row, col, string, format))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_error, worksheet_merge_range,
                          (lxw_worksheet * worksheet, lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row,
                           lxw_col_t last_col, const char *string, lxw_format *format),
                          (worksheet, first_row, first_col, last_row, last_col, string, format))
MORLAN_ON_DEMAND_FUNCTION(xlsxwriter, lxw_error, worksheet_set_column,
                          (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                           lxw_format *format),
                          (worksheet, first_col, last_col, width, format))
