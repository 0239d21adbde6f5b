/*
 * Turns a failed preset save into text for the user. presetSaveReasonFor sorts an errno into a
 * Reason; describePresetSaveFailure takes a filled-in record and picks the sentence by its reason,
 * in some cases also by where the culprit lies relative to the preset folder. Names and paths go
 * through displayableName before they join a message. No state is kept between calls.
 */
#include "PresetSaveFailure.h"
#include "DisplayText.h"

#include <cerrno>
#include <cstring>

namespace quarlow::ui
{
namespace
{
// A name from the user or the file system, as the message draws it.
juce::String quoted (const juce::String& text)
{
    return "\"" + displayableName (text) + "\"";
}
} // namespace

PresetSaveFailure::Reason presetSaveReasonFor (int systemError)
{
    using Reason = PresetSaveFailure::Reason;
    switch (systemError)
    {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Reason::noSpace;
        case EACCES:
        case EPERM:
        case EROFS: return Reason::folderNotWritable;
        case ENOTDIR: return Reason::notAFolder;
        case ENOENT: return Reason::folderMissing;
        case EISDIR: return Reason::notAFile;
        // Zero and numbers without a case, such as EIO, end here; the message can then quote the
        // system's own text.
        default: return Reason::other;
    }
}

juce::String presetSaveFailureTitle()
{
    return "Could not save preset";
}

juce::String pathForReading (const juce::File& path)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    const auto full = path.getFullPathName();
    // The added slash keeps siblings out: with home /home/u, /home/u/x becomes ~/x but /home/u2/x
    // stays whole. An empty home or "/" is not shortened, since nearly every path would match it.
    if (home.length() > 1 && (full == home || full.startsWith (home + "/")))
        return displayableName ("~" + full.substring (home.length()));
    return displayableName (full);
}

juce::String describePresetSaveFailure (const PresetSaveFailure& f)
{
    using Reason = PresetSaveFailure::Reason;
    const auto folder = pathForReading (f.folder);
    const auto culprit = pathForReading (f.culprit);
    const juce::String unchanged (" Nothing was changed.");
    switch (f.reason)
    {
        case Reason::nameNotAllowed:
            // Trimmed, so that a typed " .. " is shown as "..".
            return quoted (f.name.trim()) + " is not allowed as a preset name: \".\" and \"..\" stand for folders. "
                   "Use a name with a letter or a digit.";
        case Reason::noSound:
            return "The sound could not be written as a preset." + unchanged;
        case Reason::notAFolder:
            // Two cases: the preset folder itself is a file, or a folder above it is, and then
            // both paths are named.
            if (f.culprit == f.folder)
                return "The preset folder " + folder + " is a file, not a folder. Move or rename that file to save presets.";
            return "The preset folder cannot be made: " + culprit + " is a file, not a folder. Move or rename that file to save "
                   "presets.\nFolder: " + folder;
        case Reason::folderMissing:
            return "The preset folder is missing and could not be made.\nFolder: " + folder;
        case Reason::folderNotWritable:
            // An empty culprit counts as the preset folder itself.
            if (f.culprit == juce::File() || f.culprit == f.folder)
                return "The preset folder is read-only: no preset can be written into it.\nFolder: " + folder;
            // A culprit above the preset folder stopped its creation. One that is neither the
            // folder nor above it falls through to the link message.
            if (f.folder.isAChildOf (f.culprit))
                return "The preset folder cannot be made: " + culprit + " is read-only.\nFolder: " + folder;
            return "The folder " + culprit + ", which the preset file links into, is read-only." + unchanged + "\nFolder: " + folder;
        case Reason::fileNotWritable:
            return "The preset file " + quoted (f.culprit.getFileName()) + " is read-only." + unchanged + "\nFolder: " + folder;
        case Reason::notAFile:
            return quoted (f.culprit.getFileName()) + " in the preset folder is not a file." + unchanged + "\nFolder: " + folder;
        case Reason::noSpace:
            return "No space is left on the disk for the preset." + unchanged + "\nFolder: " + folder;
        case Reason::other:
            break;
    }
    // Only a non-zero number has a cause to quote; strerror (0) would describe a success.
    const auto why = f.systemError != 0 ? " (" + juce::String (std::strerror (f.systemError)) + ")" : juce::String();
    return "The preset file could not be written" + why + "." + unchanged + "\nFolder: " + folder;
}
} // namespace quarlow::ui
