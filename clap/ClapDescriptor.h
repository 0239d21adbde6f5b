#pragma once

#include "clap/abi/ClapCore.h"

// The module's one plug-in, as every host sees it. Every instance points at this descriptor.
inline constexpr char quarlowClapPluginId[] = "com.mavexe.quarlow";

extern const clap_plugin_descriptor_t quarlowClapDescriptor;
