#include "ui/WidgetServices.h"

// Editor tests see every widget as the editor shows it (its control painter, its reading of typed
// values), also where a test builds widgets without an editor.
namespace
{
const bool editorWidgetServices = (quarlow::ui::installWidgetServices(), true);
} // namespace
