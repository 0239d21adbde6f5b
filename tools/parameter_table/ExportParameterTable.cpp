// Writes the parameter table (parameters/ParameterTable.h) as JSON, for the tools that are not
// C++ (tools/presets reads it):
//     quarlow_parameter_table                 prints the export
//     quarlow_parameter_table --check FILE    fails unless FILE holds exactly the export
#include "parameters/ParameterTable.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
namespace params = quarlow::params;

// The shortest text that reads back as the same float.
std::string number (float value)
{
    // A float's shortest form takes about 15 characters at most, as in -1.1754944e-38, so the
    // buffer has room to spare and the error code needs no look.
    char text[32];
    // to_chars ignores the locale, so the decimal sign stays a point, as JSON needs. It writes no
    // closing null, hence the string is built from the two ends: 0.5f gives 0.5 and 1.0f gives 1.
    const auto end = std::to_chars (std::begin (text), std::end (text), value).ptr;
    return { text, end };
}

// A JSON string of the text, which must not be null. Only the quote and the backslash are escaped,
// so a"b becomes "a\"b"; other bytes pass as they are, and the texts must hold no control
// characters such as line breaks.
std::string quoted (const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    return out + "\"";
}

const char* kindName (params::Kind kind)
{
    // With no default case, a compiler that warns about switches can point out a kind added later.
    // The last kind leaves the switch for the shared return below.
    switch (kind)
    {
        case params::Kind::choice: return "choice";
        case params::Kind::toggle: return "bool";
        case params::Kind::real: break;
    }
    return "float";
}

const char* shapeName (params::Shape shape)
{
    switch (shape)
    {
        case params::Shape::stepped: return "stepped";
        case params::Shape::centred: return "centred";
        case params::Shape::skewed: return "skewed";
        case params::Shape::linear: break;
    }
    return "linear";
}

const char* textName (params::Text text)
{
    switch (text)
    {
        case params::Text::frequency: return "frequency";
        case params::Text::milliseconds: return "milliseconds";
        case params::Text::time: return "time";
        case params::Text::decibels: return "decibels";
        case params::Text::semitones: return "semitones";
        case params::Text::degrees: return "degrees";
        case params::Text::plain: return "plain";
        case params::Text::cents: return "cents";
        case params::Text::percent: return "percent";
        case params::Text::twoDecimals: return "twoDecimals";
        case params::Text::none: break;
    }
    return "none";
}

// The name each choice list goes by in the export.
const char* listName (params::List list)
{
    // These names join two parts of the export: a parameter's "choices" value is a key in the
    // "choices" object, and both come from here. Renaming one changes the format for its readers.
    switch (list)
    {
        case params::List::wave: return "wave";
        case params::List::detuneUnit: return "detuneUnit";
        case params::List::relation: return "relation";
        case params::List::subMode: return "subMode";
        case params::List::subOctaveShift: return "subOctaveShift";
        case params::List::octaveShift: return "octaveShift";
        case params::List::subRouting: return "subRouting";
        case params::List::noiseColour: return "noiseColour";
        case params::List::oscMode: return "oscMode";
        case params::List::driveMode: return "driveMode";
        case params::List::drivePosition: return "drivePosition";
        case params::List::feedbackPosition: return "feedbackPosition";
        case params::List::filterModel: return "filterModel";
        case params::List::ampCurve: return "ampCurve";
        case params::List::phaseMode: return "phaseMode";
        case params::List::stereoMode: return "stereoMode";
        case params::List::lfoShape: return "lfoShape";
        case params::List::lfoSync: return "lfoSync";
        case params::List::lfoRetrigger: return "lfoRetrigger";
        case params::List::bandMode: return "bandMode";
        case params::List::modFxMode: return "modFxMode";
        case params::List::delayMode: return "delayMode";
        case params::List::dither: return "dither";
        case params::List::key: return "key";
        case params::List::scale: return "scale";
        case params::List::performMode: return "performMode";
        case params::List::holdRelease: return "holdRelease";
        case params::List::division: return "division";
        case params::List::arpMode: return "arpMode";
        case params::List::matrixMode: return "matrixMode";
        case params::List::matrixCurve: return "matrixCurve";
        case params::List::modSource: return "modSource";
        case params::List::modDestination: return "modDestination";
        // Neither is a list with texts of its own, so they get the empty name.
        case params::List::none:
        case params::List::count: break;
    }
    return "";
}

// Writes one row as an object on a single line. The caller adds the comma and the line break,
// since only it knows whether another row follows.
void writeParameter (std::ostream& out, const params::Parameter& row)
{
    out << "    {\"index\": " << row.index << ", \"id\": " << quoted (row.id) << ", \"name\": " << quoted (row.name)
        << ", \"kind\": \"" << kindName (row.kind) << "\"";

    if (row.kind == params::Kind::choice)
        out << ", \"choices\": \"" << listName (row.choices) << "\"";

    // Range, shape and text belong to real parameters alone; a reader must not expect these keys
    // on a choice or a toggle.
    if (row.kind == params::Kind::real)
    {
        out << ", \"start\": " << number (row.start) << ", \"end\": " << number (row.end) << ", \"step\": " << number (row.interval())
            << ", \"shape\": \"" << shapeName (row.shape) << "\"";
        if (row.shape == params::Shape::skewed)
            out << ", \"skew\": " << number (row.skew);
        out << ", \"text\": \"" << textName (row.text) << "\", \"label\": " << quoted (params::labelText (row.label));
    }

    // Written for each kind as a plain number, so a toggle whose default is 1.0f shows 1 and not
    // true.
    out << ", \"default\": " << number (row.defaultValue);
    // A missing versionHint means 1, and the next two keys are likewise left out where they don't
    // apply. The casts make the stream print numbers, also for a character-sized type or an enum.
    if (row.versionHint != 1)
        out << ", \"versionHint\": " << static_cast<int> (row.versionHint);
    if (row.isBoundByVoice())
        out << ", \"voiceSlot\": " << static_cast<int> (row.voiceSlot);
    if (row.isModulated())
        out << ", \"destination\": " << static_cast<int> (row.destination);
    out << "}";
}

// Builds the whole export in memory, so that main can print it or compare it. The check is byte
// for byte: a change to spacing, key order or number format here makes a stored export fail until
// it is written again.
std::string exportTable()
{
    std::ostringstream out;
    out << "{\n  \"parameters\": [\n";
    for (const auto& row : params::table)
    {
        writeParameter (out, row);
        // The comma relies on each row's index being its position in the table. With three
        // parameters, rows 0 and 1 get a comma and row 2 none.
        out << (row.index + 1 < params::numParameters ? ",\n" : "\n");
    }

    out << "  ],\n  \"choices\": {\n";
    // Starts at 1, so the list with the value 0 gets no entry, and stops before count, which marks
    // the end.
    for (int i = 1; i < static_cast<int> (params::List::count); ++i)
    {
        const auto list = static_cast<params::List> (i);
        out << "    \"" << listName (list) << "\": [";
        const auto texts = params::choiceTexts (list);
        for (int t = 0; t < texts.size; ++t)
            out << (t > 0 ? ", " : "") << quoted (texts[t]);
        out << "]" << (i + 1 < static_cast<int> (params::List::count) ? ",\n" : "\n");
    }

    out << "  },\n  \"destinations\": [\n";
    for (int d = 0; d < quarlow::dsp::numModDestinations; ++d)
    {
        const auto& texts = params::destinationTexts[static_cast<std::size_t> (d)];
        // A destination without a parameter comes back as null and is written as a bare JSON null,
        // without quotes. The std::string around it gives both branches of the conditional the
        // same type.
        const auto* parameter = params::parameterForDestination (d);
        out << "    {\"index\": " << d << ", \"choice\": " << quoted (texts.choice) << ", \"label\": " << quoted (texts.label)
            << ", \"parameter\": " << (parameter != nullptr ? quoted (parameter->id) : std::string ("null")) << "}"
            << (d + 1 < quarlow::dsp::numModDestinations ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}
} // namespace

// Exits with 0 when the export was printed or matches the file, 1 when the file differs and 2 on
// wrong arguments.
int main (int argc, char** argv)
{
    const auto text = exportTable();
    if (argc == 3 && std::string (argv[1]) == "--check")
    {
        // Binary mode keeps line ends as stored. A file that can't be opened reads as empty, which
        // differs from the export, so it fails the check with the same message.
        std::ifstream file (argv[2], std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being read as a
        // function declaration.
        const std::string stored ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        if (stored == text)
            return 0;
        std::cerr << argv[2] << " is not the parameter table's export. Write it again with\n    " << argv[0] << " > " << argv[2]
                  << "\n";
        return 1;
    }
    // Reached with --check but no file, too many arguments or an unknown option.
    if (argc != 1)
    {
        std::cerr << "usage: " << argv[0] << " [--check FILE]\n";
        return 2;
    }
    std::cout << text;
    return 0;
}
