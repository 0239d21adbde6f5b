// State save and load: the processor's own state bytes, passed through unchanged.
#include "ClapJuceWrapper.h"

#include "processor/CheckedStateLoad.h"
#include "processor/state/BinaryStateXml.h"
#include "StateStreams.h"

bool ClapJuceWrapper::stateSave (const clap_ostream_t* stream) noexcept
{
    // Host values applied on the audio thread reach the parameter tree, and so the state, only
    // when announced; the host may ask for the state before its callback comes.
    announceHostValues();
    const juce::ScopedLock lock (stateLock);
    stateBlock.reset();
    processor->getStateInformation (stateBlock);
    return state_streams::writeAll (*stream, stateBlock);
}

bool ClapJuceWrapper::stateLoad (const clap_istream_t* stream) noexcept
{
    // Host values still waiting are told first, so that none is announced over the loaded state.
    announceHostValues();
    const juce::ScopedLock lock (stateLock);
    stateBlock.reset();

    const bool complete = state_streams::readAll (*stream, stateBlock, maxStateBytes);
    auto* checked = dynamic_cast<quarlow::CheckedStateLoad*> (processor.get());
    if (! complete || stateBlock.getSize() == 0 || (checked == nullptr && ! isStateOfThisProcessor (stateBlock)))
    {
        stateBlock.reset();
        return false;
    }

    // The state comes from the host, which reads the values it holds afterwards: the load tells it
    // of no change of its own. The processor's notifications of the new values are not sent back
    // as parameter events, and no rescan is asked for either: a host takes that as a change made
    // by the plug-in, and marks a session just reopened as modified.
    const auto previous = hostValueThread.exchange (juce::Thread::getCurrentThreadId());
    const auto* data = stateBlock.getData();
    const auto size = static_cast<int> (stateBlock.getSize());
    bool loaded = true;
    if (checked != nullptr)
        loaded = checked->loadStateInformation (data, size);
    else
        processor->setStateInformation (data, size);
    hostValueThread.store (previous);
    stateBlock.reset();
    return loaded;
}

bool ClapJuceWrapper::isStateOfThisProcessor (const juce::MemoryBlock& candidate)
{
    // A processor that cannot say whether it loaded a state silently ignores bytes it cannot
    // read, so the host would hear "loaded" for a damaged or foreign state. The bytes must hold the framework's binary XML with the same
    // root element as the processor's own state. Read through the guard the processor's own load
    // takes: the framework's parser alone never returns from some damaged text, and recurses
    // once per level of nesting.
    const auto xml = quarlow::readXmlFromBinaryState (candidate.getData(), static_cast<int> (candidate.getSize()));
    if (xml == nullptr)
        return false;

    juce::MemoryBlock current;
    processor->getStateInformation (current);
    const auto currentXml = quarlow::readXmlFromBinaryState (current.getData(), static_cast<int> (current.getSize()));
    return currentXml == nullptr || xml->getTagName() == currentXml->getTagName();
}
