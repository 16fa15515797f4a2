/*
 * Starts a program with posix_spawn and talks to it over two pipes, reading its output line by
 * line. The parent keeps the write end of the child's stdin and the read end of its stdout until
 * Close. Wait reaps the child once and remembers its status, while the destructor kills and reaps
 * a child that was not waited for.
 */
#pragma once

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/// A test tool run as a child process, with pipes to its stdin and from its stdout.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv) {
        int in[2];
        int out[2];
        // O_CLOEXEC keeps the parent's pipe ends out of the child. Otherwise the child would hold
        // a writer to its own stdin and never see it end.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> args;
        // These pointers borrow from argv, which outlives the spawn call.
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        const int rc = ::posix_spawn(&m_Pid, args[0], &actions, nullptr, args.data(), environ);
        // The parent must drop its copy of out[1] as well, or ReadLine would block instead of
        // seeing the end of output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_Stdin = in[1];
        m_Stdout = out[0];
        // A constructor that throws gets no destructor call, so the pipes are closed here.
        if (rc != 0) {
            Close();
            throw std::runtime_error("cannot start " + argv[0]);
        }
    }
    ~ChildProcess() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            Wait();
        }
        Close();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The next line of its stdout without the line break; false at the end.
    bool ReadLine(std::string& line) {
        line.clear();
        for (;;) {
            // One read may bring several lines or part of one; the rest waits in m_Buffer for
            // later calls.
            const auto nl = m_Buffer.find('\n');
            if (nl != std::string::npos) {
                line = m_Buffer.substr(0, nl);
                m_Buffer.erase(0, nl + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t n = ::read(m_Stdout, chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            m_Buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void CloseStdin() {
        if (m_Stdin >= 0) {
            ::close(m_Stdin);
            m_Stdin = -1;
        }
    }
    void Kill() { ::kill(m_Pid, SIGKILL); }

    /// Waits for it to end; the raw wait status.
    int Wait() {
        int status = 0;
        if (m_Pid > 0) {
            ::waitpid(m_Pid, &status, 0);
            // Marks the child as reaped, so a second Wait returns the stored status.
            m_Pid = -1;
            m_Status = status;
        }
        return m_Status;
    }

private:
    void Close() {
        CloseStdin();
        if (m_Stdout >= 0) {
            ::close(m_Stdout);
            m_Stdout = -1;
        }
    }

    pid_t m_Pid = -1;
    int m_Stdin = -1;
    int m_Stdout = -1;
    int m_Status = 0;
    std::string m_Buffer;
};
