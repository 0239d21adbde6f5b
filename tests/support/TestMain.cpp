#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

// Processor and parameter code needs the framework's message manager to exist, as it does in every host.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
