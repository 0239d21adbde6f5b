/*
 * Keeps one process-wide queue of start functions and runs the next one only once the owner of the
 * current one has reported finished. An owner that never reports holds up those behind it.
 */
#include "OpenGLStartQueue.h"

#include <deque>
#include <utility>

namespace quarlow::ui::opengl_start_queue
{
namespace
{
struct Queue
{
    const void* starting = nullptr;
    std::deque<std::pair<const void*, std::function<void()>>> waiting;
};

Queue& queue()
{
    static Queue q;
    return q;
}

void startNext()
{
    auto& q = queue();
    if (q.starting != nullptr || q.waiting.empty())
        return;
    // The entry leaves the queue and its owner is marked before the call, so a start that calls
    // request or finished itself finds the queue in a consistent state.
    auto [owner, start] = std::move (q.waiting.front());
    q.waiting.pop_front();
    q.starting = owner;
    start();
}
} // namespace

void request (const void* owner, std::function<void()> start)
{
    queue().waiting.emplace_back (owner, std::move (start));
    startNext();
}

void finished (const void* owner)
{
    auto& q = queue();
    // An owner that was only waiting must not release the slot another one holds.
    if (q.starting == owner)
        q.starting = nullptr;
    for (auto it = q.waiting.begin(); it != q.waiting.end();)
        it = it->first == owner ? q.waiting.erase (it) : std::next (it);
    startNext();
}
} // namespace quarlow::ui::opengl_start_queue
