/*
 * Starts a program with posix_spawn and follows it through its process id. start() lists the
 * redirections the child performs before it runs, and isRunning() later collects the exit status
 * without blocking. exitCode() and describe() only read what isRunning() stored, so a caller must
 * poll with it or waitForExit() before they can report an end.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace keyloom
{

// pid stays -1 until a start succeeds, status counts only once ended is true, and inputFd is the
// writing end of the child's input pipe, or -1 without one.
struct ChildProgram::Process
{
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    int inputFd = -1;
};

ChildProgram::ChildProgram()
    : process (std::make_unique<Process>())
{
}

ChildProgram::~ChildProgram()
{
    kill();

    if (process->inputFd >= 0)
        ::close (process->inputFd);
}

bool ChildProgram::start (const juce::StringArray& arguments, const juce::File& logFile, const juce::File& workingDirectory, Input input, const juce::File& errorLogFile)
{
    jassert (process->pid < 0);
    log = logFile;

    std::vector<std::string> storage;

    for (const auto& argument : arguments)
        storage.push_back (argument.toStdString());

    // The pointers are taken only after storage is complete: a growing vector moves its strings
    // and would leave earlier pointers dangling.
    std::vector<char*> argv;

    for (auto& argument : storage)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    const auto logPath = log.getFullPathName().toStdString();
    const auto errorLogPath = errorLogFile.getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The actions run in the order added, so standard output already leads to the log when it is
    // duplicated here.
    if (errorLogPath.empty())
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errorLogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const auto directory = workingDirectory.getFullPathName().toStdString();

    if (! directory.empty())
        posix_spawn_file_actions_addchdir_np (&actions, directory.c_str());

    int inputPipe[2] = { -1, -1 };

    if (input == Input::none)
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    if (input == Input::typed && ::pipe (inputPipe) == 0)
    {
        // The child needs the reading end only as its standard input. If it kept the writing end
        // open, it would never see the end of its input.
        posix_spawn_file_actions_adddup2 (&actions, inputPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose (&actions, inputPipe[0]);
        posix_spawn_file_actions_addclose (&actions, inputPipe[1]);
    }

    const auto result = posix_spawnp (&process->pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);

    if (inputPipe[0] >= 0)
    {
        ::close (inputPipe[0]);
        process->inputFd = inputPipe[1];
    }

    // posix_spawnp returns an error number and leaves the pid unspecified on failure; -1 marks the
    // program as never started.
    if (result != 0)
        process->pid = -1;

    return result == 0;
}

bool ChildProgram::sendInput (const juce::String& text)
{
    const auto bytes = text.toStdString();
    return process->inputFd >= 0 && ::write (process->inputFd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
}

int ChildProgram::getPid() const
{
    return process->pid;
}

bool ChildProgram::isRunning()
{
    if (process->pid < 0 || process->ended)
        return false;

    // Returns 0 while the child runs. Once its status has been collected the system may reuse the
    // pid, so ended prevents a second wait.
    if (::waitpid (process->pid, &process->status, WNOHANG) == 0)
        return true;

    process->ended = true;
    return false;
}

void ChildProgram::kill()
{
    if (isRunning())
    {
        ::kill (process->pid, SIGKILL);
        // Waiting also collects the killed child, which would otherwise remain as a zombie.
        waitForExit (5000);
    }
}

int ChildProgram::exitCode() const
{
    // A program ended by SIGKILL gives -1, so exitedCleanly() is false for it.
    return process->ended && WIFEXITED (process->status) ? WEXITSTATUS (process->status) : -1;
}

juce::String ChildProgram::describe() const
{
    juce::String text;

    if (process->pid < 0)
        text << "never started";
    else if (! process->ended)
        text << "still running";
    else if (WIFEXITED (process->status))
        text << "exited with code " << WEXITSTATUS (process->status);
    else if (WIFSIGNALED (process->status))
        text << "ended by signal " << WTERMSIG (process->status);

    return text + "; its output:\n" + log.loadFileAsString();
}

} // namespace keyloom
