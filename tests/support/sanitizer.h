// Which sanitizer the tests were built with, for the few tests that run a
// shorter form under ThreadSanitizer: there they are run for the threads,
// and what they check besides is checked by the other build.
#pragma once

namespace qmtest {

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QM_TEST_UNDER_TSAN 1
#endif
#endif
#if !defined(QM_TEST_UNDER_TSAN) && defined(__SANITIZE_THREAD__)
#define QM_TEST_UNDER_TSAN 1
#endif

#ifdef QM_TEST_UNDER_TSAN
inline constexpr bool kUnderThreadSanitizer = true;
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif

}  // namespace qmtest
