#include "ClapDescriptor.h"

namespace
{
const char* const features[] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, CLAP_PLUGIN_FEATURE_SYNTHESIZER, "bass", "phase distortion", nullptr };
} // namespace

const clap_plugin_descriptor_t quarlowClapDescriptor {
    CLAP_VERSION,
    quarlowClapPluginId,
    "Quarlow",
    "Vorne Caskel",
    "", // no product page of its own: the manual and support pages below say it all
    "https://www.mavexe.com/quarlow/manual",
    "https://www.mavexe.com/support",
    "0.9.8",
    "Quarlow",
    features,
};
