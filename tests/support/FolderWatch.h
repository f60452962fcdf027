#pragma once
// Records what happens to the entries of one folder (inotify) while it
// exists: a file made, removed, written, moved in or out. Tells a test that
// code left a folder alone even when it put everything back (a file created
// and removed again leaves no trace on disk).
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

class FolderWatch
{
public:
    explicit FolderWatch(const std::string& folder)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, folder.c_str(),
                                          IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_ATTRIB | IN_CLOSE_WRITE);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const { return m_watch >= 0; }

    // "created config.ini", "removed x", ... for every event since the last
    // call, in order; only those naming `name` when it is not empty.
    std::vector<std::string> events(const std::string& name = std::string())
    {
        std::vector<std::string> out;
        alignas(inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;)
            {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string entry = e->len ? std::string(e->name) : std::string();
                if (name.empty() || entry == name)
                    out.push_back(what(e->mask) + " " + entry);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return out;
    }

private:
    static std::string what(unsigned mask)
    {
        if (mask & IN_CREATE)
            return "created";
        if (mask & IN_DELETE)
            return "removed";
        if (mask & (IN_MODIFY | IN_CLOSE_WRITE))
            return "written";
        if (mask & IN_MOVED_FROM)
            return "moved out";
        if (mask & IN_MOVED_TO)
            return "moved in";
        return "changed";
    }

    int m_fd = -1;
    int m_watch = -1;
};
