// The coroutine library under one name, engine::co, wherever it lives: <coroutine> in C++20
// libraries, <experimental/coroutine> in the older one of the browser build's toolchain. The
// compiler's coroutine support is the same; only the library's home differs.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
