#pragma once

#include "ChildProgram.h"

#include <gtest/gtest.h>

// The servers are Linux programs. Under Wine a Windows program can start one but gets no handle
// to wait for it or to end it, so the Windows build skips the tests that need a server.
#if JUCE_WINDOWS
#define SKIP_WITHOUT_LOCAL_WEB_SERVERS() GTEST_SKIP() << "needs a local web server, a Linux program the Windows build cannot run"
#else
#define SKIP_WITHOUT_LOCAL_WEB_SERVERS()
#endif

namespace keyloom
{

// A web server on 127.0.0.1 over a folder of files, started by a test and killed at its end:
// Python's http.server for http, logging every request, or openssl s_server for https with a
// self-signed certificate that no one trusts; or one that misbehaves (misbehaving_server.py).
class LocalWebServer
{
public:
    enum class Kind
    {
        http,
        httpsSelfSigned,
        misbehaving, // http, with paths that stall and redirect
        silent // accepts connections and never answers
    };

    // Starts the server and waits until it accepts connections; isAnswering tells whether it did.
    LocalWebServer (Kind kind, const juce::File& folder);

    bool isAnswering() const { return answering; }

    // "http://127.0.0.1:PORT/" (or https) followed by the path.
    juce::String url (const juce::String& path) const;

    // How often the log shows a request with this method and path, e.g. "GET /a/firmware.xml".
    int countRequests (const juce::String& methodAndPath) const;

    juce::String describe() const { return program.describe(); }

private:
    Kind kind;
    juce::File folder;
    juce::TemporaryFile log;
    int port = 0;
    ChildProgram program;
    bool answering = false;
};

} // namespace keyloom
