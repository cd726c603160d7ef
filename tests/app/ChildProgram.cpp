#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

ChildProgram::~ChildProgram()
{
    if (isRunning())
    {
        ::kill (pid, SIGKILL);
        waitForExit (5000);
    }

    if (inputFd >= 0)
        ::close (inputFd);
}

bool ChildProgram::start (const juce::StringArray& arguments, const juce::File& logFile, const juce::File& workingDirectory, bool withInput)
{
    jassert (pid < 0);
    log = logFile;

    std::vector<std::string> storage;

    for (const auto& argument : arguments)
        storage.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& argument : storage)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    const auto logPath = log.getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    const auto directory = workingDirectory.getFullPathName().toStdString();

    if (! directory.empty())
        posix_spawn_file_actions_addchdir_np (&actions, directory.c_str());

    int inputPipe[2] = { -1, -1 };

    if (withInput && ::pipe (inputPipe) == 0)
    {
        posix_spawn_file_actions_adddup2 (&actions, inputPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose (&actions, inputPipe[0]);
        posix_spawn_file_actions_addclose (&actions, inputPipe[1]);
    }

    const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);

    if (inputPipe[0] >= 0)
    {
        ::close (inputPipe[0]);
        inputFd = inputPipe[1];
    }

    if (result != 0)
        pid = -1;

    return result == 0;
}

bool ChildProgram::sendInput (const juce::String& text)
{
    const auto bytes = text.toStdString();
    return inputFd >= 0 && ::write (inputFd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
}

bool ChildProgram::isRunning()
{
    if (pid < 0 || ended)
        return false;

    if (::waitpid (pid, &status, WNOHANG) == 0)
        return true;

    ended = true;
    return false;
}

bool ChildProgram::waitForExit (int timeoutMs)
{
    return waitUntil ([this]
                      { return ! isRunning(); },
                      timeoutMs);
}

bool ChildProgram::exitedCleanly() const
{
    return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

juce::String ChildProgram::describe() const
{
    juce::String text;

    if (pid < 0)
        text << "never started";
    else if (! ended)
        text << "still running";
    else if (WIFEXITED (status))
        text << "exited with code " << WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        text << "ended by signal " << WTERMSIG (status);

    return text + "; its output:\n" + log.loadFileAsString();
}

juce::String runTool (const juce::StringArray& command, int timeoutMs)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};

    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return {};
    }

    return process.readAllProcessOutput().trim();
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (20);
    }
}
