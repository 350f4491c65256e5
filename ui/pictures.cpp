// Pictures shown from a file.
#include "ui/layer.h"

namespace ui {

using namespace detail;

// Puts a new image path into a picture control and notifies the view; the file itself is not
// opened or checked here.
int display_image_file(int panel, int control, const std::string& path) {
    Control* c = find_control(panel, control);
    if (!c) return fail(ERR_BAD_CONTROL, "display_image_file", panel, control);
    if (c->def->kind != Kind::Picture) return fail(ERR_TYPE, "display_image_file", panel, control);
    c->image = path;
    notify_control(panel, control);
    return OK;
}

}  // namespace ui
