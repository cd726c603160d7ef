/*
 * Runs the command-line program as a child process and gathers its exit code and output into a
 * CliRun. Output goes to temporary files, read after the child has been waited for; 30 seconds is
 * the limit. If the child cannot be started, the CliRun is returned as constructed. The variant
 * that interrupts spawns the child itself, to signal it once a given text shows in its output.
 */
#include "CliRunner.h"

#include "ChildProgram.h"

#if ! JUCE_WINDOWS
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace keyloom
{

CliRun runCli (const juce::StringArray& arguments)
{
    const juce::TemporaryFile outFile ("keyloom-cli-stdout"), errFile ("keyloom-cli-stderr");
    juce::StringArray command { KEYLOOM_CLI };
    command.addArray (arguments);

    CliRun run;
    ChildProgram child;

    if (! child.start (command, outFile.getFile(), {}, ChildProgram::Input::none, errFile.getFile()))
        return run;

    // Taken before the kill, so that it tells a run that ended by itself from one cut off.
    run.finished = child.waitForExit (30000);
    child.kill();
    run.exitCode = child.exitCode();
    // Windows' C library ends the lines it writes with \r\n.
    run.out = outFile.getFile().loadFileAsString().replace ("\r\n", "\n");
    run.err = errFile.getFile().loadFileAsString().replace ("\r\n", "\n");
    return run;
}

#if ! JUCE_WINDOWS
CliRun runCliAndInterrupt (const juce::StringArray& arguments, const juce::String& interruptAfter, int presses)
{
    const juce::TemporaryFile outFile ("keyloom-cli-stdout"), errFile ("keyloom-cli-stderr");
    std::vector<std::string> words { KEYLOOM_CLI };

    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());

    // These pointers lead into the strings of words, which must not change until the spawn.
    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init (&files);
    posix_spawn_file_actions_addopen (&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&files, STDOUT_FILENO, outFile.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen (&files, STDERR_FILENO, errFile.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    CliRun run;
    pid_t pid = 0;
    const auto spawned = posix_spawn (&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&files);

    if (! spawned)
        return run;

    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    int status = 0;
    bool interrupted = false;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        // With WNOHANG this returns 0 while the child runs. Once it returns the pid, the child is
        // reaped and the pid may be reused, so the loop ends before another signal is sent.
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            run.finished = true;
            break;
        }

        if (! interrupted && outFile.getFile().loadFileAsString().contains (interruptAfter))
        {
            for (int press = 0; press < presses; ++press)
            {
                // Pending SIGINTs merge into one, so presses are spaced: three go out at about 0,
                // 10 and 20 ms.
                if (press > 0)
                    juce::Thread::sleep (10);

                ::kill (pid, SIGINT);
            }

            interrupted = true;
        }

        juce::Thread::sleep (20);
    }

    // Past the deadline, the blocking wait reaps the child and fills status, while finished stays
    // false.
    if (! run.finished)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, &status, 0);
    }

    // Exit code 3 gives 3 and signal 0; death by SIGINT gives -1 and SIGINT.
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    run.endingSignal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    run.out = outFile.getFile().loadFileAsString();
    run.err = errFile.getFile().loadFileAsString();
    return run;
}
#endif

} // namespace keyloom
