#pragma once

#include <functional>

namespace quarlow::ui
{
// Brings up the editors' OpenGL contexts one at a time within the process. Two contexts coming up
// at once on their own render threads (a host reopening a session with two of our windows open)
// crashed inside the CPU rasteriser's GLX; one context coming up while another runs does not.
// An editor's start runs at once when no other is under way, else when the ones before it are
// done. Message thread only.
namespace opengl_start_queue
{
// Queues `start` for owner (one entry per owner), or runs it now.
void request (const void* owner, std::function<void()> start);

// The owner's context is up (and judged), or the owner goes: the next start runs. A queued owner
// is taken off the queue.
void finished (const void* owner);
} // namespace opengl_start_queue
} // namespace quarlow::ui
