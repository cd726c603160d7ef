/*
 * Runs one program as a child through the Win32 API and keeps what is known about it in a Process
 * record. start() quotes the arguments into one command line, opens the files or pipe for the
 * standard streams and hands them down by inheritance. Afterwards isRunning() polls the process
 * handle and stores the exit code, which exitCode() and describe() then report. A null process
 * handle means that no program was started.
 */
#include "ChildProgram.h"

#include <string>
#include <windows.h>

namespace keyloom
{

namespace
{
    // One argument as the C library's command-line parser reads it back: quoted, with the
    // backslashes before a quote doubled.
    juce::String quotedArgument (const juce::String& argument)
    {
        // An empty argument must be quoted too, or it would vanish from the joined command line.
        // Backslashes alone need no quotes, as they are literal unless a quote follows.
        if (argument.isNotEmpty() && ! argument.containsAnyOf (" \t\n\v\""))
            return argument;

        juce::String quoted ("\"");
        int backslashes = 0;

        for (auto character : argument)
        {
            if (character == '\\')
            {
                ++backslashes;
                continue;
            }

            // A run of backslashes is held back until the next character shows its meaning. One
            // backslash before a quote becomes 1 * 2 + 1 = 3 and the quote; before a letter it
            // stays one.
            quoted << juce::String::repeatedString ("\\", character == '"' ? backslashes * 2 + 1 : backslashes);
            quoted << juce::String::charToString (character);
            backslashes = 0;
        }

        return quoted + juce::String::repeatedString ("\\", backslashes * 2) + "\"";
    }

    // A handle the started program inherits as one of its standard streams.
    HANDLE inheritableFile (const juce::File& file, DWORD access, DWORD disposition)
    {
        SECURITY_ATTRIBUTES inherited { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
        // The sharing flags let the log be read while the started program still writes to it.
        return CreateFileW (file.getFullPathName().toWideCharPointer(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    void closeIfOpen (HANDLE& handle)
    {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, while a handle never opened is null
        // here. Resetting to null makes a second call harmless.
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            CloseHandle (handle);

        handle = nullptr;
    }
} // namespace

struct ChildProgram::Process
{
    PROCESS_INFORMATION info {};
    HANDLE input = nullptr;
    bool ended = false;
    DWORD exitCode = 0;
};

ChildProgram::ChildProgram()
    : process (std::make_unique<Process>())
{
}

ChildProgram::~ChildProgram()
{
    // Must come first, since ending the program needs the process handle that is closed below.
    kill();
    closeIfOpen (process->input);
    closeIfOpen (process->info.hThread);
    closeIfOpen (process->info.hProcess);
}

bool ChildProgram::start (const juce::StringArray& arguments, const juce::File& logFile, const juce::File& workingDirectory, Input input, const juce::File& errorLogFile)
{
    jassert (process->info.hProcess == nullptr);
    log = logFile;

    juce::StringArray quoted;

    for (const auto& argument : arguments)
        quoted.add (quotedArgument (argument));

    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine (quoted.joinIntoString (" ").toWideCharPointer());
    HANDLE output = inheritableFile (log, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE errors = errorLogFile == juce::File() ? nullptr : inheritableFile (errorLogFile, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE inputRead = nullptr;

    if (input == Input::none)
        inputRead = inheritableFile (juce::File ("NUL"), GENERIC_READ, OPEN_EXISTING);

    if (input == Input::typed)
    {
        SECURITY_ATTRIBUTES inherited { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };

        // Both pipe ends are created inheritable, so the write end is taken out again. If the
        // child held a copy of it, it would never see the end of its input.
        if (CreatePipe (&inputRead, &process->input, &inherited, 0))
            SetHandleInformation (process->input, HANDLE_FLAG_INHERIT, 0);
    }

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    // Without a separate error log both streams share one handle and so one file position, and
    // neither overwrites the other.
    startup.hStdError = errors != nullptr ? errors : output;
    startup.hStdInput = input == Input::shared ? GetStdHandle (STD_INPUT_HANDLE) : inputRead;

    const auto directory = workingDirectory.getFullPathName();
    const auto started = output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE
                         && CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, directory.isEmpty() ? nullptr : directory.toWideCharPointer(), &startup, &process->info);

    // The child has its own copies by now, and after a failed start nobody needs these. The
    // parent's own standard input, used for Input::shared, is not among them.
    closeIfOpen (output);
    closeIfOpen (errors);
    closeIfOpen (inputRead);

    if (! started)
        process->info = {};

    return started;
}

bool ChildProgram::sendInput (const juce::String& text)
{
    const auto bytes = text.toStdString();
    DWORD written = 0;
    // A partial write counts as failure, as does a program started without typed input.
    return process->input != nullptr && WriteFile (process->input, bytes.data(), (DWORD) bytes.size(), &written, nullptr) && written == bytes.size();
}

int ChildProgram::getPid() const
{
    return (int) process->info.dwProcessId;
}

bool ChildProgram::isRunning()
{
    if (process->info.hProcess == nullptr || process->ended)
        return false;

    // A timeout of 0 only polls. Waiting on the handle is reliable where the exit code is not: a
    // program may itself exit with 259, the value for one still active.
    if (WaitForSingleObject (process->info.hProcess, 0) == WAIT_TIMEOUT)
        return true;

    GetExitCodeProcess (process->info.hProcess, &process->exitCode);
    // Set nowhere else, so exitCode() and describe() take an exited program for running until
    // isRunning() has noticed its end.
    process->ended = true;
    return false;
}

void ChildProgram::kill()
{
    if (isRunning())
    {
        // Termination is only requested here and completes later, hence the wait. A program killed
        // this way reports exit code 1.
        TerminateProcess (process->info.hProcess, 1);
        waitForExit (5000);
    }
}

int ChildProgram::exitCode() const
{
    // Large codes turn negative in the cast: 0xC0000005, an access violation, gives -1073741819.
    return process->ended ? (int) process->exitCode : -1;
}

juce::String ChildProgram::describe() const
{
    juce::String text;

    if (process->info.hProcess == nullptr)
        text << "never started";
    else if (! process->ended)
        text << "still running";
    else
        text << "exited with code " << (int) process->exitCode;

    return text + "; its output:\n" + log.loadFileAsString();
}

} // namespace keyloom
