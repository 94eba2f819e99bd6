#pragma once

// The application framework: everything a program written for it includes.

#include "draw/draw.h"
#include "framework/dc.h"
#include "framework/draw_object.h"
#include "framework/exception.h"
#include "framework/frame_wnd.h"
#include "framework/msgmap.h"
#include "framework/win_app.h"
#include "framework/wnd.h"
#include "user/user.h"
