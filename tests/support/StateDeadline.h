#pragma once

namespace quarlow::test
{
// How long a test waits for the state it checks before it fails. Far above what a sanitizer
// build on two busy cores takes: a wait that succeeds ends as soon as the state holds, so the
// length costs a passing test nothing. (Plain C++: programs without the framework wait by it too.)
constexpr int stateDeadlineMs = 30000;
} // namespace quarlow::test
