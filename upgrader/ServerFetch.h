#pragma once

#include <functional>
#include <juce_core/juce_core.h>

namespace keyloom
{
/** How long the upgrader waits for the firmware server. */
struct ServerLimits
{
    int stallMs = 15000; // no byte for this long ends a request
    int totalMs = 120000; // a request, redirects included, must end within this
};

/** The waiting side of a request: its limits, a way to stop it, and where progress goes. */
struct FetchWatch
{
    ServerLimits limits;
    std::function<bool()> cancelled; // asked while waiting; true ends the request
    std::function<void (juce::int64 received, juce::int64 total)> progress; // total -1 when unknown
};

/** What a request gave: the final status and the body, or the reason it failed, worded to stand
    on a line of its own ("timed out: no data for 15 s", "the server answered with status 404"). */
struct FetchResult
{
    juce::Result result = juce::Result::ok();
    int status = 0;
    juce::MemoryBlock body;
};

/** GETs url on a thread of its own while the message loop runs. Redirects are followed here, at
    most maxRedirects, each hop's URL passing isFetchAllowed as the first must. The body is read
    when readBody is set, up to maxBytes; a longer one fails as too large. A status other than
    200 to 299 fails after the redirects. */
FetchResult fetch (const juce::URL& url, bool readBody, size_t maxBytes, const FetchWatch& watch);

constexpr int maxRedirects = 5;
} // namespace keyloom
