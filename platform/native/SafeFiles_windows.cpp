#include "SafeFilesCommon.h"
#include "WindowsSupport.h"

#include <optional>
#include <vector>
#include <windows.h>

namespace keyloom
{

namespace
{
    constexpr const char* openElsewhere = "is open in another program; close it there and try again";

    const wchar_t* wide (const juce::String& path) { return path.toWideCharPointer(); }

    bool isMissing (DWORD error)
    {
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }

    // Another handle keeps the file from being opened or replaced.
    bool isHeldElsewhere (DWORD error)
    {
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
    }

    // Windows opens these names as devices in every folder, with any extension ("nul.keyloom"), and a
    // path beginning "\\.\" names a device or a pipe directly. Opening one can block or reach hardware.
    bool namesADevice (const juce::File& file)
    {
        const auto path = file.getFullPathName();

        if (path.startsWith ("\\\\.\\") || path.startsWithIgnoreCase ("\\\\?\\GLOBALROOT"))
            return true;

        const auto stem = file.getFileName().upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

        if (juce::StringArray { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" }.contains (stem))
            return true;

        return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && juce::CharacterFunctions::isDigit (stem[3]);
    }

    std::optional<juce::String> kindProblem (DWORD attributes)
    {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return juce::String ("is a folder");

        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
            return juce::String ("is not a regular file");

        return std::nullopt;
    }

    HANDLE openExisting (const juce::String& path, DWORD access, DWORD flags)
    {
        return ::CreateFileW (wide (path), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
    }

    // The path the system reports for an open file, in the form the rest of the program uses.
    std::optional<juce::File> pathOf (HANDLE handle)
    {
        std::vector<wchar_t> buffer (32768);
        const auto length = ::GetFinalPathNameByHandleW (handle, buffer.data(), (DWORD) buffer.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);

        if (length == 0 || length >= buffer.size())
            return std::nullopt;

        juce::String path (buffer.data(), (size_t) length);

        if (path.startsWith ("\\\\?\\UNC\\"))
            path = "\\\\" + path.substring (8);
        else if (path.startsWith ("\\\\?\\"))
            path = path.substring (4);

        return juce::File (path);
    }

    // The file a write to this name reaches: a symbolic link (any reparse point) is followed by the
    // system to its end, which must exist. Nothing for one that cannot be followed.
    std::optional<juce::File> writtenFile (const juce::File& file, DWORD attributes)
    {
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            return file;

        const ScopedHandle handle (openExisting (file.getFullPathName(), 0, FILE_FLAG_BACKUP_SEMANTICS));

        if (! handle.isValid())
            return std::nullopt;

        return pathOf (handle.get());
    }
} // namespace

juce::Result SafeFiles::read (const juce::File& file, juce::MemoryBlock& bytes, size_t largest, const SizeProblem& sizeProblem)
{
    if (file == juce::File())
        return juce::Result::fail ("does not exist");

    if (namesADevice (file))
        return juce::Result::fail ("is not a regular file");

    const auto path = file.getFullPathName();
    const auto attributes = ::GetFileAttributesW (wide (path));

    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const auto error = ::GetLastError();
        return juce::Result::fail (isMissing (error) ? "does not exist" : "cannot be read: " + windowsErrorText (error));
    }

    if (auto problem = kindProblem (attributes))
        return juce::Result::fail (*problem);

    // Shared for everything, so that a file another program is writing can still be read.
    const ScopedHandle handle (openExisting (path, GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN));

    if (! handle.isValid())
    {
        const auto error = ::GetLastError();
        return juce::Result::fail (isHeldElsewhere (error) ? juce::String (openElsewhere) : "cannot be read: " + windowsErrorText (error));
    }

    // Something else may have taken the name since the look: what was opened is looked at again.
    BY_HANDLE_FILE_INFORMATION information = {};

    if (::GetFileType (handle.get()) != FILE_TYPE_DISK)
        return juce::Result::fail ("is not a regular file");

    if (! ::GetFileInformationByHandle (handle.get(), &information))
        return juce::Result::fail ("cannot be read: " + windowsErrorText (::GetLastError()));

    if (auto problem = kindProblem (information.dwFileAttributes))
        return juce::Result::fail (*problem);

    if (auto problem = sizeProblem ((juce::int64) (((juce::uint64) information.nFileSizeHigh << 32) | information.nFileSizeLow)); problem.isNotEmpty())
        return juce::Result::fail (problem);

    // One byte more than allowed, to notice a file that has grown since.
    juce::MemoryBlock content (largest + 1);
    size_t total = 0;

    while (total < content.getSize())
    {
        DWORD count = 0;

        if (! ::ReadFile (handle.get(), static_cast<char*> (content.getData()) + total, (DWORD) (content.getSize() - total), &count, nullptr))
            return juce::Result::fail ("cannot be read: " + windowsErrorText (::GetLastError()));

        if (count == 0)
            break;

        total += count;
    }

    if (auto problem = sizeProblem ((juce::int64) total); problem.isNotEmpty())
        return juce::Result::fail (problem);

    content.setSize (total);
    bytes = std::move (content);
    return juce::Result::ok();
}

juce::Result SafeFiles::replaceableTarget (const juce::File& file, juce::File& target)
{
    if (file == juce::File())
        return juce::Result::fail ("has no name");

    if (namesADevice (file))
        return juce::Result::fail ("is not a regular file");

    const auto written = writtenFile (file, ::GetFileAttributesW (wide (file.getFullPathName())));

    if (! written.has_value())
        return juce::Result::fail ("is a symbolic link that leads nowhere");

    const auto attributes = ::GetFileAttributesW (wide (written->getFullPathName()));

    if (attributes == INVALID_FILE_ATTRIBUTES && ! isMissing (::GetLastError()))
        return juce::Result::fail ("could not be written: " + windowsErrorText (::GetLastError()));

    if (attributes != INVALID_FILE_ATTRIBUTES)
    {
        if (auto problem = kindProblem (attributes))
            return juce::Result::fail (*problem);

        // Replacing would go round the protection the user asked for.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            return juce::Result::fail ("is read-only");
    }

    if (! written->getParentDirectory().isDirectory())
        return juce::Result::fail ("is in a folder that does not exist");

    target = *written;
    return juce::Result::ok();
}

juce::Result SafeFiles::replace (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::File target;

    if (auto checked = replaceableTarget (file, target); checked.failed())
        return checked;

    const auto path = target.getFullPathName();
    const auto attributes = ::GetFileAttributesW (wide (path));
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;

    const juce::TemporaryFile temporary (target);
    const auto temporaryPath = temporary.getFile().getFullPathName();

    if (auto written = writeAll (temporary.getFile(), bytes); written.failed())
        return juce::Result::fail ("could not be written: " + written.getErrorMessage());

    // The replaced file's own marks (hidden, not indexed) stay, as its permission bits do on Linux.
    constexpr DWORD keptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE;

    if (exists && ! ::SetFileAttributesW (wide (temporaryPath), attributes & keptAttributes))
        return juce::Result::fail ("could not be written: " + windowsErrorText (::GetLastError()));

    // One rename replaces the old file or fails and leaves it; JUCE's own replacement deletes it first.
    if (! ::MoveFileExW (wide (temporaryPath), wide (path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        const auto error = ::GetLastError();

        if (isHeldElsewhere (error))
            return juce::Result::fail (openElsewhere);

        // A file open without letting others delete it also refuses the rename as access denied.
        if (exists && error == ERROR_ACCESS_DENIED)
        {
            const ScopedHandle probe (openExisting (path, DELETE, 0));

            if (! probe.isValid() && isHeldElsewhere (::GetLastError()))
                return juce::Result::fail (openElsewhere);
        }

        return juce::Result::fail ("could not be written: " + windowsErrorText (error));
    }

    return juce::Result::ok();
}

bool SafeFiles::isSameFile (const juce::File& a, const juce::File& b)
{
    const ScopedHandle first (openExisting (a.getFullPathName(), 0, FILE_FLAG_BACKUP_SEMANTICS));
    const ScopedHandle second (openExisting (b.getFullPathName(), 0, FILE_FLAG_BACKUP_SEMANTICS));
    BY_HANDLE_FILE_INFORMATION one = {}, other = {};

    return first.isValid() && second.isValid()
           && ::GetFileInformationByHandle (first.get(), &one) && ::GetFileInformationByHandle (second.get(), &other)
           && one.dwVolumeSerialNumber == other.dwVolumeSerialNumber
           && one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

} // namespace keyloom
