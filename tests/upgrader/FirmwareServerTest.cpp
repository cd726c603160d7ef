#include "FirmwareServer.h"
#include "FirmwareTestSupport.h"
#include "LocalWebServer.h"
#include "UpgradePackets.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        const juce::String unavailable { "The firmware server is currently unavailable." };
        const juce::String noDocument { "Error connecting to server" };

        juce::ValueTree entryFor (const juce::String& fw, const juce::String& sha256 = {})
        {
            juce::ValueTree entry ("firmware");
            entry.setProperty (FirmwareIndexIds::fw, fw, nullptr);

            if (sha256.isNotEmpty())
                entry.setProperty (FirmwareIndexIds::sha256, sha256, nullptr);

            return entry;
        }

        juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

        juce::StringArray versionsIn (const juce::ValueTree& list)
        {
            juce::StringArray versions;

            for (const auto& entry : list)
                versions.add (entry[FirmwareIndexIds::version].toString());

            return versions;
        }

        // The digest as sha256sum computes it, so that the check is not measured by itself.
        juce::String sha256sumOf (const juce::File& file)
        {
            return runTool ({ "sha256sum", file.getFullPathName() }).upToFirstOccurrenceOf (" ", false, false);
        }

        void writeImage (const juce::File& file, int size)
        {
            juce::MemoryBlock bytes ((size_t) size);
            juce::Random (size).fillBitsRandomly (bytes.getData(), bytes.getSize());
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        }

        void writeText (const juce::File& file, const juce::String& text)
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (text));
        }

        // Entries for both models, Vantor's 2.1 before its 2.0, and "pid" texts that read as 156 or as
        // other numbers.
        juce::String indexText (const juce::String& vantor21Sha256)
        {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<firmwares>\n"
                   "  <firmware pid=\"161\" name=\"Surel\" version=\"3.0\" fw=\"images/surel_3.0.bin\"/>\n"
                   "  <firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"images/vantor_2.1.bin\" sha256=\""
                   + vantor21Sha256 + "\"/>\n"
                                      "  <firmware pid=\" 156\" name=\"Vantor\" version=\"2.0\" fw=\"images/vantor_2.0.bin\"/>\n"
                                      "  <firmware pid=\"156beta\" name=\"Vantor\" version=\"2.2b\" fw=\"images/vantor_2.2b.bin\"/>\n"
                                      "  <firmware pid=\"1560\" name=\"Other\" version=\"1.0\" fw=\"other_1.0.bin\"/>\n"
                                      "  <firmware pid=\"x156\" name=\"Other\" version=\"1.1\" fw=\"other_1.1.bin\"/>\n"
                                      "  <notes>Release notes are carried along.</notes>\n"
                                      "</firmwares>\n";
        }

        /** One http server on 127.0.0.1 for the suite, over a folder with an index at its top and
        indexes that fail in other folders. */
        class FirmwareServerTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                SKIP_WITHOUT_LOCAL_WEB_SERVERS();
                folder = juce::File::createTempFile ("keyloom-firmware-server");
                ASSERT_TRUE (folder.createDirectory());

                writeImage (folder.getChildFile ("images/vantor_2.1.bin"), 4196);
                writeImage (folder.getChildFile ("images/vantor_2.0.bin"), 1000);
                writeImage (folder.getChildFile ("images/surel_3.0.bin"), 600);
                writeImage (folder.getChildFile ("sizes/vantor_511.bin"), minImageSize - 1);
                writeImage (folder.getChildFile ("sizes/vantor_512.bin"), minImageSize);
                writeImage (folder.getChildFile ("sizes/vantor_largest.bin"), imageSizeLimit - 1);
                writeImage (folder.getChildFile ("sizes/vantor_limit.bin"), imageSizeLimit);

                vantor21Sha256 = sha256sumOf (folder.getChildFile ("images/vantor_2.1.bin"));
                ASSERT_EQ (vantor21Sha256.length(), 64);

                writeText (folder.getChildFile ("firmware.xml"), indexText (vantor21Sha256));
                writeText (folder.getChildFile ("only-surel/firmware.xml"), "<firmwares><firmware pid=\"161\" name=\"Surel\" version=\"3.0\" fw=\"surel_3.0.bin\"/></firmwares>");
                writeText (folder.getChildFile ("broken/firmware.xml"), "<firmwares><firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"vantor_2.1.bin\"/>");
                writeText (folder.getChildFile ("hanging/firmware.xml"), "<firmwares><firmware pid=\"156\"><?x?>text</firmware></firmwares>");
                writeText (folder.getChildFile ("too-large/firmware.xml"), "<firmwares><!--" + juce::String::repeatedString ("x", largestIndexSize) + "--><firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"vantor_2.1.bin\"/></firmwares>");

                server = std::make_unique<LocalWebServer> (LocalWebServer::Kind::http, folder);
                ASSERT_TRUE (server->isAnswering()) << server->describe();
            }

            // A skip in SetUpTestSuite does not skip the tests themselves.
            void SetUp() override { SKIP_WITHOUT_LOCAL_WEB_SERVERS(); }

            static void TearDownTestSuite()
            {
                server.reset();
                folder.deleteRecursively();
            }

            static juce::File folder;
            static juce::String vantor21Sha256;
            static std::unique_ptr<LocalWebServer> server;
        };

        juce::File FirmwareServerTest::folder;
        juce::String FirmwareServerTest::vantor21Sha256;
        std::unique_ptr<LocalWebServer> FirmwareServerTest::server;
    } // namespace

    TEST (FirmwareUrls, OnlyHttpsOrPlainHttpToThisComputerIsFetched)
    {
        const std::pair<const char*, bool> urls[] = {
            { "https://content.corvane.com/keyloom/firmware.xml", true },
            { "HTTPS://content.corvane.com:8443/keyloom/vantor_2.1.bin", true },
            { "http://127.0.0.1:8000/firmware.xml", true },
            { "http://127.255.10.1/firmware.xml", true },
            { "http://localhost:8000/firmware.xml", true },
            { "http://[::1]:8000/firmware.xml", true },
            { "http://content.corvane.com/keyloom/firmware.xml", false },
            { "http://128.0.0.1/firmware.xml", false },
            { "http://127.0.0.1.example.com/firmware.xml", false },
            { "http://127.0.0.256/firmware.xml", false },
            { "http://127.1/firmware.xml", false }, // loopback too, but not in the plain form
            { "http://127.0.0.1@content.corvane.com/firmware.xml", false },
            { "https://user:secret@content.corvane.com/firmware.xml", false },
            { "http://127.0.0.1:80x/firmware.xml", false },
            { "https://content.corvane.com\\@127.0.0.1/", false },
            { "https://content.corvane.com /firmware.xml", false },
            { "ftp://127.0.0.1/firmware.xml", false },
            { "file:///tmp/firmware.xml", false },
            { "https:///firmware.xml", false },
            { "content.corvane.com/firmware.xml", false },
            { "", false },
        };

        for (auto& [url, allowed] : urls)
            EXPECT_EQ (isFetchAllowed (juce::URL (url)), allowed) << url;
    }

    TEST (FirmwareUrls, TheBaseUrlIsTheSettingOrTheMakersServerAndEndsWithASlash)
    {
        const std::pair<const char*, const char*> settings[] = {
            { "", "https://content.corvane.com/keyloom/" },
            { "  ", "https://content.corvane.com/keyloom/" },
            { "http://127.0.0.1:8000/keyloom", "http://127.0.0.1:8000/keyloom/" },
            { "https://mirror.example/firmware/", "https://mirror.example/firmware/" },
        };

        for (auto& [setting, base] : settings)
        {
            FirmwareServerSetting server (setting);
            EXPECT_EQ (firmwareServerBaseUrl().toString (true), juce::String (base)) << "setting \"" << setting << "\"";
        }
    }

    TEST (FirmwareUrls, NothingIsFetchedOverPlainHttpFromAnotherComputer)
    {
        const juce::URL image ("http://content.corvane.com/keyloom/vantor_2.1.bin");
        ASSERT_FALSE (isFetchAllowed (image));

        juce::TemporaryFile destination;
        EXPECT_EQ (downloadFirmware (entryFor ("vantor_2.1.bin"), image, vantorProduct, destination.getFile()).getErrorMessage(),
                   "refused: firmware comes over https, or over http from this computer only");
        EXPECT_FALSE (destination.getFile().exists());

        FirmwareServerSetting setting ("http://content.corvane.com/keyloom/");
        ASSERT_FALSE (isFetchAllowed (firmwareServerBaseUrl()));
        juce::ValueTree list ("firmwares");
        EXPECT_FALSE (isServerReachable (firmwareServerBaseUrl()));
        EXPECT_EQ (fetchFirmwareIndex (vantorProduct, list).getErrorMessage(), unavailable);
    }

    TEST (FirmwareIndexText, EntriesOfTheProductStayInDocumentOrder)
    {
        const auto index = indexText ("00").toStdString();

        const std::tuple<const char*, std::string, ProductId, juce::StringArray> cases[] = {
            { "Vantor: 2.1 first, then \" 156\" and \"156beta\"", index, vantorProduct, { "2.1", "2.0", "2.2b" } },
            { "Surel", index, surelProduct, { "3.0" } },
            { "after a UTF-8 byte-order mark", "\xef\xbb\xbf" + index, vantorProduct, { "2.1", "2.0", "2.2b" } },
        };

        for (auto& [name, text, product, versions] : cases)
        {
            SCOPED_TRACE (name);
            juce::ValueTree list ("firmwares");
            auto result = readFirmwareIndex (bytesOf (text), product, list);

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (versionsIn (list), versions);
        }
    }

    TEST (FirmwareIndexText, TextsThatAreNoIndexOfTheProductFail)
    {
        const std::string surelOnly { "<firmwares><firmware pid=\"161\" name=\"Surel\" version=\"3.0\" fw=\"surel_3.0.bin\"/></firmwares>" };
        const juce::String noMatch { "No firmware matches in the server, please try again manually!" };

        const std::tuple<const char*, std::string, bool, const char*> cases[] = {
            { "entries only for Surel", surelOnly, true, noMatch.toRawUTF8() },
            { "no entries", "<firmwares/>", true, noMatch.toRawUTF8() },
            { "not in server mode", surelOnly, false, "Could not read server response" },
            { "not XML", "Service Unavailable", true, noDocument.toRawUTF8() },
            { "cut off", "<firmwares><firmware pid=\"156\"", true, noDocument.toRawUTF8() },
            { "processing instruction before text", "<firmwares><?x?>a</firmwares>", true, noDocument.toRawUTF8() }, // hangs the parser
            { "nested deeper than the bound", (juce::String::repeatedString ("<a>", 9) + juce::String::repeatedString ("</a>", 9)).toStdString(), true, noDocument.toRawUTF8() },
            { "a UTF-8 byte-order mark alone", "\xef\xbb\xbf", true, noDocument.toRawUTF8() }, // JUCE's decoding reads past it
            { "document type", "<!DOCTYPE f [<!ENTITY e \"<firmware pid='156'/>\">]><firmwares>&e;</firmwares>", true, noDocument.toRawUTF8() },
        };

        for (auto& [name, text, serverMode, expected] : cases)
        {
            SCOPED_TRACE (name);
            auto list = serverMode ? juce::ValueTree ("firmwares") : juce::ValueTree();

            EXPECT_EQ (readFirmwareIndex (bytesOf (text), vantorProduct, list).getErrorMessage(), juce::String (expected));
            EXPECT_EQ (list.isValid(), serverMode);
            EXPECT_EQ (list.getNumChildren(), 0);
        }
    }

    TEST_F (FirmwareServerTest, TheIndexOfTheServerGivesTheProductsEntries)
    {
        FirmwareServerSetting setting (server->url (""));

        for (auto [product, versions] : { std::pair { vantorProduct, juce::StringArray { "2.1", "2.0", "2.2b" } }, std::pair { surelProduct, juce::StringArray { "3.0" } } })
        {
            juce::ValueTree list ("firmwares");
            auto result = fetchFirmwareIndex (product, list);

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (versionsIn (list), versions) << product;
        }
    }

    TEST_F (FirmwareServerTest, FetchFailuresGiveTheirTextsAndLeaveTheListEmpty)
    {
        const std::tuple<const char*, juce::String, ProductId, bool, const char*> cases[] = {
            { "unknown product", server->url (""), unknownProduct, true, "Cannot fetch firmware details for Unknown product" },
            { "negative product", server->url (""), -1, true, "Cannot fetch firmware details for Unknown product" },
            { "entries only for Surel", server->url ("only-surel/"), vantorProduct, true, "No firmware matches in the server, please try again manually!" },
            { "no index there", server->url ("missing/"), vantorProduct, true, unavailable.toRawUTF8() },
            { "index cut off", server->url ("broken/"), vantorProduct, true, noDocument.toRawUTF8() },
            { "index that hangs the parser", server->url ("hanging/"), vantorProduct, true, noDocument.toRawUTF8() },
            { "index larger than the bound", server->url ("too-large/"), vantorProduct, true, noDocument.toRawUTF8() },
            { "not in server mode", server->url (""), vantorProduct, false, "Could not read server response" },
        };

        for (auto& [name, base, product, serverMode, expected] : cases)
        {
            SCOPED_TRACE (name);
            FirmwareServerSetting setting (base);
            auto list = serverMode ? juce::ValueTree ("firmwares") : juce::ValueTree();

            EXPECT_EQ (fetchFirmwareIndex (product, list).getErrorMessage(), juce::String (expected));
            EXPECT_EQ (list.getNumChildren(), 0);
        }
    }

    TEST_F (FirmwareServerTest, AServerAnswering404ThreeTimesIsUnreachable)
    {
        EXPECT_TRUE (isServerReachable (juce::URL (server->url ("firmware.xml"))));
        EXPECT_FALSE (isServerReachable (juce::URL (server->url ("gone/firmware.xml"))));

        // The server writes its log line after it answered.
        waitUntil ([]
                   { return server->countRequests ("GET /gone/firmware.xml") >= 3; },
                   2000);
        EXPECT_EQ (server->countRequests ("GET /gone/firmware.xml"), 3);
    }

    TEST_F (FirmwareServerTest, DownloadsGiveExactlyTheServedBytesOrFailWithTheReason)
    {
        const auto upper = vantor21Sha256.toUpperCase();

        const std::tuple<const char*, juce::String, ProductId, juce::String, const char*> cases[] = {
            { "with its SHA-256", "images/vantor_2.1.bin", vantorProduct, vantor21Sha256, "" },
            { "with its SHA-256 in capitals", "images/vantor_2.1.bin", vantorProduct, upper, "" },
            { "without a SHA-256", "images/vantor_2.0.bin", vantorProduct, "", "" },
            { "smallest image", "sizes/vantor_512.bin", vantorProduct, "", "" },
            { "largest image", "sizes/vantor_largest.bin", vantorProduct, "", "" },
            { "another file's SHA-256", "images/vantor_2.0.bin", vantorProduct, vantor21Sha256, "the file does not match the index's SHA-256" },
            { "no such file", "images/vantor_9.9.bin", vantorProduct, "", "the server answered with status 404" },
            { "a Surel file for a Vantor", "images/surel_3.0.bin", vantorProduct, "", "\"surel_3.0.bin\" is not a firmware file of Vantor" },
            { "a byte too small", "sizes/vantor_511.bin", vantorProduct, "", "the file has 511 bytes; an image has at least 512 and fewer than 2097152" },
            { "2 MiB", "sizes/vantor_limit.bin", vantorProduct, "", "too large: more than 2097151 bytes" },
        };

        for (auto& [name, fw, product, sha256, expected] : cases)
        {
            SCOPED_TRACE (name);
            juce::TemporaryFile destination;
            auto result = downloadFirmware (entryFor (fw, sha256), juce::URL (server->url (fw)), product, destination.getFile());

            EXPECT_EQ (result.getErrorMessage(), juce::String (expected));

            if (result.wasOk())
            {
                EXPECT_TRUE (destination.getFile().hasIdenticalContentTo (folder.getChildFile (fw)));
            }
        }

        // The name is checked before anything is fetched.
        EXPECT_EQ (server->countRequests ("GET /images/surel_3.0.bin"), 0);
    }

    // A TLS server whose certificate no authority signed: the same file reaches a client that skips
    // verification, but neither the index nor the image reaches the upgrader.
    TEST (FirmwareServerHttps, AnUntrustedCertificateIsRefused)
    {
        SKIP_WITHOUT_LOCAL_WEB_SERVERS();
        const auto folder = juce::File::createTempFile ("keyloom-firmware-tls");
        ASSERT_TRUE (folder.createDirectory());
        const auto image = folder.getChildFile ("vantor_2.1.bin");
        writeImage (image, 2048);
        writeText (folder.getChildFile ("firmware.xml"), "<firmwares><firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"vantor_2.1.bin\"/></firmwares>");

        {
            LocalWebServer server (LocalWebServer::Kind::httpsSelfSigned, folder);
            ASSERT_TRUE (server.isAnswering()) << server.describe();

            const auto fetched = folder.getChildFile ("fetched.bin");
            runTool ({ "python3", "-c", "import ssl, sys, urllib.request; open (sys.argv[2], 'wb').write (urllib.request.urlopen (sys.argv[1], context = ssl._create_unverified_context()).read())", server.url ("vantor_2.1.bin"), fetched.getFullPathName() });
            ASSERT_TRUE (fetched.hasIdenticalContentTo (image)) << "the server does not serve the file";

            juce::TemporaryFile destination;
            EXPECT_EQ (downloadFirmware (entryFor ("vantor_2.1.bin"), juce::URL (server.url ("vantor_2.1.bin")), vantorProduct, destination.getFile()).getErrorMessage(),
                       "the server could not be reached");

            FirmwareServerSetting setting (server.url (""));
            juce::ValueTree list ("firmwares");
            EXPECT_EQ (fetchFirmwareIndex (vantorProduct, list).getErrorMessage(), unavailable);
            EXPECT_EQ (list.getNumChildren(), 0);
        }

        folder.deleteRecursively();
    }
    // Servers that hold the upgrader up or send it elsewhere: every request ends within its limits or
    // when stopped, and every hop of a redirect must pass the rule the first URL passes.
    TEST (FirmwareServerMisbehaving, RequestsEndWithinTheirLimitsAndRedirectsKeepTheHttpsRule)
    {
        SKIP_WITHOUT_LOCAL_WEB_SERVERS();
        const auto folder = juce::File::createTempFile ("keyloom-firmware-misbehaving");
        ASSERT_TRUE (folder.createDirectory());
        writeImage (folder.getChildFile ("vantor_2.1.bin"), 2048);
        writeText (folder.getChildFile ("firmware.xml"), "<firmwares><firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"vantor_2.1.bin\"/></firmwares>");

        {
            LocalWebServer server (LocalWebServer::Kind::misbehaving, folder);
            LocalWebServer silent (LocalWebServer::Kind::silent, folder);
            ASSERT_TRUE (server.isAnswering()) << server.describe();
            ASSERT_TRUE (silent.isAnswering()) << silent.describe();

            // Stops the request ms after it is first asked.
            const auto stopAfter = [] (int ms)
            {
                auto start = std::make_shared<juce::uint32> (0);
                return [start, ms]
                {
                    const auto now = juce::Time::getMillisecondCounter();
                    *start = *start == 0 ? now : *start;
                    return now - *start > (juce::uint32) ms;
                };
            };

            const struct
            {
                const char* name;
                juce::String url;
                FetchWatch watch;
                juce::String expected; // empty: the image arrives whole
            } cases[] = {
                { "stalls after part of the body", server.url ("stall/vantor_2.1.bin"), { { 500, 60000 } }, "timed out: no data for 0.5 s" },
                { "too slow as a whole", server.url ("stall/vantor_2.1.bin"), { { 60000, 800 } }, "timed out: not complete within 0.8 s" },
                { "accepts and never answers", silent.url ("vantor_2.1.bin"), { { 500, 60000 } }, "timed out: no data for 0.5 s" },
                { "stopped while it stalls", server.url ("stall/vantor_2.1.bin"), { {}, stopAfter (300) }, "cancelled" },
                { "redirected to plain http under a host name", server.url ("to-plain-http/vantor_2.1.bin"), {}, "refused by the https rule: a redirect leads to http://firmware.example:" + server.url ("").fromLastOccurrenceOf (":", false, false) + "vantor_2.1.bin" },
                { "redirected for ever", server.url ("loop"), {}, "more than 5 redirects" },
                { "redirected on this computer", server.url ("to-here/vantor_2.1.bin"), {}, "" },
            };

            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.name);
                juce::TemporaryFile destination;
                const auto result = downloadFirmware (entryFor ("vantor_2.1.bin"), juce::URL (c.url), vantorProduct, destination.getFile(), c.watch);

                EXPECT_EQ (result.getErrorMessage(), c.expected);
                EXPECT_EQ (destination.getFile().hasIdenticalContentTo (folder.getChildFile ("vantor_2.1.bin")), c.expected.isEmpty());
            }

            // The index and the reachability test go through the same requests.
            const FetchWatch quick { { 500, 1000 } };
            EXPECT_FALSE (isServerReachable (juce::URL (silent.url ("firmware.xml")), quick));
            EXPECT_FALSE (isServerReachable (juce::URL (server.url ("to-plain-http/firmware.xml")), quick));
            EXPECT_TRUE (isServerReachable (juce::URL (server.url ("to-here/firmware.xml")), quick));

            FirmwareServerSetting setting (silent.url (""));
            juce::ValueTree list ("firmwares");
            EXPECT_EQ (fetchFirmwareIndex (vantorProduct, list, quick).getErrorMessage(), unavailable);
        }

        folder.deleteRecursively();
    }
} // namespace test

} // namespace keyloom
