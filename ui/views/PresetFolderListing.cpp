/*
 * Lists the preset files of a folder through the POSIX directory calls, handling each name as raw
 * bytes until it proves to be UTF-8. One character-length test serves both the UTF-8 check and the
 * two renderings of a broken name, so they agree on which bytes are stray. A listed file gets a
 * framework file only if its name passes that check. A name that fails it can be turned into an
 * unavailable entry with a readable title and a key of its own.
 */
#include "PresetFolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace quarlow::ui::views
{
namespace
{
// The length of the UTF-8 character at i, or 0 when the bytes there are none.
size_t utf8CharacterLength (const std::string& s, size_t i)
{
    const auto byte = [&s] (size_t k) { return static_cast<unsigned char> (s[k]); };
    // The size test comes first, so a character cut off by the end of the name counts as broken
    // and no byte past the end is read.
    const auto continuation = [&] (size_t k) { return k < s.size() && (byte (k) & 0xc0) == 0x80; };
    const auto lead = byte (i);
    if (lead < 0x80)
        return 1;
    // 0xc0 and 0xc1 could only begin overlong forms, so they fall through to 0 at the end. The
    // bytes c3 a9 give 2, while c3 followed by "b" gives 0.
    if (lead >= 0xc2 && lead <= 0xdf)
        return continuation (i + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef)
    {
        if (! continuation (i + 1) || ! continuation (i + 2))
            return 0;
        const auto second = byte (i + 1);
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0)) // overlong, surrogate
            return 0;
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4)
    {
        if (! continuation (i + 1) || ! continuation (i + 2) || ! continuation (i + 3))
            return 0;
        const auto second = byte (i + 1);
        if ((lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90)) // overlong, past U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

PresetFileStamp stampOf (const struct stat& info)
{
    // The seconds are widened before the multiplication so that the nanosecond count is worked out
    // in 64 bits.
    return { static_cast<juce::int64> (info.st_size),
             static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
             static_cast<juce::int64> (info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec,
             static_cast<juce::uint64> (info.st_ino) };
}

// Decodes the name, giving each byte that is no part of a character to stray().
template <typename Stray>
juce::String decodeWith (const std::string& raw, Stray stray)
{
    juce::String text;
    for (size_t i = 0; i < raw.size();)
    {
        if (const auto length = utf8CharacterLength (raw, i); length > 0)
        {
            text += juce::String::fromUTF8 (raw.data() + i, static_cast<int> (length));
            i += length;
            continue;
        }
        // Only this one byte is given up and decoding resumes at the next: "a", 0xe9, "b" yields
        // "a", stray (0xe9), "b".
        text += stray (static_cast<unsigned char> (raw[i]));
        ++i;
    }
    return text;
}
} // namespace

bool namesPresetFile (const std::string& rawName)
{
    // size() is unsigned, so without this test a shorter name would wrap the subtraction below.
    if (rawName.size() < 4)
        return false;
    std::string tail = rawName.substr (rawName.size() - 4);
    for (auto& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return tail == ".xml";
}

bool isUtf8Text (const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = utf8CharacterLength (bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

juce::String readableFileName (const std::string& rawName)
{
    // Windows-1252 for 0x80 to 0x9f; Latin-1 (the same numbers as Unicode) above.
    static constexpr juce::juce_wchar windowsLatin[32] = {
        0x20ac, '?',    0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, '?',    0x017d, '?',
        '?',    0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, '?',    0x017e, 0x0178,
    };
    return decodeWith (rawName, [] (unsigned char b) -> juce::String
    {
        // A stray byte is at least 0x80, since lower ones are characters by themselves, so the
        // index stays within 0 to 31. Byte 0x93 takes index 19, the opening double quote 0x201c.
        if (b >= 0x80 && b < 0xa0)
            return juce::String::charToString (windowsLatin[b - 0x80]);
        return juce::String::charToString (b);
    });
}

juce::String escapedFileName (const std::string& rawName)
{
    // Surrogates encoded in the raw name count as stray bytes themselves, so one in the result
    // always stands for a single raw byte: 0xe9 becomes U+DCE9.
    return decodeWith (rawName, [] (unsigned char b) { return juce::String::charToString (static_cast<juce::juce_wchar> (0xdc00 + b)); });
}

PresetFileStamp folderStamp (const juce::File& folder)
{
    struct stat info {};
    return ::stat (folder.getFullPathName().toRawUTF8(), &info) == 0 ? stampOf (info) : PresetFileStamp {};
}

std::vector<ListedPresetFile> listPresetFiles (const juce::File& folder)
{
    std::vector<ListedPresetFile> files;
    const auto folderPath = folder.getFullPathName().toStdString();
    DIR* dir = ::opendir (folderPath.c_str());
    if (dir == nullptr)
        return files;
    while (const auto* entry = ::readdir (dir))
    {
        // Copied at once, because the next readdir() may overwrite the entry.
        const std::string name (entry->d_name);
        if (name == "." || name == ".." || ! namesPresetFile (name))
            continue;
        // Links are followed; a link to nowhere counts as a file, which then reads as unavailable.
        struct stat info {};
        // The path is built from the raw bytes, so a name that is not UTF-8 still reaches its
        // file.
        const bool looked = ::stat ((folderPath + "/" + name).c_str(), &info) == 0;
        if (looked && S_ISDIR (info.st_mode))
            continue;
        ListedPresetFile listed { name, std::nullopt, {} };
        if (looked)
            listed.stamp = stampOf (info);
        if (isUtf8Text (name))
            listed.file = folder.getChildFile (juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())));
        files.push_back (std::move (listed));
    }
    ::closedir (dir);
    return files;
}

presets::PresetEntry undecodableUserPresetEntry (const juce::File& folder, const std::string& rawName)
{
    const auto escaped = escapedFileName (rawName);
    presets::PresetEntry entry;
    // Two names can read alike: bytes 0x81 and 0x8d both show as "?". The escaped form keeps their
    // keys apart.
    entry.xml = folder.getFullPathName() + "/" + escaped;
    const auto readable = readableFileName (rawName);
    // Counts on a name that passed namesPresetFile(); its last four bytes are ASCII and decode to
    // one character each.
    entry.displayName = readable.dropLastCharacters (4); // ".xml"
    entry.description = "Its file name is not UTF-8 text, so the preset cannot be opened. Rename the file \"" + readable
                        + "\" in the user preset folder to load it.";
    entry.available = false;
    return entry;
}
} // namespace quarlow::ui::views
