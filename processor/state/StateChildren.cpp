/*
 * Filters a tree's direct children by type.
 */
#include "StateChildren.h"

namespace quarlow
{
void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type)
{
    // Backwards, because a removal shifts the indices after it.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}
} // namespace quarlow
