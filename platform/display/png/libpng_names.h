// The libpng functions the writer calls, one a line by its own name. The table and its loader are
// made from this list (png_library.h), and the package's dependency from it and the library's
// Debian files (cmake/debian_depends.cmake).
VARNHOLT_LIBPNG(png_create_write_struct)
VARNHOLT_LIBPNG(png_create_info_struct)
VARNHOLT_LIBPNG(png_destroy_write_struct)
VARNHOLT_LIBPNG(png_set_write_fn)
VARNHOLT_LIBPNG(png_error)
VARNHOLT_LIBPNG(png_set_longjmp_fn)
VARNHOLT_LIBPNG(png_longjmp)
VARNHOLT_LIBPNG(png_set_IHDR)
VARNHOLT_LIBPNG(png_set_filter)
VARNHOLT_LIBPNG(png_set_compression_strategy)
VARNHOLT_LIBPNG(png_write_info)
VARNHOLT_LIBPNG(png_write_row)
VARNHOLT_LIBPNG(png_write_end)
