/*
 * Finds embedded bytes by name, asking the generated lookup only once the name is found in the
 * generated list.
 */
#include "EmbeddedResources.h"

#include <BinaryData.h>
#include <cstring>

namespace quarlow::resources
{
const char* getNamedResource (const char* resourceName, int& dataSize) noexcept
{
    dataSize = 0;
    if (resourceName == nullptr || *resourceName == '\0')
        return nullptr;

    // The comparison is case-sensitive and covers the whole name.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::namedResourceList[i], resourceName) == 0)
            return BinaryData::getNamedResource (resourceName, dataSize);

    return nullptr;
}
} // namespace quarlow::resources
