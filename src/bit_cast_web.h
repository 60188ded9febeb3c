// std::bit_cast where the web's C++ library lacks it (libc++ 13): the web
// build puts this header before every source, so that the program and its
// tests use std::bit_cast as everywhere else. The compiler's own builtin
// does the work, as it does inside the libraries that have it.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

} // namespace std
#endif
