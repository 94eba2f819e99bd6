#pragma once

// The application framework: everything a program written for it includes.

#include "afx/dc.h"
#include "afx/exception.h"
#include "afx/frame_wnd.h"
#include "afx/gdi_object.h"
#include "afx/msgmap.h"
#include "afx/win_app.h"
#include "afx/wnd.h"
#include "gdi/gdi.h"
#include "user/user.h"
