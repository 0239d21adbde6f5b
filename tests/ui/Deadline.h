#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace quarlow::test
{
// Holds one piece of work on the calling thread to a time limit: when it has not called
// finished() by then (an open that waits on a pipe for ever, say), the watcher says what
// overran and ends the test program with a failure, rather than leave it hanging. The watcher
// waits on the work, not on a clock the test sleeps on: quick work ends it at once.
class Deadline
{
public:
    Deadline (std::chrono::milliseconds limit, std::string whatOverran)
        : what (std::move (whatOverran)),
          watcher ([this, limit] {
              std::unique_lock<std::mutex> hold (lock);
              if (! done.wait_for (hold, limit, [this] { return isFinished; }))
              {
                  std::fprintf (stderr, "\nFAILED: %s did not finish within %lld ms\n", what.c_str(),
                                static_cast<long long> (limit.count()));
                  std::fflush (stderr);
                  std::_Exit (EXIT_FAILURE);
              }
          })
    {
    }

    ~Deadline()
    {
        finished();
        watcher.join();
    }

    void finished()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            isFinished = true;
        }
        done.notify_all();
    }

private:
    std::string what;
    std::mutex lock;
    std::condition_variable done;
    bool isFinished = false;
    std::thread watcher; // last: it starts once everything it reads is there
};
} // namespace quarlow::test
