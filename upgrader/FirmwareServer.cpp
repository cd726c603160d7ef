#include "FirmwareServer.h"

#include "StrictXmlText.h"
#include "UpgradeEnvironment.h"
#include "UpgradePackets.h"

#include <juce_cryptography/juce_cryptography.h>
#include <optional>

namespace corvane
{
namespace
{
    const juce::String unknownProductText { "Cannot fetch firmware details for Unknown product" };
    const juce::String unavailableText { "The firmware server is currently unavailable." };
    const juce::String noDocumentText { "Error connecting to server" };
    const juce::String notServerModeText { "Could not read server response" };
    const juce::String noMatchText { "No firmware matches in the server, please try again manually!" };

    // An index is a root with one element per firmware file; entries may carry elements of their
    // own, and the bounds leave room for many products and versions.
    constexpr keyloom::StrictXmlText::Bounds indexBounds { 8, 4096, 64 };

    constexpr int reachabilityTries = 3;
    constexpr int connectionTimeoutMs = 2000;
    constexpr int redirectsFollowed = 5;
    constexpr int retryPauseMs = 50;
    constexpr int downloadSliceMs = 32;

    bool isSuccessStatus (int status) { return status >= 200 && status <= 299; }

    juce::URL::InputStreamOptions getRequest()
    {
        return juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
            .withConnectionTimeoutMs (connectionTimeoutMs)
            .withNumRedirectsToFollow (redirectsFollowed);
    }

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

        if (scheme.length() == text.length())
            return {};

        auto rest = text.fromFirstOccurrenceOf ("://", false, false);
        auto authorityEnd = rest.indexOfAnyOf ("/?#");
        auto authority = authorityEnd >= 0 ? rest.substring (0, authorityEnd) : rest;

        // Credentials, or a host that a later '@' replaces, have no place in a firmware URL.
        if (authority.containsChar ('@'))
            return {};

        auto host = authority.startsWithChar ('[') ? authority.upToFirstOccurrenceOf ("]", true, false)
                                                   : authority.upToFirstOccurrenceOf (":", false, false);
        auto port = authority.substring (host.length());

        if (host.isEmpty() || (port.isNotEmpty() && (! port.startsWithChar (':') || ! port.substring (1).containsOnly ("0123456789"))))
            return {};

        return UrlParts { scheme.toLowerCase(), host };
    }

    // The index as sent, when the server answers with success; at most one byte more than the
    // largest index is read.
    std::optional<juce::MemoryBlock> readIndexBytes (const juce::URL& url)
    {
        int status = 0;
        auto stream = url.createInputStream (getRequest().withStatusCode (&status));

        if (stream == nullptr || ! isSuccessStatus (status))
            return {};

        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock (bytes, largestIndexSize + 1);

        if (auto* web = dynamic_cast<juce::WebInputStream*> (stream.get()); web != nullptr && web->isError())
            return {};

        return bytes;
    }

    juce::String imageFileName (const juce::ValueTree& entry)
    {
        return entry[FirmwareIndexIds::fw].toString().fromLastOccurrenceOf ("/", false, false).toLowerCase().trim();
    }

    juce::Result checkImage (const juce::ValueTree& entry, const juce::File& image)
    {
        auto size = image.getSize();

        if (size < minImageSize || size >= imageSizeLimit)
            return juce::Result::fail ("the file has " + juce::String (size) + " bytes; an image has at least " + juce::String (minImageSize) + " and fewer than " + juce::String (imageSizeLimit));

        if (entry.hasProperty (FirmwareIndexIds::sha256)
            && ! juce::SHA256 (image).toHexString().equalsIgnoreCase (entry[FirmwareIndexIds::sha256].toString().trim()))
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

bool isServerReachable (const juce::URL& url)
{
    if (! isFetchAllowed (url))
        return false;

    for (int attempt = 0; attempt < reachabilityTries; ++attempt)
    {
        if (attempt > 0)
            standardUpgradeEnvironment().clock.pump (retryPauseMs);

        int status = 0;

        if (url.createInputStream (getRequest().withStatusCode (&status)) != nullptr && isSuccessStatus (status))
            return true;
    }

    return false;
}

juce::Result readFirmwareIndex (const juce::MemoryBlock& indexBytes, ProductId product, juce::ValueTree& firmwareList)
{
    juce::ValueTree index;

    if (indexBytes.getSize() > (size_t) largestIndexSize
        || keyloom::StrictXmlText::readTree (keyloom::StrictXmlText::decode (indexBytes), indexBounds, index).failed())
        return juce::Result::fail (noDocumentText);

    if (! firmwareList.isValid())
        return juce::Result::fail (notServerModeText);

    firmwareList = index;

    juce::Array<juce::ValueTree> otherProducts;

    for (const auto& entry : firmwareList)
        if (entry[FirmwareIndexIds::pid].toString().getIntValue() != product)
            otherProducts.add (entry);

    for (const auto& entry : otherProducts)
        firmwareList.removeChild (entry, nullptr);

    if (firmwareList.getNumChildren() == 0)
        return juce::Result::fail (noMatchText);

    return juce::Result::ok();
}

juce::Result fetchFirmwareIndex (ProductId product, juce::ValueTree& firmwareList)
{
    if (product < 0 || product == unknownProduct)
        return juce::Result::fail (unknownProductText);

    const juce::URL indexUrl (firmwareServerBaseUrl().toString (true) + firmwareIndexPath (product));

    if (! isServerReachable (indexUrl))
        return juce::Result::fail (unavailableText);

    auto bytes = readIndexBytes (indexUrl);

    if (! bytes.has_value())
        return juce::Result::fail (noDocumentText);

    return readFirmwareIndex (*bytes, product, firmwareList);
}

juce::Result downloadFirmware (const juce::ValueTree& entry, const juce::URL& url, ProductId product, const juce::File& destination)
{
    if (! isFetchAllowed (url))
        return juce::Result::fail ("refused: firmware comes over https, or over http from this computer only");

    if (auto name = imageFileName (entry); ! firmwareFileMatchesProduct (name, product))
        return juce::Result::fail ("\"" + name + "\" is not a firmware file of " + productDisplayName (product));

    // JUCE 7 declares the download non-const.
    auto task = juce::URL (url).downloadToFile (destination, juce::URL::DownloadTaskOptions());

    if (task == nullptr)
        return juce::Result::fail ("the download did not start");

    // An image this large cannot be flashed: the download stops (the task's end cancels it)
    // instead of filling the disk.
    auto tooLarge = [&task]
    { return task->getTotalLength() >= imageSizeLimit || task->getLengthDownloaded() >= imageSizeLimit; };

    while (! task->isFinished() && ! tooLarge())
        standardUpgradeEnvironment().clock.pump (downloadSliceMs);

    if (tooLarge())
        return juce::Result::fail ("the file has " + juce::String (imageSizeLimit) + " bytes or more; an image has fewer");

    if (task->hadError())
        return juce::Result::fail ("the download failed");

    if (! isSuccessStatus (task->statusCode()))
        return juce::Result::fail ("the server answered with status " + juce::String (task->statusCode()));

    return checkImage (entry, destination);
}
} // namespace corvane
