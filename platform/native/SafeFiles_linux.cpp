/*
 * Reads whole files up to a size limit and replaces files so that a reader finds either the old
 * content or the new. Reading checks kind and size by name, opens, then checks again on the
 * descriptor and on the bytes received. Replacing first resolves links and checks the target, then
 * fills a temporary file and renames it over the target. Failures come back as phrases without the
 * file's name.
 */
#include "SafeFilesCommon.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace keyloom
{

namespace
{
    // As many links in a row as the system itself follows.
    constexpr int mostLinksFollowed = 40;

    juce::String systemError (int error) { return juce::String (std::strerror (error)); }

    std::optional<juce::String> kindProblem (const struct stat& info)
    {
        if (S_ISDIR (info.st_mode))
            return juce::String ("is a folder");

        if (! S_ISREG (info.st_mode))
            return juce::String ("is not a regular file");

        return std::nullopt;
    }

    // Closes the descriptor on whichever return leaves the scope; it must hold an open one, so it
    // is made only after open has succeeded.
    class ScopedDescriptor
    {
    public:
        explicit ScopedDescriptor (int descriptorToClose)
            : descriptor (descriptorToClose)
        {
        }

        ~ScopedDescriptor() { ::close (descriptor); }

    private:
        int descriptor;
        JUCE_DECLARE_NON_COPYABLE (ScopedDescriptor)
    };

    // The file a write to this name reaches: the end of a chain of symbolic links, which need not
    // exist yet. Nothing for a chain that never ends.
    std::optional<juce::File> writtenFile (juce::File file)
    {
        for (int link = 0; link <= mostLinksFollowed; ++link)
        {
            const auto path = file.getFullPathName();

            // realpath resolves the whole chain at once but fails when its end does not exist;
            // only then are the links followed one by one below. Its result is allocated with
            // malloc, hence the free.
            if (auto* real = ::realpath (path.toRawUTF8(), nullptr))
            {
                juce::File found (juce::String::fromUTF8 (real));
                std::free (real);
                return found;
            }

            struct stat info = {};

            if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
                return file;

            // A link to a file not made yet.
            char target[4096];
            const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target));

            // readlink neither terminates the text nor reports truncation, so a completely filled
            // buffer may hold a cut-off path and is refused.
            if (length <= 0 || (size_t) length == sizeof (target))
                return std::nullopt;

            // A relative link counts from the folder holding it: /a/link pointing to ../b/new
            // becomes /b/new. If that does not exist, the next round finds no link there and
            // returns it. An absolute target replaces the path altogether.
            file = file.getParentDirectory().getChildFile (juce::String::fromUTF8 (target, (int) length));
        }

        return std::nullopt;
    }
} // namespace

juce::Result SafeFiles::read (const juce::File& file, juce::MemoryBlock& bytes, size_t largest, const SizeProblem& sizeProblem)
{
    const auto path = file.getFullPathName();
    struct stat info = {};

    if (file == juce::File() || ::stat (path.toRawUTF8(), &info) != 0)
        return juce::Result::fail (file == juce::File() || errno == ENOENT || errno == ENOTDIR ? "does not exist" : "cannot be read: " + systemError (errno));

    if (auto problem = kindProblem (info))
        return juce::Result::fail (*problem);

    if (auto problem = sizeProblem ((juce::int64) info.st_size); problem.isNotEmpty())
        return juce::Result::fail (problem);

    // Something else may take the name between the look and the open: opened without waiting (a
    // named pipe would wait for a writer) and looked at again.
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
        return juce::Result::fail ("cannot be read: " + systemError (errno));

    const ScopedDescriptor closer (descriptor);

    if (::fstat (descriptor, &info) != 0)
        return juce::Result::fail ("cannot be read: " + systemError (errno));

    if (auto problem = kindProblem (info))
        return juce::Result::fail (*problem);

    // One byte more than allowed, to notice a file that has grown since.
    juce::MemoryBlock content (largest + 1);
    size_t total = 0;

    // One read may deliver less than asked for, so reading goes on until the end of the file or a
    // full buffer. With largest at 100, a file grown to 500 bytes stops at 101, and that count
    // goes to sizeProblem.
    while (total < content.getSize())
    {
        const auto count = ::read (descriptor, static_cast<char*> (content.getData()) + total, content.getSize() - total);

        if (count < 0 && errno == EINTR)
            continue;

        if (count < 0)
            return juce::Result::fail ("cannot be read: " + systemError (errno));

        if (count == 0)
            break;

        total += (size_t) count;
    }

    if (auto problem = sizeProblem ((juce::int64) total); problem.isNotEmpty())
        return juce::Result::fail (problem);

    content.setSize (total);
    // The caller's block is touched only here, so a failed read leaves its old content.
    bytes = std::move (content);
    return juce::Result::ok();
}

juce::Result SafeFiles::replaceableTarget (const juce::File& file, juce::File& target)
{
    if (file == juce::File())
        return juce::Result::fail ("has no name");

    const auto written = writtenFile (file);

    if (! written.has_value())
        return juce::Result::fail ("is a symbolic link that leads nowhere");

    struct stat info = {};

    // A target that cannot be examined, such as one not made yet, skips these checks; its folder
    // must still exist.
    if (::stat (written->getFullPathName().toRawUTF8(), &info) == 0)
    {
        if (auto problem = kindProblem (info))
            return juce::Result::fail (*problem);

        // The rename would go round the protection the user asked for.
        if ((info.st_mode & 0222) == 0)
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
    struct stat info = {};
    const bool exists = ::stat (path.toRawUTF8(), &info) == 0;

    // Made beside the resolved target, since rename cannot cross file systems; going by the link's
    // own folder could do that, and would replace the link itself. The destructor deletes the
    // temporary file on the failing returns.
    const juce::TemporaryFile temporary (target);
    const auto temporaryPath = temporary.getFile().getFullPathName();

    if (auto written = SafeFiles::writeAll (temporary.getFile(), bytes); written.failed())
        return juce::Result::fail ("could not be written: " + written.getErrorMessage());

    // Done before the rename, so the new content never appears under the name with other
    // permissions. The mask drops the file type: 0100640 becomes 0640.
    if (exists && ::chmod (temporaryPath.toRawUTF8(), info.st_mode & 07777) != 0)
        return juce::Result::fail ("could not be written: " + systemError (errno));

    // rename replaces the old file in one step; JUCE's own replacement deletes it first.
    if (::rename (temporaryPath.toRawUTF8(), path.toRawUTF8()) != 0)
        return juce::Result::fail ("could not be written: " + systemError (errno));

    return juce::Result::ok();
}

// Device and inode together identify a file, so hard links and symbolic links to it match. If
// either name cannot be examined, the answer is false, even for two equal names.
bool SafeFiles::isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat first = {}, second = {};

    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace keyloom
