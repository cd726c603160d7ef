// Feeds arbitrary bytes to the reading of the firmware index, as the server would send them, for
// both models and with and without a list to fill, and checks what a read must hold.

#include "FirmwareServer.h"

#include <cstdio>
#include <cstdlib>

namespace keyloom
{

namespace
{
    // Aborts rather than returning, since libFuzzer records an input as failing when the process
    // dies on it.
    void check (bool holds, const char* what)
    {
        if (! holds)
        {
            std::fprintf (stderr, "Broken after reading an index: %s\n", what);
            std::abort();
        }
    }

    // The checks below pick these by position: 0 when no document could be read, 1 when there is
    // no list to fill, 2 when a list was given but no entry fits the product. Keep the order and
    // the wording in step with what readFirmwareIndex returns.
    const juce::StringArray failureTexts { "Error connecting to server",
                                           "Could not read server response",
                                           "No firmware matches in the server, please try again manually!" };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::MemoryBlock index (data, size);

    for (auto product : { vantorProduct, surelProduct })
    {
        // Made anew for each product, so entries kept for one cannot count for the other.
        juce::ValueTree list ("firmwares");
        auto result = readFirmwareIndex (index, product, list);

        check (list.isValid(), "the list stays a tree");

        if (result.wasOk())
        {
            check (list.getNumChildren() > 0, "a read that succeeds keeps an entry");

            for (const auto& entry : list)
                check (entry[FirmwareIndexIds::pid].toString().getIntValue() == product, "every entry kept is the product's");
        }
        else
        {
            check (result.getErrorMessage() == failureTexts[0] || result.getErrorMessage() == failureTexts[2], "a failure in server mode has one of its texts");
            check (list.getNumChildren() == 0, "a failed read leaves the list empty");
        }

        // A default-constructed ValueTree is invalid, and that is what puts the read outside
        // server mode.
        juce::ValueTree notServerMode;
        auto refused = readFirmwareIndex (index, product, notServerMode);
        check (refused.failed() && ! notServerMode.isValid(), "outside server mode nothing is read into the list");
        // The bytes are the same as in the first read, so that result tells which text is due: if
        // it failed with text 0, text 0 again, otherwise text 1, even where the first read
        // succeeded.
        check (refused.getErrorMessage() == (result.getErrorMessage() == failureTexts[0] ? failureTexts[0] : failureTexts[1]), "outside server mode the text says so, unless no document was read");
    }

    return 0;
}

} // namespace keyloom
