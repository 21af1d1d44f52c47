/*
 * Counts opens of one file through inotify. The constructor opens a non-blocking instance and
 * watches the file for opens and closes, Take drains every queued event and counts the opens, and
 * the destructor closes the descriptor. If the path has no Unix name or inotify fails, m_wd stays
 * -1 and Take always returns 0.
 */
#include "FileOpens.h"
#include "native_begin.h"
#include <sys/inotify.h>
#include <unistd.h>
#include "native_end.h"

CFileOpenCounter::CFileOpenCounter(LPCWSTR pszWindowsPath)
{
    char* unixPath = wine_get_unix_file_name(pszWindowsPath);
    if (!unixPath) return;
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes are watched too: the kernel merges an event into an unread one just like it.
    if (m_fd >= 0) m_wd = inotify_add_watch(m_fd, unixPath, IN_OPEN | IN_CLOSE);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
}

CFileOpenCounter::~CFileOpenCounter()
{
    if (m_fd >= 0) close(m_fd);
}

int CFileOpenCounter::Take()
{
    if (m_wd < 0) return 0;
    int n = 0;
    alignas(struct inotify_event) char buf[4096];
    for (;;) {
        const ssize_t got = read(m_fd, buf, sizeof(buf));
        // On a non-blocking descriptor, an empty queue makes read return -1, which ends the drain.
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const struct inotify_event* e = (const struct inotify_event*)(buf + at);
            if (e->mask & IN_OPEN) n++;
            // Each record is a header followed by len bytes of name, so the next record starts
            // after both.
            at += sizeof(struct inotify_event) + e->len;
        }
    }
    return n;
}
