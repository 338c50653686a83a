// The coroutine library under one name, engine::coro: the standard <coroutine> where the standard
// library has it, else the Coroutines TS one (the libc++ of some WebAssembly toolchains), whose
// types and behaviour are the same for what the routines use.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
