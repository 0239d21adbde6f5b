#include "ui/WidgetServices.h"

// The editor's pages and cards are timed as the editor paints them, with its control painter,
// also where a case builds them without an editor.
namespace
{
const bool editorWidgetServices = (quarlow::ui::installWidgetServices(), true);
} // namespace
