#include "MacroTypes.h"
#include "parameters/ParameterTable.h"

namespace quarlow
{
namespace
{
// A fresh macro names its first default route: the parameter it moves and by how much.
MacroInfo firstRouteOf (int macro, const char* name)
{
    const auto route = params::macroDefaultRoute (macro, 1);
    const auto* moved = params::parameterForDestination (route.destination);
    return { name, moved != nullptr ? moved->id : "", route.depth };
}
} // namespace

std::array<MacroInfo, numMacros> defaultMacros()
{
    return { { firstRouteOf (1, "GROW"), firstRouteOf (2, "MOTION"), firstRouteOf (3, "WEIGHT"), firstRouteOf (4, "AIR") } };
}
} // namespace quarlow
