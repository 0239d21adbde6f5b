/*
 * Counts users under one mutex, creating the framework's initialiser for the first and destroying
 * it after the last.
 */
#include "FrameworkLifetime.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <mutex>

namespace framework_lifetime
{
namespace
{
std::mutex lock;
int users = 0;
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
} // namespace

void acquire()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Built with the lock held, so a second caller cannot return before the framework is up.
    if (users++ == 0)
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void release()
{
    const std::lock_guard<std::mutex> guard (lock);
    // A deinit without a matching init changes nothing.
    if (users == 0)
        return;
    if (--users == 0)
        initialiser.reset();
}
} // namespace framework_lifetime
