// The libdecor functions the back end calls, one a line by its own name. The table and its loader
// are made from this list (libdecor_library.h), and the package's recommendation from it and the
// library's symbols file (cmake/debian_depends.cmake).
VARNHOLT_LIBDECOR(libdecor_new)
VARNHOLT_LIBDECOR(libdecor_unref)
VARNHOLT_LIBDECOR(libdecor_dispatch)
VARNHOLT_LIBDECOR(libdecor_decorate)
VARNHOLT_LIBDECOR(libdecor_frame_unref)
VARNHOLT_LIBDECOR(libdecor_frame_set_title)
VARNHOLT_LIBDECOR(libdecor_frame_set_app_id)
VARNHOLT_LIBDECOR(libdecor_frame_set_maximized)
VARNHOLT_LIBDECOR(libdecor_frame_unset_maximized)
VARNHOLT_LIBDECOR(libdecor_frame_set_minimized)
VARNHOLT_LIBDECOR(libdecor_frame_map)
VARNHOLT_LIBDECOR(libdecor_frame_commit)
VARNHOLT_LIBDECOR(libdecor_frame_get_xdg_toplevel)
VARNHOLT_LIBDECOR(libdecor_state_new)
VARNHOLT_LIBDECOR(libdecor_state_free)
VARNHOLT_LIBDECOR(libdecor_configuration_get_content_size)
