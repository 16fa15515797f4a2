/*
 * Checks that a string is a plain web link and hands it to the desktop's opener through a
 * replaceable launch function. OpenURL runs IsWebLink first, so the launcher gets only strings
 * that passed it, and a refusal or a failed start ends as a line on stderr. The default launcher,
 * Spawn, forks twice and learns through a pipe whether the exec took place.
 */
#include "platform/desktop/XdgLinkOpener.h"

#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

XdgLinkOpener::XdgLinkOpener() : m_Launch(&XdgLinkOpener::Spawn) {}

XdgLinkOpener::XdgLinkOpener(Launcher launcher) : m_Launch(std::move(launcher)) {}

bool XdgLinkOpener::IsWebLink(const std::string& url) {
    std::size_t hostAt = 0;
    if (url.rfind("https://", 0) == 0) {
        hostAt = 8;
    } else if (url.rfind("http://", 0) == 0) {
        hostAt = 7;
    } else {
        return false;
    }
    if (url.size() <= hostAt || url[hostAt] == '/' || url.size() > 4096) {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the blank test
        // below; as unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

void XdgLinkOpener::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        std::fprintf(stderr, "link refused (only http and https links are opened): %s\n",
                     url.c_str());
        return;
    }
    if (!m_Launch({"xdg-open", url})) {
        std::fprintf(stderr, "link not opened: xdg-open could not be started\n");
    }
}

bool XdgLinkOpener::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process forks the opener and leaves at once, so the opener is
        // adopted by init and the game never has to reap it.
        close(pipeFds[0]);
        const pid_t opener = fork();
        if (opener == 0) {
            setsid();
            execvp(args[0], args.data());
            const char failed = 1;
            (void)!write(pipeFds[1], &failed, 1);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    // The parent must drop its own write end, or the read below would never see end of file after
    // a successful exec.
    close(pipeFds[1]);
    int status = 0;
    // Reaps the middle process, which exits right after its fork, so this wait is short.
    waitpid(child, &status, 0);
    // The write end closes on a successful exec (close-on-exec) or with a byte on failure.
    char failed = 0;
    const bool execFailed = read(pipeFds[0], &failed, 1) == 1;
    close(pipeFds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !execFailed;
}

}  // namespace engine
