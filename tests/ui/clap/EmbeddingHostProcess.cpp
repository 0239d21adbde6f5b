/*
 * Runs the host program as a child with two pipes and drives it by text: one command line goes to
 * its standard input, and its answer is read back as one line from its standard output. The
 * constructor spawns the host and blocks until its first line, which has to name the editor's
 * window. The later requests go through send() and then readLine(), which share one buffer of
 * bytes received but not yet used. The destructor asks the host to quit and reaps it before the
 * pipes are closed.
 */
#include "EmbeddingHostProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quarlow::clap_test
{
namespace
{
// Generous: a sanitizer build on two busy cores starts the editor slowly.
constexpr int startTimeoutMs = 60000;
// Used for the answer to a command and also for how long the destructor waits before it kills the
// host.
constexpr int answerTimeoutMs = 20000;
} // namespace

EmbeddingHostProcess::EmbeddingHostProcess (const std::string& extraArgument)
{
    int input[2] = { -1, -1 }, output[2] = { -1, -1 };
    if (::pipe (input) != 0 || ::pipe (output) != 0)
    {
        whyNot = "no pipes";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, input[0], 0);
    posix_spawn_file_actions_adddup2 (&actions, output[1], 1);
    // The child drops this process's ends. If it kept the write end of its own input, that input
    // would never reach end of file once this process closes toHost.
    posix_spawn_file_actions_addclose (&actions, input[1]);
    posix_spawn_file_actions_addclose (&actions, output[0]);
    // Local copies, because the argument array takes pointers to mutable characters, and they have
    // to stay alive until posix_spawn returns.
    std::string program = QUARLOW_CLAP_EMBEDDING_HOST, module = QUARLOW_CLAP_MODULE, extra = extraArgument;
    std::vector<char*> arguments { program.data(), module.data() };
    // An empty extra argument is left out altogether, so the host doesn't see an empty string as a
    // second argument.
    if (! extra.empty())
        arguments.push_back (extra.data());
    arguments.push_back (nullptr);
    const auto spawned = posix_spawn (&pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (input[0]);
    ::close (output[1]);
    // This process's copies of the child's ends are closed by now. With the output's write end
    // gone here, a host that ends makes read() return 0, and readLine() fails at once instead of
    // waiting out its time.
    toHost = input[1];
    fromHost = output[0];
    if (spawned != 0)
    {
        // The destructor takes a positive pid for a running child, so a failed spawn must leave it
        // negative.
        pid = -1;
        whyNot = "the host program did not start";
        return;
    }
    std::string line;
    // On a timeout pid stays set, so the destructor still ends a host that started but showed
    // nothing.
    if (! readLine (line, startTimeoutMs))
    {
        whyNot = "the host showed no editor in time";
        return;
    }
    std::istringstream words (line);
    std::string word;
    // "window 4194305 1400 950" gives window 4194305, width 1400 and height 950.
    words >> word >> window >> windowWidth >> windowHeight;
    if (word != "window")
    {
        // The extraction above may already have stored a number: "error 12" leaves 12 in window,
        // and isShowing() would then be true.
        window = 0;
        whyNot = "the host said: " + line;
    }
}

EmbeddingHostProcess::~EmbeddingHostProcess()
{
    if (pid > 0)
    {
        send ("quit");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (answerTimeoutMs);
        int status = 0;
        // waitpid() gives 0 while the child still runs; its pid or an error ends the loop. The
        // empty poll() below is a 20 ms sleep between looks.
        while (::waitpid (pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, &status, 0);
                break;
            }
            ::poll (nullptr, 0, 20);
        }
    }
    if (toHost >= 0)
        ::close (toHost);
    if (fromHost >= 0)
        ::close (fromHost);
}

bool EmbeddingHostProcess::send (const std::string& command)
{
    const auto text = command + "\n";
    // A partial write counts as failure, since the host would have only part of the command.
    return toHost >= 0 && ::write (toHost, text.data(), text.size()) == static_cast<ssize_t> (text.size());
}

// Takes one line out of buffered, reading more from the pipe until a newline is there. One read
// may bring more than a line: "synced\nkeys" returns "synced" and leaves "keys" for the next call.
bool EmbeddingHostProcess::readLine (std::string& line, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        // Looked at before the deadline, so a line that has already arrived is returned even when
        // no time is left.
        if (const auto newline = buffered.find ('\n'); newline != std::string::npos)
        {
            line = buffered.substr (0, newline);
            buffered.erase (0, newline + 1);
            return true;
        }
        // Worked out anew on every pass, so that output arriving in small pieces can't stretch the
        // total wait beyond timeoutMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || fromHost < 0)
            return false;
        pollfd ready { fromHost, POLLIN, 0 };
        if (::poll (&ready, 1, static_cast<int> (left)) <= 0)
            return false;
        char chunk[65536];
        const auto got = ::read (fromHost, chunk, sizeof (chunk));
        if (got <= 0)
            return false;
        buffered.append (chunk, static_cast<std::size_t> (got));
    }
}

bool EmbeddingHostProcess::sync()
{
    std::string line;
    return send ("sync") && readLine (line, answerTimeoutMs) && line == "synced";
}

std::string EmbeddingHostProcess::keysGivenToHost()
{
    std::string line;
    if (! send ("keys") || ! readLine (line, answerTimeoutMs) || line.rfind ("keys", 0) != 0)
        return "(no answer)";
    // Skips "keys" and the blank after it: "keys Left a" gives "Left a". A bare "keys" gives an
    // empty string, which differs from the text for no answer.
    return line.size() > 5 ? line.substr (5) : std::string();
}

std::vector<unsigned char> EmbeddingHostProcess::savedState()
{
    std::string line;
    if (! send ("state") || ! readLine (line, answerTimeoutMs) || line.rfind ("state ", 0) != 0)
        return {};
    std::vector<unsigned char> bytes;
    const auto digit = [] (char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    // Two lower-case hex digits make one byte, starting after the six characters of "state ".
    // "state 0aff" gives 10 and 255; a last digit without a partner is dropped.
    for (std::size_t i = 6; i + 1 < line.size(); i += 2)
        bytes.push_back (static_cast<unsigned char> (digit (line[i]) * 16 + digit (line[i + 1])));
    return bytes;
}
} // namespace quarlow::clap_test
