// The libXext (MIT-SHM) functions the back end calls, one a line, as libx11_names.h lists libX11's.
VARNHOLT_LIBXEXT(XShmAttach)
VARNHOLT_LIBXEXT(XShmCreateImage)
VARNHOLT_LIBXEXT(XShmDetach)
VARNHOLT_LIBXEXT(XShmPutImage)
VARNHOLT_LIBXEXT(XShmQueryExtension)
