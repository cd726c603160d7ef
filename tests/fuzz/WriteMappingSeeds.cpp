// Writes the factory map of every mode as a mapping file into the folder given on the command
// line: the fuzzer's starting corpus.

#include "MappingFile.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    using namespace keyloom;
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }

    unsetenv ("KEYLOOM_SETTINGS_FILE");
    juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    auto model = OrbiqPlus::createDetached();

    for (int m = 0; m < controlModeCount; ++m)
    {
        auto mode = static_cast<ControlMode> (m);
        model->setCurrentMode (mode);
        auto result = model->saveMapping (folder.getChildFile (toText (mode) + ".keyloom"));

        if (result.failed())
        {
            std::fprintf (stderr, "%s: %s\n", toText (mode).toRawUTF8(), result.getErrorMessage().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
