#pragma once
// <coroutine>, or where the standard library has only its draft (libc++ 13, the browser
// build's), the draft's names under the standard's.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
