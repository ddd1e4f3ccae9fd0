# Environment for running the sanitizer build's tests; sourced by scripts/test-sanitize.
# Needs $build: the build directory, used to find the ASan runtime the tests link.
#
# Tests that create a GL context leave the software GL driver a few KB reachable only from its own
# globals. The driver is dlclose()d before LeakSanitizer scans, so that memory looks leaked, and its
# stack frames cannot be symbolised (the module is gone), which is also why suppression entries by
# library name do not match it. Preloading the driver keeps it loaded to the end: its globals are then
# scanned as roots and nothing is reported, while leaks of our own still are. No suppressions are used.
# ORV_GL_DRIVER overrides the driver's path.

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
# The sanitizer build runs several times slower: the road tests' real-time limits stretch with it.
export ORV_TEST_TIME_SCALE=${ORV_TEST_TIME_SCALE:-4}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

orv_gl_driver=${ORV_GL_DRIVER:-/usr/lib/$(cc -print-multiarch)/dri/swrast_dri.so}
# A dynamic ASan runtime has to come first in the preload list.
orv_asan_runtime=$(ldd "$build/test_platform_runtime" 2>/dev/null | awk '/libasan\.so/ {print $3; exit}')
if [ -f "$orv_gl_driver" ]; then
  export LD_PRELOAD="${orv_asan_runtime:+$orv_asan_runtime:}$orv_gl_driver${LD_PRELOAD:+:$LD_PRELOAD}"
else
  echo "test-sanitize: $orv_gl_driver not found; GL driver memory will be reported as leaked" >&2
fi
unset orv_gl_driver orv_asan_runtime
