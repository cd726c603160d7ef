#include "CliRunner.h"

CliRun runCli (const juce::StringArray& arguments)
{
    // juce::ChildProcess reads stdout only, so the shell sends stderr to a file.
    juce::TemporaryFile errFile ("keyloom-cli-stderr");
    juce::StringArray command { "/bin/sh", "-c", "err=$1; shift; exec \"$@\" 2>\"$err\" </dev/null", "sh" };
    command.add (errFile.getFile().getFullPathName());
    command.add (KEYLOOM_CLI);
    command.addArray (arguments);

    CliRun run;
    juce::ChildProcess child;

    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return run;

    run.out = child.readAllProcessOutput();
    run.finished = child.waitForProcessToFinish (30000);

    if (! run.finished)
        child.kill();

    run.exitCode = (int) child.getExitCode();
    run.err = errFile.getFile().loadFileAsString();
    return run;
}
