/*
 * Sorts a system error number into a reason, then words that reason for the user and, with the
 * system's own text, for the log.
 */
#include "SettingsWriteFailure.h"

#include <cerrno>
#include <cstring>

namespace quarlow::ui
{
bool SettingsWriteFailure::operator== (const SettingsWriteFailure& other) const noexcept
{
    // The number counts only for Reason::other, where the notice quotes the system's text: ENOSPC
    // and EDQUOT both become diskFull and compare equal.
    return reason == other.reason && (reason != Reason::other || systemError == other.systemError);
}

SettingsWriteFailure settingsWriteFailureFor (int systemError, bool folderExists)
{
    using Reason = SettingsWriteFailure::Reason;
    auto reason = Reason::other;
    switch (systemError)
    {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: reason = Reason::diskFull; break;
        case ENOTDIR: reason = Reason::folderIsAFile; break;
        case EACCES:
        case EPERM:
        // Without a folder, the refusal is put down to the making of it and not to its
        // permissions.
        case EROFS: reason = folderExists ? Reason::folderReadOnly : Reason::folderNotMade; break;
        case ENOENT:
        // With the folder in place these numbers say nothing about it, so the reason stays other
        // and the notice quotes the system.
        case EEXIST: reason = folderExists ? Reason::other : Reason::folderNotMade; break;
        default: break;
    }
    return { reason, systemError };
}

juce::String settingsWriteFailureNotice (const SettingsWriteFailure& failure)
{
    using Reason = SettingsWriteFailure::Reason;
    switch (failure.reason)
    {
        case Reason::fileReadOnly: return "Settings file is read-only: changes are not saved";
        case Reason::folderReadOnly: return "Settings folder is read-only: changes are not saved";
        case Reason::folderNotMade: return "Settings folder cannot be created: changes are not saved";
        case Reason::folderIsAFile: return "Settings folder is a file: changes are not saved";
        case Reason::diskFull: return "Disk full: settings are not saved";
        case Reason::other: break;
    }
    // Zero is no error, so its system text would not tell of a failure.
    if (failure.systemError == 0)
        return "Settings file cannot be written: changes are not saved";
    return juce::String (std::strerror (failure.systemError)) + ": settings are not saved";
}

juce::String settingsWriteFailureLogLine (const juce::File& file, const SettingsWriteFailure& failure)
{
    const auto why = failure.systemError != 0 ? juce::String (std::strerror (failure.systemError)) : juce::String ("no reason given");
    return "Quarlow settings: " + file.getFullPathName() + " could not be written (" + why
           + "); the changes are in effect but not kept for the next start";
}
} // namespace quarlow::ui
