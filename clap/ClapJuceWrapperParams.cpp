// The processor's parameters as the host sees them: ids, info, values and texts, host values into
// the processor, and the processor's own changes back out to the host.
#include "ClapJuceWrapper.h"

#include "HostText.h"
#include "ParameterIds.h"
#include "processor/parameters/ParameterWrite.h"
#include "processor/parameters/ValueTextCheck.h"
#include "processor/RawParameterValueAccess.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
double toPlain (const ClapJuceWrapper::JUCEParameterVariant& variant, float normalised) noexcept
{
    if (variant.rangedParameter != nullptr)
        return static_cast<double> (variant.rangedParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    return static_cast<double> (normalised);
}

float toNormalised (const ClapJuceWrapper::JUCEParameterVariant& variant, double plain) noexcept
{
    // A stepped parameter's value is a whole number, cut toward zero: a host that sends 0.7 for a
    // switch means off, and the framework's switches would read anything from 0.5 as on.
    const auto value = static_cast<float> (variant.parameter->isBoolean() ? std::trunc (plain) : plain);
    if (variant.rangedParameter != nullptr)
        return variant.rangedParameter->convertTo0to1 (value);
    return juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

void ClapJuceWrapper::buildParameterMaps()
{
    const auto& parameters = processor->getParameters();
    const auto* rawValues = dynamic_cast<const quarlow::RawParameterValueAccess*> (processor.get());
    // Entries never move once built: their addresses are the cookies the host keeps.
    variants.reserve (static_cast<size_t> (parameters.size()));
    idsByIndex.reserve (static_cast<size_t> (parameters.size()));
    hostValueNotices = std::make_unique<HostValueNotices> (static_cast<size_t> (parameters.size()));

    for (auto* parameter : parameters)
    {
        const auto id = clapIdForParameter (*parameter);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        auto* rawValue = ranged != nullptr && rawValues != nullptr ? rawValues->getRawValueOfParameter (static_cast<int> (variants.size()))
                                                                   : nullptr;
        variants.push_back ({ parameter, ranged, rawValue, id });
        idsByIndex.push_back (id);
        idSet.insert (id);
        idMap[id] = variants.size() - 1;
        parameterMap.emplace (parameter, id);
    }
}

clap_id ClapJuceWrapper::clapIdFromParameterIndex (int index) const noexcept
{
    if (index >= 0 && static_cast<size_t> (index) < idsByIndex.size())
        return idsByIndex[static_cast<size_t> (index)];
    return clapIdForParameterId (juce::String (index));
}

const ClapJuceWrapper::JUCEParameterVariant* ClapJuceWrapper::findParamVariant (clap_id id) const noexcept
{
    const auto found = idMap.find (id);
    return found != idMap.end() ? &variants[found->second] : nullptr;
}

bool ClapJuceWrapper::isValidParamId (clap_id id) const noexcept { return idSet.count (id) != 0; }

//==============================================================================
std::uint32_t ClapJuceWrapper::paramsCount() const noexcept { return static_cast<std::uint32_t> (idSet.size()); }

bool ClapJuceWrapper::paramsInfo (std::uint32_t index, clap_param_info_t* info) const noexcept
{
    if (index >= variants.size())
        return false;
    const auto id = variants[index].clapId;
    const auto* variant = findParamVariant (id);
    const auto& parameter = *variant->parameter;

    *info = {};
    info->id = id;
    if (parameter.isAutomatable())
        info->flags |= CLAP_PARAM_IS_AUTOMATABLE;
    if (parameter.isBoolean())
        info->flags |= CLAP_PARAM_IS_STEPPED;
    info->cookie = const_cast<JUCEParameterVariant*> (variant);
    parameter.getName (static_cast<int> (CLAP_NAME_SIZE)).copyToUTF8 (info->name, CLAP_NAME_SIZE);
    info->module[0] = '\0';

    if (const auto* ranged = variant->rangedParameter)
    {
        const auto& range = ranged->getNormalisableRange();
        info->min_value = static_cast<double> (range.start);
        info->max_value = static_cast<double> (range.end);
        info->default_value = static_cast<double> (ranged->convertFrom0to1 (ranged->getDefaultValue()));
    }
    else
    {
        info->min_value = 0.0;
        info->max_value = 1.0;
        info->default_value = static_cast<double> (parameter.getDefaultValue());
    }
    return true;
}

bool ClapJuceWrapper::paramsValue (clap_id id, double* value) noexcept
{
    const auto* variant = findParamVariant (id);
    *value = toPlain (*variant, variant->parameter->getValue());
    return true;
}

bool ClapJuceWrapper::paramsValueToText (clap_id id, double value, char* buffer, std::uint32_t capacity) noexcept
{
    // A value that is not a number has no text; the formatters are not asked about one.
    if (! std::isfinite (value))
        return false;
    const auto* variant = findParamVariant (id);
    const auto maximumLength = static_cast<int> (std::min<std::uint32_t> (capacity, 1u << 20));
    const auto text = variant->parameter->getText (toNormalised (*variant, value), maximumLength);
    text.copyToUTF8 (buffer, capacity);
    return true;
}

bool ClapJuceWrapper::paramsTextToValue (clap_id id, const char* text, double* value) noexcept
{
    const auto typed = hostTextToString (text, std::numeric_limits<std::size_t>::max());
    if (! typed.has_value())
        return false;
    const auto* variant = findParamVariant (id);
    // A text that holds no value (no number, no choice name) is refused rather than read as one.
    if (! quarlow::parameterTakesText (*variant->parameter, *typed))
        return false;
    const auto normalised = variant->parameter->getValueForText (*typed);
    if (! std::isfinite (normalised))
        return false;
    *value = toPlain (*variant, normalised);
    return true;
}

void ClapJuceWrapper::paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept
{
    exchangeFlushedEvents (in, out);
    // Inactive, the host flushes on its main thread: the listeners may hear the values now.
    if (! isActive())
        announceHostValues();
}

void ClapJuceWrapper::exchangeFlushedEvents (const clap_input_events_t* in, const clap_output_events_t* out) noexcept QUARLOW_NONBLOCKING
{
    flushUiParamChanges (out);
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;
    const auto count = in->size (in);
    for (std::uint32_t i = 0; i < count; ++i)
        processEvent (in->get (in, i), 0);
}

//==============================================================================
const ClapJuceWrapper::JUCEParameterVariant* ClapJuceWrapper::variantForEvent (const clap_event_param_value_t& event) const noexcept
{
    // A cookie saves the lookup, but it comes from the host: it is used only when it is one of
    // ours and names the same parameter as the event's id.
    if (event.cookie != nullptr && ! variants.empty())
    {
        const auto address = reinterpret_cast<std::uintptr_t> (event.cookie);
        const auto first = reinterpret_cast<std::uintptr_t> (variants.data());
        const auto end = reinterpret_cast<std::uintptr_t> (variants.data() + variants.size());
        if (address >= first && address < end && (address - first) % sizeof (JUCEParameterVariant) == 0)
        {
            const auto* variant = static_cast<const JUCEParameterVariant*> (event.cookie);
            if (variant->clapId == event.param_id)
                return variant;
        }
    }
    return findParamVariant (event.param_id);
}

void ClapJuceWrapper::applyHostParamValue (const clap_event_param_value_t& event) noexcept
{
    const auto* variant = variantForEvent (event);
    // A value that is not a number would be stored in the parameter and spread from there.
    if (variant == nullptr || ! std::isfinite (event.value))
        return;

    const float normalised = toNormalised (*variant, event.value);
    auto& parameter = *variant->parameter;
    if (normalised == parameter.getValue())
        return;

    // This is normally the audio thread, which takes no lock: the parameter's listeners (and the
    // framework's parameter tree, which feeds the processor's raw value only from its listener)
    // run under the parameter's listener lock. The value is set here and written where the
    // processor's audio code reads it, so this block already plays it; the listeners, the tree
    // and the saved state hear of it on the main thread.
    parameter.setValue (normalised);
    if (variant->rawValue != nullptr)
        variant->rawValue->store (variant->rangedParameter->convertFrom0to1 (parameter.getValue()), std::memory_order_relaxed);
    if (hostValueNotices->mark (static_cast<std::size_t> (variant - variants.data())) && isInitialised())
        hostAccess.requestCallback();
}

void ClapJuceWrapper::announceHostValues() noexcept
{
    // The values came from the host: the processor's notifications of them are not sent back.
    const auto previous = hostValueThread.exchange (juce::Thread::getCurrentThreadId());
    hostValueNotices->take ([this] (std::size_t index) {
        const auto& variant = variants[index];
        if (variant.rangedParameter != nullptr)
            quarlow::announceParameterValue (*variant.rangedParameter, variant.rawValue);
        else
            variant.parameter->sendValueChangedMessageToListeners (variant.parameter->getValue());
    });
    hostValueThread.store (previous);
}

bool ClapJuceWrapper::isHostValueBeingApplied() const noexcept
{
    return hostValueThread.load() == juce::Thread::getCurrentThreadId();
}

//==============================================================================
void ClapJuceWrapper::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // A value the host just set must not come back to it as if the user had moved the control.
    if (isHostValueBeingApplied())
        return;
    queueParamChange (CLAP_EVENT_PARAM_VALUE, parameterIndex, newValue);
}

void ClapJuceWrapper::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (isHostValueBeingApplied())
        return;
    if (auto* parameter = processor->getParameters()[parameterIndex])
        queueParamChange (CLAP_EVENT_PARAM_GESTURE_BEGIN, parameterIndex, parameter->getValue());
}

void ClapJuceWrapper::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (isHostValueBeingApplied())
        return;
    if (auto* parameter = processor->getParameters()[parameterIndex])
        queueParamChange (CLAP_EVENT_PARAM_GESTURE_END, parameterIndex, parameter->getValue());
}

void ClapJuceWrapper::queueParamChange (std::uint32_t eventType, int parameterIndex, float normalisedValue) noexcept
{
    const auto id = clapIdFromParameterIndex (parameterIndex);
    const auto* variant = findParamVariant (id);
    const auto plain = variant != nullptr ? toPlain (*variant, normalisedValue) : static_cast<double> (normalisedValue);
    if (uiParamChangeQueue.push ({ eventType, 0, id, static_cast<float> (plain) }))
        requestHostFlush();
}

void ClapJuceWrapper::requestHostFlush() noexcept
{
    // The host may not be asked from its audio thread; the entry leaves with the next process
    // call anyway.
    if (! hostAccess.hasCompleteParams() || isBeingDestroyed())
        return;
    if (hostAccess.hasThreadCheck() ? hostAccess.isAudioThread()
                                    : audioThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId())
        return;
    hostAccess.params->request_flush (hostAccess.host());
}

void ClapJuceWrapper::flushUiParamChanges (const clap_output_events_t* out) noexcept
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    uiParamChangeQueue.drain ([out] (const ParamChange& change) {
        if (change.eventType == CLAP_EVENT_PARAM_VALUE)
        {
            clap_event_param_value_t event {};
            event.header = quarlow::clap::makeEventHeader<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, 0, change.flags);
            event.param_id = change.paramId;
            // -1 addresses the parameter itself; 0 would name note 0 of key 0, channel 0, port 0.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = static_cast<double> (change.value);
            out->try_push (out, &event.header);
        }
        else if (change.eventType == CLAP_EVENT_PARAM_GESTURE_BEGIN || change.eventType == CLAP_EVENT_PARAM_GESTURE_END)
        {
            clap_event_param_gesture_t event {};
            event.header = quarlow::clap::makeEventHeader<clap_event_param_gesture_t> (static_cast<std::uint16_t> (change.eventType), 0,
                                                                                       change.flags);
            event.param_id = change.paramId;
            out->try_push (out, &event.header);
        }
    });
}
