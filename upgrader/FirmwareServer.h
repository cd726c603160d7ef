#pragma once

#include "ProductCatalogue.h"
#include "ServerFetch.h"

#include <juce_data_structures/juce_data_structures.h>

// The maker's firmware index server: its index of firmware files and the download of one file.
// What comes from the server is outside input, and a downloaded image is code that runs inside
// the unit, so nothing is fetched over plain http from another computer, the index is read
// strictly and within bounds, and an image is checked before anyone may load it.
namespace keyloom
{
// Attributes of an entry of the firmware index.
namespace FirmwareIndexIds
{
    inline const juce::Identifier pid { "pid" }; // product code, read as an integer
    inline const juce::Identifier name { "name" };
    inline const juce::Identifier version { "version" };
    inline const juce::Identifier fw { "fw" }; // path of the file below the base URL
    inline const juce::Identifier sha256 { "sha256" }; // optional: the file's SHA-256, in hex
} // namespace FirmwareIndexIds

// The largest index read, in bytes.
constexpr int largestIndexSize = 1024 * 1024;

// The server's base URL, ending with "/": the environment variable KEYLOOM_FIRMWARE_SERVER when it
// is set, else the maker's content server.
juce::URL firmwareServerBaseUrl();

// Whether the upgrader fetches from this URL at all: https, or plain http to this computer
// (localhost, 127.0.0.0/8 written as four decimal numbers, [::1]); no credentials in the URL.
bool isFetchAllowed (const juce::URL& url);

// Up to three GET requests of at most 2 s each (shorter when watch's limits are); true as soon as
// one is answered, after its redirects, with a status of 200 to 299.
bool isServerReachable (const juce::URL& url, const FetchWatch& watch = {});

// Reads the index as the server sent it and keeps in firmwareList the entries of the product, in
// document order. firmwareList must be a valid tree (the wizard is in server mode); it is made to
// refer to the index read.
juce::Result readFirmwareIndex (const juce::MemoryBlock& index, ProductId product, juce::ValueTree& firmwareList);

// How a fetch of the firmware index ended.
struct IndexFetch
{
    enum class Failure
    {
        none,
        notAProduct,
        noAnswer, // the server did not answer (refused by the https rule, timed out, an error status)
        unreadable, // the index could not be fetched whole or read
        noMatch // the index lists nothing for the product
    };

    Failure failure = Failure::none;
    juce::Result result = juce::Result::ok(); // the reason in words

    bool wasOk() const { return failure == Failure::none; }
    juce::String getErrorMessage() const { return result.getErrorMessage(); }
};

// Fetches the product's index from the server and reads it as readFirmwareIndex does.
IndexFetch fetchFirmwareIndex (ProductId product, juce::ValueTree& firmwareList, const FetchWatch& watch = {});

// Downloads url, the file of the index entry, into destination while the message loop runs, then
// checks it: the entry's file name must be one of the product's firmware files, the size one
// that can be flashed, and the bytes those of the entry's "sha256" when it has one. Fails with a
// short reason. The caller owns destination and deletes it.
juce::Result downloadFirmware (const juce::ValueTree& entry, const juce::URL& url, ProductId product, const juce::File& destination, const FetchWatch& watch = {});
} // namespace keyloom
