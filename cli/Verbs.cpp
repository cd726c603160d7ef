/*
 * Carries out the command-line verbs. Each one parses and checks its options first and returns a
 * usage error before it touches a file or a port. The verbs that need a mapping then build a model
 * from it, and those that talk to a unit pick a port, either the one named or that of a simulated
 * unit they create. From there on a real and a simulated unit take the same path, after which the
 * simulated one is asked what it received. Results go to standard output, errors to standard
 * error, and the returned number is the exit status.
 */
#include "Verbs.h"

#include "FirmwareImage.h"
#include "FlashProgress.h"
#include "InterruptCatcher.h"
#include "MappingTransfer.h"
#include "MidiPorts.h"
#include "OrbiqPortName.h"
#include "ProductCatalogue.h"
#include "SafeFiles.h"
#include "SimulateSetting.h"
#include "SimulatedUnit.h"
#include "SystemMidi.h"
#include "Terminal.h"
#include "TerminalLines.h"
#include "TransferSender.h"
#include "UnattendedFlash.h"
#include "UnitMonitor.h"
#include "UpgradePackets.h"
#include "VerbModel.h"
#include "VerbOptions.h"

#include <atomic>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

namespace keyloom
{

namespace
{
    // The limit for each wait on a simulated unit, not for a verb as a whole.
    constexpr int unitTimeoutMs = 10000;

    // Returns the status so that a caller can print and leave in one statement. A caller that
    // wants another status, such as the interrupted flash, ignores the result.
    int failure (const juce::String& message)
    {
        std::cerr << "keyloom-cli: " << message << std::endl;
        return exitFailure;
    }

    // A failure to read or write a file: the file's path and the message, with the reason the model
    // gives on a second line indented below.
    int fileFailure (const juce::File& file, const juce::String& message)
    {
        // The first line shares the line with the path. An empty message has no first line, for
        // which JUCE gives an empty string, so the path is still printed.
        const auto lines = juce::StringArray::fromLines (message);
        std::cerr << "keyloom-cli: " << file.getFullPathName() << ": " << lines[0] << std::endl;

        for (int i = 1; i < lines.size(); ++i)
            std::cerr << "    " << lines[i] << std::endl;

        return exitFailure;
    }

    // The mapping a verb works on, from --mode or --mapping.
    juce::Result mappingSourceOf (const VerbOptions& options, MappingSource& source)
    {
        // After this exactly one of the two is present, so the rest need not consider both or
        // neither.
        if (auto oneOf = options.requireOneOf ("--mode", "--mapping"); oneOf.failed())
            return oneOf;

        if (options.has ("--mapping"))
        {
            // The mode stays unset, and that is what makes the model load the file.
            source.file = options.fileOf ("--mapping");
            return juce::Result::ok();
        }

        source.mode = modeNamed (options.valueOf ("--mode"));

        if (! source.mode.has_value())
            return juce::Result::fail ("Unknown mode " + options.valueOf ("--mode").quoted()
                                       + " (use mackie, logic, pro-tools, usrdef-mcp or usrdef-hui)");

        return juce::Result::ok();
    }

    // A verb that reads a mapping file and writes a file must not write over what it reads.
    juce::Result outputIsNotInput (const VerbOptions& options)
    {
        // The files are compared rather than the option texts, as one file can be written in more
        // than one way. The check comes after the one that requires --output.
        if (options.has ("--mapping") && SafeFiles::isSameFile (options.fileOf ("--mapping"), options.fileOf ("--output")))
            return juce::Result::fail ("--output names the mapping file that --mapping reads");

        return juce::Result::ok();
    }

    // Used twice by the flash: when the record's place is checked beforehand and when the record
    // is written.
    const juce::String recordFailedText { "Could not write the record" };

    // flash --record must not replace the image it flashes.
    juce::Result recordIsNotImage (const VerbOptions& options)
    {
        if (options.has ("--record") && SafeFiles::isSameFile (options.fileOf ("--image"), options.fileOf ("--record")))
            return juce::Result::fail ("--record names the image that --image reads");

        return juce::Result::ok();
    }

    // Parses the options and checks each requirement in turn; the first failure is a usage error.
    juce::Result checkOptions (const juce::ArgumentList& args,
                               VerbOptions& options,
                               const juce::StringArray& valued,
                               const juce::StringArray& flags,
                               std::initializer_list<std::function<juce::Result()>> requirements,
                               const juce::StringArray& repeatable = {})
    {
        // Nothing is required of options that did not parse. The requirements are functions rather
        // than results so that they run after the parsing, whose outcome they read through the
        // options they captured.
        if (auto parsed = options.parse (args, valued, flags, repeatable); parsed.failed())
            return parsed;

        // Run in the order written, so a requirement may rely on the ones before it; the later
        // ones are not run once one has failed.
        for (const auto& requirement : requirements)
            if (auto checked = requirement(); checked.failed())
                return checked;

        return juce::Result::ok();
    }

    juce::Result simulatedModels (const VerbOptions& options, std::vector<UnitModel>& models)
    {
        // The setting's own message names the environment variable the editor reads; here the user
        // wrote the option.
        if (auto parsed = parseSimulateSetting (options.valueOf ("--simulate"), models); parsed.failed())
        {
            const auto message = parsed.getErrorMessage();
            const juce::String variable (simulateVariable);
            // The variable's name at the start is swapped for the option's and the rest is kept. A
            // message that starts differently passes unchanged.
            return juce::Result::fail (message.startsWith (variable) ? "--simulate" + message.substring (variable.length()) : message);
        }

        // A setting that parses can still name no model, which is no use once the option has been
        // written.
        return models.empty() ? juce::Result::fail ("The option --simulate needs a model") : juce::Result::ok();
    }

    // For verbs that talk to one unit: --simulate, if given, names exactly one model.
    juce::Result oneSimulatedModel (const VerbOptions& options, const juce::String& verb, std::vector<UnitModel>& models)
    {
        // The list then stays empty, and the verbs take an empty list to mean a real port.
        if (! options.has ("--simulate"))
            return juce::Result::ok();

        if (auto read = simulatedModels (options, models); read.failed())
            return read;

        return models.size() == 1 ? juce::Result::ok() : juce::Result::fail (verb + " --simulate takes one model");
    }

    // What a unit received in blocks equals the image followed by zeros up to the block boundary.
    bool receivedImageMatches (const juce::MemoryBlock& received, const juce::MemoryBlock& image)
    {
        // Rounded up to whole blocks: an image of two blocks and one byte is expected as three
        // blocks.
        const auto padded = (size_t) blockCount ((int) image.getSize()) * blockSize;

        // The size is compared first, which also keeps the memory comparison within what was
        // received.
        if (received.getSize() != padded || std::memcmp (received.getData(), image.getData(), image.getSize()) != 0)
            return false;

        // Checks just the filling; an image that ends on a block boundary has none.
        for (auto i = image.getSize(); i < padded; ++i)
            if (received[i] != 0)
                return false;

        return true;
    }

    // One line of the port list: a mark for ports the editor offers, the name, the detected product.
    juce::String describePort (const juce::String& name)
    {
        // The mark and the product are worked out separately from the name alone, so a port
        // without a mark still shows what was detected.
        const auto product = detectProduct (name);
        auto line = juce::String (isOrbiqPortName (name) ? "  * " : "    ") + name + "  [" + productDisplayName (product)
                    + " " + juce::String (product);

        if (isUpgradeModePort (name))
            line << ", firmware-upgrade mode";

        return line + "]";
    }

    // --press takes control ids the simulated unit has.
    juce::Result pressedControls (const VerbOptions& options, std::vector<int>& ids)
    {
        const auto values = options.valuesOf ("--press");

        // Also what lets the monitor press a control without asking whether there is a simulated
        // unit.
        if (! values.isEmpty() && ! options.has ("--simulate"))
            return juce::Result::fail ("The option --press needs --simulate");

        for (const auto& value : values)
        {
            // Leading dashes are left out of this test so that "-5" goes on to the range check and
            // is told that it is out of range, while "abc" is told that it is no id.
            if (! value.trimCharactersAtStart ("-").containsOnly ("0123456789"))
                return juce::Result::fail ("--press " + value.quoted() + ": not a control id (1 to 89)");

            if (unitSlotOf (value.getIntValue()) == 0)
                return juce::Result::fail ("--press " + value + ": the control id is out of range (1 to 89)");

            // Order and repeats are kept: naming an id twice presses that control twice.
            ids.push_back (value.getIntValue());
        }

        return juce::Result::ok();
    }

    void printPortList (const juce::String& heading, const juce::StringArray& names)
    {
        std::cout << heading << ":" << std::endl;

        // Said outright, so that an empty list is not taken for output that is missing.
        if (names.isEmpty())
            std::cout << "    (none)" << std::endl;

        for (const auto& name : names)
            std::cout << describePort (name) << std::endl;
    }
} // namespace

int usageError (const juce::String& message)
{
    std::cerr << "keyloom-cli: " << message << std::endl
              << "Run keyloom-cli --help for the usage." << std::endl;
    // Returned rather than ended with, so that the verb's objects are still destroyed in the usual
    // way.
    return exitUsage;
}

int runPorts (const juce::ArgumentList& args)
{
    VerbOptions options;
    std::vector<UnitModel> models;

    // The option may be left out here, and unlike for the verbs that talk to one unit it may name
    // several models.
    if (auto checked = checkOptions (args, options, { "--simulate" }, {}, { [&]
                                                                            { return options.has ("--simulate") ? simulatedModels (options, models) : juce::Result::ok(); } });
        checked.failed())
        return usageError (checked.getErrorMessage());

    // The units are made before the names are read and live until the verb returns, so that their
    // ports can be in both lists.
    std::vector<std::unique_ptr<SimulatedUnit>> units;

    for (auto model : models)
        units.push_back (std::make_unique<SimulatedUnit> (model));

    const auto& ports = MidiPorts::getInstance();
    printPortList ("Output ports", ports.getOutputNames());
    printPortList ("Input ports", ports.getInputNames());
    std::cout << "(* marks a port the editor's device chooser offers)" << std::endl;

    // Explains a short list on a machine where real ports cannot appear.
    if (! hasSystemSequencer())
        std::cout << "(no ALSA MIDI sequencer on this machine: only simulated units' virtual ports are available)" << std::endl;

    return exitSuccess;
}

int runFactory (const juce::ArgumentList& args)
{
    VerbOptions options;
    MappingSource source;

    // --mode is required first, so that leaving it out is reported as such and not as a choice
    // between --mode and --mapping. The latter is not among the options accepted here, so the
    // source holds a mode once the checks pass.
    if (auto checked = checkOptions (args,
                                     options,
                                     { "--mode", "--output" },
                                     {},
                                     { [&]
                                       { return options.require ("--mode"); },
                                       [&]
                                       { return mappingSourceOf (options, source); },
                                       [&]
                                       { return options.require ("--output"); } });
        checked.failed())
        return usageError (checked.getErrorMessage());

    std::unique_ptr<OrbiqPlus> model;
    const auto output = options.fileOf ("--output");

    // The model is built from a mode, so there is no input file to name in the message.
    if (auto result = prepareVerbModel (source, false, model); result.failed())
        return failure (result.getErrorMessage());

    if (auto saved = model->saveMapping (output); saved.failed())
        return fileFailure (output, saved.getErrorMessage());

    // The mode can be read without a test because the checks above have set it.
    std::cout << "Wrote the " << toText (*source.mode) << " mapping to " << output.getFullPathName() << std::endl;
    return exitSuccess;
}

int runExport (const juce::ArgumentList& args)
{
    VerbOptions options;
    MappingSource source;

    // The comparison of the two files stands last because it needs --output to be present.
    if (auto checked = checkOptions (args,
                                     options,
                                     { "--mode", "--mapping", "--output" },
                                     { "--extender" },
                                     { [&]
                                       { return mappingSourceOf (options, source); },
                                       [&]
                                       { return options.require ("--output"); },
                                       [&]
                                       { return outputIsNotInput (options); } });
        checked.failed())
        return usageError (checked.getErrorMessage());

    std::unique_ptr<OrbiqPlus> model;
    const auto output = options.fileOf ("--output");

    // Building the model fails only when a mapping file does not load, so the source has a file to
    // name whenever this is reached.
    if (auto result = prepareVerbModel (source, options.has ("--extender"), model); result.failed())
        return fileFailure (source.file, result.getErrorMessage());

    // The bytes are collected in memory before the output is touched.
    const auto bytes = transferBytes (*model);

    // The added first line says what was being done; the reason from the file layer follows
    // indented.
    if (auto written = SafeFiles::replace (output, bytes); written.failed())
        return fileFailure (output, "Could not write the transfer bytes\n" + written.getErrorMessage());

    std::cout << "Wrote " << (int) bytes.getSize() << " bytes of the " << toText (model->getCurrentMode()) << " transfer to "
              << output.getFullPathName() << std::endl;
    return exitSuccess;
}

int runSend (const juce::ArgumentList& args)
{
    VerbOptions options;
    MappingSource source;
    std::vector<UnitModel> models;

    // The three checks leave one way to reach a unit, one mapping and at most one simulated model.
    if (auto checked = checkOptions (args,
                                     options,
                                     { "--port", "--simulate", "--mode", "--mapping" },
                                     { "--extender" },
                                     { [&]
                                       { return options.requireOneOf ("--port", "--simulate"); },
                                       [&]
                                       { return mappingSourceOf (options, source); },
                                       [&]
                                       { return oneSimulatedModel (options, "send", models); } });
        checked.failed())
        return usageError (checked.getErrorMessage());

    // Lives until the verb returns, because its port is both the target of the transfer and what
    // is questioned afterwards.
    std::unique_ptr<SimulatedUnit> unit;

    if (! models.empty())
        unit = std::make_unique<SimulatedUnit> (models.front());

    // From here on the name alone stands for the unit, real or simulated.
    const auto portName = unit != nullptr ? unit->getPortName() : options.valueOf ("--port");

    // The port's name tells which unit it is; --extender may only confirm it.
    const auto connected = detectProduct (portName);

    // Found out only now, as the product depends on the port and not on the options alone. A port
    // whose name tells nothing is let through.
    if (options.has ("--extender") && connected == vantorProduct)
        return usageError ("--extender names the Surel, but " + portName.quoted() + " is a Vantor");

    // A Surel port selects the extender without the option. A name that tells nothing leaves the
    // choice to the option, and without it the master is named in the transfer.
    const auto extender = options.has ("--extender") || connected == surelProduct;
    std::unique_ptr<OrbiqPlus> model;

    if (auto result = prepareVerbModel (source, extender, model); result.failed())
        return fileFailure (source.file, result.getErrorMessage());

    // The sending call takes no port, so the model has to know it beforehand.
    model->setDeviceName (portName);

    if (auto sent = model->sendMapping(); sent.failed())
    {
        // The advice depends on the kind of failure and on the sender being the command line; when
        // there is none, no empty second line is printed.
        const auto next = whatToDoAfter (sent, portName, SendingFrom::commandLine);
        return failure (sent.getErrorMessage() + (next.isEmpty() ? juce::String() : "\n" + next));
    }

    std::cout << "Sent the " << toText (model->getCurrentMode()) << " mapping to " << portName << std::endl;

    // A real unit is not asked what it made of the transfer, so a completed sending is the
    // success.
    if (unit == nullptr)
        return exitSuccess;

    // The unit decodes on its own thread: wait until it has handled every message of the transfer.
    if (! unit->waitForMessages (transferMessageCount, unitTimeoutMs))
        return failure ("The simulated unit did not receive the whole transfer in time");

    // Printed before the table, so that the reasons are there even when no mapping was decoded.
    for (const auto& reason : unit->getRejections())
        std::cerr << "keyloom-cli: the simulated unit rejected: " << reason << std::endl;

    const auto received = unit->getLastMapping();

    // Shown even after a rejection, since what was decoded helps to see what went wrong.
    if (received.has_value())
        std::cout << formatMappingTable (*received);

    // A rejected message fails the verb although a whole mapping may have been decoded.
    if (! unit->getRejections().isEmpty())
        return exitFailure;

    // With no rejection left to blame, a missing mapping gets a message of its own.
    return received.has_value() ? exitSuccess : failure ("The simulated unit decoded no complete mapping");
}

int runFlash (const juce::ArgumentList& args)
{
    VerbOptions options;
    std::vector<UnitModel> models;

    // The comparison of record and image comes after --image is known to be there. The model is
    // read last, when the options are known to fit together.
    if (auto checked = checkOptions (args,
                                     options,
                                     { "--port", "--simulate", "--image", "--record" },
                                     {},
                                     { [&]
                                       { return options.requireOneOf ("--port", "--simulate"); },
                                       [&]
                                       { return options.require ("--image"); },
                                       [&]
                                       {
                                           // The record is made of what the simulated unit
                                           // received, so with a real port there would be nothing
                                           // to write.
                                           return options.has ("--record") && ! options.has ("--simulate")
                                                      ? juce::Result::fail ("The option --record needs --simulate")
                                                      : juce::Result::ok();
                                       },
                                       [&]
                                       { return recordIsNotImage (options); },
                                       [&]
                                       { return oneSimulatedModel (options, "flash", models); } });
        checked.failed())
        return usageError (checked.getErrorMessage());

    // Everything about the files is checked before the unit hears anything.
    const auto imageFile = options.fileOf ("--image");
    const auto record = options.has ("--record") ? std::optional<juce::File> (options.fileOf ("--record")) : std::nullopt;

    // Tried before the flash, so that a record that cannot be written stops the verb at once
    // rather than after all the packets have gone out.
    if (record.has_value())
        if (auto replaceable = SafeFiles::checkReplaceable (*record); replaceable.failed())
            return fileFailure (*record, recordFailedText + ("\n" + replaceable.getErrorMessage()));

    std::unique_ptr<SimulatedUnit> unit;

    if (! models.empty())
    {
        unit = std::make_unique<SimulatedUnit> (models.front());
        // Turned on before anything is sent, so that the record begins with the first message.
        unit->setRecording (true);
    }

    // Connect: the product comes from the port's name.
    const auto portName = unit != nullptr ? unit->getPortName() : options.valueOf ("--port");
    const auto product = detectProduct (portName);

    // The product decides which image fits, so without one the flash does not start.
    if (product == unknownProduct)
        return failure (portName.quoted() + ": This device may be not able to be upgraded by this software.");

    // What the file is comes first: a missing file, a folder or a device is no image, whatever its
    // name says.
    juce::MemoryBlock image;

    // Fills the image that is later both sent and compared with what the unit received.
    if (auto read = readFirmwareImage (imageFile, image); read.failed())
        return fileFailure (imageFile, firmwareExceptionText + ("\n" + read.getErrorMessage()));

    // The local-file check of the wizard.
    if (! firmwareFileMatchesProduct (imageFile.getFileName().toLowerCase().trim(), product))
        return failure (imageFile.getFileName() + ": Not the matching firmware! A " + productDisplayName (product)
                        + " takes an image whose name matches " + firmwareFileNames (product));

    std::cout << productDisplayName (product) << " (" << product << ") on " << portName << std::endl;

    // Settled once, for the progress display and for the text about stopping.
    const auto onTerminal = terminal::standardOutputIsTerminal();
    FlashProgress progress (std::cout, onTerminal);

    // Said at once, on a line of its own below a bar drawn in place; the flash hears it only
    // between two packets, which can be seconds when the unit is slow to answer.
    const InterruptCatcher interrupt (onTerminal ? "\nStopping after this packet\u2026\n" : "Stopping after this packet\u2026\n");
    // The first function ends the bar before it prints, or the line would be written onto it; the
    // next progress draws a new bar below. The second is how the flash learns of Ctrl+C.
    const UnattendedFlash tool { [&progress] (const juce::String& line)
                                 {
                                     progress.finish();
                                     std::cout << line << std::endl;
                                 },
                                 []
                                 { return InterruptCatcher::wasInterrupted(); } };

    const auto result = flashUnattended (portName, product, image, progress, tool);
    // Ends the bar once more for the outcome below; does nothing when no bar is being shown.
    progress.finish();

    // The flash's outcome first; the record, written whatever it was, has its own.
    int status = exitSuccess;

    // Both are needed: a Ctrl+C that came too late to stop the flash leaves a result that did not
    // fail, and that is then judged like an undisturbed one.
    if (InterruptCatcher::wasInterrupted() && result.failed())
    {
        failure ("Interrupted (Ctrl+C): " + result.getErrorMessage());
        // Replaces the ordinary failure status, so that a script can tell a stop that was asked
        // for from a flash that went wrong.
        status = exitInterrupted;
    }
    else if (result.failed())
        status = failure (result.getErrorMessage());
    else if (unit != nullptr && ! receivedImageMatches (unit->getReceivedImage(), image))
        status = failure ("The simulated unit's received image differs from " + imageFile.getFileName());
    else
        std::cout << "Your firmware has been upgraded!" << std::endl;

    // The rest reads the simulated unit; for a real one the result of the flash is the last word.
    if (unit == nullptr)
        return status;

    // The unit handles what was sent on its own threads; its last answer has already arrived.
    unit->waitUntilIdle (unitTimeoutMs);

    // These lines inform and leave the status as the flash set it.
    for (const auto& reason : unit->getRejections())
        std::cerr << "keyloom-cli: the simulated unit rejected: " << reason << std::endl;

    if (! record.has_value())
        return status;

    // Read after the wait above, so that messages still being handled can be included. An
    // interrupted or failed flash is recorded too, up to where it stopped.
    const auto bytes = unit->getReceivedBytes();

    if (auto written = SafeFiles::replace (*record, bytes); written.failed())
    {
        fileFailure (*record, recordFailedText + ("\n" + written.getErrorMessage()));
        // The flash's own failure is not covered up: 130 stays 130, and only a success turns into
        // 1.
        return status == exitSuccess ? exitFailure : status;
    }

    std::cout << "Wrote " << (int) bytes.getSize() << " bytes sent to the simulated unit to " << record->getFullPathName() << std::endl;
    return status;
}

int runMonitor (const juce::ArgumentList& args)
{
    VerbOptions options;
    MappingSource source;
    std::vector<UnitModel> models;
    std::vector<int> presses;

    // The mapping may be left out here, but --mode and --mapping together are still refused.
    // --press is passed as repeatable, so each one adds a control.
    if (auto checked = checkOptions (args,
                                     options,
                                     { "--port", "--simulate", "--mode", "--mapping" },
                                     {},
                                     { [&]
                                       { return options.requireOneOf ("--port", "--simulate"); },
                                       [&]
                                       {
                                           // Asked for only when one of the two is there;
                                           // otherwise the source stays empty and gets its default
                                           // below.
                                           return options.has ("--mode") || options.has ("--mapping") ? mappingSourceOf (options, source)
                                                                                                      : juce::Result::ok();
                                       },
                                       [&]
                                       { return oneSimulatedModel (options, "monitor", models); },
                                       [&]
                                       { return pressedControls (options, presses); } },
                                     { "--press" });
        checked.failed())
        return usageError (checked.getErrorMessage());

    // Without a mapping named, the unit is taken to hold its factory one, the Mackie mode's.
    if (! source.mode.has_value() && source.file == juce::File())
        source.mode = ControlMode::Mackie;

    std::unique_ptr<OrbiqPlus> model;

    if (auto result = prepareVerbModel (source, false, model); result.failed())
        return fileFailure (source.file, result.getErrorMessage());

    // Declared before the monitor and the terminal reader, so it is destroyed after them.
    std::unique_ptr<SimulatedUnit> unit;

    if (! models.empty())
    {
        unit = std::make_unique<SimulatedUnit> (models.front());

        // A simulated unit is given the mapping first, so that it sends what the mapping says.
        if (options.has ("--mode") || options.has ("--mapping"))
        {
            // Counted before the sending, so that the wait recognises the new mapping and is not
            // satisfied by one the unit had already.
            const auto before = unit->getMappingCount();
            model->setDeviceName (unit->getPortName());

            // The wait begins only when the sending succeeded; either failure gives the same
            // message.
            if (auto sent = model->sendMapping(); sent.failed() || ! unit->waitForMapping (before, unitTimeoutMs).has_value())
                return failure ("The simulated unit did not take the mapping");
        }
    }

    const auto portName = unit != nullptr ? unit->getPortName() : options.valueOf ("--port");
    // Made once the model holds its final mapping, since that is what the messages are matched
    // against.
    UnitMonitor monitor (*model, std::cout);

    // The port has to be open before the first press, or the messages of that press would be
    // missed.
    if (! monitor.open (portName))
        return failure (portName + ": could not open the input port");

    std::cout << "Listening to " << monitor.getPortName() << " in " << toText (model->getCurrentMode())
              << " (Ctrl+C or end of input ends)" << std::endl;

    const InterruptCatcher interrupt;
    // Set by the end-of-input function below and read by the loop, hence atomic.
    std::atomic<bool> inputEnded { false };
    // How many messages the --press controls should bring. Typed presses are not added, so the
    // verb does not wait for theirs.
    std::atomic<int> expected { 0 };

    // Operating a control returns the messages it sends, and their number is added: two presses of
    // two messages each make 4. The unit exists whenever this is called, because --press without
    // --simulate was refused.
    auto press = [&unit, &expected] (int id)
    { expected += (int) unit->operate (id).size(); };

    {
        // The inner block ends the terminal reader before the last messages are read, while the
        // unit and the flag it uses are still there.
        TerminalLines terminal (
            [&unit] (const juce::String& line)
            {
                if (line.isEmpty())
                    return;

                // The answers go to standard error, which keeps them out of the messages printed
                // on standard output.
                if (unit != nullptr)
                    std::cerr << unit->operateTyped (line) << std::endl;
                else
                    std::cerr << "keyloom-cli: " << line.trim().quoted() << " is ignored: typed control ids press controls only on a simulated unit (--simulate)" << std::endl;
            },
            [&inputEnded]
            { inputEnded = true; });

        for (auto id : presses)
            press (id);

        // What the presses sent is printed before an ended input ends the verb.
        const auto pressDeadline = juce::Time::getMillisecondCounter() + (juce::uint32) unitTimeoutMs;

        // Ctrl+C ends the loop at the next pass without waiting for the presses; the end of input
        // ends it only further down.
        while (! InterruptCatcher::wasInterrupted())
        {
            // Taken before the read, so the loop can end only on a pass that finds nothing more.
            // The deadline keeps a press whose messages never arrive from holding up an ended
            // input for good.
            const auto pressesDone = monitor.getPrinted() >= expected || juce::Time::getMillisecondCounter() > pressDeadline;

            if (monitor.printArrived() == 0)
            {
                if (inputEnded && pressesDone)
                    break;

                // Sleeps only when nothing had arrived, so a burst is read without pauses and an
                // idle monitor does not keep a processor busy.
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }
    }

    // Picks up what arrived between the last pass and the end of the loop, before the totals are
    // judged.
    monitor.printArrived();

    // Checked first, because lost messages would also make the count of the presses fall short.
    if (monitor.getLost() > 0)
        return failure (juce::String (monitor.getLost()) + " messages were lost: the monitor could not keep up");

    // With 4 messages expected and 3 printed the verb fails. This holds after Ctrl+C too, so an
    // early stop can end as a failure rather than as interrupted.
    if (monitor.getPrinted() < expected)
        return failure ("The simulated unit's presses did not all arrive");

    // Ending by Ctrl+C is the usual way out and is still told apart from the end of input by its
    // status.
    return InterruptCatcher::wasInterrupted() ? exitInterrupted : exitSuccess;
}

} // namespace keyloom
