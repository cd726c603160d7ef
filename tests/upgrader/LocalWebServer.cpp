/*
 * Starts a server program on a free loopback port and waits until it accepts connections. The
 * constructor picks the command by kind and sends the program's output to a log file, which
 * countRequests searches later. When a step fails, answering stays false, so a test has to ask
 * isAnswering before it relies on the server.
 */
#include "LocalWebServer.h"

namespace keyloom
{

namespace
{
    // A port that was free a moment ago.
    int freeLoopbackPort()
    {
        // Port 0 lets the system choose. The probe closes on return, which leaves the number to
        // the server. A result of 0 means failure, and the constructor then starts no server.
        juce::StreamingSocket probe;
        return probe.createListener (0, "127.0.0.1") ? probe.getBoundPort() : 0;
    }

    bool acceptsConnections (int port)
    {
        juce::StreamingSocket socket;
        return socket.connect ("127.0.0.1", port, 200);
    }

    juce::String quoted (const juce::File& file) { return "'" + file.getFullPathName() + "'"; }

    // A key and a certificate for 127.0.0.1, signed by itself.
    bool makeSelfSignedCertificate (const juce::File& key, const juce::File& certificate)
    {
        juce::ChildProcess openssl;
        // -nodes leaves the key unencrypted, so s_server can start without asking for a
        // passphrase.
        return openssl.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key.getFullPathName(), "-out", certificate.getFullPathName() },
                              0)
               && openssl.waitForProcessToFinish (20000) && openssl.getExitCode() == 0;
    }
} // namespace

LocalWebServer::LocalWebServer (Kind serverKind, const juce::File& folderToServe)
    : kind (serverKind)
    , folder (folderToServe)
    , log (".log")
    , port (freeLoopbackPort())
{
    juce::StringArray command;

    if (kind == Kind::http)
    {
        // -u stops Python from buffering its output, so requests reach the log while the server
        // still runs.
        command = { "python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", juce::String (port), "--directory", folder.getFullPathName() };
    }
    else if (kind == Kind::misbehaving || kind == Kind::silent)
    {
        command = { "python3", "-u", KEYLOOM_MISBEHAVING_SERVER, kind == Kind::silent ? "silent" : "files", juce::String (port), folder.getFullPathName() };
    }
    else
    {
        // s_server -WWW serves files relative to its working folder.
        auto key = folder.getChildFile ("key.pem");
        auto certificate = folder.getChildFile ("certificate.pem");

        if (! makeSelfSignedCertificate (key, certificate))
            return;

        // exec puts openssl in the shell's place, so the program being watched is the server
        // itself.
        command = { "sh", "-c", "cd " + quoted (folder) + " && exec openssl s_server -WWW -quiet -accept 127.0.0.1:" + juce::String (port) + " -key " + quoted (key) + " -cert " + quoted (certificate) };
    }

    // The wait also ends when the program exits, so isRunning is asked again to tell that from
    // success.
    if (port > 0 && program.start (command, log.getFile()))
        answering = waitUntil ([this]
                               { return acceptsConnections (port) || ! program.isRunning(); },
                               10000)
                    && program.isRunning();
}

juce::String LocalWebServer::url (const juce::String& path) const
{
    return (kind == Kind::httpsSelfSigned ? "https" : "http") + juce::String ("://127.0.0.1:") + juce::String (port) + "/" + path;
}

int LocalWebServer::countRequests (const juce::String& methodAndPath) const
{
    // The quote and the space enclose the whole path: "GET /a" does not count a request for
    // /a/firmware.xml.
    const auto needle = "\"" + methodAndPath + " ";
    const auto text = log.getFile().loadFileAsString();
    int count = 0;

    for (int at = text.indexOf (needle); at >= 0; at = text.indexOf (at + 1, needle))
        ++count;

    return count;
}

} // namespace keyloom
