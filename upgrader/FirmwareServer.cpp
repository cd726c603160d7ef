/*
 * Fetches a product's firmware index, filters it down to that product's entries, and downloads a
 * chosen image into a file that is read back and checked. fetchFirmwareIndex builds the URL,
 * probes it with isServerReachable, fetches a bounded number of bytes and passes them to
 * readFirmwareIndex, which works without the network. downloadFirmware is a separate, later call
 * that takes one entry of the resulting list. Both paths go through isFetchAllowed before a
 * request is made. Nothing is kept between calls; time limits and cancellation travel in the
 * caller's FetchWatch.
 */
#include "FirmwareServer.h"

#include "FirmwareImage.h"
#include "SafeFiles.h"
#include "StrictXmlText.h"
#include "UpgradeEnvironment.h"
#include "UpgradePackets.h"

#include <juce_cryptography/juce_cryptography.h>
#include <optional>

namespace keyloom
{
namespace
{
    const juce::String unknownProductText { "Cannot fetch firmware details for Unknown product" };
    const juce::String unavailableText { "The firmware server is currently unavailable." };
    const juce::String noDocumentText { "Error connecting to server" };
    const juce::String notServerModeText { "Could not read server response" };
    // fetchFirmwareIndex compares an error message with this text to tell an empty match from an
    // unreadable index, so it must differ from the other texts here.
    const juce::String noMatchText { "No firmware matches in the server, please try again manually!" };

    // An index is a root with one element per firmware file; entries may carry elements of their
    // own, and the bounds leave room for many products and versions.
    constexpr StrictXmlText::Bounds indexBounds { 8, 4096, 64 };

    // Worst case with these numbers: three tries of 2000 ms and two pauses of 50 ms, about 6100 ms
    // before the server counts as unreachable.
    constexpr int reachabilityTries = 3;
    constexpr int reachabilityTimeoutMs = 2000;
    constexpr int retryPauseMs = 50;

    bool isLoopbackIpv4 (const juce::String& host)
    {
        auto parts = juce::StringArray::fromTokens (host, ".", "");

        if (parts.size() != 4 || parts[0] != "127")
            return false;

        for (auto& part : parts)
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return false;

        return true;
    }

    bool isLoopbackHost (const juce::String& host)
    {
        return host.equalsIgnoreCase ("localhost") || host == "[::1]" || isLoopbackIpv4 (host);
    }

    // Scheme and host of a URL in the plain form the upgrader accepts: printable ASCII without
    // blanks or backslashes, "scheme://host[:port]" and then a path, query or nothing.
    struct UrlParts
    {
        juce::String scheme, host;
    };

    std::optional<UrlParts> plainParts (const juce::String& text)
    {
        for (auto c : text)
            if (c <= ' ' || c > '~' || c == '\\')
                return {};

        auto scheme = text.upToFirstOccurrenceOf ("://", false, false);

        // upToFirstOccurrenceOf returns the whole text when "://" is absent, so equal lengths mean
        // there is no scheme.
        if (scheme.length() == text.length())
            return {};

        auto rest = text.fromFirstOccurrenceOf ("://", false, false);
        auto authorityEnd = rest.indexOfAnyOf ("/?#");
        auto authority = authorityEnd >= 0 ? rest.substring (0, authorityEnd) : rest;

        // Credentials, or a host that a later '@' replaces, have no place in a firmware URL.
        if (authority.containsChar ('@'))
            return {};

        // For "[::1]:8080" the host keeps its brackets, as isLoopbackHost expects, and the port is
        // ":8080"; splitting at the first colon would cut an IPv6 address apart.
        auto host = authority.startsWithChar ('[') ? authority.upToFirstOccurrenceOf ("]", true, false)
                                                   : authority.upToFirstOccurrenceOf (":", false, false);
        auto port = authority.substring (host.length());

        if (host.isEmpty() || (port.isNotEmpty() && (! port.startsWithChar (':') || ! port.substring (1).containsOnly ("0123456789"))))
            return {};

        return UrlParts { scheme.toLowerCase(), host };
    }

    // Lower-cased and trimmed because firmwareFileMatchesProduct is given names in that form; a
    // path without a slash is taken whole.
    juce::String imageFileName (const juce::ValueTree& entry)
    {
        return entry[FirmwareIndexIds::fw].toString().fromLastOccurrenceOf ("/", false, false).toLowerCase().trim();
    }

    // Reads the file back from disk, so the hash covers what was written rather than what was
    // received. An entry without a sha256 passes once readFirmwareImage accepts the file.
    juce::Result checkImage (const juce::ValueTree& entry, const juce::File& image)
    {
        juce::MemoryBlock bytes;

        if (auto read = readFirmwareImage (image, bytes); read.failed())
            return juce::Result::fail ("the file " + read.getErrorMessage());

        if (entry.hasProperty (FirmwareIndexIds::sha256)
            && ! juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString().equalsIgnoreCase (entry[FirmwareIndexIds::sha256].toString().trim()))
            return juce::Result::fail ("the file does not match the index's SHA-256");

        return juce::Result::ok();
    }
} // namespace

juce::URL firmwareServerBaseUrl()
{
    auto base = juce::SystemStats::getEnvironmentVariable ("KEYLOOM_FIRMWARE_SERVER", {}).trim();

    if (base.isEmpty())
        base = KEYLOOM_DEFAULT_FIRMWARE_SERVER;

    return juce::URL (base.endsWithChar ('/') ? base : base + "/");
}

bool isFetchAllowed (const juce::URL& url)
{
    auto parts = plainParts (url.toString (true));
    return parts.has_value() && (parts->scheme == "https" || (parts->scheme == "http" && isLoopbackHost (parts->host)));
}

bool isServerReachable (const juce::URL& url, const FetchWatch& watch)
{
    if (! isFetchAllowed (url))
        return false;

    // Each try gets as long as a connection may take, however long the transfers may.
    auto quickWatch = watch;
    quickWatch.limits = { juce::jmin (watch.limits.stallMs, reachabilityTimeoutMs), juce::jmin (watch.limits.totalMs, reachabilityTimeoutMs) };

    for (int attempt = 0; attempt < reachabilityTries; ++attempt)
    {
        if (attempt > 0)
            standardUpgradeEnvironment().clock.wait (retryPauseMs);

        if (fetch (url, false, 0, quickWatch).result.wasOk())
            return true;

        // Looked at after a failed try, so a cancelled fetch does not lead to another one.
        if (watch.cancelled != nullptr && watch.cancelled())
            return false;
    }

    return false;
}

juce::Result readFirmwareIndex (const juce::MemoryBlock& indexBytes, ProductId product, juce::ValueTree& firmwareList)
{
    juce::ValueTree index;

    if (indexBytes.getSize() > (size_t) largestIndexSize
        || StrictXmlText::readTree (StrictXmlText::decode (indexBytes), indexBounds, index).failed())
        return juce::Result::fail (noDocumentText);

    if (! firmwareList.isValid())
        return juce::Result::fail (notServerModeText);

    // Assigning a ValueTree shares the node, so the caller's variable now refers to the parsed
    // index and the removals below act on it. The earlier returns leave the caller's tree
    // untouched.
    firmwareList = index;

    juce::Array<juce::ValueTree> otherProducts;

    // Collected first and removed afterwards, because removing a child while iterating would shift
    // the ones still to come. A missing or non-numeric pid reads as 0.
    for (const auto& entry : firmwareList)
        if (entry[FirmwareIndexIds::pid].toString().getIntValue() != product)
            otherProducts.add (entry);

    for (const auto& entry : otherProducts)
        firmwareList.removeChild (entry, nullptr);

    if (firmwareList.getNumChildren() == 0)
        return juce::Result::fail (noMatchText);

    return juce::Result::ok();
}

IndexFetch fetchFirmwareIndex (ProductId product, juce::ValueTree& firmwareList, const FetchWatch& watch)
{
    using Failure = IndexFetch::Failure;

    if (product < 0 || product == unknownProduct)
        return { Failure::notAProduct, juce::Result::fail (unknownProductText) };

    const juce::URL indexUrl (firmwareServerBaseUrl().toString (true) + firmwareIndexPath (product));

    if (! isServerReachable (indexUrl, watch))
        return { Failure::noAnswer, juce::Result::fail (unavailableText) };

    // One byte more than the largest index is read, so that readFirmwareIndex refuses it.
    auto index = fetch (indexUrl, true, largestIndexSize + 1, watch);

    if (index.result.failed())
        return { Failure::unreadable, juce::Result::fail (noDocumentText) };

    const auto read = readFirmwareIndex (index.body, product, firmwareList);

    if (read.wasOk())
        return {};

    return { read.getErrorMessage() == noMatchText ? Failure::noMatch : Failure::unreadable, read };
}

juce::Result downloadFirmware (const juce::ValueTree& entry, const juce::URL& url, ProductId product, const juce::File& destination, const FetchWatch& watch)
{
    if (! isFetchAllowed (url))
        return juce::Result::fail ("refused: firmware comes over https, or over http from this computer only");

    // Tested before anything is requested, so a file named for another product costs no transfer
    // and leaves destination untouched.
    if (auto name = imageFileName (entry); ! firmwareFileMatchesProduct (name, product))
        return juce::Result::fail ("\"" + name + "\" is not a firmware file of " + productDisplayName (product));

    // An image this large cannot be flashed: the download stops instead of filling the memory.
    auto download = fetch (url, true, (size_t) imageSizeLimit - 1, watch);

    if (download.result.failed())
        return download.result;

    if (auto written = SafeFiles::replace (destination, download.body); written.failed())
        return juce::Result::fail ("the file could not be written to " + destination.getFullPathName() + ": " + written.getErrorMessage());

    return checkImage (entry, destination);
}
} // namespace keyloom
