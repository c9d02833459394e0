// Makes a file or a folder unwritable for the rest of a test, for root too:
// the immutable flag where the file system and the privileges allow it,
// else the mode bits. The flag goes again when the guard ends, so the
// folder can be cleaned up.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace StageTests
{

class Unwritable
{
public:
    explicit Unwritable(std::filesystem::path path) : _path(std::move(path))
    {
        std::error_code error;
        _mode = std::filesystem::status(_path, error).permissions();
        if (SetImmutable(true))
            _immutable = true;
        else
            std::filesystem::permissions(_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                    std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                         std::filesystem::perm_options::replace, error);
        _works = CannotWrite();
    }
    ~Unwritable()
    {
        if (_immutable) SetImmutable(false);
        std::error_code error;
        std::filesystem::permissions(_path, _mode, std::filesystem::perm_options::replace, error);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // False when this process can write there anyway (the test then has nothing to show).
    bool Works() const { return _works; }

private:
    bool SetImmutable(bool on)
    {
        const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    bool CannotWrite() const
    {
        if (std::filesystem::is_directory(_path))
        {
            const auto probe = _path / ".probe";
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) return true;
            ::close(fd);
            ::unlink(probe.c_str());
            return false;
        }
        const int fd = ::open(_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return true;
        ::close(fd);
        return false;
    }

    std::filesystem::path _path;
    std::filesystem::perms _mode = std::filesystem::perms::none;
    bool _immutable = false;
    bool _works = false;
};

} // namespace StageTests
