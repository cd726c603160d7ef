#include "AppInfo.h"
#include "SystemMidi.h"
#include "Terminal.h"
#include "Verbs.h"

#include <juce_events/juce_events.h>

namespace
{
const char* const helpText = "keyloom-cli: lists Orbiq ports, writes and sends mappings and flashes firmware as the Keyloom\n"
                             "editor would.\n"
                             "MODE is one of mackie, logic, pro-tools, usrdef-mcp, usrdef-hui. --extender names the\n"
                             "extender (Surel, 161) in the transfer instead of the master (Vantor, 156); send takes\n"
                             "the product from the port's name when it tells, and refuses --extender for a Vantor.\n"
                             "Exit status: 0 success, 1 failure, 2 usage error, 130 ended by Ctrl+C.\n";
} // namespace

int main (int argc, char* argv[])
{
    keyloom::silenceAlsaErrors();

    // Value trees and the MIDI devices expect JUCE and its message manager to be set up.
    juce::ScopedJuceInitialiser_GUI juce;

    int status = exitSuccess;
    const auto verb = [&status] (int (*run) (const juce::ArgumentList&))
    { return [&status, run] (const juce::ArgumentList& args)
      { status = run (args); }; };

    juce::ConsoleApplication app;
    app.addHelpCommand ("--help|-h", helpText, false);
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

    const juce::ArgumentList args (argv[0], keyloom::terminal::commandLineArguments (argc, argv));

    if (args.size() == 0)
        return usageError ("No command given");

    const auto* command = app.findCommand (args, true);

    if (command == nullptr)
        return usageError ("Unknown command " + args[0].text.quoted());

    // --help and --version take nothing after them; the verbs check their own arguments.
    if (args.size() > 1 && (args[0] == "--help|-h" || args[0] == "--version"))
        return usageError ("Unexpected argument " + args[1].text.quoted());

    const auto result = app.findAndRunCommand (args, true);
    return result != exitSuccess ? result : status;
}
