#pragma once
#include "platform/edit_dialogs.h"
#include "platform/locale.h"
#include "platform/main_window_services.h"
#include "platform/picture_probe.h"
#include "platform/prompts.h"

namespace jx {

// What the editing commands ask of the user and the window. A redisplay of the group is the
// window's measurement view (SetupMeasurementDisplay for tab 0, then the layout pass).
struct EditingServices {
    Prompts& prompts;
    MainWindowServices& window;
    Locale& locale;
    EditDialogs& dialogs;
    PictureProbe& pictures;
};

}  // namespace jx
