/*
 * Passes a callable to one lasting worker thread and blocks the caller until it has run. A single
 * mutex guards the job pointer and the quit flag; a null job means the worker is idle, and
 * clearing it tells the caller that the work is over.
 */
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quarlow::clap_test
{
// The host's audio thread: a thread of its own that runs what it is given, one call at a time,
// while the caller waits.
class AudioThread
{
public:
    AudioThread() : worker ([this] { loop(); }) {}

    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quit = true;
        }
        wake.notify_all();
        worker.join();
    }

    std::thread::id id() const { return worker.get_id(); }

    void run (const std::function<void()>& work)
    {
        // The worker holds this lock while the work runs, so work that calls run itself would
        // deadlock.
        std::unique_lock<std::mutex> guard (lock);
        job = &work;
        wake.notify_all();
        done.wait (guard, [this] { return job == nullptr; });
    }

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard (lock);
        for (;;)
        {
            wake.wait (guard, [this] { return quit || job != nullptr; });
            if (job != nullptr)
            {
                (*job)();
                job = nullptr;
                done.notify_all();
            }
            else if (quit)
            {
                return;
            }
        }
    }

    std::mutex lock;
    std::condition_variable wake, done;
    const std::function<void()>* job = nullptr;
    bool quit = false;
    // Declared last, so the mutex, conditions and flags exist before the thread starts using them.
    std::thread worker;
};
} // namespace quarlow::clap_test
