#pragma once

#include <string>
#include <vector>

// The embedding host (tests/embedding/ClapEmbeddingHost.cpp) as a process of its own, holding the
// built module's editor in its window, talked to through its standard input and output.
namespace quarlow::clap_test
{
class EmbeddingHostProcess
{
public:
    // Starts the host on the built module; extraArgument goes to the host after the module.
    explicit EmbeddingHostProcess (const std::string& extraArgument = {});
    // Asks the host to end, and ends it if it does not.
    ~EmbeddingHostProcess();

    // Whether the editor came up in the host's window; why not, when not.
    bool isShowing() const noexcept { return window != 0; }
    const std::string& failure() const noexcept { return whyNot; }

    unsigned long windowId() const noexcept { return window; }
    int width() const noexcept { return windowWidth; }
    int height() const noexcept { return windowHeight; }

    // Returns once the host has handled every event the display server has sent it so far, and
    // whatever handling them posted. False when the host did not answer in time.
    bool sync();
    // The plug-in's saved state as the host would store it; empty when the host did not answer.
    std::vector<unsigned char> savedState();
    // The keys the host's own window was given since the last call (its shortcuts would act on
    // them), by their X names, blank-separated.
    std::string keysGivenToHost();

    EmbeddingHostProcess (const EmbeddingHostProcess&) = delete;
    EmbeddingHostProcess& operator= (const EmbeddingHostProcess&) = delete;

private:
    bool send (const std::string& command);
    // The next line the host prints, within the deadline; false when none came.
    bool readLine (std::string& line, int timeoutMs);

    int pid = -1;
    int toHost = -1, fromHost = -1;
    std::string buffered, whyNot;
    unsigned long window = 0;
    int windowWidth = 0, windowHeight = 0;
};
} // namespace quarlow::clap_test
