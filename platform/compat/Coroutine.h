#pragma once

// Emscripten's clang 14 libc++ ships only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace coro = std::experimental;
#else
#error "No coroutine support in this standard library"
#endif
