/*
 * Downloads a URL and follows redirects itself, one Request per hop. The Request connects and
 * reads on its own thread, while fetch polls it in short slices, applies cancellation and the time
 * limits and reports progress. Running figures cross between the threads as atomics; the plain
 * result fields may be read only after isDone() is true. Leaving a hop for whatever reason
 * destroys its Request, which cancels the transfer and waits for its thread.
 */
#include "ServerFetch.h"

#include "FirmwareServer.h"
#include "UpgradeEnvironment.h"

namespace keyloom
{
namespace
{
    // Cancellation and the time limits are noticed up to about this late.
    constexpr int waitSliceMs = 32;
    constexpr int readChunk = 1024; // a read waits until the whole chunk has arrived

    using Clock = std::chrono::steady_clock;

    bool isSuccessStatus (int status) { return status >= 200 && status <= 299; }
    bool isRedirectStatus (int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

    // Whole seconds are shown without decimals, others with one: 30000 gives "30 s", 1500 gives
    // "1.5 s".
    juce::String seconds (int ms) { return (ms % 1000 == 0 ? juce::String (ms / 1000) : juce::String (ms / 1000.0, 1)) + " s"; }

    /** One request without redirects, on its own thread; the waiting side reads what it got so far
        and may cancel it. */
    class Request final : private juce::Thread
    {
    public:
        Request (const juce::URL& url, int connectionTimeoutMs, bool shouldReadBody, size_t maxBytesToRead)
            : juce::Thread ("Firmware server request")
            , stream (url, false)
            , readBody (shouldReadBody)
            , maxBytes (maxBytesToRead)
        {
            // Redirects are not followed here, so that each target comes back to fetch and passes
            // isFetchAllowed before it is contacted. The stream must be set up before the thread
            // starts, as run uses it at once.
            stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (0);
            startThread();
        }

        ~Request() override
        {
            // Cancelling first ends a blocked read; the wait then has no time limit, because run
            // uses members that are destroyed right after this body.
            cancel();
            waitForThreadToExit (-1);
        }

        // Once this is true the request's thread writes no more results, so the fields below can
        // be read without a lock.
        bool isDone() const { return done; }

        /** When the request last received something (or started). */
        Clock::time_point lastActivity() const { return Clock::time_point (Clock::duration (activity.load())); }

        juce::int64 received() const { return receivedBytes; }
        juce::int64 total() const { return totalLength; }

        void cancel() { stream.cancel(); }

        // Read once isDone().
        bool connected = false;
        bool tooLarge = false;
        bool transferError = false;
        int status = 0;
        juce::String location;
        juce::MemoryBlock body;

    private:
        void run() override
        {
            noteActivity();

            // A connection that gave no HTTP status (a TLS failure, say) reached no server.
            if (stream.connect (nullptr) && stream.getStatusCode() > 0)
            {
                connected = true;
                status = stream.getStatusCode();
                location = stream.getResponseHeaders()["Location"].trim();
                totalLength = stream.getTotalLength();
                noteActivity();

                if (readBody && isSuccessStatus (status))
                    readAll();
            }

            // Must stay the last write, because it hands the result fields to the waiting thread.
            done = true;
        }

        void readAll()
        {
            juce::HeapBlock<char> chunk (readChunk);

            while (! stream.isExhausted())
            {
                const auto count = stream.read (chunk.get(), readChunk);

                if (count <= 0)
                    break;

                body.append (chunk.get(), (size_t) count);
                receivedBytes = (juce::int64) body.getSize();
                noteActivity();

                // Tested after the append, so the body can pass the limit by up to one chunk
                // before reading stops. With a limit of 2000, the second full chunk makes 2048 and
                // is refused; a body of exactly the limit is accepted.
                if (body.getSize() > maxBytes)
                {
                    tooLarge = true;
                    return;
                }
            }

            // A body shorter than the announced length counts as broken off: 2048 of 3000 bytes is
            // an error. With a length of -1, unknown, only the stream's own error state can tell.
            transferError = stream.isError() || (totalLength >= 0 && receivedBytes != totalLength);
        }

        // Kept as a raw tick count, which lastActivity turns back into a time point.
        void noteActivity() { activity = Clock::now().time_since_epoch().count(); }

        juce::WebInputStream stream;
        const bool readBody;
        const size_t maxBytes;
        std::atomic<bool> done { false };
        std::atomic<Clock::rep> activity { 0 };
        std::atomic<juce::int64> receivedBytes { 0 }, totalLength { -1 };
    };

    // Where a Location header leads from url: absolute, from the host, or from url's folder.
    juce::URL resolveLocation (const juce::URL& url, const juce::String& location)
    {
        if (location.contains ("://"))
            return juce::URL (location);

        // The query is left out, so a slash inside a parameter is not taken for the end of a
        // folder.
        const auto base = url.toString (false);
        const auto scheme = base.upToFirstOccurrenceOf ("://", false, false);

        if (location.startsWith ("//"))
            return juce::URL (scheme + ":" + location);

        const auto afterScheme = base.fromFirstOccurrenceOf ("://", false, false);
        const auto origin = scheme + "://" + afterScheme.upToFirstOccurrenceOf ("/", false, false);

        if (location.startsWithChar ('/'))
            return juce::URL (origin + location);

        return juce::URL (base.upToLastOccurrenceOf ("/", true, false) + location);
    }
} // namespace

FetchResult fetch (const juce::URL& url, bool readBody, size_t maxBytes, const FetchWatch& watch)
{
    // Taken once before the first hop, so the total limit covers all redirects together, while the
    // stall limit starts afresh with each request.
    const auto started = Clock::now();
    const auto elapsedSince = [] (Clock::time_point since)
    { return (int) std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - since).count(); };
    const auto failed = [] (const juce::String& reason)
    { return FetchResult { juce::Result::fail (reason) }; };

    auto current = url;

    for (int hop = 0;; ++hop)
    {
        if (! isFetchAllowed (current))
            return failed ((hop == 0 ? "refused by the https rule: " : "refused by the https rule: a redirect leads to ") + current.toString (true));

        Request request (current, watch.limits.stallMs, readBody, maxBytes);

        // The transfer runs on its own thread, so these limits are real time whatever clock waits.
        while (! request.isDone())
        {
            standardUpgradeEnvironment().clock.wait (waitSliceMs);

            if (watch.cancelled != nullptr && watch.cancelled())
                return failed ("cancelled");

            if (elapsedSince (started) > watch.limits.totalMs)
                return failed ("timed out: not complete within " + seconds (watch.limits.totalMs));

            if (elapsedSince (request.lastActivity()) > watch.limits.stallMs)
                return failed ("timed out: no data for " + seconds (watch.limits.stallMs));

            // Called on the thread that called fetch. The total is -1 while the length is unknown,
            // and the last report can fall short of the final size if the request finishes just
            // after it.
            if (watch.progress != nullptr)
                watch.progress (request.received(), request.total());
        }

        if (! request.connected)
            return failed ("the server could not be reached");

        // A redirect status without a Location falls through to the status check and fails there.
        if (isRedirectStatus (request.status) && request.location.isNotEmpty())
        {
            // Hops count from 0, so a limit of 3 allows four requests, the last of which must not
            // redirect.
            if (hop == maxRedirects)
                return failed ("more than " + juce::String (maxRedirects) + " redirects");

            current = resolveLocation (current, request.location);
            continue;
        }

        if (! isSuccessStatus (request.status))
            return failed ("the server answered with status " + juce::String (request.status));

        // Tested before transferError, which readAll leaves false when it stops at the size limit.
        if (request.tooLarge)
            return failed ("too large: more than " + juce::String ((juce::int64) maxBytes) + " bytes");

        if (request.transferError)
            return failed ("the transfer broke off");

        return { juce::Result::ok(), request.status, std::move (request.body) };
    }
}
} // namespace keyloom
