/*
 * Runs one command line: the first word picks a command registered with JUCE's ConsoleApplication,
 * and the verb behind it gets the whole argument list. JUCE's commands return nothing, so a verb's
 * exit status travels through a local variable that the registered functions share. Wrong words
 * and requests for help are dealt with before a verb runs. The status reaches the end of the
 * process only after the JUCE set-up has been taken down again.
 */
#include "AppInfo.h"
#include "ProcessEnd.h"
#include "SystemMidi.h"
#include "Terminal.h"
#include "Verbs.h"

#include <juce_events/juce_events.h>

namespace keyloom
{

namespace
{
    // One paragraph a line; each is wrapped to the terminal's width.
    const char* const helpText = "keyloom-cli: lists Orbiq ports, writes and sends mappings and flashes firmware as the Keyloom editor "
                                 "would.\n"
                                 "MODE is one of mackie, logic, pro-tools, usrdef-mcp, usrdef-hui. --extender names the extender "
                                 "(Surel, 161) in the transfer instead of the master (Vantor, 156); send takes the product from the "
                                 "port's name when it tells, and refuses --extender for a Vantor.\n"
                                 "VERB --help prints the usage of that verb.\n"
                                 "Exit status: 0 success, 1 failure, 2 usage error, 130 ended by Ctrl+C.";

    // JUCE reads the bar as "either of these", both when it looks the command up and when an
    // argument is compared with it.
    const juce::String helpNames { "--help|-h" };

    // Lines of at most width columns, broken at blanks: the first starts with firstIndent, the others
    // with nextIndent. A word longer than a line stands on a line of its own.
    juce::StringArray wrapped (const juce::String& text, int width, const juce::String& firstIndent, const juce::String& nextIndent)
    {
        juce::StringArray lines;
        auto line = firstIndent;
        auto lineHasWord = false;

        for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
        {
            // Two blanks in a row give an empty token, which would otherwise add a blank to the
            // line.
            if (word.isEmpty())
                continue;

            // The 1 is the blank before the word: at width 20, a line of 10 columns takes a word
            // of 9 (20 columns) but not one of 10 (21). A line that holds just its indent is never
            // broken, so a word that is too long does not leave an empty line above it.
            if (lineHasWord && line.length() + 1 + word.length() > width)
            {
                lines.add (line);
                line = nextIndent;
                lineHasWord = false;
            }

            // The indent already separates the first word from the margin.
            line << (lineHasWord ? " " : "") << word;
            lineHasWord = true;
        }

        // The last line is added even when it has no word, so an empty text yields one line with
        // just the first indent and an empty paragraph stays visible as a blank line.
        lines.add (line);
        return lines;
    }

    // A command's usage, its continuation indented deeper, then its description below it.
    void printCommand (const juce::ConsoleApplication::Command& command, int width)
    {
        for (const auto& line : wrapped (command.argumentDescription, width, " keyloom-cli ", "        "))
            std::cout << line << std::endl;

        for (const auto& line : wrapped (command.shortDescription, width, "    ", "    "))
            std::cout << line << std::endl;
    }

    void printHelp (const juce::ConsoleApplication& app)
    {
        // Asked once, so that the paragraphs and the commands are wrapped to the same width.
        const auto width = terminal::standardOutputColumns();

        for (const auto& paragraph : juce::StringArray::fromLines (helpText))
            for (const auto& line : wrapped (paragraph, width, {}, {}))
                std::cout << line << std::endl;

        std::cout << std::endl;

        // The commands come from the application itself, so a newly registered one shows up here
        // without further work.
        for (const auto& command : app.getCommands())
            printCommand (command, width);
    }

    // The words are compared whole: JUCE's short-option match takes "-1" for "-h".
    bool asksForHelp (const juce::ArgumentList& args)
    {
        // Starts after the verb. The word counts wherever it stands, even where an option's value
        // would be: "factory --output --help" prints the usage.
        for (int i = 1; i < args.size(); ++i)
            if (args[i].text == "--help" || args[i].text == "-h")
                return true;

        return false;
    }

    // Runs the command; JUCE is shut down again when it returns.
    int runCommandLine (int argc, char* argv[])
    {
        // Value trees and the MIDI devices expect JUCE and its message manager to be set up.
        juce::ScopedJuceInitialiser_GUI juce;

        int status = exitSuccess;
        // Wraps a verb for JUCE, whose command functions return nothing: the wrapper stores the
        // verb's exit status in the variable above. The function pointer is copied into the
        // wrapper because the parameter is gone by the time the command runs; the status is held
        // by reference, so it has to outlive the application object.
        const auto verb = [&status] (int (*run) (const juce::ArgumentList&))
        { return [&status, run] (const juce::ArgumentList& args)
          { status = run (args); }; };

        juce::ConsoleApplication app;
        // The application is captured by reference, so the list printed includes the commands
        // added after this one.
        app.addCommand ({ helpNames, helpNames, "Prints the list of commands", {}, [&app] (const juce::ArgumentList&)
                          { printHelp (app); } });
        app.addVersionCommand ("--version", AppInfo::windowTitle());
        app.addCommand ({ "ports", "ports [--simulate vantor|surel|vantor,surel]", "Lists every MIDI output and input port", {}, verb (runPorts) });
        app.addCommand ({ "factory", "factory --mode MODE --output FILE", "Writes the factory map of a mode as a mapping file", {}, verb (runFactory) });
        app.addCommand ({ "export",
                          "export (--mode MODE | --mapping FILE) [--extender] --output FILE",
                          "Writes the raw bytes of every MIDI message of the transfer",
                          {},
                          verb (runExport) });
        app.addCommand ({ "send",
                          "send (--port NAME | --simulate vantor|surel) (--mode MODE | --mapping FILE) [--extender]",
                          "Sends the mapping to a port or to a simulated unit",
                          {},
                          verb (runSend) });
        app.addCommand ({ "flash",
                          "flash (--port NAME | --simulate vantor|surel) --image FILE [--record FILE]",
                          "Puts the unit into firmware-upgrade mode and writes the image; --record (with --simulate) writes the raw bytes "
                          "of every MIDI message sent to the simulated unit. Refuses while another unit is in firmware-upgrade mode; "
                          "Ctrl+C stops between two packets and sends the unit the reset command",
                          {},
                          verb (runFlash) });
        app.addCommand ({ "monitor",
                          "monitor (--port NAME | --simulate vantor|surel) [--mode MODE | --mapping FILE] [--press ID]...",
                          "Prints each message the unit sends, with its meaning and the controls that send it in the mapping (the factory "
                          "Mackie one unless named); ends on Ctrl+C or at end of input. With --simulate, --press makes the simulated unit "
                          "press a control, and a control id typed at the terminal does too",
                          {},
                          verb (runMonitor) });

        // The program's name is kept apart from the arguments, so index 0 is the verb and the
        // options start at 1.
        const juce::ArgumentList args (argv[0], terminal::commandLineArguments (argc, argv));

        if (args.size() == 0)
            return usageError ("No command given");

        // The flag demands the command as the first argument; a later word that happens to be a
        // command's name does not select it.
        const auto* command = app.findCommand (args, true);

        if (command == nullptr)
            return usageError ("Unknown command " + args[0].text.quoted());

        // --help and --version take nothing after them; the verbs check their own arguments.
        if (args.size() > 1 && (args[0] == helpNames || args[0] == "--version"))
            return usageError ("Unexpected argument " + args[1].text.quoted());

        // Done after the lookup, because the usage of the command found is what gets printed, and
        // before running, so "flash --help" starts no flash. A lone "--help" is the first
        // argument, is not seen here and runs as a command.
        if (asksForHelp (args))
        {
            printCommand (*command, terminal::standardOutputColumns());
            return exitSuccess;
        }

        const auto result = app.findAndRunCommand (args, true);
        // JUCE's own result is nonzero when the command line failed in its hands and then wins.
        // Otherwise the verb's status counts: an interrupted flash gives 0 from JUCE and 130 from
        // the verb, so 130 is returned.
        return result != exitSuccess ? result : status;
    }
} // namespace
} // namespace keyloom

int main (int argc, char* argv[])
{
    // Comes before anything that could open the MIDI system.
    keyloom::quietSystemMidiDiagnostics();
    // The argument is evaluated first, so the models, units and JUCE objects of the run are
    // already destroyed when the process is ended.
    keyloom::endProcess (keyloom::runCommandLine (argc, argv));
}
