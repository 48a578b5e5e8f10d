// The coroutine library types routines are built on. The browser build's C++ library predates
// <coroutine> and has only the Coroutines TS header, whose types work the same way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace hh::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace hh::co
#else
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
#pragma clang diagnostic pop
namespace hh::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace hh::co
#endif
